/*
 * Maps the find window's positions onto vb::InStr's 1-based search; a case-blind search lowercases
 * both texts and trims only the search text.
 */
#include "viroda/rules/TextFind.h"

#include "platform/text/VbText.h"

namespace viroda {

int FindText(const QString &documentText, const QString &searchText, bool matchCase, int start) {
    if (start < 1 || start > documentText.size()) return 0;
    if (matchCase) return static_cast<int>(vb::InStr(documentText, searchText, start));
    return static_cast<int>(vb::InStr(vb::LCase(documentText), vb::LCase(vb::Trim(searchText)), start));
}

int FindStart(int selectionStart) {
    return selectionStart == 0 ? 1 : selectionStart;
}

int FindNextStart(int findPosition) {
    // A hit at 1 gives 0 here, raised back to 1.
    const int start = findPosition - 1;
    return start == 0 ? 1 : start;
}

}  // namespace viroda
