// Where printed lines break: after the last blank that fits, inside a word only
// when the word alone is wider than the room, every character kept in order.
#include <gtest/gtest.h>

#include "common/LineBreaks.h"

namespace {

// A room of `room` characters, every character one wide.
QString Broken(const QString &text, int room) {
    return Vesk::BreakLines(text, [room](QStringView piece, bool) { return piece.size() <= room; });
}

TEST(LineBreaks, BreakAfterTheLastBlankThatFits) {
    struct Case {
        const char *name;
        QString text;
        int room;
        QString lines;
    } cases[] = {
        {"a line that fits stays whole", "one two", 7, "one two"},
        {"after the last blank that fits", "one two three four", 9, "one two \r\nthree \r\nfour"},
        {"blanks at a break stay on the line they end", "one   two", 4, "one   \r\ntwo"},
        {"a word ending at the edge", "abcd efgh", 4, "abcd \r\nefgh"},
        {"an indent is no place to break", "    abc def", 6, "    ab\r\nc def"},
        {"a word wider than the room alone is cut", "ab abcdefghij cd", 4, "ab \r\nabcd\r\nefgh\r\nij \r\ncd"},
        {"tabs are blanks", "one\ttwo", 4, "one\t\r\ntwo"},
        {"a no-break space holds its words together", "a b\u00A0c", 3, "a \r\nb\u00A0c"},
        {"the text's own breaks stay as they are", "one two\r\nthree\nfour five\r", 5,
         "one \r\ntwo\r\nthree\nfour \r\nfive\r"},
        {"empty lines stay", "\r\n\r\n", 3, "\r\n\r\n"},
        {"a room too small for one character still moves on", "abc", 0, "a\r\nb\r\nc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Broken(c.text, c.room), c.lines);
    }
}

// A character a reader sees as one (a letter and its accent, a character
// beyond the first plane) is never parted.
TEST(LineBreaks, AWordIsCutBetweenCharactersAsAReaderSeesThem) {
    EXPECT_EQ(Broken(QStringLiteral("abe\u0301cd"), 3), QStringLiteral("ab\r\ne\u0301c\r\nd"));
    EXPECT_EQ(Broken(QStringLiteral("a\U0001D11Ebc"), 2), QStringLiteral("a\r\n\U0001D11E\r\nbc"));
}

// The first line of a text may start further right than the others.
TEST(LineBreaks, TheFirstLineHasItsOwnRoom) {
    const QString lines = Vesk::BreakLines(
        QStringLiteral("aa bb cc dd"), [](QStringView piece, bool first) { return piece.size() <= (first ? 2 : 5); });
    EXPECT_EQ(lines, QStringLiteral("aa \r\nbb cc \r\ndd"));
}

}  // namespace
