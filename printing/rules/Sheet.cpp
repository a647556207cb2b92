#include "printing/rules/Sheet.h"

namespace printing {

int PrintedLineCount(const QString &text) {
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            ++lines;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            ++lines;
        }
    }
    return lines;
}

}  // namespace printing
