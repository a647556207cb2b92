#include "shell/EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shell {
namespace {

// The text controls of the program behind one face: the selected text, and a
// way to replace it. Edits go through the control's own editing, so its change
// signal fires as for typing (the editor box marks its document changed).
struct TextTarget {
    QLineEdit *line = nullptr;
    QPlainTextEdit *plain = nullptr;
    QTextEdit *rich = nullptr;

    explicit operator bool() const { return line || plain || rich; }

    QString selected() const {
        QString s;
        if (line) s = line->selectedText();
        if (plain) s = plain->textCursor().selectedText();
        if (rich) s = rich->textCursor().selectedText();
        // Text documents report line breaks inside a selection as paragraph separators.
        s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        s.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return s;
    }

    bool readOnly() const {
        return (line && line->isReadOnly()) || (plain && plain->isReadOnly()) || (rich && rich->isReadOnly());
    }

    void replaceSelection(const QString &text) const {
        if (readOnly()) return;
        if (line) {
            if (line->hasSelectedText()) line->del();
            line->insert(text);
        }
        if (plain) {
            QTextCursor c = plain->textCursor();
            c.insertText(text);
            plain->setTextCursor(c);
        }
        if (rich) {
            QTextCursor c = rich->textCursor();
            c.insertText(text);
            rich->setTextCursor(c);
        }
    }
};

TextTarget targetOf(QWidget *w) {
    TextTarget t;
    if (!w) return t;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        t.line = combo->lineEdit();
        return t;
    }
    t.line = qobject_cast<QLineEdit *>(w);
    t.plain = qobject_cast<QPlainTextEdit *>(w);
    t.rich = qobject_cast<QTextEdit *>(w);
    // The focus may sit on the viewport of a text box.
    if (!t && w->parentWidget()) {
        t.plain = qobject_cast<QPlainTextEdit *>(w->parentWidget());
        t.rich = qobject_cast<QTextEdit *>(w->parentWidget());
    }
    return t;
}

}  // namespace

void EditCopy(QWidget *focused) {
    const TextTarget t = targetOf(focused);
    if (!t) return;
    if (QClipboard *clip = QGuiApplication::clipboard()) clip->setText(t.selected());
}

void EditCut(QWidget *focused) {
    const TextTarget t = targetOf(focused);
    if (!t) return;
    EditCopy(focused);
    t.replaceSelection(QString());
}

void EditPaste(QWidget *focused) {
    const TextTarget t = targetOf(focused);
    if (!t) return;
    const QClipboard *clip = QGuiApplication::clipboard();
    t.replaceSelection(clip ? clip->text() : QString());
}

}  // namespace shell
