#include "printing/rules/Sheet.h"

namespace printing {

int PrintedLineCount(std::initializer_list<QStringView> pieces) {
    int lines = 1;
    bool afterCr = false;
    for (QStringView piece : pieces) {
        for (const QChar c : piece) {
            if (c == QLatin1Char('\r')) {
                ++lines;
                afterCr = true;
            } else {
                if (c == QLatin1Char('\n') && !afterCr) ++lines;
                afterCr = false;
            }
        }
    }
    return lines;
}

}  // namespace printing
