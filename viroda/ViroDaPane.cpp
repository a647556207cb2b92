/*
 * Builds the VirOda editor pane on the main window's client area: the editor box, its caption
 * label, a drag handle, and two one-button bars that swap when the box is maximised or restored.
 * The document commands (new, open, save, phone log, kept document) use the shared common dialog,
 * which holds the current path and title. They also use the document rules, which load and save
 * text with its encoding and on-disk state. setSource records that state after each load or save,
 * so a later save can warn about lost bytes or characters the encoding cannot hold. VirOdaChanged
 * gates every prompt that would clear the box.
 */
#include "viroda/ViroDaPane.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include "books/ContactList.h"
#include "books/rules/BookContext.h"
#include "books/rules/BookFile.h"
#include "common/ControlEvents.h"
#include "common/Options.h"
#include "common/PrinterIcon.h"
#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/fonts/Colors.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"
#include "reminders/Form3.h"
#include "telephony/rules/PhoneLog.h"
#include "viroda/rules/LetterText.h"
#include "viroda/rules/TextPrint.h"
#include "viroda/rules/ViroDaDocument.h"

namespace viroda {

namespace {

// Open and Save share one flag set, because prepareFileDialog assigns it before either dialog is
// shown.
constexpr int DocumentDialogFlags = commondialog::cdlOFNFileMustExist | commondialog::cdlOFNHideReadOnly |
                                    commondialog::cdlOFNNoChangeDir | commondialog::cdlOFNOverwritePrompt |
                                    commondialog::cdlOFNPathMustExist;  // 6158
// Assigned by ChooseVirOdaFont together with its 4 to 14 point size limits.
constexpr int DocumentFontFlags = commondialog::cdlCFScreenFonts | commondialog::cdlCFPrinterFonts |
                                  commondialog::cdlCFEffects | commondialog::cdlCFApply | commondialog::cdlCFLimitSize |
                                  commondialog::cdlCFForceFontExist;  // 74499

// ChooseVirOdaFont overwrites Flags, Min and Max on this same dialog object, so each file command
// must reset the file settings first. Filter index 1 picks the .txt entry.
void prepareFileDialog(commondialog::CommonDialog &d) {
    d.Filter = QStringLiteral("Text (*.txt)|*.txt|Documents (*.doc)|*.doc");
    d.FilterIndex = 1;
    d.DefaultExt = QStringLiteral("txt");
    d.DialogTitle.clear();
    d.Flags = DocumentDialogFlags;
}

// A cancelled file dialog leaves the document without a path and title.
void forgetDocument(commondialog::CommonDialog &d) {
    // FileTitle also becomes the print header's title in PrintVirOda, so a cancelled dialog drops
    // the title from later prints too.
    d.FileName.clear();
    d.FileTitle.clear();
}

// The record of the book `bookFile` ("\\DATAY.RUQ" or "\\DATAW.RUQ") that holds a contact list entry.
std::optional<books::ContactRecord> entryRecord(const QString &bookFile, const books::ContactEntry &entry) {
    // Yields nullopt when the book cannot be opened, when the entry has no name to search by, or
    // when no record matches.
    return FindEntryRecord(books::BookFilePath(bookFile), entry);
}

// A line dragged out of the to-do list carries its task text, and no plain text
// that the box would paste.
bool carriesToDoLine(const QMimeData &data) {
    // A drag that also carries a contact line is taken as a contact drop, so the contact check
    // wins over the to-do format.
    return data.hasFormat(QString::fromLatin1(reminders::TodoTaskMimeType)) && !books::CarriesContactLine(data);
}

}  // namespace

// ---------------------------------------------------------------------------
// The pane

ViroDaPane::ViroDaPane(QWidget *window, QWidget *client, commondialog::CommonDialog &dialog,
                       const books::BookContext &book, Vesk::PrintCancel &printCancel, QObject *parent)
    : QObject(parent), window_(window), dialog_(dialog), book_(book), printCancel_(printCancel) {
    Image7 = Vesk::MakePicture(client, "Image7", {2975, 2955, 480, 480},
                               Vesk::ThemeIcon(QStringLiteral("x-office-document")).pixmap(24, 24));
    // The hint shows before a move that starts a drag.
    Vesk::OnDragOut(Image7, [pane = QPointer<ViroDaPane>(this)] {
        // The QPointer turns the callback into a no-op once the pane has been destroyed, since the
        // handle widget can outlive it.
        if (pane) pane->dragHandle();
    });
    Vesk::OnMouseMove(Image7, this, &ViroDaPane::Image7_MouseMove);

    Label4 = Vesk::MakeLineLabel(client, "Label4", {120, 3450, 2925, 270}, QStringLiteral("VirOda"));
    QFont bold = client->font();
    bold.setBold(true);
    Label4->setFont(bold);

    Text4 = Vesk::Make<QPlainTextEdit>(client, "Text4", {90, 3720, 3365, 1905});
    // The box starts in 8.25 pt bold Arial until ChooseVirOdaFont replaces the family, size and
    // colour.
    QFont docFont(QStringLiteral("Arial"));
    docFont.setPointSizeF(8.25);
    docFont.setBold(true);
    Text4->setFont(docFont);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A white base keeps the box white whatever the palette of the client area.
    QPalette p = Text4->palette();
    p.setColor(QPalette::Base, Qt::white);
    Text4->setPalette(p);
    Text4->setAcceptDrops(true);
    // Drops land on the editor's viewport, not on the editor itself.
    Vesk::OnDragDrop(
        Text4->viewport(),
        [](const QMimeData &data) { return books::CarriesContactLine(data) || carriesToDoLine(data); },
        [pane = QPointer<ViroDaPane>(this)](const QMimeData &data) {
            // A drop can arrive after the pane is gone; the QPointer then reads null.
            if (!pane) return;
            if (!carriesToDoLine(data)) {
                pane->Text4_DragDrop(books::DraggedContactLine(data));
                return;
            }
            const QString line = QString::fromUtf8(data.data(QString::fromLatin1(reminders::TodoTaskMimeType)));
            pane->Text4_DragDrop(line, line);
        });
    // textChanged also fires for programmatic edits (setPlainText, cursor inserts), so loads and
    // appends set VirOdaChanged too.
    connect(Text4, &QPlainTextEdit::textChanged, this, &ViroDaPane::Text4_Change);

    // Builds a toolbar that fills the given panel and holds a single icon action wired to a pane
    // command. The tip goes on the action, because the action has no text.
    auto oneButtonBar = [this](QFrame *panel, const char *barName, const QString &tip, const QString &icon,
                               void (ViroDaPane::*command)()) {
        QToolBar *bar = Vesk::MakeToolBar(panel, barName, Vesk::NotPlaced, 12);
        // The bar is made NotPlaced, so it is sized here to cover the whole panel.
        bar->setGeometry(panel->rect());
        // Zero padding and margins let the button fit the small panel (255 twips square for the
        // maximise one).
        bar->setStyleSheet(
            QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px }"
                           "QToolButton { padding: 0px; margin: 0px }"));
        QAction *a = bar->addAction(Vesk::ThemeIcon(icon), QString());
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, command);
        return bar;
    };
    PictureMax = Vesk::MakePanel(client, "PictureMax", {3200, 3450, 255, 255});
    Toolbar3 = oneButtonBar(PictureMax, "Toolbar3", QStringLiteral("Maximize VirOda"),
                            QStringLiteral("view-fullscreen"), &ViroDaPane::Toolbar3_Click);
    Vesk::OnMouseMove(Toolbar3, this, &ViroDaPane::Toolbar3_MouseMove);
    PictureMin = Vesk::MakePanel(client, "PictureMin", {9360, 130, 320, 265});
    Toolbar5 = oneButtonBar(PictureMin, "Toolbar5", QStringLiteral("Minimize VirOda"), QStringLiteral("view-restore"),
                            &ViroDaPane::Toolbar5_ButtonClick);
    Vesk::OnMouseMove(Toolbar5, this, &ViroDaPane::Toolbar5_MouseMove);
    // Only the maximise panel shows at first; MaximizeVirOda and RestoreVirOda swap the two.
    PictureMin->hide();
}

