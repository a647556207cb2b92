// The delimited-text reader: values and quoting, line ends, encodings, and the
// header's column names.
#include <gtest/gtest.h>

#include "exchange/rules/DelimitedText.h"
#include "platform/text/Windows1252.h"
#include "tests/testsupport/TestSupport.h"

using exchange::DelimitedReader;

namespace {

// Builds a reader over the text and collects every row that next() yields until it returns false.
// The same vector is refilled on each call, so push_back stores a copy of each row.
std::vector<std::vector<std::string>> ReadAll(std::string_view text, std::string_view sep) {
    DelimitedReader reader(text, sep);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> values;
    while (reader.next(values)) rows.push_back(values);
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

// One row of the table: a name printed on failure, the input text, the separator and the rows
// expected from it.
struct SplitCase {
    const char *name;
    std::string text;
    std::string sep;
    Rows rows;
};

// The cases show that blanks inside a line are kept in the values. A separator of several bytes is
// matched only whole. A quote opens a quoted value only at the value's start. Text after a closing
// quote joins the value, so "ab"cd reads as abcd. A quote never closed stays as plain text up to
// the next separator. Blank lines, even ones holding only spaces, give no row.
TEST(DelimitedReader, SplitsValuesAndLines) {
    const SplitCase cases[] = {
        {"comma", "Parker,Ann,,Boston", ",", {{"Parker", "Ann", "", "Boston"}}},
        {"trailing separator", "A,B,", ",", {{"A", "B", ""}}},
        {"leading separator", ",B", ",", {{"", "B"}}},
        {"tab keeps commas", "Smith, J\tAnn", "\t", {{"Smith, J", "Ann"}}},
        {"tabs only", "\t\t", "\t", {{"", "", ""}}},
        {"no separator", "Parker", ",", {{"Parker"}}},
        {"blanks after separators stay", "Parker, Ann, 12 Elm Road", ",", {{"Parker", " Ann", " 12 Elm Road"}}},
        {"several bytes", "a; b; c", "; ", {{"a", "b", "c"}}},
        {"quoted parts of a separator of several bytes",
         "\"ends;\";;\";starts\";;x",
         ";;",
         {{"ends;", ";starts", "x"}}},
        {"quoted separator", "\"Smith, J\",Ann", ",", {{"Smith, J", "Ann"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",x", ",", {{"say \"hi\"", "x"}}},
        {"quoted line break", "\"a\r\nb\",c\nd,e", ",", {{"a\r\nb", "c"}, {"d", "e"}}},
        {"quote inside a value is text", "ab\"c,d", ",", {{"ab\"c", "d"}}},
        {"text after a closing quote", "\"ab\"cd,e", ",", {{"abcd", "e"}}},
        {"quote never closed", "\"ab,c\nd,e", ",", {{"\"ab", "c"}, {"d", "e"}}},
        {"CR LF", "a,b\r\nc,d\r\n", ",", {{"a", "b"}, {"c", "d"}}},
        {"LF", "a,b\nc,d\n", ",", {{"a", "b"}, {"c", "d"}}},
        {"CR", "a,b\rc,d", ",", {{"a", "b"}, {"c", "d"}}},
        {"blank lines passed over", "a,b\n\n   \r\n c,d  \n", ",", {{"a", "b"}, {"c", "d"}}},
    };
    // The case name is streamed into the failure, because the compared rows alone would not say
    // which case broke.
    for (const SplitCase &c : cases) EXPECT_EQ(ReadAll(c.text, c.sep), c.rows) << c.name;
}

TEST(DelimitedReader, CountsPhysicalLines) {
    DelimitedReader reader("h\n\"a\nb\",c\n\nd", ",");
    std::vector<std::string> v;
    std::vector<int> lines;
    while (reader.next(v)) lines.push_back(reader.lineNumber());
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 5}));
}

TEST(DelimitedReader, HeaderColumns) {
    // Copies whatever HeaderColumns returns into a QStringList so EXPECT_EQ can compare it. The
    // separator defaults to a comma.
    auto names = [](const char *text, const char *sep = ",") {
        QStringList out;
        for (const QString &n : exchange::HeaderColumns(QByteArray(text), sep)) out << n;
        return out;
    };
    // Only the first line gives names: the "x" below it adds nothing.
    EXPECT_EQ(names("Title, First, Last\r\nx"), (QStringList{"Title", "First", "Last"}));
    EXPECT_EQ(names(" Title,First"), (QStringList{" Title", "First"}));
    // A trailing separator gives an empty last name, as it gives an empty last value in the
    // reader.
    EXPECT_EQ(names("A,B,"), (QStringList{"A", "B", ""}));
    EXPECT_EQ(names("\"Last\",\"First\""), (QStringList{"Last", "First"}));
    // The first line ends at the CR LF, so the two values of the next line do not count and one
    // column is found.
    EXPECT_EQ(names("Name\r\na,b").size(), 1);
    EXPECT_TRUE(names("\r\nA,B").isEmpty()) << "an empty first line holds no columns";
    EXPECT_TRUE(names("").isEmpty());
}

// ToBookText finds the encoding and whether a byte-order mark was present, then turns the text
// into Windows-1252 bytes. Characters outside the code page become the closest letter or "?". A
// form of {} is the value-initialized Form expected for plain single-byte input.
TEST(BookText, ConvertsUtf8AndUtf16AndKeepsWindows1252) {
    using filetext::Encoding;
    using filetext::Form;
    using testsupport::ByteOrder;
    using testsupport::Utf16Bytes;
    // Encoded with the code page, the accented letters are single bytes that are not valid UTF-8.
    const QByteArray cp = cp1252::encode(QStringLiteral("Émile,Zoë\r\n"));
    // The euro sign is inside Windows-1252, so it survives the conversion, unlike the Ż of csv,
    // which comes back as Z.
    const QByteArray utf8 = QStringLiteral("Émile,Zoë €\r\n").toUtf8();
    const QString csv = QStringLiteral("Last,First\r\nŻak,Zoë\r\n");
    struct Case {
        const char *name;
        QByteArray raw;
        Form form;
        QString text;
        bool holdsNul;
    } cases[] = {
        {"Windows-1252 accented first letter", cp, {}, "Émile,Zoë\r\n", false},
        {"UTF-8", utf8, {Encoding::Utf8, false}, "Émile,Zoë €\r\n", false},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, {Encoding::Utf8, true}, "Émile,Zoë €\r\n", false},
        {"Windows-1252 behind a UTF-8 mark: the mark is no text", "\xEF\xBB\xBF" + cp, {Encoding::Windows1252, true},
         "Émile,Zoë\r\n", false},
        {"ASCII", "a,b", {}, "a,b", false},
        {"UTF-8 beyond the code page: the closest letters", QStringLiteral("Łódź,田").toUtf8(), {Encoding::Utf8, false},
         "Lódz,?", false},
        {"UTF-16 beyond the code page", "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(u"Żak"), 6),
         {Encoding::Utf16LE, true}, "Zak", false},
        {"UTF-16 big-endian with its mark", Utf16Bytes(csv, ByteOrder::Big, true), {Encoding::Utf16BE, true},
         "Last,First\r\nZak,Zoë\r\n", false},
        {"UTF-16 without a mark", Utf16Bytes(csv, ByteOrder::Little, false), {Encoding::Utf16LE, false},
         "Last,First\r\nZak,Zoë\r\n", false},
        {"UTF-16 big-endian without a mark", Utf16Bytes(csv, ByteOrder::Big, false), {Encoding::Utf16BE, false},
         "Last,First\r\nZak,Zoë\r\n", false},
        {"UTF-16 with its mark, broken off: the half character dropped",
         Utf16Bytes("a,b", ByteOrder::Little, true) + '\0', {Encoding::Utf16LE, true}, "a,b", false},
        {"NUL bytes that are no UTF-16", QByteArray("Last,First\r\nLee,A\0n\0n\r\n", 23), {}, QString(), true},
        {"UTF-16 holding a NUL character", Utf16Bytes(QStringLiteral("Last,First\r\nLee,Ann"), ByteOrder::Little, true) +
             QByteArray(2, '\0'),
         {Encoding::Utf16LE, true}, QString(), true},
    };
    // The form and holdsNul are checked for every case. The text is checked by decoding the output
    // bytes, but only when no NUL was found, since the cases with a NUL expect no text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::BookText t = exchange::ToBookText(c.raw);
        EXPECT_EQ(t.form.encoding, c.form.encoding);
        EXPECT_EQ(t.form.mark, c.form.mark);
        EXPECT_EQ(t.holdsNul, c.holdsNul);
        if (!c.holdsNul) {
            EXPECT_EQ(cp1252::decode(t.bytes), c.text);
        }
    }
}

