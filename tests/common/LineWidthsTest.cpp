// The bound on a line's width is never below the width the line is drawn with,
// whatever draws its characters: the font's own face, another face the
// character is found in, or none.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "common/LineWidths.h"
#include "platform/printer/Printer.h"

namespace {

// Every beginning of each text, in the fonts of the lists and of the printer,
// at sizes from a list's to a heading's: characters beyond the first plane
// drawn by another face (an emoji in DejaVu Sans, ideographs in Noto CJK, a
// clef in FreeSerif) and by none, half of such a character alone, signs the
// font's own face lacks, and the letters and scripts around them.
TEST(LineWidths, TheBoundIsNeverBelowTheLineAsDrawn) {
    const QString texts[] = {
        QStringLiteral("\U0001F600\U0001F600 \U0001F600 x\U0001F600y"),
        QStringLiteral("Ann \U0002000B\U00020021\U0002000B \u6771\u4eac \U0001D11E\U0001D11E"),
        QStringLiteral("\U0001FA90\U0001FA90 none \U0010FFFD\U0001FA90"),
        QStringLiteral("half \xD83D and \xDE00 alone \xD83D"),
        QStringLiteral("Signs: \u2153\u215B \u20B9\u20BF \u211E\u2042 \u2116 \u2030 \u2603\u2708 x"),
        QStringLiteral("AV To \u0645\u0631\u062d\u0628\u0627 \u05e9\u05dc\u05d5\u05dd cafe\u0301\U0001F600 end"),
    };
    const QString families[] = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans")};
    for (const QString &family : families) {
        for (const double points : {6.5, 12.0}) {
            for (const bool print : {false, true}) {
                QFont font(family);
                font.setPointSizeF(points);
                if (print) font = printer::MakePrintFont(family, points, false, false);
                const QFontMetricsF metrics(font);
                Vesk::LineWidths widths;
                widths.use(font);
                for (const QString &text : texts) {
                    for (qsizetype n = 1; n <= text.size(); ++n) {
                        const QString piece = text.first(n);
                        SCOPED_TRACE(QStringLiteral("%1 %2 pt%3: %4")
                                         .arg(family)
                                         .arg(points)
                                         .arg(print ? QStringLiteral(" as printed") : QString())
                                         .arg(piece)
                                         .toStdString());
                        EXPECT_GE(widths.atLeast(piece), metrics.horizontalAdvance(piece));
                    }
                }
            }
        }
    }
}

}  // namespace
