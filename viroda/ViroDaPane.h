#pragma once
// The VirOda editor pane over the main window's controls: its document commands
// (New, Open, Save, View Phone Log), the font, maximise and restore, and what
// the box takes in (dropped contacts and to-do lines, the full entry data). The
// main window's handlers forward here with its controls.
#include <QString>
#include <functional>

#include "viroda/rules/ViroDaDocument.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace commondialog {
class CommonDialog;
}  // namespace commondialog
namespace Vesk {
class PrintCancel;
}  // namespace Vesk

namespace viroda {

struct ViroDaControls {
    QWidget *Window = nullptr;  // the main window: its title, width and height
    QPlainTextEdit *Text4 = nullptr;
    QLabel *Label4 = nullptr;
    QWidget *PictureMax = nullptr;
    QWidget *PictureMin = nullptr;
    QWidget *Command1 = nullptr;  // the planner's year button
    QWidget *List1 = nullptr;     // the contact list: shown with the phonebook pane
    QWidget *Command26 = nullptr;
    QWidget *Command5 = nullptr;
    QWidget *Picture4 = nullptr;
    commondialog::CommonDialog *CMDialog1 = nullptr;
    // The user's request to stop printing, which the printer icon raises.
    Vesk::PrintCancel *PrintCancel = nullptr;
    // VirOdaChanged: 1 while the text differs from what was last opened, saved or
    // made new; it guards the "Save your VirOda changes?" prompts.
    int *VirOdaChanged = nullptr;
    // The contact list's selected line, "" when none, and the book it lists
    // ("\DATAY.RUQ" or "\DATAW.RUQ").
    std::function<QString()> ContactLine;
    std::function<QString()> BookFile;
    // The to-do list's selected line, "" when none or when its window is closed.
    std::function<QString()> ToDoLine;
};

inline const QString UntitledCaption = QStringLiteral("VirOda - Untitled");
// The box counts as maximised from this width on (twips).
inline constexpr int ViroDaTitleWidthTwips = 8000;

// The box's text in the document's form (CR LF line breaks).
QString ViroDaDocumentText(const ViroDaControls &c);
// Sets the caption; while the box is maximised the main window's title follows it.
void SetViroDaCaption(const ViroDaControls &c, const QString &caption);

// The encoding of the file the box's text came from, which Save writes; a new
// text, and one whose file could not be read, is Windows-1252.
DocumentEncoding ViroDaEncoding(const ViroDaControls &c);

// Before a save: when the encoding cannot hold some characters of the text,
// asks whether to save them as "?" (naming them and the file); true to go on.
bool AgreeToCharactersOutside(const QString &editorText, DocumentEncoding encoding, const QString &path);

// Before a save over a file the box could not show as it is (DocumentLoad::exact
// false): asks whether to replace it with the text as shown; true to go on.
bool AgreeToReplaceFileNotExactlyRead(const QString &path);

// Start-up with "KeepDoc" on: the kept document, read by the document rule,
// fills the box; the caption reads "VirOda" and the path becomes the document's.
// A file refused for its size or unreadable leaves the box empty, and the
// message says which file and why.
void LoadKeptVirOda(const ViroDaControls &c, const QString &path);

void NewVirOda(const ViroDaControls &c);
void OpenTextFile(const ViroDaControls &c);
// True when the text was written. A cancelled dialog or a failed write keeps the
// text marked as changed, so closing the program still asks for it.
bool SaveVirOda(const ViroDaControls &c);
void ChooseVirOdaFont(const ViroDaControls &c);
void MaximizeVirOda(const ViroDaControls &c);
void RestoreVirOda(const ViroDaControls &c);
// Prints the text with the box's font and colour, the document title in the
// header line when "Header" is on, cut into lines when "Wordwrap" is on. A print
// under way is not started again.
void PrintVirOda(const ViroDaControls &c);
// "&View Phone Log": the phone log's text fills the box.
void ViewPhoneLog(const ViroDaControls &c);

// A drop on the box of a control whose value is `value`: a contact line appends
// that entry's letter heading; a line equal to the to-do list's selected line
// (`toDoLine`) is appended on a new line. Nothing else changes the text.
void AppendDroppedValue(const ViroDaControls &c, const QString &value, const QString &toDoLine);
void CreateBusinessLetter(const ViroDaControls &c);
void InsertFullEntryData(const ViroDaControls &c);

// Appends at the end of the text, whatever the caret, without a line break before.
void AppendViroDaText(const ViroDaControls &c, const QString &text);

}  // namespace viroda
