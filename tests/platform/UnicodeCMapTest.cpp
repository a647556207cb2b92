// The map from a font's codes to their characters, as a reader of the PDF
// takes it in.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "platform/printer/UnicodeCMap.h"

namespace {

// Wraps ToUnicodeCMap for codes paired with one character each and returns its text as a QString.
QString MapOf(int codeBytes, const std::vector<std::pair<unsigned, char32_t>> &codes) {
    return QString::fromStdString(printer::ToUnicodeCMap(codeBytes, codes));
}

}  // namespace

TEST(UnicodeCMap, EachCodeIsMappedToItsCharacter) {
    struct Case {
        const char *name;
        int codeBytes;
        std::vector<std::pair<unsigned, char32_t>> codes;
        QString range, pairs;
    };
    // range is the code space for the code width of one or two bytes. pairs are the expected
    // bfchar lines: each code in hex at its width, then its character as UTF-16 hex, so U+1D49C
    // appears as the surrogate pair D835 DC9C.
    const Case cases[] = {
        {"bytes of the code page",
         1,
         {{0x41, U'A'}, {0x80, U'€'}, {0xE9, U'é'}},
         QStringLiteral("<00> <FF>"),
         QStringLiteral("<41> <0041>\n<80> <20AC>\n<E9> <00E9>\n")},
        {"two-byte codes",
         2,
         {{1, U'Ł'}, {2, U'東'}},
         QStringLiteral("<0000> <FFFF>"),
         QStringLiteral("<0001> <0141>\n<0002> <6771>\n")},
        {"a character beyond the first 65,536 as its pair",
         2,
         {{7, U'\U0001D49C'}},
         QStringLiteral("<0000> <FFFF>"),
         QStringLiteral("<0007> <D835DC9C>\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString map = MapOf(c.codeBytes, c.codes);
        EXPECT_TRUE(
            map.contains(QStringLiteral("begincodespacerange\n") + c.range + QStringLiteral("\nendcodespacerange")))
            << map.toStdString();
        // Each block starts with the number of codes it holds.
        EXPECT_TRUE(map.contains(QString::number(c.codes.size()) + QStringLiteral(" beginbfchar\n") + c.pairs +
                                 QStringLiteral("endbfchar")))
            << map.toStdString();
        EXPECT_TRUE(map.startsWith(QStringLiteral("/CIDInit /ProcSet findresource begin")));
        EXPECT_TRUE(map.endsWith(QStringLiteral("defineresource pop\nend\nend\n")));
    }
}

TEST(UnicodeCMap, MappingsComeInBlocksOfAHundredAtMost) {
    std::vector<std::pair<unsigned, char32_t>> codes;
    // Codes 1 to 250 map to U+0401 to U+04FA, so the last line pairs code 0xFA with 0x4FA.
    for (unsigned i = 1; i <= 250; ++i) codes.emplace_back(i, char32_t(0x400 + i));
    const QString map = MapOf(2, codes);
    QStringList blocks;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("(\\d+) beginbfchar")).globalMatch(map))
        blocks << m.captured(1);
    // 250 codes make two full blocks of 100 and one of 50, each closed by its own endbfchar.
    EXPECT_EQ(blocks, (QStringList{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("50")}));
    EXPECT_EQ(map.count(QStringLiteral("endbfchar")), 3);
    EXPECT_TRUE(map.contains(QStringLiteral("<00FA> <04FA>")));
    EXPECT_FALSE(MapOf(1, {}).contains(QStringLiteral("beginbfchar"))) << "no codes, no block";
}

// The u32string overload writes all of a glyph's characters as one destination, their UTF-16 units
// run together in the order given.
TEST(UnicodeCMap, AGlyphOfSeveralCharactersMapsToAllOfThemInTypedOrder) {
    // Arabic lam and alef joined in one glyph; a letter's joining form.
    const QString map = QString::fromStdString(printer::ToUnicodeCMap(
        2, std::vector<std::pair<unsigned, std::u32string>>{{3, U"\u0644\u0627"}, {4, U"\u0645"}}));
    EXPECT_TRUE(map.contains(QStringLiteral("2 beginbfchar\n<0003> <06440627>\n<0004> <0645>\nendbfchar\n")))
        << map.toStdString();
}
