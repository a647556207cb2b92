#pragma once
// What a list shows of its lines, read from its pixels.
class QListWidget;

namespace testsupport {

// The right end of the dark pixels of line `row` of `list` as its viewport
// shows it now, from the viewport's left; -1 when none shows.
int RightmostInk(QListWidget *list, int row);

}  // namespace testsupport
