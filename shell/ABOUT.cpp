#include "shell/ABOUT.h"

#include "shell/frmAbout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ABOUT {

void CenterForm(QWidget *frm) {
    QScreen *screen = frm->screen() ? frm->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    const QRect f = frm->frameGeometry();
    frm->move(s.x() + (s.width() - f.width()) / 2, s.y() + (s.height() - f.height()) / 2);
}

void ZoomOpenForm(QWidget *frm) {
    CenterForm(frm);
    const QSize full = frm->size();
    const QSize minimum = frm->minimumSize();
    const QSize maximum = frm->maximumSize();
    // A fixed-size window must be allowed to be smaller for the steps.
    frm->setMinimumSize(0, 0);
    frm->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    frm->resize(0, 0);
    frm->show();
    frm->raise();
    // The steps run without a pause and without giving the event loop a turn;
    // the top-left corner stays, so it grows right and down.
    double width = 0, height = 0;
    const double stepW = full.width() / 5.0, stepH = full.height() / 5.0;
    // 5 twips: a third of a pixel.
    while (width < full.width() - 1.0 / 3) {
        width += stepW;
        height += stepH;
        frm->resize(qRound(width), qRound(height));
    }
    frm->setMinimumSize(minimum);
    frm->setMaximumSize(maximum);
    frm->resize(full);
    CenterForm(frm);
}

shell::frmAbout *ShowAboutBox() {
    shell::frmAbout *box = shell::frmAbout::Instance();
    ZoomOpenForm(box);
    box->show();
    box->activateWindow();
    return box;
}

}  // namespace ABOUT
