/*
 * Runs the signature editor, at most one at a time. Form_Load reads "sig.txt" into the box, and OK
 * writes the edited text back in the encoding the file was read with, once the user agrees to
 * replace a file that was not read exactly or to lose characters that encoding cannot hold. Open
 * makes the window or reuses the one held in a guarded pointer, which clears itself when the
 * window, deleted on close, goes away. OK and Cancel set SignatureResult and emit Answered before
 * hiding and scheduling deletion, so a waiter reads the answer while the object still exists.
 */
#include "viroda/Form9.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include "books/rules/BookFile.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"
#include "viroda/ViroDaPane.h"
#include "viroda/rules/ViroDaDocument.h"

namespace viroda {

QString SignatureFilePath() {
    return paths::JoinName(vb::Trim(books::ProgramFolder()), QStringLiteral("\\sig.txt"));
}

namespace {
// QPointer turns null once the window is deleted, so Existing returns null after any close and
// Open then builds a fresh window.
QPointer<Form9> g_form9;
}  // namespace

Form9 *Form9::Existing() {
    return g_form9.data();
}

Form9 *Form9::Open() {
    // Focus goes to the text after every call, not only when the window is first made.
    Form9 *w = Vesk::OpenOnce(g_form9, [] { return Vesk::Loaded(new Form9); });
    w->Text1->setFocus();
    return w;
}

Form9::Form9() : QDialog(nullptr) {
    setWindowTitle(QStringLiteral("Signature..."));
    setFont(Vesk::DialogFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is given in twips, 4215 by 3735, and converted to pixels.
    setFixedSize(Vesk::TwipsRect(0, 0, 4215, 3735).size());

    using namespace Vesk;
    Text1 = MakeTextArea(this, "Text1", {120, 120, 3975, 2175});
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No default button: Enter in the text starts a new line.
    Command1 = MakeButton(this, "Command1", {120, 2400, 2055, 375}, QStringLiteral("&Ok"));
    Command2 = MakeButton(this, "Command2", {2160, 2400, 1935, 375}, QStringLiteral("&Cancel"));
    Label1 = MakeLabel(this, "Label1", {120, 2880, 3975, 855},
                       QStringLiteral("A Signature is the conclusion of a letter which usually includes a closing "
                                      "statement, (i.e. Sincerely), a name, and possibly a cc: or other marks."));

    SetTabChain({Text1, Command1, Command2});
    OnClick(Command1, this, &Form9::Command1_Click);
    OnClick(Command2, this, &Form9::Command2_Click);
}

Form9::~Form9() = default;

// Centres the window on the primary screen using its frame, then loads the file.
void Form9::Form_Load() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
    const viroda::DocumentLoad load = viroda::LoadDocument(viroda::SignatureFilePath());
    // When the file is too large or fails to load, the box stays empty.
    if (load.status == viroda::DocumentLoad::TooLarge)
        dialogs::MsgBox(QStringLiteral("Signature file is too large."), dialogs::vbOKOnly | dialogs::vbInformation,
                        QStringLiteral("File Exceeded Maximum Length."));
    else if (load.status == viroda::DocumentLoad::Failed)
        dialogs::MsgBox(load.error, dialogs::vbOKOnly | dialogs::vbExclamation, windowTitle());
    else
        Text1->setPlainText(load.text);
    // These are kept whatever the status, and OK later checks and saves against them.
    encoding_ = load.encoding;
    exact_ = load.exact;
    disk_ = load.disk;
}

void Form9::Command1_Click() {
    // toRawText separates blocks with U+2029, so it is turned into plain line feeds before the
    // text is checked and saved.
    QString text = Text1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Declined: the window stays open with the text as typed.
    if (!exact_ && !viroda::AgreeToReplaceFileNotExactlyRead(viroda::SignatureFilePath())) return;
    if (!viroda::AgreeToCharactersOutside(text, encoding_, viroda::SignatureFilePath())) return;
    // A save that failed is told, and the window stays open with the text as
    // typed for another try, as it does when the user keeps a file changed
    // since it was read; only a saved signature answers.
    const viroda::DocumentSave save = viroda::SaveDocument(viroda::SignatureFilePath(), text, encoding_, disk_);
    if (save.status == viroda::DocumentSave::Failed)
        dialogs::MsgBox(save.error, dialogs::vbOKOnly | dialogs::vbExclamation, windowTitle());
    if (save.status != viroda::DocumentSave::Saved) return;
    // DocumentText gives the CR LF form the merge letter uses.
    SignatureText = viroda::DocumentText(text);
    SignatureResult = 1;
    // Answered fires before hide and deleteLater, so the slot still reads the result; the deferred
    // deletion then emits destroyed, which ends the merge print's wait.
    emit Answered();
    hide();
    deleteLater();
}

void Form9::Command2_Click() {
    SignatureResult = 2;
    emit Answered();
    hide();
    deleteLater();
}

// Esc presses Cancel.
void Form9::reject() {
    // Esc therefore answers 2, not 0.
    Command2_Click();
}

// Accepted with no result set: WA_DeleteOnClose deletes the window, SignatureResult is never read,
// and only destroyed reaches the waiter.
void Form9::closeEvent(QCloseEvent *event) {
    event->accept();
}

}  // namespace viroda
