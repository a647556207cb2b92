#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStyle>
#include <QThread>
#include <algorithm>

#include "platform/dialogs/DialogsLog.h"
#include "platform/dialogs/KeysToAsked.h"
#include "platform/dialogs/KeysWhileNew.h"

namespace dialogs {

Q_LOGGING_CATEGORY(lcDialogs, "dorvane.dialogs", QtCriticalMsg)

namespace {

QString g_title = QStringLiteral("Dorvane");

// The width a box needs for the window manager to show its whole title: the
// title in the bar's bold font, beside the window's icon and its buttons, each
// about as wide as the bar is high, with a margin at either end. The bar's font
// is the desktop's title font, never smaller than the program's own.
int TitleBarWidth(const QString &title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    const QFont own = QApplication::font();
    if (font.pointSizeF() < own.pointSizeF()) font.setPointSizeF(own.pointSizeF());
    font.setBold(true);
    const QFontMetrics fm(font);
    const int button = fm.height() + 8;
    return fm.horizontalAdvance(title) + 5 * button;
}

// The icon, title, text and width of a box.
void Dress(QMessageBox &box, const BoxRequest &r) {
    box.setWindowTitle(r.title);
    box.setText(r.text);
    switch (r.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if (r.style & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The box sizes itself to its layout when shown: a row as wide as the
    // title needs holds it open.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(r.title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// Keeps a box from being put aside unanswered: Esc and the window's close
// button do nothing. Qt's box takes them for the button that rejects, No where
// there is no Cancel. A button's own answer closes the box as before.
class OnlyButtonsAnswer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel);
    }
};

class QtBackend : public Backend {
public:
    int messageBox(const BoxRequest &r) override {
        QMessageBox box(QApplication::activeWindow());
        Dress(box, r);
        switch (r.buttons()) {
        case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case vbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
        case vbYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.installEventFilter(new OnlyButtonsAnswer(&box));
            break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return vbYes;
        case QMessageBox::No: return vbNo;
        case QMessageBox::Cancel: return vbCancel;
        default: return r.buttons() == vbYesNo ? vbNo : vbOK;
        }
    }

    void modelessBox(const BoxRequest &r) override {
        for (const QPointer<QMessageBox> &open : modeless_) {
            if (open && open->isVisible() && open->text() == r.text && open->windowTitle() == r.title) {
                if (r.unasked)
                    ShowUnasked(open);
                else
                    ShowAsked(open);
                return;
            }
        }
        modeless_.removeAll(nullptr);
        // The program's own box stays until it is answered, whichever window
        // was active when it came.
        auto *box = new QMessageBox(r.unasked ? nullptr : QApplication::activeWindow());
        Dress(*box, r);
        box->setStandardButtons(QMessageBox::Ok);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        modeless_.append(box);
        if (r.unasked)
            ShowUnasked(box);
        else
            ShowAsked(box);
    }

    QString inputBox(const BoxRequest &r) override {
        QInputDialog box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setLabelText(r.text);
        box.setInputMode(QInputDialog::TextInput);
        box.setTextValue(r.defaultText);
        // The dialog lays itself out when shown and fixes its size to that: its
        // prompt, as wide as the title needs within the layout's margins, holds
        // it open.
        if (auto *prompt = box.findChild<QLabel *>()) {
            const QStyle *style = box.style();
            const int margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box) +
                                style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &box);
            prompt->setMinimumWidth(std::max(0, TitleBarWidth(r.title) - margins));
        }
        return box.exec() == QDialog::Accepted ? box.textValue() : QString();
    }

private:
    QList<QPointer<QMessageBox>> modeless_;
};

// A box is a window, and windows live on the user-interface thread: a box asked
// for by another thread (a print job reading a book) is shown there, and the
// asking thread waits for its answer. Such work runs while the user-interface
// thread answers events.
bool awayFromInterface() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

void askOnInterfaceThread(const std::function<void()> &ask) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), ask, Qt::BlockingQueuedConnection);
}

std::unique_ptr<Backend> &backend() {
    static std::unique_ptr<Backend> b = std::make_unique<QtBackend>();
    return b;
}

}  // namespace

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> next) {
    if (!next) next = std::make_unique<QtBackend>();
    std::swap(backend(), next);
    return next;
}

void SetProgramTitle(const QString &title) { g_title = title; }
QString ProgramTitle() { return g_title; }

int MsgBox(const QString &text, int style, const QString &title) {
    if (awayFromInterface()) {
        int answer = 0;
        askOnInterfaceThread([&] { answer = MsgBox(text, style, title); });
        return answer;
    }
    BoxRequest r;
    r.text = text;
    r.title = title.isEmpty() ? g_title : title;
    r.style = style;
    const int answer = backend()->messageBox(r);
    // What the user was told, and what they answered: a failure told only in a
    // box leaves this trace.
    qCInfo(lcDialogs).noquote() << "box of style" << style << "titled" << r.title << "told:" << text
                                << "answered:" << answer;
    return answer;
}

namespace {
void TellWithoutWaiting(const QString &text, int style, const QString &title, bool unasked) {
    if (awayFromInterface()) {
        askOnInterfaceThread([&] { TellWithoutWaiting(text, style, title, unasked); });
        return;
    }
    BoxRequest r;
    r.text = text;
    r.title = title.isEmpty() ? g_title : title;
    r.style = style & ~7;
    r.waits = false;
    r.unasked = unasked;
    backend()->modelessBox(r);
    qCInfo(lcDialogs).noquote() << "box of style" << r.style << "titled" << r.title
                                << (unasked ? "shown unasked:" : "told without waiting:") << text;
}
}  // namespace

void MsgBoxUnasked(const QString &text, int style, const QString &title) {
    TellWithoutWaiting(text, style, title, true);
}

void MsgBoxModeless(const QString &text, int style, const QString &title) {
    TellWithoutWaiting(text, style, title, false);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) {
    if (awayFromInterface()) {
        QString answer;
        askOnInterfaceThread([&] { answer = InputBox(prompt, title, defaultText); });
        return answer;
    }
    BoxRequest r;
    r.text = prompt;
    r.title = title.isEmpty() ? g_title : title;
    r.isInput = true;
    r.defaultText = defaultText;
    return backend()->inputBox(r);
}

}  // namespace dialogs