ViroDaPane::~ViroDaPane() = default;

// ---------------------------------------------------------------------------
// The box and its document

QString ViroDaPane::boxText() const {
    // The raw text keeps no-break spaces, which the plain-text form turns into blanks.
    QString t = Text4->document()->toRawText();
    // Raw text separates blocks with U+2029 and can hold U+2028 line separators. Both become \n,
    // so comparisons with loaded text and the saved form see plain line breaks.
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

// A text equal to the box's is no change.
void ViroDaPane::setBoxText(const QString &editorText) {
    // Skipping an equal text avoids setPlainText, which resets the caret, clears the undo history
    // and raises textChanged.
    if (boxText() == editorText) return;
    Text4->setPlainText(editorText);
}

// The box holds a file's text from now on (a new text: no file).
void ViroDaPane::setSource(DocumentEncoding encoding, const DocumentOnDisk &disk, const QString &notExactlyRead) {
    // An empty notExactlyRead means the loaded file raised no inexact-read warning; a non-empty
    // one keeps the path that Save warns about.
    encoding_ = encoding;
    disk_ = disk;
    notExactlyRead_ = notExactlyRead;
}

bool ViroDaPane::maximised() const {
    // The normal box is 3365 twips wide, well under 8000. Maximised, it spans the window width
    // less 100 twips, so width alone tells the state.
    return Vesk::PixelsToTwips(Text4->width()) > ViroDaTitleWidthTwips;
}

books::ContactEntry ViroDaPane::contactEntry() const {
    // With no provider set, an empty entry is returned; Text4_DragDrop treats it as matching an
    // empty dropped value.
    return contactEntry_ ? contactEntry_() : books::ContactEntry();
}

// Puts a file into the box (cleared first). A file too large is refused with
// `tooLarge` and leaves the box as it was; so does one that cannot be read.
ViroDaPane::Loaded ViroDaPane::loadIntoBox(const QString &path, const QString &tooLarge) {
    const DocumentLoad load = LoadDocument(path);
    if (load.status == DocumentLoad::TooLarge) {
        dialogs::MsgBox(tooLarge, dialogs::vbOKOnly | dialogs::vbInformation,
                        QStringLiteral("File Exceeded Maximum Length."));
        // Only a file that is too large resets the caption; a failed read leaves the caption as it
        // was.
        SetViroDaCaption(QStringLiteral("VirOda"));
        return Loaded::Refused;
    }
    if (load.status == DocumentLoad::Failed) {
        dialogs::MsgBox(load.error, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("VirOda"));
        return Loaded::Failed;
    }
    // Emptying the box first makes the next call compare against an empty box. Reloading the same
    // text therefore still replaces it, which resets the caret and the undo history.
    setBoxText(QString());
    setBoxText(load.text);
    // An inexact read keeps its path, so a later save over that same file asks first.
    setSource(load.encoding, load.disk, load.exact ? QString() : path);
    // On success, callers replace this "Loading" caption with the document's own title.
    SetViroDaCaption(QStringLiteral("VirOda: Loading"));
    return Loaded::Yes;
}

QString ViroDaPane::ViroDaDocumentText() const {
    // DocumentText turns the box's \n breaks into the document's CR LF form; the result is what
    // gets printed.
    return DocumentText(boxText());
}

void ViroDaPane::SetViroDaCaption(const QString &caption) {
    Label4->setText(caption);
    // The window title follows only while maximised; otherwise it keeps the program's title.
    if (maximised()) window_->setWindowTitle(caption);
}

void ViroDaPane::AppendViroDaText(const QString &text) {
    // An empty text returns before any insert, so it raises no textChanged and leaves
    // VirOdaChanged as it was.
    if (text.isEmpty()) return;
    // A cursor of its own moves to the end, so the user's caret and selection stay where they are.
    QTextCursor end(Text4->document());
    end.movePosition(QTextCursor::End);
    end.insertText(EditorText(text));
}

bool AgreeToReplaceFileNotExactlyRead(const QString &path) {
    const int answer = dialogs::MsgBox(
        QStringLiteral("%1 holds bytes that VirOda cannot show as they are, so it may not be a text file. Saved "
                       "over, the file holds the text as shown, and those bytes are lost.\n\nSave over it anyway?")
            .arg(QDir::toNativeSeparators(path)),
        dialogs::vbYesNo | dialogs::vbExclamation, QStringLiteral("Save"));
    // Any answer but Yes declines.
    return answer == dialogs::vbYes;
}

bool AgreeToCharactersOutside(const QString &editorText, DocumentEncoding encoding, const QString &path) {
    const QString outside = CharactersOutside(editorText, encoding);
    if (outside.isEmpty()) return true;
    QStringList shown;
    // toUcs4 splits the text by code point, so a character outside the Basic Multilingual Plane is
    // shown whole rather than as two halves of a surrogate pair.
    for (const char32_t ch : outside.toUcs4()) shown << QString::fromUcs4(&ch, 1);
    // Example: two characters returned read "each of them becomes", one reads "it becomes".
    const QString becomes = shown.size() == 1 ? QStringLiteral("it becomes") : QStringLiteral("each of them becomes");
    const int answer =
        dialogs::MsgBox(QStringLiteral("%1 is saved as %2 text, which cannot hold %3. Saved, %4 \"?\".\n\nSave anyway?")
                            .arg(QDir::toNativeSeparators(path), filetext::Name(encoding.encoding),
                                 shown.join(QStringLiteral(" ")), becomes),
                        dialogs::vbYesNo | dialogs::vbExclamation, QStringLiteral("Save"));
    return answer == dialogs::vbYes;
}

// ---------------------------------------------------------------------------
// Commands

void ViroDaPane::LoadKeptVirOda(const QString &path) {
    const DocumentLoad load = LoadDocument(path);
    if (load.status == DocumentLoad::TooLarge) {
        dialogs::MsgBox(QStringLiteral("The kept document %1 is larger than %2 bytes, so VirOda starts empty.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(MaxDocumentBytes),
                        dialogs::vbOKOnly | dialogs::vbInformation, QStringLiteral("File Exceeded Maximum Length."));
        // Both refusals return before the box, the source state or dialog_.FileName change, so no
        // path is adopted.
        return;
    }
    if (load.status == DocumentLoad::Failed) {
        dialogs::MsgBox(load.error + QStringLiteral(" VirOda starts empty."),
                        dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("VirOda"));
        return;
    }
    // Cleared first for the same reason as in loadIntoBox: identical text is still reloaded.
    setBoxText(QString());
    setBoxText(load.text);
    setSource(load.encoding, load.disk, load.exact ? QString() : path);
    // The common dialog holds the document's path, so the kept file becomes the current document.
    dialog_.FileName = path;
    // The label is set directly rather than through SetViroDaCaption, so the window title is not
    // touched even while maximised.
    Label4->setText(QStringLiteral("VirOda"));
}

void ViroDaPane::NewVirOda() {
    // The prompt shows only when the text is marked changed; otherwise the box is cleared without
    // asking.
    if (VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(QStringLiteral("Save your VirOda changes?"),
                                           dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Save"));
        // A save that did not happen keeps the text.
        if (answer == dialogs::vbYes && !SaveVirOda()) return;
        // A No discards the changes. A Yes that saved has already cleared the flag in SaveVirOda.
        VirOdaChanged = 0;
    }
    setBoxText(QString());
    // The default encoding with no disk state and no inexact path, i.e. a new text with no file
    // behind it.
    setSource(DocumentEncoding());
    SetViroDaCaption(UntitledCaption);
    // An empty document option means no document is kept for the next start.
    StoreOption(Vesk::DocOption, QString());
}

void ViroDaPane::OpenTextFile() {
    // Unlike NewVirOda, no save is offered here: the user either goes on and loses the changes, or
    // backs out.
    if (VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(
            QStringLiteral("Are you sure you want to open a text file? Doing so will clear VirOda's contents."),
            dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Open File?"));
        if (answer != dialogs::vbYes) return;
    }
    commondialog::CommonDialog &d = dialog_;
    prepareFileDialog(d);
    // Cancelling forgets the dialog's path and title and the stored document option, even though
    // the box keeps its text.
    if (!d.ShowOpen()) {
        forgetDocument(d);
        StoreOption(Vesk::DocOption, QString());
        return;
    }
    // A refused or failed load leaves the dialog holding the path just picked, but the stored
    // option and the caption stay unchanged.
    if (loadIntoBox(d.FileName, QStringLiteral("The file you selected is too large.")) != Loaded::Yes) return;
    SetViroDaCaption(QStringLiteral("VirOda - ") + d.FileTitle);
    StoreOption(Vesk::DocOption, d.FileName);
}

bool ViroDaPane::SaveVirOda() {
    commondialog::CommonDialog &d = dialog_;
    prepareFileDialog(d);
    if (!d.ShowSave()) {
        forgetDocument(d);
        return false;
    }
    // Text and encoding are taken before any prompt, so the checks and the write use the same
    // values.
    const QString text = boxText();
    const DocumentEncoding encoding = encoding_;
    // Declined: nothing is written and the text stays marked as changed.
    const bool overUnread = !notExactlyRead_.isEmpty() && SameFile(notExactlyRead_, d.FileName);
    if (overUnread && !AgreeToReplaceFileNotExactlyRead(d.FileName)) return false;
    // Runs after the overwrite check, so both prompts can appear, one after the other.
    if (!AgreeToCharactersOutside(text, encoding, d.FileName)) return false;
    // The caption before saving is put back if the write does not complete.
    const QString before = Label4->text();
    SetViroDaCaption(QStringLiteral("VirOda: Saving"));
    Vesk::ShowHint(QStringLiteral("Saving ..."));
    const DocumentSave save = SaveDocument(d.FileName, text, encoding, disk_);
    Vesk::ShowHint(Vesk::ProgramStatusTitle);
    // Any status but Saved returns false; only Failed shows the error, so other statuses end
    // silently.
    if (save.status != DocumentSave::Saved) {
        SetViroDaCaption(before);
        if (save.status == DocumentSave::Failed)
            dialogs::MsgBox(save.error, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Save"));
        return false;
    }
    // save.joined is appended to the box; AppendViroDaText ignores it when it is empty.
    AppendViroDaText(save.joined);
    // Cleared after the append, because appending raises textChanged, which would mark the text
    // changed again.
    VirOdaChanged = 0;
    // The file now holds the text as the box shows it.
    setSource(encoding, save.disk, overUnread ? QString() : notExactlyRead_);
    SetViroDaCaption(QStringLiteral("VirOda - ") + d.FileTitle);
    return true;
}

void ViroDaPane::ChooseVirOdaFont() {
    commondialog::CommonDialog &d = dialog_;
    // With cdlCFLimitSize in the flags, the chosen size is limited to 4 to 14 points.
    d.Min = 4;
    d.Max = 14;
    d.Flags = DocumentFontFlags;
    // A cancelled dialog changes neither the font, the colour nor the stored options.
    if (!d.ShowFont()) return;

    QPalette p = Text4->palette();
    // d.Color holds a BGR value, which colors::FromBgr turns into the text colour.
    p.setColor(QPalette::Text, colors::FromBgr(d.Color));
    Text4->setPalette(p);
    QFont f = Text4->font();
    // A size of zero or less, or a blank name, keeps the current size or family.
    if (d.FontSize > 0) f.setPointSizeF(d.FontSize);
    if (!vb::Trim(d.FontName).isEmpty()) f.setFamily(d.FontName);
    Text4->setFont(f);

    // What the box ended up with is stored, so an unchanged size or family is saved as it already
    // was.
    StoreFont(Vesk::DocFontOption, Text4->font().family(), Text4->font().pointSizeF(),
              colors::ToBgr(Text4->palette().color(QPalette::Text)));
}

void ViroDaPane::MaximizeVirOda() {
    const QRect g = Text4->geometry();
    // The normal place is saved in twips for RestoreVirOda. Calling MaximizeVirOda twice would
    // replace it with the maximised place.
    normalLeft_ = Vesk::PixelsToTwips(g.x());
    normalHeight_ = Vesk::PixelsToTwips(g.height());
    normalWidth_ = Vesk::PixelsToTwips(g.width());
    normalTop_ = Vesk::PixelsToTwips(g.y());
    PictureMax->hide();
    Text4->hide();
    // Maximised, the box sits at the left edge, 400 twips down, with width = window width − 100
    // and height = window height − 1500. Example: a 12000 × 9000 twip window gives an 11900 × 7500
    // box, wider than 8000, so maximised() turns true.
    Vesk::PlaceTwips(Text4, 0, 400, Vesk::PixelsToTwips(window_->width()) - 100,
                     Vesk::PixelsToTwips(window_->height()) - 1500);
    Text4->show();
    // Over every control of the panes it covers.
    Text4->raise();
    // From here on, SetViroDaCaption keeps the window title in step with the caption.
    window_->setWindowTitle(Label4->text());
    PictureMin->show();
    // Raised after the box, so the restore button stays on top of it.
    PictureMin->raise();
    emit maximisedChanged(true);
}

void ViroDaPane::RestoreVirOda() {
    PictureMin->hide();
    // The window gets the program's own title back, not the caption.
    window_->setWindowTitle(Vesk::MainWindowTitle);
    Text4->hide();
    // The box goes back to where the last MaximizeVirOda found it. Before any maximise, all four
    // fields are zero.
    Vesk::PlaceTwips(Text4, normalLeft_, normalTop_, normalWidth_, normalHeight_);
    Text4->show();
    PictureMax->show();
    emit maximisedChanged(false);
}

void ViroDaPane::PrintVirOda() {
    // The processEvents callback lets user input run during printing, so a second print command
    // can arrive; this flag ignores it.
    if (printing_) return;
    printing_ = true;
    TextPrintJob job;
    job.text = ViroDaDocumentText();
    job.fontName = Text4->font().family();
    job.fontSize = Text4->font().pointSizeF();
    job.color = colors::ToBgr(Text4->palette().color(QPalette::Text));
    job.title = dialog_.FileTitle;
    job.header = OptionIsOnStrictly(Vesk::HeaderOption);
    job.wordwrap = OptionIsOnStrictly(Vesk::WordwrapOption);
    // The callbacks pump events, show or hide the printer icon, and pass the cancel request that
    // the icon raises.
    PrintVirOdaText(job, {[] { QCoreApplication::processEvents(); }, [](bool shown) { Vesk::ShowPrinterBusy(shown); },
                          &printCancel_});
    // Reset once PrintVirOdaText returns, however the print ended.
    printing_ = false;
}

void ViroDaPane::ViewPhoneLog() {
    if (VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(
            QStringLiteral(
                "Are you sure you wish to view/annotate the phone log? Doing so will clear VirOda's contents."),
            dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("View Phone Log?"));
        if (answer != dialogs::vbYes) return;
    }
    const QString path = telephony::PhoneLogFile();
    if (loadIntoBox(path, QStringLiteral("The phone log is too large.")) != Loaded::Yes) return;
    // The path changes only after a successful load, so a refused log keeps the previous
    // document's path.
    dialog_.FileName = path;
    SetViroDaCaption(QStringLiteral("VirOda - PHONELOG.TXT"));
}

void ViroDaPane::CreateBusinessLetter() {
    // The to-do form is read only if it already exists.
    const reminders::Form3 *toDo = reminders::Form3::Existing();
    // The value is the selected contact's line, so the heading branch always runs. The to-do text
    // is appended only when it equals that same line.
    Text4_DragDrop(contactEntry().line, toDo ? toDo->List1->text() : QString());
}

void ViroDaPane::InsertFullEntryData() {
    // Reads from the current book; an entry with no matching record appends nothing.
    const auto entry = entryRecord(book_.CurrentBookFile, contactEntry());
    if (!entry) return;
    // LetterTelOption decides whether the phone, fax, e-mail and web lines are included.
    AppendViroDaText(FullEntryData(entry->view(), OptionIsOnStrictly(Vesk::LetterTelOption),
                                   Vesk::CustomFieldCaption(1), Vesk::CustomFieldCaption(2)));
}

// ---------------------------------------------------------------------------
// Handlers

void ViroDaPane::Text4_Change() {
    VirOdaChanged = 1;
}

void ViroDaPane::Text4_DragDrop(const QString &value, const QString &toDoLine) {
    const books::ContactEntry selected = contactEntry();
    // The heading is added when the value is the selected contact's line, or when both are empty.
    // An entry without a last name (or without a company, for a company) still finds no record.
    if (value == selected.line || (selected.isEmpty() && value.isEmpty())) {
        // An entry the book no longer holds appends nothing.
        if (const auto entry = entryRecord(book_.CurrentBookFile, selected))
            AppendViroDaText(LetterHeading(entry->view(), OptionIsOnStrictly(Vesk::LetterTabOption),
                                           StoredText(Vesk::DefaultSalOption)));
    }
    if (!toDoLine.isEmpty() && toDoLine == value) AppendViroDaText(CrLf + toDoLine);
}

void ViroDaPane::Toolbar3_Click() {
    MaximizeVirOda();
}

void ViroDaPane::Toolbar5_ButtonClick() {
    RestoreVirOda();
}

void ViroDaPane::Toolbar3_MouseMove() {
    Vesk::ShowHint(QStringLiteral("Maximizes VirOda."));
}

void ViroDaPane::Toolbar5_MouseMove() {
    Vesk::ShowHint(QStringLiteral("Restores VirOda to Normal Size."));
}

void ViroDaPane::Image7_MouseMove() {
    Vesk::ShowHint(ViroDaHandleHint);
}

// The whole document is dragged by its handle; its value is a picture, never a
// contact line.
void ViroDaPane::dragHandle() {
    // The drag is parented to the handle, and setMimeData hands the data to the QDrag, which frees
    // it.
    auto *drag = new QDrag(Image7);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(ViroDaHandleMimeType), QByteArray("VirOda"));
    drag->setMimeData(data);
    drag->setPixmap(Image7->pixmap().isNull() ? QPixmap() : Image7->pixmap());
    // The waiting mark lasts while exec blocks, since exec runs its own event loop until the drop
    // or cancel.
    const waits::Waiting mark(QStringLiteral("a drag of the VirOda handle"));
    drag->exec(Qt::MoveAction);
}

}  // namespace viroda
