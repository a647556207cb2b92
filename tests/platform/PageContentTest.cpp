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
    EXPECT_NE(c.find(std::string("/U1 10 Tf\n(\0\1)Tj", 16)), std::string::npos)
        << "a character beyond the code page by its code";
    EXPECT_NE(c.find("(Lee)Tj"), std::string::npos);
    EXPECT_NE(c.find("ET\n1 0 0 RG\n1 w\n18 558 m 558 558 l S\n"), std::string::npos) << c;
    // The first text starts an inch in from the printable area's corner.
    EXPECT_NE(c.find("BT\n90 "), std::string::npos) << c;
}

// A font lays a piece out once and shows it again on later pages from what it
// drew: shown again elsewhere, in another colour, it prints as the same piece
// laid out afresh there. The line holds Arabic letters joined and in
// ligatures, Hebrew with its points, a Latin letter with a combining accent,
// digits, brackets and Japanese. Droid Sans Fallback, asked bold and italic,
// has neither and is drawn outlined and slanted; the letters it lacks are
// drawn in faces that have their own, and the outline and the slant are set
// again where the piece stands as the faces change.
TEST(PageContent, AShapedPieceShownAgainPrintsAsLaidOutAfresh) {
    const QString line = QStringLiteral("لا إله إلا الله (שָׁלוֹם) cafe\u0301 123 بِسْمِ 日本語\tx");
    const std::vector<printer::PrintFont> fonts{{QStringLiteral("Droid Sans Fallback"), 10, true, true},
                                                {QStringLiteral("FreeSerif"), 13.5, false, false}};
    for (unsigned short font = 0; font < fonts.size(); ++font) {
        for (const bool rightToLeft : {false, true}) {
            SCOPED_TRACE(fonts[font].name.toStdString() + (rightToLeft ? ", right to left" : ", left to right"));
            printer::PrintedPage first = PageOf({{line, 1, 1}}), later = PageOf({{line, 2.5, 4}});
            for (printer::PrintedPage *page : {&first, &later}) {
                page->marks.front().font = font;
                page->marks.front().rightToLeft = rightToLeft;
            }
            later.marks.front().line.color = 0xFF0000;
            std::string c;

            printer::FaceTable faces;
            printer::PageContent content(faces);
            content.write(first, fonts, 792 - 18, 18, c);
            content.write(later, fonts, 792 - 18, 18, c);
            const std::string shownAgain = c;

            printer::FaceTable freshFaces;
            printer::PageContent fresh(freshFaces);
            fresh.write(first, fonts, 792 - 18, 18, c);
            for (auto &pieces : freshFaces.jobFont(font, fonts).shaped->byText) pieces.clear();
            fresh.write(later, fonts, 792 - 18, 18, c);

            EXPECT_NE(shownAgain.find("]TJ"), std::string::npos) << "shaped: " << shownAgain;
            EXPECT_NE(shownAgain.find("0 0 1 rg"), std::string::npos) << "in its colour: " << shownAgain;
            if (font == 0) {
                EXPECT_NE(shownAgain.find("1 0 0.21 1 "), std::string::npos) << "slanted: " << shownAgain;
                EXPECT_NE(shownAgain.find("0 0 1 RG\n"), std::string::npos) << "outlined: " << shownAgain;
            }
            EXPECT_EQ(shownAgain, c);
        }
    }
}

// Letters Arial lacks and which the faces the set-up installs draw in part or
// not at all: Syriac, Thaana and N'Ko, which are shaped, and Tibetan and an
// emoji, which are not. The page is written, each character Qt lays out in no
// face shown as the font's box for a missing glyph, and every character still
// read back from the file.
TEST(PageContent, ALetterNoFaceHasPrintsAsTheMissingGlyphsBox) {
    const std::vector<printer::PrintFont> fonts{{QStringLiteral("Arial"), 10, false, false}};
    for (const QString &line : {QStringLiteral("ܫܠܡܐ ދިވެހި ߒߞߏ"), QStringLiteral("ཀ 😀 ក")}) {
        for (const bool rightToLeft : {false, true}) {
            SCOPED_TRACE(line.toStdString() + (rightToLeft ? ", right to left" : ", left to right"));
            printer::PrintedPage page = PageOf({{line, 1, 1}});
            page.marks.front().rightToLeft = rightToLeft;
            printer::FaceTable faces;
            printer::PageContent content(faces);
            std::string c;
            content.write(page, fonts, 792 - 18, 18, c);

            EXPECT_TRUE(c.find("Tj") != std::string::npos || c.find("TJ") != std::string::npos) << c;
            std::u32string readBack;
            for (const auto &face : faces.faces()) {
                EXPECT_TRUE(face->embedded) << "every glyph in a face of the file";
                for (size_t code = 0; code < face->wideText.size(); ++code) {
                    readBack += face->wideText[code];
                    if (face->wideGlyph[code] == 0) {
                        EXPECT_EQ(face.get(), faces.jobFont(0, fonts).face) << "the font's box";
                    }
                }
            }
            for (const char32_t ch : line.toStdU32String()) {
                if (ch == U' ') continue;
                EXPECT_NE(readBack.find(ch), std::u32string::npos) << "U+" << std::hex << unsigned(ch);
            }
        }
    }
}
