/*
 * Builds the about box and the pictures it shows. The box is laid out in twips, and the pictures
 * are painted with QPainter rather than loaded from files. At most one box is open at a time:
 * `g_about` tracks it, `Instance` creates it through `OpenOnce` when none is open, and `Existing`
 * returns it or null. The two links and the product picture are frmAboutLink labels. Each emits
 * `clicked` on a left-button release over itself, which runs the matching `_Click` handler.
 * Closing the box in any way reaches `finished`, which deletes it and so clears `g_about`.
 */
#include "shell/frmAbout.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "common/HandOff.h"
#include "common/ProgramTitles.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "shell/ABOUT.h"

namespace shell {

namespace {

// QPointer becomes null on its own once the box is deleted, so `Existing` never returns a dangling
// pointer after `deleteLater` runs.
QPointer<frmAbout> g_about;

// A link's text shortened in the middle to fit its label; the whole in the tip.
void SetLinkText(QLabel *label, const QString &lead, const QString &address) {
    // The metrics come from the label's own font, so the link font must be set and the label's
    // width fixed before this is called.
    const QFontMetrics fm(label->font());
    // The room for the address is the label width less the lead text and 2 spare pixels. If the
    // address is wider than that, its middle is replaced by an ellipsis.
    const int room = label->width() - fm.horizontalAdvance(lead) - 2;
    label->setText(lead + fm.elidedText(address, Qt::ElideMiddle, room));
    label->setToolTip(lead + address);
}

// Draws a white rounded page with a red band across its top 28% and a 3 by 4 grid of grey day
// cells. The cells are `r.width()/6` wide, and the columns start at 0.8, 2.0, 3.2 and 4.4 cells,
// so the last column ends at 5.1 of the 6 cells.
void DrawCalendarPage(QPainter &p, const QRectF &r) {
    p.setPen(QPen(QColor(90, 90, 90), r.width() / 40));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.width() / 14, r.width() / 14);
    const QRectF band(r.left(), r.top(), r.width(), r.height() * 0.28);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 20, 30));
    p.drawRoundedRect(band, r.width() / 14, r.width() / 14);
    // Repaints the band's lower half as a plain rectangle, so only its top corners stay rounded
    // and it meets the page body squarely.
    p.drawRect(QRectF(band.left(), band.center().y(), band.width(), band.height() / 2));
    p.setBrush(QColor(120, 120, 120));
    const double cell = r.width() / 6;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(r.left() + cell * (0.8 + col * 1.2), r.top() + r.height() * 0.38 + row * cell * 1.1,
                              cell * 0.7, cell * 0.6));
}

}  // namespace

// A new QPixmap's contents are undefined, so it is filled with transparency first. The page is
// inset by 8% on each side; at size 32 that gives a 26.88-pixel square starting at 2.56.
QPixmap DorvaneIcon(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCalendarPage(p, QRectF(size * 0.08, size * 0.08, size * 0.84, size * 0.84));
    return pm;
}

// No transparent fill is needed here, because the gradient covers the whole 336 by 218 pixmap
// before anything else is drawn.
QPixmap DorvaneProductPicture() {
    QPixmap pm(336, 218);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 218);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(150, 185, 230));
    p.fillRect(pm.rect(), sky);
    // An address card behind the calendar page.
    p.save();
    p.translate(200, 60);
    p.rotate(8);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(QColor(255, 250, 220));
    p.drawRoundedRect(QRectF(0, 0, 110, 70), 6, 6);
    p.setPen(QPen(QColor(120, 120, 160), 3));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(12, 16 + i * 13), QPointF(i == 0 ? 70 : 95, 16 + i * 13));
    p.restore();
    DrawCalendarPage(p, QRectF(40, 30, 150, 150));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 188, 336, 26), Qt::AlignCenter, QStringLiteral("Planner  \u2022  Address Books  \u2022  Letters"));
    return pm;
}

void frmAboutLink::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    // A click counts only if the release lands inside the label, so pressing and then dragging off
    // the label does nothing. The base handler runs first either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

frmAbout *frmAbout::Existing() { return g_about.data(); }

frmAbout *frmAbout::Instance() {
    return Vesk::OpenOnce(
        g_about, [] { return new frmAbout; }, Vesk::NotShown);
}

// Converts the designed 6930 by 5010 twips into pixels, and the constructor fixes the window to
// that size.
QSize frmAbout::DesignSize() {
    return Vesk::TwipsRect(0, 0, 6930, 5010).size();
}

