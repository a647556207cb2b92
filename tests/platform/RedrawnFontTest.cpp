// A face of compact outlines drawn afresh as a TrueType font, read back by Qt
// as a face of its own: each glyph drawn once, in the order given, in the
// shape and width of the face's own.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <QRawFont>

#include "platform/printer/Printer.h"
#include "platform/printer/RedrawnFont.h"

namespace {

quint32 RedrawnGlyphOf(const QRawFont &raw, QChar c) {
    quint32 glyph = 0;
    int n = 1;
    raw.glyphIndexesForChars(&c, 1, &glyph, &n);
    return glyph;
}

}  // namespace

TEST(RedrawnFont, EachGlyphIsDrawnOnceInTheFacesShape) {
    QRawFont face = QRawFont::fromFont(printer::MakePrintFont(QStringLiteral("Nimbus Roman"), 10, false, false));
    if (!face.isValid() || !face.familyName().startsWith(QStringLiteral("Nimbus Roman")) ||
        !face.fontTable("glyf").isEmpty())
        GTEST_SKIP() << "Nimbus Roman is not installed";
    face.setPixelSize(face.unitsPerEm());
    // "Hamburg" by its characters, a glyph given twice, one the face lacks, and
    // two glyphs shown without a character of the map.
    const QString text = QStringLiteral("Hamburgg");
    std::vector<std::pair<unsigned, quint32>> mapped;
    for (const QChar c : text) mapped.emplace_back(c.unicode(), RedrawnGlyphOf(face, c));
    mapped.emplace_back(0x4E00, 0);
    const std::vector<quint32> unmapped = {RedrawnGlyphOf(face, u'Ω'), RedrawnGlyphOf(face, u'a')};
    ASSERT_NE(unmapped[0], 0u);
    std::vector<quint32> numbers;
    const std::string file = printer::RedrawnFont({face, 800, 200, false, false}, mapped, unmapped, numbers);
    ASSERT_FALSE(file.empty());
    // "Hamburg" has seven glyphs; Ω comes after them, a after its own.
    EXPECT_EQ(numbers, (std::vector<quint32>{8, 2}));

    QRawFont drawn(QByteArray(file.data(), qsizetype(file.size())), 2048);
    ASSERT_TRUE(drawn.isValid());
    QRawFont own = face;
    own.setPixelSize(2048);
    auto check = [&](quint32 mine, quint32 theirs) {
        SCOPED_TRACE(theirs);
        // Curves redrawn stray from the face's by a few units of its 2048.
        const QRectF a = drawn.pathForGlyph(mine).boundingRect(), b = own.pathForGlyph(theirs).boundingRect();
        EXPECT_NEAR(a.left(), b.left(), 4);
        EXPECT_NEAR(a.top(), b.top(), 4);
        EXPECT_NEAR(a.right(), b.right(), 4);
        EXPECT_NEAR(a.bottom(), b.bottom(), 4);
        QPointF wa, wb;
        drawn.advancesForGlyphIndexes(&mine, &wa, 1);
        own.advancesForGlyphIndexes(&theirs, &wb, 1);
        EXPECT_NEAR(wa.x(), wb.x(), 1);
    };
    quint32 expected = 1;
    for (const QChar c : QStringLiteral("Hamburg")) {
        EXPECT_EQ(RedrawnGlyphOf(drawn, c), expected) << char(c.unicode());
        check(expected++, RedrawnGlyphOf(face, c));
    }
    check(numbers[0], unmapped[0]);
    EXPECT_EQ(RedrawnGlyphOf(drawn, QChar(0x4E00)), 0u);
    EXPECT_EQ(RedrawnGlyphOf(drawn, u'Ω'), 0u) << "shown by its glyph, not mapped";
    check(0, 0);  // the face's own mark of a missing character comes first
}
