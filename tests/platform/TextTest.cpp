/*
 * Tests the text helpers: the Visual Basic–style string functions (trimming, Val, 1-based Mid and
 * InStr), and the Windows-1252 codec with its plain '?' substitute and its closest-letter encoding
 * for outside text. It also tests the file reader, which tells a file's encoding and mark, decodes
 * it, reports whether every byte was text and writes exact reads back unchanged. Most tests are
 * case tables run under SCOPED_TRACE, so a failure names its case.
 */
#include "platform/text/FileText.h"
#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"
#include "tests/testsupport/TestSupport.h"

#include <gtest/gtest.h>

TEST(VbText, TrimRemovesBlanksOnly) {
    const QString nuls(3, QChar(0));
    EXPECT_EQ(vb::Trim(QStringLiteral("  Smith   ")), QStringLiteral("Smith"));
    EXPECT_EQ(vb::Trim(nuls), nuls);  // a never-written field is not empty after trimming
    EXPECT_EQ(vb::Trim(QStringLiteral("\tx\t")), QStringLiteral("\tx\t"));
    // Only spaces count as blanks: NULs and tabs stay, and an all-space text trims to an empty
    // QString.
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
}

// Val reads from the start and stops at the first character that cannot continue a number. Spaces
// inside are skipped ("1 2 3" gives 123), &H and &O read hex and octal ("&H1F" is 31), an exponent
// is taken ("2e3" is 2000), and text with no leading number gives 0.
TEST(VbText, ValReadsTheLeadingNumber) {
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"17", 17},      {"  8 ", 8},     {"12abc", 12}, {"abc", 0},     {"", 0},      {"-3.5x", -3.5},
        {"1 2 3", 123},  {"&H1F", 31},    {"&O17", 15},  {"2e3", 2000},  {".5", 0.5},  {"0", 0},
        {"7:00 PM", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.value);
    }
}

// Positions count from 1: in "Lee, Ann" the comma is the 4th character and "Ann" starts at the
// 6th. A start past the end gives an empty text, and a text not found gives 0.
TEST(VbText, MidAndInStrAreOneBased) {
    EXPECT_EQ(vb::Mid(QStringLiteral("Lee, Ann"), 6), QStringLiteral("Ann"));
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 4), QString());
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(vb::InStr(QStringLiteral("Lee, Ann"), QStringLiteral(",")), 4);
    EXPECT_EQ(vb::InStr(QStringLiteral("abc"), QStringLiteral("z")), 0);
}

// All 256 byte values, including ones the code page leaves undefined, must come back unchanged
// through decode and then encode.
TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
}

TEST(Windows1252, CharactersMapBothWays) {
    EXPECT_EQ(cp1252::decode(QByteArray("\x80\x93\xE9")), QString::fromUtf8("€“é"));
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("€–é")), QByteArray("\x80\x96\xE9"));
    // A character with no byte becomes '?', never 0x1A.
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
}

TEST(Windows1252, FixedFieldsAreCutAndPadded) {
    char buf[6];
    // Short text is padded with spaces to the width given and long text is cut at it.
    cp1252::encodeFixed(QStringLiteral("ab"), buf, 5);
    EXPECT_EQ(QByteArray(buf, 5), QByteArray("ab   "));
    cp1252::encodeFixed(QStringLiteral("abcdefgh"), buf, 5);
    EXPECT_EQ(QByteArray(buf, 5), QByteArray("abcde"));
}

