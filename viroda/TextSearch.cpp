/*
 * Runs the single find window over a VirOda text box. Find searches from the box's current
 * selection; Find Next searches from just past the last hit, kept in Vesk::FindPosition. A hit
 * selects the match in the box and hides the window; a miss shows a message and leaves the window
 * as it is. The text is flattened to plain line feeds before searching, and positions are mapped
 * between that text and the editor. Cancel sets the position back to 0 and closes the window,
 * which deletes itself and clears its guarded pointer.
 */
#include "viroda/TextSearch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/dialogs/MessageBox.h"
#include "viroda/rules/TextFind.h"
#include "viroda/rules/ViroDaDocument.h"

namespace viroda {

namespace {
QPointer<TextSearch> g_textSearch;

// Both block and line separators become line feeds, so positions from FindText count one character
// per line break.
QString editorText(const QPlainTextEdit *box) {
    QString t = box->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}
}  // namespace

TextSearch *TextSearch::Existing() {
    return g_textSearch.data();
}

TextSearch *TextSearch::Open(QPlainTextEdit *box) {
    TextSearch *w = Vesk::OpenOnce(g_textSearch, [&] { return Vesk::Loaded(new TextSearch(box)); });
    return w;
}

TextSearch::TextSearch(QPlainTextEdit *box) : QDialog(nullptr), box_(box) {
    setWindowTitle(QStringLiteral("Search..."));
    setFont(Vesk::DialogFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Vesk::TwipsRect(0, 0, 4215, 1020).size());

    using namespace Vesk;
    Command1 = MakeDefaultButton(this, "Command1", {3000, 120, 1095, 255}, QStringLiteral("&Find"));
    Command2 = MakeButton(this, "Command2", {3000, 360, 1095, 255}, QStringLiteral("&Find Next"));
    Command3 = MakeButton(this, "Command3", {3000, 600, 1095, 255}, QStringLiteral("&Cancel"));
    Text1 = MakeTextBox(this, "Text1", {120, 240, 2775, 285});
    Check1 = MakeCheckBox(this, "Check1", {120, 600, 2775, 255}, QStringLiteral("&Match Case"));

    SetTabChain({Command1, Command2, Command3, Text1, Check1});

    OnClick(Command1, this, &TextSearch::Command1_Click);
    OnClick(Command2, this, &TextSearch::Command2_Click);
    OnClick(Command3, this, &TextSearch::Command3_Click);
}

TextSearch::~TextSearch() = default;

void TextSearch::Form_Load() {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    Text1->setFocus();
}

void TextSearch::search(int start) {
    // box_ is guarded and turns null if the box is deleted while the window is open; Find Next
    // reaches this check through search.
    if (!box_) return;
    const QString text = editorText(box_);
    const QString searchText = Text1->text();
    const int hit = viroda::FindText(viroda::DocumentText(text), searchText, Check1->isChecked(), start);
    // FindText returns a 1-based position, with 0 for no hit.
    if (hit == 0) {
        dialogs::MsgBox(QStringLiteral("Text not found."), dialogs::vbOKOnly | dialogs::vbInformation,
                        QStringLiteral("Search Complete"));
        return;
    }
    hide();
    // A hit at 5 for "abc" selects editor positions mapped from 4 to 7 and sets FindPosition to 8.
    const int selStart = hit - 1;
    const int selEnd = selStart + static_cast<int>(searchText.size());
    QTextCursor cursor(box_->document());
    cursor.setPosition(viroda::EditorPosition(text, selStart));
    // The end is mapped with the flag set, as the far end of the selection, and the cursor keeps
    // its anchor at the start.
    cursor.setPosition(viroda::EditorPosition(text, selEnd, true), QTextCursor::KeepAnchor);
    box_->setTextCursor(cursor);
    Vesk::FindPosition = hit + static_cast<int>(searchText.size());
}

void TextSearch::Command1_Click() {
    if (!box_) return;
    const QString text = editorText(box_);
    search(viroda::FindStart(viroda::DocumentPosition(text, box_->textCursor().selectionStart())));
}

void TextSearch::Command2_Click() {
    search(viroda::FindNextStart(Vesk::FindPosition));
}

void TextSearch::Command3_Click() {
    // Cancel forgets the last hit, so a later Find Next starts again.
    Vesk::FindPosition = 0;
    close();
}

// Esc presses Cancel.
void TextSearch::reject() {
    Command3_Click();
}

void TextSearch::closeEvent(QCloseEvent *event) {
    event->accept();
}

}  // namespace viroda
