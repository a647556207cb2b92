#include "viroda/ViroDaPane.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "books/rules/BookFile.h"
#include "common/Options.h"
#include "common/PrinterIcon.h"
#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/fonts/Colors.h"
#include "platform/text/VbText.h"
#include "telephony/rules/PhoneLog.h"
#include "viroda/rules/LetterText.h"
#include "viroda/rules/TextPrint.h"
#include "viroda/rules/ViroDaDocument.h"

namespace Vesk {

namespace {

// The box's normal place in twips, kept by Maximize while the box is maximised
// and taken back by Restore; no other window reads it.
int VirOdaLeft = 0;
int VirOdaTop = 0;
int VirOdaWidth = 0;
int VirOdaHeight = 0;
}  // namespace
}  // namespace Vesk

namespace viroda {

namespace {

constexpr int DocumentDialogFlags = commondialog::cdlOFNFileMustExist | commondialog::cdlOFNHideReadOnly |
                                    commondialog::cdlOFNNoChangeDir | commondialog::cdlOFNOverwritePrompt |
                                    commondialog::cdlOFNPathMustExist;  // 6158
constexpr int DocumentFontFlags = commondialog::cdlCFScreenFonts | commondialog::cdlCFPrinterFonts |
                                  commondialog::cdlCFEffects | commondialog::cdlCFApply | commondialog::cdlCFLimitSize |
                                  commondialog::cdlCFForceFontExist;  // 74499

QString boxText(const ViroDaControls &c) {
    // The raw text keeps no-break spaces, which the plain-text form turns into blanks.
    QString t = c.Text4->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

// A text equal to the box's is no change.
void setBoxText(const ViroDaControls &c, const QString &editorText) {
    if (boxText(c) == editorText) return;
    c.Text4->setPlainText(editorText);
}

// The box's document carries the encoding of its file, and the path of the
// file when the box could not show it as it is (DocumentLoad::exact).
constexpr char EncodingProperty[] = "documentEncoding";
constexpr char NotExactProperty[] = "documentNotExactlyRead";

// The box holds a file's text from now on (a new text: no file).
void setSource(const ViroDaControls &c, DocumentEncoding encoding, const QString &notExactlyRead = QString()) {
    c.Text4->document()->setProperty(EncodingProperty, QVariant::fromValue(encoding));
    c.Text4->document()->setProperty(NotExactProperty, notExactlyRead);
}

QString notExactlyRead(const ViroDaControls &c) {
    return c.Text4->document()->property(NotExactProperty).toString();
}

bool sameFile(const QString &a, const QString &b) {
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists()) return x.canonicalFilePath() == y.canonicalFilePath();
    return x.absoluteFilePath() == y.absoluteFilePath();
}

bool maximised(const ViroDaControls &c) {
    return Vesk::PixelsToTwips(c.Text4->width()) > ViroDaTitleWidthTwips;
}

void prepareFileDialog(commondialog::CommonDialog &d) {
    d.Filter = QStringLiteral("Text (*.txt)|*.txt|Documents (*.doc)|*.doc");
    d.FilterIndex = 1;
    d.DefaultExt = QStringLiteral("txt");
    d.DialogTitle.clear();
    d.Flags = DocumentDialogFlags;
}

// A cancelled file dialog leaves the document without a path and title.
void forgetDocument(commondialog::CommonDialog &d) {
    d.FileName.clear();
    d.FileTitle.clear();
}

enum class Loaded { Yes, Refused, Failed };

// Puts a file into the box (cleared first). A file too large is refused with
// `tooLarge` and leaves the box as it was; so does one that cannot be read.
Loaded loadIntoBox(const ViroDaControls &c, const QString &path, const QString &tooLarge) {
    const DocumentLoad load = LoadDocument(path);
    if (load.status == DocumentLoad::TooLarge) {
        dialogs::MsgBox(tooLarge, dialogs::vbOKOnly | dialogs::vbInformation,
                        QStringLiteral("File Exceeded Maximum Length."));
        SetViroDaCaption(c, QStringLiteral("VirOda"));
        return Loaded::Refused;
    }
    if (load.status == DocumentLoad::Failed) {
        dialogs::MsgBox(load.error, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("VirOda"));
        return Loaded::Failed;
    }
    setBoxText(c, QString());
    setBoxText(c, load.text);
    setSource(c, load.encoding, load.exact ? QString() : path);
    SetViroDaCaption(c, QStringLiteral("VirOda: Loading"));
    return Loaded::Yes;
}

QString contactLine(const ViroDaControls &c) {
    return c.ContactLine ? c.ContactLine() : QString();
}

std::optional<books::ContactRecord> selectedEntry(const ViroDaControls &c, const QString &line) {
    return FindEntryRecord(books::BookFilePath(c.BookFile ? c.BookFile() : books::YellowBookFile), line);
}

}  // namespace

QString ViroDaDocumentText(const ViroDaControls &c) {
    return DocumentText(boxText(c));
}

void SetViroDaCaption(const ViroDaControls &c, const QString &caption) {
    c.Label4->setText(caption);
    if (maximised(c)) c.Window->setWindowTitle(caption);
}

void AppendViroDaText(const ViroDaControls &c, const QString &text) {
    if (text.isEmpty()) return;
    QTextCursor end(c.Text4->document());
    end.movePosition(QTextCursor::End);
    end.insertText(EditorText(text));
}

DocumentEncoding ViroDaEncoding(const ViroDaControls &c) {
    return c.Text4->document()->property(EncodingProperty).value<DocumentEncoding>();
}

bool AgreeToReplaceFileNotExactlyRead(const QString &path) {
    const int answer = dialogs::MsgBox(
        QStringLiteral("%1 holds bytes that VirOda cannot show as they are, so it may not be a text file. Saved "
                       "over, the file holds the text as shown, and those bytes are lost.\n\nSave over it anyway?")
            .arg(QDir::toNativeSeparators(path)),
        dialogs::vbYesNo | dialogs::vbExclamation, QStringLiteral("Save"));
    return answer == dialogs::vbYes;
}

bool AgreeToCharactersOutside(const QString &editorText, DocumentEncoding encoding, const QString &path) {
    const QString outside = CharactersOutside(editorText, encoding);
    if (outside.isEmpty()) return true;
    QStringList shown;
    for (const char32_t ch : outside.toUcs4()) shown << QString::fromUcs4(&ch, 1);
    const QString becomes = shown.size() == 1 ? QStringLiteral("it becomes") : QStringLiteral("each of them becomes");
    const int answer =
        dialogs::MsgBox(QStringLiteral("%1 is saved as %2 text, which cannot hold %3. Saved, %4 \"?\".\n\nSave anyway?")
                            .arg(QDir::toNativeSeparators(path), filetext::Name(encoding.encoding),
                                 shown.join(QStringLiteral(" ")), becomes),
                        dialogs::vbYesNo | dialogs::vbExclamation, QStringLiteral("Save"));
    return answer == dialogs::vbYes;
}

void LoadKeptVirOda(const ViroDaControls &c, const QString &path) {
    const DocumentLoad load = LoadDocument(path);
    if (load.status == DocumentLoad::TooLarge) {
        dialogs::MsgBox(QStringLiteral("The kept document %1 is larger than %2 bytes, so VirOda starts empty.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(MaxDocumentBytes),
                        dialogs::vbOKOnly | dialogs::vbInformation, QStringLiteral("File Exceeded Maximum Length."));
        return;
    }
    if (load.status == DocumentLoad::Failed) {
        dialogs::MsgBox(load.error + QStringLiteral(" VirOda starts empty."),
                        dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("VirOda"));
        return;
    }
    setBoxText(c, QString());
    setBoxText(c, load.text);
    setSource(c, load.encoding, load.exact ? QString() : path);
    c.CMDialog1->FileName = path;
    c.Label4->setText(QStringLiteral("VirOda"));
}

void NewVirOda(const ViroDaControls &c) {
    if (*c.VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(QStringLiteral("Save your VirOda changes?"),
                                           dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Save"));
        // A save that did not happen keeps the text.
        if (answer == dialogs::vbYes && !SaveVirOda(c)) return;
        *c.VirOdaChanged = 0;
    }
    setBoxText(c, QString());
    setSource(c, DocumentEncoding());
    SetViroDaCaption(c, UntitledCaption);
    StoreOption(Vesk::DocOption, QString());
}

void OpenTextFile(const ViroDaControls &c) {
    if (*c.VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(
            QStringLiteral("Are you sure you want to open a text file? Doing so will clear VirOda's contents."),
            dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Open File?"));
        if (answer != dialogs::vbYes) return;
    }
    commondialog::CommonDialog &d = *c.CMDialog1;
    prepareFileDialog(d);
    if (!d.ShowOpen()) {
        forgetDocument(d);
        StoreOption(Vesk::DocOption, QString());
        return;
    }
    if (loadIntoBox(c, d.FileName, QStringLiteral("The file you selected is too large.")) != Loaded::Yes) return;
    SetViroDaCaption(c, QStringLiteral("VirOda - ") + d.FileTitle);
    StoreOption(Vesk::DocOption, d.FileName);
}

bool SaveVirOda(const ViroDaControls &c) {
    commondialog::CommonDialog &d = *c.CMDialog1;
    prepareFileDialog(d);
    if (!d.ShowSave()) {
        forgetDocument(d);
        return false;
    }
    const QString text = boxText(c);
    const DocumentEncoding encoding = ViroDaEncoding(c);
    // Declined: nothing is written and the text stays marked as changed.
    const QString unread = notExactlyRead(c);
    const bool overUnread = !unread.isEmpty() && sameFile(unread, d.FileName);
    if (overUnread && !AgreeToReplaceFileNotExactlyRead(d.FileName)) return false;
    if (!AgreeToCharactersOutside(text, encoding, d.FileName)) return false;
    const QString before = c.Label4->text();
    SetViroDaCaption(c, QStringLiteral("VirOda: Saving"));
    Vesk::ShowHint(QStringLiteral("Saving ..."));
    QString error;
    const bool saved = SaveDocument(d.FileName, text, encoding, &error);
    Vesk::ShowHint(Vesk::ProgramStatusTitle);
    if (!saved) {
        SetViroDaCaption(c, before);
        dialogs::MsgBox(error, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Save"));
        return false;
    }
    *c.VirOdaChanged = 0;
    // The file now holds the text as the box shows it.
    if (overUnread) setSource(c, encoding);
    SetViroDaCaption(c, QStringLiteral("VirOda - ") + d.FileTitle);
    return true;
}

void ChooseVirOdaFont(const ViroDaControls &c) {
    commondialog::CommonDialog &d = *c.CMDialog1;
    d.Min = 4;
    d.Max = 14;
    d.Flags = DocumentFontFlags;
    if (!d.ShowFont()) return;

    QPalette p = c.Text4->palette();
    p.setColor(QPalette::Text, colors::FromBgr(d.Color));
    c.Text4->setPalette(p);
    QFont f = c.Text4->font();
    if (d.FontSize > 0) f.setPointSizeF(d.FontSize);
    if (!vb::Trim(d.FontName).isEmpty()) f.setFamily(d.FontName);
    c.Text4->setFont(f);

    StoreFont(Vesk::DocFontOption, c.Text4->font().family(), c.Text4->font().pointSizeF(),
              colors::ToBgr(c.Text4->palette().color(QPalette::Text)));
}

void MaximizeVirOda(const ViroDaControls &c) {
    c.Command1->hide();
    const QRect g = c.Text4->geometry();
    Vesk::VirOdaLeft = Vesk::PixelsToTwips(g.x());
    Vesk::VirOdaHeight = Vesk::PixelsToTwips(g.height());
    Vesk::VirOdaWidth = Vesk::PixelsToTwips(g.width());
    Vesk::VirOdaTop = Vesk::PixelsToTwips(g.y());
    c.PictureMax->hide();
    c.Text4->hide();
    Vesk::PlaceTwips(c.Text4, 0, 400, Vesk::PixelsToTwips(c.Window->width()) - 100, Vesk::PixelsToTwips(c.Window->height()) - 1500);
    c.Text4->show();
    // Over every control of the panes it covers.
    c.Text4->raise();
    c.Window->setWindowTitle(c.Label4->text());
    c.PictureMin->show();
    c.PictureMin->raise();
    if (!c.List1->isHidden()) {
        c.Command26->hide();
        c.Picture4->hide();
        c.Command5->hide();
    }
}

void RestoreVirOda(const ViroDaControls &c) {
    c.PictureMin->hide();
    c.Window->setWindowTitle(Vesk::MainWindowTitle);
    c.Text4->hide();
    Vesk::PlaceTwips(c.Text4, Vesk::VirOdaLeft, Vesk::VirOdaTop, Vesk::VirOdaWidth, Vesk::VirOdaHeight);
    c.Text4->show();
    c.PictureMax->show();
    c.Command1->show();
    if (!c.List1->isHidden()) {
        c.Command26->show();
        c.Picture4->show();
        c.Command5->show();
    }
}

void PrintVirOda(const ViroDaControls &c) {
    static bool printing = false;
    if (printing) return;
    printing = true;
    TextPrintJob job;
    job.text = ViroDaDocumentText(c);
    job.fontName = c.Text4->font().family();
    job.fontSize = c.Text4->font().pointSizeF();
    job.color = colors::ToBgr(c.Text4->palette().color(QPalette::Text));
    job.title = c.CMDialog1->FileTitle;
    job.header = OptionIsOnStrictly(Vesk::HeaderOption);
    job.wordwrap = OptionIsOnStrictly(Vesk::WordwrapOption);
    PrintVirOdaText(job, {[] { QCoreApplication::processEvents(); }, [](bool shown) { Vesk::ShowPrinterBusy(shown); },
                          c.PrintCancel});
    printing = false;
}

void ViewPhoneLog(const ViroDaControls &c) {
    if (*c.VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(
            QStringLiteral(
                "Are you sure you wish to view/annotate the phone log? Doing so will clear VirOda's contents."),
            dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("View Phone Log?"));
        if (answer != dialogs::vbYes) return;
    }
    const QString path = telephony::PhoneLogFile();
    if (loadIntoBox(c, path, QStringLiteral("The phone log is too large.")) != Loaded::Yes) return;
    c.CMDialog1->FileName = path;
    SetViroDaCaption(c, QStringLiteral("VirOda - PHONELOG.TXT"));
}

void AppendDroppedValue(const ViroDaControls &c, const QString &value, const QString &toDoLine) {
    const QString selected = contactLine(c);
    if (value == selected || (selected.isEmpty() && value.isEmpty())) {
        // A line that names no entry of the book appends nothing.
        if (const auto entry = selectedEntry(c, selected))
            AppendViroDaText(
                c, LetterHeading(entry->view(), OptionIsOnStrictly(Vesk::LetterTabOption), StoredText(Vesk::DefaultSalOption)));
    }
    if (!toDoLine.isEmpty() && toDoLine == value) AppendViroDaText(c, CrLf + toDoLine);
}

void CreateBusinessLetter(const ViroDaControls &c) {
    AppendDroppedValue(c, contactLine(c), c.ToDoLine ? c.ToDoLine() : QString());
}

void InsertFullEntryData(const ViroDaControls &c) {
    const auto entry = selectedEntry(c, contactLine(c));
    if (!entry) return;
    AppendViroDaText(c, FullEntryData(entry->view(), OptionIsOnStrictly(Vesk::LetterTelOption), Vesk::CustomFieldCaption(1),
                                      Vesk::CustomFieldCaption(2)));
}

}  // namespace viroda