// Text from outside the program: each character the code page lacks becomes the
// closest one it holds, and its place is told; what the code page holds stays.
TEST(Windows1252, ClosestLettersForTextFromOutside) {
    // replacedAt holds the index, in the text as given, of each replaced character. A character
    // the code page holds, such as the ó at index 1 of "Żółć", is kept and not listed.
    struct Case {
        const char *name;
        QString text;
        QByteArray bytes;  // Windows-1252
        std::vector<qsizetype> replacedAt;
    } cases[] = {
        {"Polish letters: accents dropped, the stroke by the table", QStringLiteral("Żółć"), "Z\xF3lc", {0, 2, 3}},
        {"no letter near: one '?' a character", QStringLiteral("田中 Ann"), "?? Ann", {0, 1}},
        {"letters with a stroke or without a dot",
         QStringLiteral("ŁłĐđĦħŦŧı"),
         "LlDdHhTti",
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"ø, ß, € and Œ are the code page's own", QStringLiteral("øßØ€Œ"), "\xF8\xDF\xD8\x80\x8C", {}},
        {"a letter written with a combining mark is one letter",
         QStringLiteral("Zoe\u0308 Ren\u00E9e"),
         "Zo\xEB Ren\xE9"
         "e",
         {}},
        {"as few marks dropped as it takes", QStringLiteral("ǘ ệ Ș ț"), "\xFC \xEA S t", {0, 2, 4, 6}},
        {"a mark no letter takes is dropped", QStringLiteral("q\u0301x"), "qx", {0}},
        {"a character beyond 16 bits is one", QStringLiteral("a\U0001F600b"), "a?b", {1}},
        {"Cyrillic has no near letter", QStringLiteral("Дж"), "??", {0, 1}},
        {"plain text", QStringLiteral("Lee, Ann"), "Lee, Ann", {}},
    };
    // A combining mark that composes with its letter into a held character is no replacement. A
    // mark nothing composes with is dropped and its letter's index listed. A surrogate pair gives
    // one '?' at the index of its first unit.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qsizetype> at;
        EXPECT_EQ(cp1252::encodeClosest(c.text, &at), c.bytes);
        EXPECT_EQ(at, c.replacedAt);
    }
    // The plain codec keeps its '?' for files the program writes itself.
    EXPECT_EQ(cp1252::encode(QStringLiteral("Ż")), QByteArray("?"));
}

// A fixed field takes the closest letters too, counted after they are made.
TEST(Windows1252, FixedFieldsTakeTheClosestLetters) {
    char buf[8];
    // Width is counted on the encoded result: "Łódź" becomes "Lódz" padded to 6, and eight units
    // of e plus combining acute compose to four é, of which a width of 3 keeps three.
    cp1252::encodeFixed(QStringLiteral("Łódź"), buf, 6);
    EXPECT_EQ(QByteArray(buf, 6), QByteArray("L\xF3" "dz  "));
    cp1252::encodeFixed(QStringLiteral("e\u0301e\u0301e\u0301e\u0301"), buf, 3);
    EXPECT_EQ(QByteArray(buf, 3), QByteArray("\xE9\xE9\xE9"));
    cp1252::encodeFixed(QStringLiteral("田中"), buf, 3);
    EXPECT_EQ(QByteArray(buf, 3), QByteArray("?? "));
}

