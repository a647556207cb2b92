#pragma once
// A window's controls written out as text, one line a control in the order of the
// object tree: class, object name, geometry, visibility, enabled state, font and
// the text a person reads on it. Two dumps of one window compare equal exactly
// when a person sees and reaches the same controls, so a change of how a window
// is built can be shown to leave its screen as it was.
#include <QImage>
#include <QString>

class QWidget;

namespace testsupport {

QString DumpControls(const QWidget *window);

// The window drawn as it is now, for a pixel comparison of before and after.
QImage DrawnWindow(QWidget *window);

}  // namespace testsupport
