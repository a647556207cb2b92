#pragma once
// The find window's search over the VirOda document text (CR LF line breaks,
// positions from 1).
#include <QString>

namespace viroda {

// The first occurrence at or after `start` (1-based), or 0. With `matchCase` the
// search text is looked for exactly; without it, trimmed of blanks and without
// regard to case. An empty search text is found at `start` when the text holds a
// character there. A start below 1, or past the text's end, finds nothing.
int FindText(const QString &documentText, const QString &searchText, bool matchCase, int start);

// Where Find starts: the selection start (characters before the caret) taken as
// a position, 0 becoming 1. Where Find Next starts: the last character of the
// previous hit, `findPosition` - 1, 0 becoming 1 (and below 1 before any hit).
int FindStart(int selectionStart);
int FindNextStart(int findPosition);

}  // namespace viroda
