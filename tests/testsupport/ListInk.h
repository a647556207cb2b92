#pragma once
// What a list or another control shows, read from its pixels.
#include <QMap>
#include <QRgb>

class QListWidget;
class QWidget;

namespace testsupport {

// The right end of the dark pixels of line `row` of `list` as its viewport
// shows it now, from the viewport's left; -1 when none shows.
int RightmostInk(QListWidget *list, int row);

// How many pixels of each colour `control` shows as drawn now.
QMap<QRgb, int> DrawnColours(QWidget *control);
// The commonest of `colours`: the ground of the control they were drawn from.
QRgb CommonestColour(const QMap<QRgb, int> &colours);

}  // namespace testsupport
