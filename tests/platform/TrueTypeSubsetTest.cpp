// A TrueType face cut to the glyphs a PDF shows, read back by Qt as a face of
// its own: the glyphs shown keep their numbers, outlines and widths; the
// others are gone.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <QRawFont>

#include "platform/printer/Printer.h"
#include "platform/printer/TrueTypeSubset.h"

namespace {

// Setting the pixel size to the units per em gives paths and advances in font units, so the
// subset, built at the same size, can be compared value for value.
QRawFont TrueTypeFaceOf(const QString &family) {
    QRawFont raw = QRawFont::fromFont(printer::MakePrintFont(family, 10, false, false));
    if (raw.isValid()) raw.setPixelSize(raw.unitsPerEm());
    return raw;
}

// Returns the glyph the character maps to, or 0 when there is none; glyph 0 is the face's box for
// a missing character.
quint32 SubsetGlyphOf(const QRawFont &raw, QChar c) {
    quint32 glyph = 0;
    int n = 1;
    raw.glyphIndexesForChars(&c, 1, &glyph, &n);
    return glyph;
}

}  // namespace

TEST(TrueTypeSubset, TheGlyphsShownKeepTheirNumbersOutlinesAndWidths) {
    const QRawFont face = TrueTypeFaceOf(QStringLiteral("Liberation Sans"));
    if (!face.isValid() || face.familyName() != QStringLiteral("Liberation Sans") || face.fontTable("glyf").isEmpty())
        GTEST_SKIP() << "Liberation Sans is not installed";
    // Letters the code page maps, one character shown by its glyph alone, and
    // a letter drawn from parts of others.
    const QString mappedText = QStringLiteral("Hamburg");
    // chars lists each code the subset maps, with its glyph; shown lists every glyph kept, here
    // the seven letters plus two glyphs kept only by number.
    std::vector<std::pair<unsigned, unsigned>> chars;
    std::vector<quint32> shown;
    for (const QChar c : mappedText) {
        chars.emplace_back(c.unicode(), SubsetGlyphOf(face, c));
        shown.push_back(SubsetGlyphOf(face, c));
    }
    // Both must exist in the face; otherwise glyph 0 would be kept in their place.
    const quint32 omega = SubsetGlyphOf(face, u'Ω'), ring = SubsetGlyphOf(face, u'Å');
    ASSERT_NE(omega, 0u);
    ASSERT_NE(ring, 0u);
    shown.push_back(omega);
    shown.push_back(ring);
    const std::string file = printer::TrueTypeSubset(face, shown, chars);
    ASSERT_FALSE(file.empty());
    // The cut file must be under a tenth of the full face's glyf table, which shows the outlines
    // not shown were left out.
    EXPECT_LT(file.size(), size_t(face.fontTable("glyf").size() / 10)) << "only the glyphs shown";

    const QRawFont subset(QByteArray(file.data(), qsizetype(file.size())), face.unitsPerEm());
    ASSERT_TRUE(subset.isValid());
    for (const QChar c : mappedText) EXPECT_EQ(SubsetGlyphOf(subset, c), SubsetGlyphOf(face, c)) << char(c.unicode());
    EXPECT_EQ(SubsetGlyphOf(subset, u'Ω'), 0u) << "shown by its glyph, not mapped";
    for (quint32 glyph : std::vector<quint32>(shown.begin(), shown.end())) {
        SCOPED_TRACE(glyph);
        const QPainterPath mine = subset.pathForGlyph(glyph), theirs = face.pathForGlyph(glyph);
        EXPECT_FALSE(mine.isEmpty());
        EXPECT_EQ(mine.boundingRect(), theirs.boundingRect());
        EXPECT_EQ(mine.elementCount(), theirs.elementCount());
        QPointF a, b;
        subset.advancesForGlyphIndexes(&glyph, &a, 1);
        face.advancesForGlyphIndexes(&glyph, &b, 1);
        EXPECT_EQ(a, b);
    }
    // 'e' is not in "Hamburg", so its glyph was not shown and its outline must be empty.
    EXPECT_TRUE(subset.pathForGlyph(SubsetGlyphOf(face, u'e')).isEmpty()) << "a glyph not shown is left empty";
    EXPECT_FALSE(subset.pathForGlyph(0).isEmpty()) << "the box for a missing character stays";
}

TEST(TrueTypeSubset, AFaceOfAnotherKindIsNotCut) {
    const QRawFont face = TrueTypeFaceOf(QStringLiteral("Nimbus Roman"));
    // Only a face with no glyf table serves here; for it, TrueTypeSubset must return an empty
    // file.
    if (!face.isValid() || !face.fontTable("glyf").isEmpty()) GTEST_SKIP() << "Nimbus Roman is not installed";
    EXPECT_TRUE(
        printer::TrueTypeSubset(face, {SubsetGlyphOf(face, u'a')}, {{u'a', SubsetGlyphOf(face, u'a')}}).empty());
}