// What a text loses on its way to the code page: each character once, as typed,
// with the text that will stand for it.
TEST(Windows1252, ReplacementsListEachLostCharacterOnce) {
    using R = std::vector<std::pair<QString, QString>>;
    // Each lost character is listed once, in order of first appearance, in its composed form (Z
    // with a combining dot is listed as Ż) with the text stored for it. A held letter such as ó is
    // not listed, and a mark that composes with nothing is listed together with its letter.
    struct Case {
        const char *name;
        QString text;
        R expected;
    } cases[] = {
        {"all held", QStringLiteral("Müller € Œuvre"), {}},
        {"Polish: each once, ó kept",
         QStringLiteral("Zażółć gęślą jaźń"),
         {{"ż", "z"}, {"ł", "l"}, {"ć", "c"}, {"ę", "e"}, {"ś", "s"}, {"ą", "a"}, {"ź", "z"}, {"ń", "n"}}},
        {"no letter near", QStringLiteral("佐藤 太郎"), {{"佐", "?"}, {"藤", "?"}, {"太", "?"}, {"郎", "?"}}},
        {"outside the basic plane", QStringLiteral("a😀b"), {{"😀", "?"}}},
        {"a mark no letter takes stays with its letter", QStringLiteral("q\u0301"), {{"q\u0301", "q"}}},
        {"marks composed first", QStringLiteral("Z\u0307"), {{"Ż", "Z"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        R got;
        for (const cp1252::Replacement &r : cp1252::replacements(c.text)) got.emplace_back(r.typed, r.stored);
        EXPECT_EQ(got, c.expected);
    }
}

// Which form a file's bytes are in, the text read from them, and whether every
// byte was text; bytes read exactly are written back the same.
TEST(FileText, EachFormIsToldReadAndWrittenBack) {
    using filetext::Encoding;
    using filetext::Form;
    using testsupport::ByteOrder;
    using testsupport::Utf16Bytes;
    // letter mixes characters the code page holds, CJK characters it lacks, and CRLF line ends, so
    // only the Unicode forms hold it exactly.
    const QString letter = QStringLiteral("Dear Zo\u00EB,\r\n\u7530\u4E2D \u20AC5\r\n");
    const QString line = QStringLiteral("Last,First\r\nLee,Ann\r\n");
    const QByteArray windows = "Caf\xE9 \x80" "5\r\n";
    // form is what FormOf must report; a default Form is Windows-1252 without a mark, as the plain
    // cases and the Encode and Holds checks below show. exact tells whether every byte was read as
    // text.
    struct Case {
        const char *name;
        QByteArray bytes;
        Form form;
        QString text;
        bool exact;
    } cases[] = {
        {"plain ASCII", "Dear Ann\r\n", {}, "Dear Ann\r\n", true},
        {"empty", "", {}, "", true},
        {"Windows-1252 letters", windows, {}, "Caf\u00E9 \u20AC5\r\n", true},
        {"UTF-8 letters", letter.toUtf8(), {Encoding::Utf8, false}, letter, true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + letter.toUtf8(), {Encoding::Utf8, true}, letter, true},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", {Encoding::Utf8, true}, "", true},
        {"Windows-1252 behind a UTF-8 mark", "\xEF\xBB\xBF" + windows, {Encoding::Windows1252, true},
         "Caf\u00E9 \u20AC5\r\n", true},
        {"UTF-16 LE with its mark", Utf16Bytes(letter, ByteOrder::Little, true), {Encoding::Utf16LE, true}, letter,
         true},
        {"UTF-16 BE with its mark", Utf16Bytes(letter, ByteOrder::Big, true), {Encoding::Utf16BE, true}, letter, true},
        {"UTF-16 LE without a mark", Utf16Bytes(letter, ByteOrder::Little, false), {Encoding::Utf16LE, false}, letter,
         true},
        {"UTF-16 BE without a mark", Utf16Bytes(letter, ByteOrder::Big, false), {Encoding::Utf16BE, false}, letter,
         true},
        {"UTF-16 without a mark, two letters", Utf16Bytes("ab", ByteOrder::Little, false),
         {Encoding::Utf16LE, false}, "ab", true},
        {"one letter and a NUL: too little to tell", QByteArray("a\0", 2), {}, "", false},
        {"a short text and a stray NUL", QByteArray("Yours\0\r\n", 8), {}, "", false},
        {"UTF-16 without a mark, a letter with a NUL low byte",
         Utf16Bytes(line + QStringLiteral("\u0100\u4E00"), ByteOrder::Big, false), {Encoding::Utf16BE, false},
         line + QStringLiteral("\u0100\u4E00"), true},
        {"UTF-16 beyond the first plane", Utf16Bytes(QString::fromUtf8("a\xF0\x9F\x98\x80"), ByteOrder::Little, true),
         {Encoding::Utf16LE, true}, QString::fromUtf8("a\xF0\x9F\x98\x80"), true},
        {"UTF-16 with a lone surrogate",
         Utf16Bytes("ab", ByteOrder::Little, true) + QByteArray("\x00\xD8" "c\0", 4), {Encoding::Utf16LE, true},
         "ab\uFFFDc", false},
        {"UTF-16 with its mark cut short", Utf16Bytes("ab", ByteOrder::Big, true) + 'c', {Encoding::Utf16BE, true},
         "ab", false},
        {"UTF-8 and one byte of Windows-1252",
         QStringLiteral("M\u00FCller,J\u00FCrgen,Gr\u00FC\u00DFe\r\n").toUtf8() + "Caf\xE9\r\n",
         {Encoding::Utf8, false}, "M\u00FCller,J\u00FCrgen,Gr\u00FC\u00DFe\r\nCaf\u00E9\r\n", false},
        {"UTF-16 without a mark cut short", Utf16Bytes(line, ByteOrder::Little, false) + 'x',
         {Encoding::Utf16LE, false}, line, false},
        {"UTF-16 BE without a mark cut short", Utf16Bytes(line, ByteOrder::Big, false) + '\0',
         {Encoding::Utf16BE, false}, line, false},
        {"a stray NUL in Windows-1252", "Dear Ann, see you on Monday at ten." + QByteArray(1, '\0') + "Bo\r\n", {},
         "", false},
        {"a binary file", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0", 24), {}, "",
         false},
        {"ASCII and NUL bytes that read as controls", QByteArray("a\0\x01\0b\0\r\0\n\0", 10), {}, "", false},
        {"a byte Windows-1252 leaves undefined", "a\x81z", {}, "a\u0081z", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Form form = filetext::FormOf(c.bytes);
        EXPECT_EQ(form.encoding, c.form.encoding);
        EXPECT_EQ(form.mark, c.form.mark);
        // exact starts at the opposite of the expected value, so the check fails unless Decode
        // writes it.
        bool exact = !c.exact;
        const QString text = filetext::Decode(c.bytes, form, &exact);
        EXPECT_EQ(exact, c.exact);
        // Where the bytes are not all text and the expected text is empty, the decoded text goes
        // unchecked; only the form and the flag are tested.
        if (c.exact || !c.text.isEmpty()) {
            EXPECT_EQ(text, c.text);
        }
        // An exact read must round-trip with its mark: encoding the decoded text in the reported
        // form gives back the original bytes.
        if (c.exact) {
            EXPECT_EQ(filetext::Encode(text, form), c.bytes);
        }
    }
}

// A file that is UTF-8 but for a few bytes (two files joined, one of them
// Windows-1252) reads each of those bytes as Windows-1252 and counts them; a
// file with no UTF-8 sequence, or with more stray bytes than sequences, reads as
// Windows-1252 throughout, byte for byte as the code page has it. A UTF-16 file
// cut at an odd byte drops that byte and counts it.
TEST(FileText, StrayBytesInUtf8AreReadAsWindows1252AndCounted) {
    using filetext::Encoding;
    using filetext::Form;
    // ü, ü and ß make three UTF-8 sequences, the count that stray bytes are weighed against. Three
    // stray bytes keep the file UTF-8; a fourth turns it to Windows-1252 throughout.
    const QByteArray umlauts = QStringLiteral("M\u00FCller,Gr\u00FC\u00DFe\r\n").toUtf8();  // three sequences
    // singleBytes counts bytes inside UTF-8 read one at a time as Windows-1252; dropped counts the
    // odd last byte cut from UTF-16.
    struct Case {
        const char *name;
        QByteArray bytes;
        Form form;
        QString text;  // empty: the bytes' Windows-1252 text
        qsizetype singleBytes, dropped;
    } cases[] = {
        {"Windows-1252 letters", "Caf\xE9 na\xEFve \xE0 Z\xFCrich \x80 5\r\n", {}, {}, 0, 0},
        {"Windows-1252 with one pair that is UTF-8 by chance", "\xC3\xA9t\xE9 \xE0 Z\xFCrich\r\n", {}, {}, 0, 0},
        {"Windows-1252 signs that start like UTF-8", "\xC2 \xE2\x80 \xF0\x9F\r\n", {}, {}, 0, 0},
        {"Windows-1252 behind a UTF-8 mark",
         "\xEF\xBB\xBF"
         "Caf\xE9\r\n",
         {Encoding::Windows1252, true},
         "Caf\u00E9\r\n",
         0,
         0},
        {"UTF-8 and one stray byte",
         umlauts + "Caf\xE9\r\n",
         {Encoding::Utf8, false},
         "M\u00FCller,Gr\u00FC\u00DFe\r\nCaf\u00E9\r\n",
         1,
         0},
        {"UTF-8 with its mark and stray bytes",
         "\xEF\xBB\xBF" + umlauts + "\x80 \xE9\r\n",
         {Encoding::Utf8, true},
         "M\u00FCller,Gr\u00FC\u00DFe\r\n\u20AC \u00E9\r\n",
         2,
         0},
        {"as many stray bytes as sequences",
         umlauts + "\xE9\xE8\xE0\r\n",
         {Encoding::Utf8, false},
         "M\u00FCller,Gr\u00FC\u00DFe\r\n\u00E9\u00E8\u00E0\r\n",
         3,
         0},
        {"more stray bytes than sequences", umlauts + "\xE9\xE8\xE0\xE2\r\n", {}, {}, 0, 0},
        {"a stray lead byte at the end",
         umlauts + "\xC3",
         {Encoding::Utf8, false},
         "M\u00FCller,Gr\u00FC\u00DFe\r\n\u00C3",
         1,
         0},
        {"a stray byte before a four-byte character",
         "\xF0\x9F\x98\x80\xE9\xF0\x9F\x98\x80",
         {Encoding::Utf8, false},
         QString::fromUtf8("\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80"),
         1,
         0},
        {"UTF-16 cut at an odd byte",
         testsupport::Utf16Bytes("ab\r\n", testsupport::ByteOrder::Little, true) + 'c',
         {Encoding::Utf16LE, true},
         "ab\r\n",
         0,
         1},
        {"UTF-16 without a mark cut at an odd byte",
         testsupport::Utf16Bytes("Last,First\r\nLee,Ann\r\n", testsupport::ByteOrder::Big, false) + '\0',
         {Encoding::Utf16BE, false},
         "Last,First\r\nLee,Ann\r\n",
         0,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Form form = filetext::FormOf(c.bytes);
        EXPECT_EQ(form.encoding, c.form.encoding);
        EXPECT_EQ(form.mark, c.form.mark);
        filetext::Reading reading;
        // nullptr skips the exact flag; the Reading receives the two counts.
        const QString text = filetext::Decode(c.bytes, form, nullptr, &reading);
        // An empty expected text means the whole input run through the plain codec, so those cases
        // check that the file was read as Windows-1252 byte for byte.
        EXPECT_EQ(text, c.text.isEmpty() ? cp1252::decode(c.bytes) : c.text);
        EXPECT_EQ(reading.singleBytes, c.singleBytes);
        EXPECT_EQ(reading.dropped, c.dropped);
    }
}

TEST(FileText, CharactersAnEncodingCannotHoldBecomeAQuestionMark) {
    using filetext::Encoding;
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    // A default Form encodes as Windows-1252, where 田 has no byte. A lone surrogate has no UTF-8
    // or UTF-16 form and also becomes '?', in UTF-16 BE as the bytes 0 and '?'.
    EXPECT_EQ(filetext::Encode(QStringLiteral("\u00E9\u7530"), {}), QByteArray("\xE9?"));
    EXPECT_EQ(filetext::Encode(loneSurrogate, {Encoding::Utf8, false}), QByteArray("a?b"));
    EXPECT_EQ(filetext::Encode(loneSurrogate, {Encoding::Utf16BE, false}), QByteArray("\0a\0?\0b", 6));
    // An empty text with a mark encodes to the mark alone.
    EXPECT_EQ(filetext::Encode(QString(), {Encoding::Utf16LE, true}), QByteArray("\xFF\xFE"));
    // Holds tells whether an encoding can store a code point: Windows-1252 holds € but not 田,
    // UTF-16 holds characters beyond 16 bits, and UTF-8 refuses a surrogate code point.
    EXPECT_TRUE(filetext::Holds({}, U'\u20AC'));
    EXPECT_FALSE(filetext::Holds({}, U'\u7530'));
    EXPECT_TRUE(filetext::Holds({Encoding::Utf16LE, false}, U'\U0001F600'));
    EXPECT_FALSE(filetext::Holds({Encoding::Utf8, false}, 0xD800));
    // Utf16BE is named plain UTF-16, without a byte order.
    EXPECT_EQ(filetext::Name(Encoding::Utf16BE), "UTF-16");
}