// The header's columns as the wizard lists them: a UTF-8 mark before
// Windows-1252 text is not part of the first name.
TEST(DelimitedReader, HeaderColumnsOfTextBehindAMark) {
    // The bytes after the UTF-8 mark are not valid UTF-8, so they are kept as Windows-1252. The
    // mark is dropped, or it would stick to the front of "Title".
    const exchange::BookText t = exchange::ToBookText("\xEF\xBB\xBFTitle,Pr\xE9nom,Last\r\nMr.,Lu\xEF,Ng\r\n");
    QStringList names;
    for (const QString &n : exchange::HeaderColumns(t.bytes, ",")) names << n;
    EXPECT_EQ(names, (QStringList{"Title", "Prénom", "Last"}));
}

// Each value read tells whether a character was replaced in it on the way in,
// also where quotes, line breaks and blank lines move the values about.
TEST(DelimitedReader, ValuesTellWhereCharactersWereReplaced) {
    // Rows and their expected flags: the header is {0,0,0}. Łuk and the quoted memo holding 田
    // across a line break give {1,0,1}. The blank line gives no row. Żo gives {0,1,0}, and the
    // last row is {0,0,0}.
    const exchange::BookText t = exchange::ToBookText(
        QStringLiteral("Last,First,Memo\r\nŁuk,Ann,\"a, \"\"田\"\"\r\nb\"\r\n\r\nLee,Żo,x\r\nNg,Bo,\r\n").toUtf8());
    // The view covers t.bytes, so t must outlive the reader.
    DelimitedReader reader(std::string_view(t.bytes.constData(), static_cast<size_t>(t.bytes.size())), ",");
    // Once given the offsets of replaced characters, replacedValues() after each next() holds one
    // 0 or 1 per value.
    reader.markReplaced(&t.replacedAt);
    std::vector<std::string> values;
    std::vector<std::vector<char>> marks;
    while (reader.next(values)) marks.push_back(reader.replacedValues());
    EXPECT_EQ(marks, (std::vector<std::vector<char>>{{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 0, 0}}));

    // With no offsets given, replacedValues() is empty rather than a row of zeros.
    DelimitedReader unmarked("a,b", ",");
    ASSERT_TRUE(unmarked.next(values));
    EXPECT_TRUE(unmarked.replacedValues().empty()) << "no offsets given: nothing to tell";
}

