#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QMessageBox>

namespace dialogs {

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "dorvane.dialogs", QtCriticalMsg)

QString g_title = QStringLiteral("Dorvane");

class QtBackend : public Backend {
public:
    int messageBox(const BoxRequest &r) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.icon()) {
            case vbCritical:
                box.setIcon(QMessageBox::Critical);
                break;
            case vbQuestion:
                box.setIcon(QMessageBox::Question);
                break;
            case vbExclamation:
                box.setIcon(QMessageBox::Warning);
                break;
            case vbInformation:
                box.setIcon(QMessageBox::Information);
                break;
            default:
                break;
        }
        if (r.style & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
        switch (r.buttons()) {
            case vbOKCancel:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case vbYesNoCancel:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
            case vbYesNo:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                break;
            default:
                box.setStandardButtons(QMessageBox::Ok);
                break;
        }
        switch (box.exec()) {
            case QMessageBox::Yes:
                return vbYes;
            case QMessageBox::No:
                return vbNo;
            case QMessageBox::Cancel:
                return vbCancel;
            default:
                return r.buttons() == vbYesNo ? vbNo : vbOK;
        }
    }

    QString inputBox(const BoxRequest &r) override {
        bool ok = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), r.title, r.text, QLineEdit::Normal, r.defaultText, &ok);
        return ok ? text : QString();
    }
};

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

void SetProgramTitle(const QString &title) {
    g_title = title;
}
QString ProgramTitle() {
    return g_title;
}

int MsgBox(const QString &text, int style, const QString &title) {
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

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) {
    BoxRequest r;
    r.text = prompt;
    r.title = title.isEmpty() ? g_title : title;
    r.isInput = true;
    r.defaultText = defaultText;
    return backend()->inputBox(r);
}

}  // namespace dialogs