// CustomizeWindowHint with only the title and close-button hints leaves no minimize or maximize
// buttons. Together with the fixed size, the box cannot be resized.
frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("About Dorvane"));
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    setFixedSize(DesignSize());
    using namespace Vesk;
    // The design's width in twips: the rules and the links span it.
    constexpr int W = 6930;

    picProductIcon = Make<QLabel>(this, "picProductIcon", {120, 120, 480, 480});
    picProductIcon->setPixmap(DorvaneIcon(32));

    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    const QString title = Vesk::AboutTitle;
    for (int i = 0; i < 2; ++i) {
        // Index 1 lies one pixel left of index 0: the red one shows as its shadow.
        Label2[i] =
            MakeLineLabel(this, QStringLiteral("Label2_%1").arg(i), {i == 0 ? 750 : 735, 150, 4800, 360}, title);
        Label2[i]->setFont(titleFont);
        Label2[i]->setStyleSheet(i == 0 ? QStringLiteral("color: #cc0000") : QStringLiteral("color: black"));
    }
    // Raising index 1 puts the black title in front, so the red copy shows only where the two are
    // offset.
    Label2[1]->raise();

    Label4 = MakeLineLabel(this, "Label4", {720, 570, 4680, 240},
                           QStringLiteral("Planner, address books and letters in one organiser."));
    lblVersion = MakeLineLabel(this, "lblVersion", {720, 810, 4680, 240}, QStringLiteral("Version 8.0"));

    cmdOkay = MakeDefaultButton(this, "cmdOkay", {W - 1320, 570, 1200, 420}, QStringLiteral("&Ok"));

    Line1 = MakeLine(this, "Line1", {0, 1110, W, 15}, QColor(0x80, 0x80, 0x80));
    Line5 = MakeLine(this, "Line5", {0, 1125, W, 15}, Qt::white);

    // Centred horizontally: (6930 − 5040) / 2 = 945 twips from the left edge.
    Picture2 = Make<frmAboutLink>(this, "Picture2", {(W - 5040) / 2, 1170, 5040, 3270});
    Picture2->setPixmap(DorvaneProductPicture());
    Picture2->setCursor(Qt::PointingHandCursor);

    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setPointSize(8);
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    // Both links span the design width less 120 twips at each side.
    Label1 = Make<frmAboutLink>(this, "Label1", {120, 4470, W - 240, 255});
    Label3 = Make<frmAboutLink>(this, "Label3", {120, 4725, W - 240, 255});
    for (QLabel *l : {static_cast<QLabel *>(Label1), static_cast<QLabel *>(Label3)}) {
        l->setFont(linkFont);
        l->setStyleSheet(QStringLiteral("color: blue"));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->setCursor(Qt::PointingHandCursor);
        // Plain text keeps an address from being read as rich text.
        l->setTextFormat(Qt::PlainText);
    }
    // With no home page built in, the link opens the help pages: it says so in
    // words rather than showing a path of the installation.
    SetLinkText(Label1, QStringLiteral("Click Here to Visit Our Web Site: "),
                Vesk::HomePageConfigured() ? Vesk::HomePageAddress() : QStringLiteral("the help pages"));
    SetLinkText(Label3, QStringLiteral("E-Mail: "),
                Vesk::SupportMailAddress().isEmpty() ? QStringLiteral("see the help pages")
                                                     : Vesk::SupportMailAddress());

    connect(Label1, &frmAboutLink::clicked, this, [this] { Label1_Click(); });
    connect(Picture2, &frmAboutLink::clicked, this, [this] { Picture2_Click(); });
    connect(Label3, &frmAboutLink::clicked, this, [this] { Label3_Click(); });
    connect(cmdOkay, &QPushButton::clicked, this, [this] { cmdOkay_Click(); });
    // Enter presses the default button, Esc rejects: both end here, unloaded.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    // Runs last, once the fixed size is set, so centring uses the final size.
    Form_Load();
}

void frmAbout::Form_Load() { ABOUT::CenterForm(this); }

void frmAbout::Label1_Click() { Vesk::OpenHomePage(); }
// The product picture opens the same target as the home-page link.
void frmAbout::Picture2_Click() { Label1_Click(); }
void frmAbout::Label3_Click() { Vesk::MailSupport(); }
// `accept` ends the dialog, which emits `finished` and so deletes the box.
void frmAbout::cmdOkay_Click() { accept(); }

}  // namespace shell
