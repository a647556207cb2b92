// A font file's numbers, tables and character map as the PDF writer reads and
// writes them, checked against the format and against Qt reading the file.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRawFont>

#include "platform/printer/FontTables.h"
#include "platform/printer/Printer.h"

namespace sfnt = printer::sfnt;

TEST(FontTables, NumbersReadBackAsWrittenAndNothingPastTheEnd) {
    std::string data;
    sfnt::put16(data, 0xBEEF);
    sfnt::put32(data, 0x12345678);
    sfnt::put16(data, 0xFFFE);
    sfnt::set16(data, 0, 0xCAFE);
    const QByteArray bytesRead(data.data(), qsizetype(data.size()));
    EXPECT_EQ(sfnt::u16(bytesRead, 0), 0xCAFEu);
    EXPECT_EQ(sfnt::u32(bytesRead, 2), 0x12345678u);
    EXPECT_EQ(sfnt::s16(bytesRead, 6), -2);
    EXPECT_EQ(sfnt::u16(bytesRead, 7), 0u) << "one byte left";
    EXPECT_EQ(sfnt::u16(bytesRead, -1), 0u);
    EXPECT_EQ(sfnt::u32(bytesRead, 100), 0u);
}

TEST(FontTables, AFileIsItsTablesSortedPaddedAndSummed) {
    const std::string file = sfnt::assemble(
        0x00010000,
        {{"post", "abcde"}, {"cmap", std::string("\0\0\0\1", 4)}, {"head", "x"}, {"glyf", ""}, {"loca", "1234"}});
    const QByteArray data(file.data(), qsizetype(file.size()));
    EXPECT_EQ(sfnt::u32(data, 0), 0x00010000u);
    EXPECT_EQ(sfnt::u16(data, 4), 5u);
    // Search fields of five entries of 16 bytes: 4 of them searched, 2 halvings, one past.
    EXPECT_EQ(sfnt::u16(data, 6), 64u);
    EXPECT_EQ(sfnt::u16(data, 8), 2u);
    EXPECT_EQ(sfnt::u16(data, 10), 16u);
    std::vector<std::string> tags;
    for (int i = 0; i < 5; ++i) {
        const qsizetype entry = 12 + i * 16;
        tags.push_back(file.substr(size_t(entry), 4));
        EXPECT_EQ(sfnt::u32(data, entry + 8) % 4, 0u) << "each table starts on four bytes";
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"cmap", "glyf", "head", "loca", "post"}));
    EXPECT_EQ(sfnt::tableOf(file, "post"), QByteArray("abcde"));
    EXPECT_EQ(sfnt::tableOf(file, "head"), QByteArray("x"));
    EXPECT_EQ(sfnt::tableOf(file, "glyf"), QByteArray());
    EXPECT_EQ(sfnt::tableOf(file, "OS/2"), QByteArray());
    // The checksum of "x" padded to four bytes.
    EXPECT_EQ(sfnt::u32(data, 12 + 2 * 16 + 4), quint32('x') << 24);
    EXPECT_EQ(sfnt::u32(data, 12 + 0 * 16 + 4), 1u);
}

// The character map, read by Qt as part of a face: each character finds its
// glyph, and a character left out finds none.
TEST(FontTables, TheCharacterMapGivesEachCharacterItsGlyph) {
    const QRawFont face =
        QRawFont::fromFont(printer::MakePrintFont(QStringLiteral("Liberation Sans"), 10, false, false));
    if (!face.isValid() || face.fontTable("glyf").isEmpty()) GTEST_SKIP() << "Liberation Sans is not installed";
    // Glyphs of the face, given out of order and with a gap, to characters of
    // several ranges.
    const std::vector<std::pair<unsigned, unsigned>> map = {{U'b', 69}, {U'a', 68}, {U'c', 70},
                                                            {U'€', 3},  {U'Ω', 5},  {U'~', 97}};
    std::vector<std::pair<std::string, std::string>> tables;
    for (const char *tag : {"glyf", "loca", "head", "hhea", "hmtx", "maxp", "post"}) {
        const QByteArray t = face.fontTable(tag);
        tables.emplace_back(tag, sfnt::bytes(t));
    }
    tables.emplace_back("cmap", sfnt::unicodeCmap(map));
    const std::string file = sfnt::assemble(0x00010000, tables);
    const QRawFont read(QByteArray(file.data(), qsizetype(file.size())), 20);
    ASSERT_TRUE(read.isValid());
    for (const auto &[c, glyph] : map) {
        const QChar ch{char16_t(c)};
        quint32 found = 0;
        int n = 1;
        ASSERT_TRUE(read.glyphIndexesForChars(&ch, 1, &found, &n));
        EXPECT_EQ(found, glyph) << c;
    }
    const QChar missing(u'd');
    quint32 found = 1;
    int n = 1;
    read.glyphIndexesForChars(&missing, 1, &found, &n);
    EXPECT_EQ(found, 0u);
}

TEST(FontTables, APostScriptNameIsTheFilesOwn) {
    const QRawFont face =
        QRawFont::fromFont(printer::MakePrintFont(QStringLiteral("Liberation Sans"), 10, true, false));
    if (!face.isValid() || face.familyName() != QStringLiteral("Liberation Sans"))
        GTEST_SKIP() << "Liberation Sans is not installed";
    EXPECT_EQ(sfnt::postScriptName(face), QStringLiteral("LiberationSans-Bold"));
}
