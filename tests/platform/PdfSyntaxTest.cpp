// The numbers, colours and names a PDF's content is written in, and the code
// page its first fonts show characters by.
#include <gtest/gtest.h>

#include "platform/printer/PdfSyntax.h"

using namespace printer::pdf;

// Rounding is to two decimals, halves away from zero, and the zeros after the point are dropped:
// 0.005 gives "0.01", -0.005 gives "-0.01", 0.004 gives "0", and 612.999 rounds to 613.00 and
// prints as "613".
TEST(PdfSyntax, NumbersAreWrittenToAHundredthWithoutTrailingZeros) {
    struct Case {
        double value;
        const char *written;
    };
    const Case cases[] = {
        {0, "0"},        {12, "12"},        {12.5, "12.5"},   {12.25, "12.25"}, {-0.5, "-0.5"},      {0.004, "0"},
        {0.005, "0.01"}, {-0.005, "-0.01"}, {612.999, "613"}, {-71.996, "-72"}, {1e9, "1000000000"},
    };
    for (const Case &c : cases) {
        std::string out;
        putNum(out, c.value);
        EXPECT_EQ(out, c.written) << c.value;
    }
}

// The colour is read as 0xBBGGRR, so 255 fills the first channel and 0xFF0000 the third; each
// channel is divided by 255 to three decimals: 0x80 is 128 / 255 = 0.50196, written "0.502". Both
// negative values print as black.
TEST(PdfSyntax, ColoursAreFractionsOfOneAndSystemColoursPrintBlack) {
    struct Case {
        int color;
        const char *written;
    };
    const Case cases[] = {
        {0, "0 0 0 rg\n"},
        {255, "1 0 0 rg\n"},
        {0xFF0000, "0 0 1 rg\n"},
        {0x808080, "0.502 0.502 0.502 rg\n"},
        {int(0x80000005), "0 0 0 rg\n"},
        {-1, "0 0 0 rg\n"},
    };
    for (const Case &c : cases) {
        std::string out;
        putColor(out, c.color, "rg");
        EXPECT_EQ(out, c.written) << c.color;
    }
}

// Spaces, parentheses, '/', '#' and letters outside ASCII are dropped; ASCII letters, digits and
// '-' are kept.
TEST(PdfSyntax, ANameKeepsOnlyWhatANameMayHold) {
    EXPECT_EQ(pdfName(QStringLiteral("Liberation Sans(Bold)/#1")), "LiberationSansBold1");
    EXPECT_EQ(pdfName(QStringLiteral("Straße-Ω")), "Strae-");
}

// byteOf returns -1 for a character that has no byte in the code page; an undefined byte maps to 0
// in codePage().
TEST(PdfSyntax, TheCodePageShowsItsCharactersAndHidesWhatPrintsNothing) {
    EXPECT_EQ(byteOf(U'A'), 'A');
    EXPECT_EQ(byteOf(U'€'), 0x80);
    EXPECT_EQ(byteOf(U'é'), 0xE9);
    EXPECT_EQ(byteOf(U'Ω'), -1);
    EXPECT_EQ(codePage()[0x80], u'€');
    EXPECT_EQ(codePage()[0x81], 0) << "left undefined";
    EXPECT_FALSE(drawable()[0xAD]) << "a soft hyphen";
    EXPECT_EQ(byteKinds()['('], kEscaped);
    EXPECT_EQ(byteKinds()[0x01], kHidden);
    EXPECT_TRUE(beyondCodePage(u'\u0085'));
    EXPECT_FALSE(beyondCodePage(u'ÿ'));
    EXPECT_TRUE(printsNothing(U'\u200B'));
    EXPECT_TRUE(printsNothing(U'\u2028'));
    EXPECT_FALSE(printsNothing(U'\u0645'));
}

// codePage() and byteOf must be inverses: every byte that has a character is found again from that
// character. The second loop then checks that characters lying between the table's rows, the
// controls of its undefined bytes, and characters above U+FFFF all give -1.
TEST(PdfSyntax, EveryCharacterOfTheCodePageFindsItsByteAndNoOtherFindsOne) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char16_t c = codePage()[size_t(b)];
        if (c != 0) {
            EXPECT_EQ(byteOf(c), b);
        }
    }
    // Beside the code page's characters in their rows, the controls its
    // undefined bytes stand for, and characters of other planes.
    for (const char32_t c : {U'\u0081', U'\u009D', U'\u0100', U'\u0193', U'\u02C7', U'\u2015', U'\u201B', U'\u20AD',
                             U'\u2121', U'\uFFFF', U'\U0001F600', U'\U0010FFFF'}) {
        SCOPED_TRACE(unsigned(c));
        EXPECT_EQ(byteOf(c), -1);
    }
}
