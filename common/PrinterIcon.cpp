/*
 * The main window's printer icon and the print notice at the right of its status bar. A click on
 * the icon and the program's exit both raise the shared PrintCancel and abandon the printer's job,
 * and the exit also sets a flag that PrintingStopped reports until AllowPrinting clears it. The
 * busy icon is reached through one sink the main window sets. The hover hint is kept by a watcher
 * object on the icon, which puts back the hint it replaced when the icon hides.
 * InstallPrinterNotices puts a PrintNotice frame in the status bar and routes each printer notice
 * to it; a failed job also gets a box that does not wait.
 */
#include "common/PrinterIcon.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QPointer>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>

#include "common/HandOff.h"
#include "common/StatusHint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/printer/Printer.h"
#include "platform/system/System.h"
#include "platform/text/VbText.h"

namespace Vesk {

namespace {
bool g_stopped = false;

// A function-local static, made on first use; while it is empty, ShowPrinterBusy does nothing.
std::function<void(bool)> &busySink() {
    static std::function<void(bool)> sink;
    return sink;
}
}  // namespace

void ShowPrinterBusy(bool shown) {
    if (busySink()) busySink()(shown);
}

void SetPrinterBusySink(std::function<void(bool shown)> sink) {
    busySink() = std::move(sink);
}

void PrinterIconClick(QWidget *icon, PrintCancel &cancel) {
    // A null or hidden icon leaves the request and the printer's job untouched, so a click after
    // the icon has hidden does nothing.
    if (!icon || icon->isHidden()) return;
    cancel.request();
    printer::Printer().KillDoc();
    icon->hide();
}

void StopPrintingForExit(PrintCancel &cancel) {
    // Unlike the icon's click, nothing is hidden here. The flag holds until AllowPrinting clears
    // it.
    g_stopped = true;
    cancel.request();
    printer::Printer().KillDoc();
}

void AllowPrinting() {
    g_stopped = false;
}

bool PrintingStopped() {
    return g_stopped;
}

// Example: version 0x0203 gives major 3 and minor 2, the text "2.3" and the number 2.3, which is
// at most 3.2, so the hint is returned.
QString PrinterIconHint(unsigned version) {
    const unsigned major = version & 0xFF;
    const unsigned minor = (version >> 8) & 0xFF;
    // Minor first: 5.1 reads as 1.5, 4.10 as 10.4.
    const double number = vb::Val(QStringLiteral("%1.%2").arg(minor).arg(major));
    return number <= 3.2 ? QStringLiteral("Click This Printer Icon to Cancel Print Job.") : QString();
}

namespace {

// Takes the icon's hint away as the icon hides, while the status bar still
// shows it.
class IconHintWatch : public QObject {
public:
    // Parented to the icon, so it goes when the icon is deleted; it filters the icon's own events.
    explicit IconHintWatch(QWidget *icon) : QObject(icon) { icon->installEventFilter(this); }
    void shown(const QString &hint) {
        // The replaced hint is recorded only when another text is showing, so moving over the icon
        // again does not record the icon's own hint as the one to put back.
        if (CurrentHint() != hint) replaced_ = CurrentHint();
        hint_ = hint;
        ShowHint(hint);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // The old hint is put back only if the bar still shows this icon's hint: a hint another
        // part set since is left alone. Returning false lets the hide go on.
        if (event->type() == QEvent::Hide && !hint_.isEmpty() && CurrentHint() == hint_) ShowHint(replaced_);
        return false;
    }

private:
    QString hint_;
    QString replaced_;
};

}  // namespace

void PrinterIconMouseMove(QWidget *icon) {
    const QString hint = PrinterIconHint(sys::GetVersion());
    if (hint.isEmpty()) return;
    // One watch per icon: an existing child is reused, so repeated moves add no further filters.
    IconHintWatch *watch = nullptr;
    for (QObject *child : icon->children())
        if ((watch = dynamic_cast<IconHintWatch *>(child))) break;
    if (!watch) watch = new IconHintWatch(icon);
    watch->shown(hint);
}

namespace {

// The notice's buttons are flat, as the status bar's panels are, and read as links.
QToolButton *noticeButton(QWidget *parent, const char *name, const QString &text, const QString &tip) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setText(text);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

class PrintNotice : public QFrame {
public:
    // Left to right: the words, the row of file buttons, the left-out words, the folder button and
    // the close button; the frame starts hidden.
    explicit PrintNotice(QWidget *parent) : QFrame(parent) {
        setObjectName(QStringLiteral("PrintNotice"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        text_ = new QLabel(this);
        text_->setObjectName(QStringLiteral("PrintNoticeText"));
        row->addWidget(text_);
        files_ = new QHBoxLayout;
        files_->setSpacing(2);
        row->addLayout(files_);
        leftOut_ = new QLabel(this);
        leftOut_->setObjectName(QStringLiteral("PrintNoticeLeftOut"));
        leftOut_->hide();
        row->addWidget(leftOut_);
        folder_ = noticeButton(this, "PrintNoticeFolder", QStringLiteral("Open Folder"), QString());
        row->addWidget(folder_);
        close_ = noticeButton(this, "PrintNoticeClose", QStringLiteral("\u00D7"), QStringLiteral("Close this notice"));
        close_->setAccessibleName(QStringLiteral("Close"));
        row->addWidget(close_);
        connect(close_, &QToolButton::clicked, this, &QWidget::hide);
        // The path is read when the button is clicked, so it is the folder of the latest notice.
        connect(folder_, &QToolButton::clicked, this, [this] { OpenFolder(folderPath_); });
        hide();
    }

    void tell(const printer::PrintNotice &n) {
        // Each notice first removes the previous notice's file buttons; Started only does that and
        // hides the frame.
        for (QToolButton *b : fileButtons()) delete b;
        if (n.kind == printer::PrintNotice::Started) {
            hide();
            return;
        }
        if (n.kind == printer::PrintNotice::Failed) {
            words_ = n.message;
            folder_->hide();
        } else {
            // One file reads "Printed to" followed by its button; several read, for example,
            // "Printed to 3 files:".
            words_ = n.files.size() == 1 ? QStringLiteral("Printed to")
                                         : QStringLiteral("Printed to %1 files:").arg(n.files.size());
            for (const QString &path : n.files) {
                QToolButton *b = noticeButton(this, "PrintNoticeFile", QFileInfo(path).fileName(),
                                              QStringLiteral("Open %1").arg(path));
                // The full name is kept in the "name" property because fit() replaces the text
                // with a shortened one; sizeHint and fit measure from the property.
                b->setProperty("name", b->text());
                QFont underlined = b->font();
                underlined.setUnderline(true);
                b->setFont(underlined);
                connect(b, &QToolButton::clicked, this, [path] { OpenFile(path); });
                files_->addWidget(b);
            }
            // The folder of the first file. With no files, value(0) is empty and the folder button
            // hides.
            folderPath_ = QFileInfo(n.files.value(0)).absolutePath();
            folder_->setToolTip(QStringLiteral("Open %1").arg(folderPath_));
            folder_->setVisible(!n.files.isEmpty());
        }
        // The failure's words go in the tooltip as well, because fit may shorten them on the
        // label.
        text_->setToolTip(n.kind == printer::PrintNotice::Failed ? words_ : QString());
        // A run stopped part way says after its file what it left out.
        leftOutWords_ = n.kind == printer::PrintNotice::Written ? n.leftOut : QString();
        leftOut_->setToolTip(leftOutWords_);
        leftOut_->setVisible(!leftOutWords_.isEmpty());
        // Fitted before it is shown, so the names are shortened to the width the frame has now.
        fit();
        show();
    }

    // The notice takes the room the status bar has and shortens long names to
    // it: it never widens the main window.
    QSize minimumSizeHint() const override {
        // Only the close button plus 80 px, so the status bar can narrow the notice below its full
        // names.
        return QSize(close_->sizeHint().width() + 80, QFrame::minimumSizeHint().height());
    }
    // Room for every name in full.
    QSize sizeHint() const override {
        const int gap = layout()->spacing();
        int width = QFontMetrics(text_->font()).horizontalAdvance(words_) + close_->sizeHint().width() + gap;
        if (!folder_->isHidden()) width += folder_->sizeHint().width() + gap;
        if (!leftOut_->isHidden()) width += QFontMetrics(leftOut_->font()).horizontalAdvance(leftOutWords_) + gap;
        for (QToolButton *b : fileButtons()) {
            const QFontMetrics name(b->font());
            // Each button is counted with its full name in place of its current, possibly
            // shortened, text.
            width += b->sizeHint().width() - name.horizontalAdvance(b->text()) +
                     name.horizontalAdvance(b->property("name").toString()) + gap;
        }
        return QSize(width + 4, QFrame::sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QFrame::resizeEvent(event);
        fit();
    }

private:
    QList<QToolButton *> fileButtons() const {
        return findChildren<QToolButton *>(QStringLiteral("PrintNoticeFile"));
    }

    void fit() {
        const int gap = layout()->spacing();
        // The room is the frame's width less the close button and, when shown, the folder button,
        // each with a gap.
        int room = width() - close_->sizeHint().width() - gap;
        if (!folder_->isHidden()) room -= folder_->sizeHint().width() + gap;
        const QFontMetrics words(text_->font());
        const QList<QToolButton *> files = fileButtons();
        // With no file buttons (a failed notice) the words themselves are shortened in the middle,
        // to no less than 40 px.
        if (files.isEmpty()) {
            text_->setText(words.elidedText(words_, Qt::ElideMiddle, std::max(room, 40)));
            return;
        }
        text_->setText(words_);
        room -= words.horizontalAdvance(words_) + gap;
        if (!leftOut_->isHidden()) {
            // The words of what was left out take the room the names leave, at
            // least half of it, and are shortened at their end to that.
            int names = 0;
            for (QToolButton *b : files) {
                const QFontMetrics name(b->font());
                names += b->sizeHint().width() - name.horizontalAdvance(b->text()) +
                         name.horizontalAdvance(b->property("name").toString()) + gap;
            }
            const QFontMetrics sentence(leftOut_->font());
            // Example: room 300, names 200 and gap 2 give max(98, 150) = 150 px for the left-out
            // words.
            const int width = std::max(room - names - gap, room / 2);
            leftOut_->setText(sentence.elidedText(leftOutWords_, Qt::ElideRight, std::max(width, 40)));
            room -= sentence.horizontalAdvance(leftOut_->text()) + gap;
        }
        // The rest of the room is shared equally: room 240 over 3 files with gap 2 gives 78 px
        // each, less the button's frame, but never below 40 px for a name.
        const int each = room / static_cast<int>(files.size()) - gap;
        for (QToolButton *b : files) {
            const QFontMetrics name(b->font());
            const int frame = b->sizeHint().width() - name.horizontalAdvance(b->text());
            b->setText(name.elidedText(b->property("name").toString(), Qt::ElideMiddle, std::max(each - frame, 40)));
        }
    }

    QLabel *text_;
    QHBoxLayout *files_;
    QLabel *leftOut_;
    QToolButton *folder_;
    QToolButton *close_;
    QString words_;
    QString leftOutWords_;
    QString folderPath_;
};

}  // namespace

void InstallPrinterNotices(QStatusBar *bar) {
    // A permanent widget, so it sits at the right of the bar and is not covered by temporary
    // messages.
    auto *notice = new PrintNotice(bar);
    bar->addPermanentWidget(notice);
    // The QPointer stops a notice that has been deleted with its bar from being told; the failure
    // box still shows.
    printer::SetNoticeSink([notice = QPointer<PrintNotice>(notice)](const printer::PrintNotice &n) {
        if (notice) notice->tell(n);
        // A job that failed is told whole, its file's path in full, as every
        // file the program cannot write is; the box lets the routine that
        // printed it go on.
        if (n.kind == printer::PrintNotice::Failed)
            dialogs::MsgBoxModeless(n.message, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Print"));
    });
}

}  // namespace Vesk
