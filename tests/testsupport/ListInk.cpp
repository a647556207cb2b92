/*
 * Reads the rendered pixels of a list row or a control to check what was drawn.
 */
#include "tests/testsupport/ListInk.h"

#include <QImage>
#include <QListWidget>
#include <algorithm>

namespace testsupport {

int RightmostInk(QListWidget *list, int row) {
    // Only the part of the row inside the viewport is scanned, so a row scrolled partly out is
    // measured by what shows.
    const QRect rect = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
    const QImage image = list->viewport()->grab().toImage();
    int right = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 110) right = std::max(right, x);
    return right;
}

QMap<QRgb, int> DrawnColours(QWidget *control) {
    const QImage image = control->grab().toImage();
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    return counts;
}

QRgb CommonestColour(const QMap<QRgb, int> &colours) {
    QRgb commonest = colours.firstKey();
    for (auto it = colours.begin(); it != colours.end(); ++it)
        if (it.value() > colours[commonest]) commonest = it.key();
    return commonest;
}

}  // namespace testsupport
