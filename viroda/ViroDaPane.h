#pragma once
// The VirOda editor pane of the main window: its controls (the editor box, its
// caption, the handle the whole document is dragged by, the maximise and
// restore bars), its document commands (New, Open, Save, View Phone Log), the
// font, maximise and restore, and what the box takes in (dropped contacts and
// to-do lines, the full entry data). The main window makes one beside its other
// panes.
#include <QObject>
#include <QString>
#include <functional>

#include "books/rules/BookQuery.h"
#include "viroda/rules/ViroDaDocument.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class QWidget;

namespace books {
struct BookContext;
}  // namespace books
namespace commondialog {
class CommonDialog;
}  // namespace commondialog
namespace Vesk {
class PrintCancel;
}  // namespace Vesk

namespace viroda {

inline const QString UntitledCaption = QStringLiteral("VirOda - Untitled");
// The box counts as maximised from this width on (twips).
inline constexpr int ViroDaTitleWidthTwips = 8000;
// What the handle carries when the whole document is dragged.
inline constexpr const char *ViroDaHandleMimeType = "application/x-dorvane-viroda-handle";
// The handle's hover hint.
inline const QString ViroDaHandleHint = QStringLiteral("Use this as a handle for the entire document.");

// Before a save: when the encoding cannot hold some characters of the text,
// asks whether to save them as "?" (naming them and the file); true to go on.
bool AgreeToCharactersOutside(const QString &editorText, DocumentEncoding encoding, const QString &path);

// Before a save over a file the box could not show as it is (DocumentLoad::exact
// false): asks whether to replace it with the text as shown; true to go on.
bool AgreeToReplaceFileNotExactlyRead(const QString &path);

class ViroDaPane : public QObject {
    Q_OBJECT
public:
    // Makes the pane's controls on `client`, the client area of the main window
    // `window`, whose title follows the caption while the box is maximised.
    // `dialog` is the main window's common dialog, which holds the document's
    // path; `book` the main window's book context, whose book the entry commands
    // read; `printCancel` the request to stop printing its printer icon raises.
    ViroDaPane(QWidget *window, QWidget *client, commondialog::CommonDialog &dialog, const books::BookContext &book,
               Vesk::PrintCancel &printCancel, QObject *parent = nullptr);
    ~ViroDaPane() override;

    // The contact list's selected entry, an empty one when none: what a dropped
    // contact and the entry commands act on.
    void setContactEntry(std::function<books::ContactEntry()> contactEntry) { contactEntry_ = std::move(contactEntry); }

    // ---- handlers ----------------------------------------------------------------
    void Text4_Change();
    // A drop on the box of a control whose value is `value`: a contact line appends
    // that entry's letter heading; a line equal to the to-do list's selected line
    // (`toDoLine`) is appended on a new line. Nothing else changes the text.
    void Text4_DragDrop(const QString &value, const QString &toDoLine = QString());
    // A click anywhere on the maximise bar, or on the restore button.
    void Toolbar3_Click();
    void Toolbar5_ButtonClick();
    void Toolbar3_MouseMove();
    void Toolbar5_MouseMove();
    void Image7_MouseMove();

    // ---- commands ----------------------------------------------------------------
    // Start-up with "KeepDoc" on: the kept document, read by the document rule,
    // fills the box; the caption reads "VirOda" and the path becomes the document's.
    // A file refused for its size or unreadable leaves the box empty, and the
    // message says which file and why.
    void LoadKeptVirOda(const QString &path);
    void NewVirOda();
    void OpenTextFile();
    // True when the text was written. Otherwise (a cancelled dialog, a failed write,
    // a file changed on the disk that the user keeps as it is) the text stays marked
    // as changed, so closing the program still asks for it.
    bool SaveVirOda();
    void ChooseVirOdaFont();
    void MaximizeVirOda();
    void RestoreVirOda();
    // Prints the text with the box's font and colour, the document title in the
    // header line when "Header" is on, cut into lines when "Wordwrap" is on. A print
    // under way is not started again.
    void PrintVirOda();
    // "&View Phone Log": the phone log's text fills the box.
    void ViewPhoneLog();
    void CreateBusinessLetter();
    void InsertFullEntryData();

    // The box's text in the document's form (CR LF line breaks).
    QString ViroDaDocumentText() const;
    // Sets the caption; while the box is maximised the main window's title follows it.
    void SetViroDaCaption(const QString &caption);
    // Appends at the end of the text, whatever the caret, without a line break before.
    void AppendViroDaText(const QString &text);
    // The encoding of the file the box's text came from, which Save writes; a new
    // text, and one whose file could not be read, is Windows-1252.
    DocumentEncoding ViroDaEncoding() const { return encoding_; }

    // 1 while the text differs from what was last opened, saved or made new; it
    // guards the "Save your VirOda changes?" prompts.
    int VirOdaChanged = 0;

    // ---- controls ----------------------------------------------------------------
    QLabel *Image7 = nullptr;  // the handle
    QLabel *Label4 = nullptr;
    QPlainTextEdit *Text4 = nullptr;
    QFrame *PictureMax = nullptr;
    QToolBar *Toolbar3 = nullptr;
    QFrame *PictureMin = nullptr;
    QToolBar *Toolbar5 = nullptr;

signals:
    // The box now covers the panes beside it, or stands in its own place again.
    void maximisedChanged(bool maximised);

private:
    enum class Loaded { Yes, Refused, Failed };
    Loaded loadIntoBox(const QString &path, const QString &tooLarge);
    QString boxText() const;
    void setBoxText(const QString &editorText);
    void setSource(DocumentEncoding encoding, const DocumentOnDisk &disk = {},
                   const QString &notExactlyRead = QString());
    bool maximised() const;
    books::ContactEntry contactEntry() const;
    // Drags the whole document by its handle.
    void dragHandle();

    QWidget *window_;
    commondialog::CommonDialog &dialog_;
    const books::BookContext &book_;
    Vesk::PrintCancel &printCancel_;
    std::function<books::ContactEntry()> contactEntry_;
    // The encoding of the file the text came from, and that file's path when the
    // box could not show it as it is (DocumentLoad::exact).
    DocumentEncoding encoding_;
    QString notExactlyRead_;
    // The file the text was read from or last saved to, as it was then.
    DocumentOnDisk disk_;
    // The box's normal place in twips, kept by Maximize while the box is
    // maximised and taken back by Restore.
    int normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 0, normalHeight_ = 0;
    bool printing_ = false;
};

}  // namespace viroda
