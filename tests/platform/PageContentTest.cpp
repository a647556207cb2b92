// A printed page's content stream: its texts shown in their faces where the
// printer put them, its lines stroked.
#include <gtest/gtest.h>

#include "platform/printer/PageContent.h"
#include "platform/printer/PdfFaces.h"

namespace pagecontenttest {

// A page of `texts` in the job's first font, each at its place in inches.
struct Placed {
    QString text;
    double x, y;
};
printer::PrintedPage PageOf(const std::vector<Placed> &texts) {
    printer::PrintedPage page;
    for (const Placed &t : texts) {
        printer::Mark mark;
        mark.start = unsigned(page.text.size());
        mark.length = unsigned(t.text.size());
        mark.x = t.x;
        mark.y = t.y;
        page.text += t.text.toStdU16String();
        page.marks.push_back(mark);
    }
    return page;
}

}  // namespace pagecontenttest

using namespace pagecontenttest;

TEST(PageContent, TextsAreShownInTheirFacesFromWhereThePrinterPutThem) {
    printer::FaceTable faces;
    printer::PageContent content(faces);
    const std::vector<printer::PrintFont> fonts{{QStringLiteral("Arial"), 10, false, false}};
    printer::PrintedPage page = PageOf({{QStringLiteral("f(x)\tΩ"), 1, 1}, {QStringLiteral("Lee"), 1, 2}});
    printer::Mark line;
    line.kind = printer::Mark::Line;
    line.line = {0, 3, 7.5, 3, 255, 1.0 / 72};
    page.marks.push_back(line);
    std::string c;
    content.write(page, fonts, 792 - 18, 18, c);

    ASSERT_EQ(faces.faces().size(), 1u) << "one face, its sizes and scripts";
    EXPECT_NE(c.find("/F1 10 Tf\n"), std::string::npos) << c;
    EXPECT_NE(c.find("(f\\(x\\))Tj\n"), std::string::npos) << "the string's delimiters escaped";
    EXPECT_NE(c.find("/U1 10 Tf\n<0001>Tj"), std::string::npos) << "a character beyond the code page by its code";
    EXPECT_NE(c.find("(Lee)Tj"), std::string::npos);
    EXPECT_NE(c.find("ET\n1 0 0 RG\n1 w\n18 558 m 558 558 l S\n"), std::string::npos) << c;
    // The first text starts an inch in from the printable area's corner.
    EXPECT_NE(c.find("BT\n90 "), std::string::npos) << c;
}
