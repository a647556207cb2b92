// Where printed lines break: after the last blank that fits, inside a word only
// when the word alone is wider than the room, every character kept in order.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "common/LineBreaks.h"
#include "platform/printer/Printer.h"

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

namespace printedwidths {

// The lines as the printer's fonts break them when every piece that might fit
// is measured whole, as it is printed: the breaks the printed widths must give.
QString LaidOutBreaks(const QString &font, double size, const QString &text, double x, double right) {
    const QFont made = printer::MakePrintFont(font, size, false, false);
    printer::PrintedAdvances advances;
    advances.use(made);
    const double stop = printer::TabStopDistance(QFontMetricsF(made));
    return Vesk::BreakLines(text, [&](QStringView piece, bool) {
        const QStringView ink = Vesk::InkOf(piece);
        return ink.isEmpty() ||
               printer::ForEachTabbedRun(
                   ink, x * printer::kFontDotsPerInch, stop, [&](QStringView run) { return advances.width(run); },
                   [](auto, auto) {}) <= right * printer::kFontDotsPerInch + 1e-6;
    });
}

}  // namespace printedwidths

// The printed widths measure each character once per font and add them up, as
// the printed file sets them: on texts full of pairs a screen kerns and of
// ligatures, in
// several scripts, with characters beyond the first plane that another face
// draws or none does, with tabs and indents, every room from a word to a page
// breaks exactly where the lines laid out whole break, a word wider than the
// room included.
TEST(LineBreaks, SummedWidthsBreakWhereTheLinesLaidOutBreak) {
    const QString texts[] = {
        QStringLiteral("AVATAR WAVE Type To You, Yes. LT P. y, Vase Tom AWAY \"Ty\" r. F. V. W. Y. f) T- L' A\""),
        QStringLiteral("The office's affluent officer filled five flat baffles; fiddle-faddle ffi ffl fj."),
        QStringLiteral("   Indented: AV AT\tTabbed\tcolumns WA to\t\tTY and on  two  blanks  apart, LTA"),
        QStringLiteral("\u201cYes\u201d \u2013 she said \u2014 \u2018Avanti\u2019 \u20ac12.50 \u2122 Stra\u00dfe "
                       "Gr\u00fc\u00dfe \u00c5ngstr\u00f6m \u00c6sop \u0152uvre \u0141\u00f3d\u017a \u0160ibenik"),
        QStringLiteral("Mixed: \u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440 AV "
                       "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd To "
                       "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 We "
                       "\u6771\u4eac\u90fd\u6e0b\u8c37\u533a Yo \u0395\u03bb\u03bb\u03ac\u03b4\u03b1 "
                       "cafe\u0301 \U0001F600 end"),
        QStringLiteral("Planes: a\U0001FA90b \U0002000B\U00020021\U0002000B \U0001D11E\U0001F600 "
                       "\U0001FA90\U0001FA90\U0001FA90 x\U0001F600\U0001F600\U0001F600y end"),
        QStringLiteral("https://accounts.example-holdings.com/AVATAR/WAVE/TypeToYou?query=flat&office=ffi"),
    };
    const QString fonts[] = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
                             QStringLiteral("DejaVu Sans")};
    for (const QString &font : fonts) {
        for (const double size : {6.5, 10.0}) {
            Vesk::PrintedWidths widths;
            widths.use(font, size, false, false);
            for (const QString &text : texts) {
                for (const double x : {0.0, 0.8}) {
                    // Rooms from a few characters to more than the text, in
                    // steps that land near every edge.
                    for (double room = 0.13; room < 7.5; room *= 1.4) {
                        SCOPED_TRACE(QStringLiteral("%1 %2 pt, from %3 in, room %4 in: %5")
                                         .arg(font)
                                         .arg(size)
                                         .arg(x)
                                         .arg(room)
                                         .arg(text)
                                         .toStdString());
                        EXPECT_EQ(widths.breakLines(text, x, x, x + room),
                                  printedwidths::LaidOutBreaks(font, size, text, x, x + room));
                    }
                }
            }
        }
    }
}