// A reader that passed over lines, and a copy of it made then, go on reading
// the values (as text and as views) and the marks of replaced characters as the
// reader that read every line does: also past quoted line breaks, doubled
// quotes, blank lines and a quote never closed.
TEST(DelimitedReader, LinesPassedOverAreReadOnAsEveryLineRead) {
    // The texts mix CR LF, LF and CR, quoted values spanning one to three lines, blank and
    // all-space lines, doubled quotes, text after a closing quote, a quote never closed, replaced
    // characters and an empty quoted value.
    const char *texts[] = {
        "a,b\nc,d",
        "h\r\n\"a\r\nb\",c\r\n\r\n  \r\nd,\"e \"\"f\"\"\"\r\n\"g\"h,i  \r\n",
        "h\n\"x\ny\nz\",1\r2,\"3\"\n\"open,4\n\"5\",6\n7,\"8\"",
        "Last,First,Memo\r\nŁuk,Ann,\"a, \"\"田\"\"\r\nb\"\r\n\r\nLee,Żo,x\r\nNg,Bo,\r\nKo,Łe,\"\"\r\n",
    };
    // The defaulted == lets EXPECT_EQ compare whole vectors of lines.
    struct Line {
        std::vector<std::string> values;
        std::vector<char> marks;
        bool operator==(const Line &) const = default;
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const exchange::BookText t = exchange::ToBookText(QByteArray(text));
        const std::string_view bytes(t.bytes.constData(), static_cast<size_t>(t.bytes.size()));
        // Each call gives a fresh reader at the start of the text, already holding the replacement
        // offsets.
        const auto reader = [&] {
            DelimitedReader r(bytes, ",");
            r.markReplaced(&t.replacedAt);
            return r;
        };
        // The reference: every row read by next(), with its marks.
        std::vector<Line> all;
        DelimitedReader every = reader();
        for (Line line; every.next(line.values);) {
            line.marks = every.replacedValues();
            all.push_back(line);
        }
        // For each count of rows passed over, from none up to all of them, the rest read from a
        // copy must equal the reference from that row on.
        for (size_t passed = 0; passed <= all.size(); ++passed) {
            DelimitedReader skipping = reader();
            for (size_t i = 0; i < passed; ++i) ASSERT_TRUE(skipping.skip());
            // Reading from the copy rather than the original checks that a copy carries the
            // position, the line state and the marks.
            DelimitedReader copy = skipping;
            std::vector<Line> rest;
            std::vector<std::string_view> views;
            // The string_view overload is used here. Its views are turned into strings so they
            // compare with the reference.
            while (copy.next(views))
                rest.push_back({std::vector<std::string>(views.begin(), views.end()), copy.replacedValues()});
            EXPECT_EQ(rest, std::vector<Line>(all.begin() + static_cast<std::ptrdiff_t>(passed), all.end())) << passed;
            // With every row passed over, one more skip() must return false.
            if (passed == all.size()) {
                EXPECT_FALSE(skipping.skip());
            }
        }
    }
}

}  // namespace
