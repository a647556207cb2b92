#include "tests/testsupport/ListInk.h"

#include <QImage>
#include <QListWidget>
#include <algorithm>

namespace testsupport {

int RightmostInk(QListWidget *list, int row) {
    const QRect rect = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
    const QImage image = list->viewport()->grab().toImage();
    int right = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 110) right = std::max(right, x);
    return right;
}

}  // namespace testsupport
