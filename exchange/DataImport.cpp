/*
 * Runs the Import Wizard, one window that copies contact fields from an Access table or from a
 * tab- or comma-delimited text file into the yellow or white book. Open makes or reuses the single
 * wizard. Form_Load asks for the file and lists its tables or columns, then Form_Load or
 * ShowTextColumns, driven by List1_DblClick, walks a step counter through up to 25 questions and
 * stores each double-clicked line as the answer to the question shown before it. Command2 (Access)
 * or Command3 (text) then runs the import between beginImport and endImport, whose progress
 * callbacks let events run so Cancel can ask for a stop. The flags waiting_, running_ and
 * stopRequested_ are shared by the handlers and closeEvent, so double-clicks and closing are held
 * off while a helper call or the import is under way.
 */
#include "exchange/DataImport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "books/rules/BookFile.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "exchange/ExchangeHost.h"
#include "exchange/rules/AccessImport.h"
#include "exchange/rules/AccessSource.h"
#include "exchange/rules/ImportAnswers.h"
#include "exchange/rules/TextImport.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"

namespace exchange {

using Vesk::MakeRowItem;
using Vesk::PlaceTwips;
using Vesk::RowOf;

namespace {

// The one wizard open at a time. The QPointer turns null when the window is deleted, so Existing
// and Open never reach a dead window.
QPointer<DataImport> g_dataImport;

// The line offered for a question that may be left unmapped. Choosing it stores this same text as
// the answer, because each line's row is its own text.
const QString kNone = QStringLiteral("None");
const QString kImporting = QStringLiteral("IMPORTING DATA... Please Wait Until Completed.");
const QString kFinished = QStringLiteral(" F I N I S H E D !");
const QString kNotImportable = QStringLiteral("File not importable.");

QString Ask(const char *what) {
    return QStringLiteral("Which field from the list below represents %1").arg(QLatin1String(what));
}

// The question put at each step, and the prompt that asks it.
QString Prompt(Question q) {
    switch (q) {
        case Question::Title:
            return Ask("the title field, for example, Mr.?");
        case Question::FirstName:
            return Ask("the first name field, for example, John?");
        case Question::LastName:
            return Ask("the last name field, for example, Smith?");
        case Question::JobTitle:
            return Ask("the occupation status/title field, for example, CEO?");
        case Question::Company:
            return Ask("the company name field, for example, Acme Corporation?");
        case Question::Street:
            return Ask("the street address field, for example, 123 Main Street?");
        case Question::City:
            return Ask("the city field, for example, Chicago?");
        case Question::State:
            return Ask("the state field, for example, Illinois?");
        case Question::Zip:
            return Ask("the zip code field, for example, 90210?");
        case Question::CityStateZip:
            return Ask("the city, state, and zipcode field, for example, Chicago, Illinois 90210?");
        case Question::Country:
            return Ask("the country field, for example, United States of America?");
        case Question::Address2:
            return Ask("any additional address information, for example, Building Name?");
        case Question::HomePhone:
            return Ask("the home/primary phone number field, for example, (432)123-4567?");
        case Question::WorkPhone:
            return Ask("the work phone number field, for example, 1-800-555-5555?");
        case Question::PagerNumber:
            return Ask("the pager phone number field, for example, 555-5555?");
        case Question::FaxNumber:
            return Ask("the fax number field, for example, (432)444-5454?");
        case Question::OtherPhone:
            return Ask("the other/alternate phone number field, for example, (718)222-5555?");
        case Question::EMail:
            return Ask("the e-mail address field, for example, john.smith@example.com?");
        case Question::Memo:
            return Ask("the note/memo field, for example, Spoke to him on the 21st.?");
        case Question::Salutation:
            return Ask("the salutation/greeting field, for example, Dear John,?");
        case Question::Class:
            return Ask("the class field, for example, Business?");
        case Question::DateReference:
            return Ask("the date reference field, for example, 8/8/95?");
        case Question::Custom1:
            return Ask("a custom field (#1), for example, Birthdates?");
        case Question::Custom2:
            return Ask("a custom field (#2), for example, Pricing Info?");
        case Question::SpouseName:
            return Ask("the contact's Spouse's Name?");
        case Question::WebPage:
            return Ask("a the contact's web site/page?");
    }
    // Reached only for a value outside the listed questions, and the label is then blanked.
    return {};
}

// The step at which the answer to the last question (WebPage, shown at step 25) is stored and the
// import button is enabled.
constexpr int kLastStep = 26;

// The question on screen at step n (1..25); step 7 asks the city or the combined
// city line by the answer to "Separate?".
Question ShownAt(int n, bool split) {
    // Entry 0 repeats Title so that the index equals the step: step 1 shows Title, step 2
    // FirstName and step 25 WebPage. The table holds 26 entries, so n must stay within 0..25.
    static constexpr Question kOrder[] = {
        Question::Title,     Question::Title,         Question::FirstName, Question::LastName,  Question::JobTitle,
        Question::Company,   Question::Street,        Question::City,      Question::State,     Question::Zip,
        Question::Country,   Question::Address2,      Question::HomePhone, Question::WorkPhone, Question::PagerNumber,
        Question::FaxNumber, Question::OtherPhone,    Question::EMail,     Question::Memo,      Question::Salutation,
        Question::Class,     Question::DateReference, Question::Custom1,   Question::Custom2,   Question::SpouseName,
        Question::WebPage,
    };
    // Without separate fields, step 7 shows CityStateZip instead of City. Step 8 then moves the
    // counter to 10, so State and Zip are never asked.
    if (n == 7 && !split) return Question::CityStateZip;
    return kOrder[n];
}

// First name, last name and company are the only questions with no None line, so each must be
// mapped to a field.
bool OffersNone(Question q) {
    return q != Question::FirstName && q != Question::LastName && q != Question::Company;
}

bool Split(const ImportWizardAnswers &a) {
    // Only a stored reply of 6 to the Separate? question counts as separate city, state and zip
    // fields. Any other reply, or none yet, means one combined field.
    return a.Answers.SplitAddressAnswer == 6;
}

// Steps 2..26 store the answer to the question shown the step before.
void StoreAnswer(ImportWizardAnswers &a, int n) {
    if (n < 2 || n > kLastStep) return;
    // Example: at step 2 the choice becomes Title's answer, and at step 8 it goes to City or
    // CityStateZip according to the Separate? reply. After the jump to 10, step 11 stores Country
    // (ShownAt(10)).
    const Question q = n == 8 ? (Split(a) ? Question::City : Question::CityStateZip) : ShownAt(n - 1, Split(a));
    // ImportChoice holds the last double-clicked line: a field name in Access mode, or a space and
    // a row number in text mode.
    a.Answers.choice(q) = a.ImportChoice;
}

void AskSeparate(ImportWizardAnswers &a) {
    // Asked once, at step 7, right after the street answer is stored. The reply chooses step 7's
    // question and the skip at step 8.
    a.Answers.SplitAddressAnswer =
        dialogs::MsgBox(QStringLiteral("Are the city, state, and zipcode elements of the address separate fields?"),
                        dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Separate?"));
}

// `why`, when known, says what is wrong with the file.
void NotImportable(const QString &why = QString()) {
    // The reason, when given, follows the fixed text after a blank line.
    dialogs::MsgBox(why.isEmpty() ? kNotImportable : kNotImportable + QStringLiteral("\n\n") + why,
                    dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Error"));
}

}  // namespace

DataImport *DataImport::Existing() {
    return g_dataImport.data();
}

DataImport *DataImport::Open(ExchangeHost *host) {
    // OpenOnce is given a factory, a show mode and a rule for what happens when the command comes
    // again while a wizard exists.
    return Vesk::OpenOnce(
        g_dataImport,
        [host]() -> DataImport * {
            // Kept from the start: the command given again while the wizard reads
            // its source finds this wizard.
            auto *w = new DataImport(host);
            g_dataImport = w;
            w->Form_Load();
            // A wizard that closed itself in Form_Load (dialog cancelled or file not importable)
            // is deleted here rather than through close, and the caller gets null.
            if (!w->closedItself_) return w;
            delete w;
            return nullptr;
        },
        Vesk::ShowActive,
        [](DataImport *w) {
            // A wizard still reading its source is not started over under itself.
            if (w->waiting_) return Vesk::Again::AsItIs;
            // An import in progress keeps its window, which is only brought forward.
            if (w->running_) return Vesk::Again::Show;
            // Starting over: a wizard half-way through its questions is not reused.
            return Vesk::Again::Replace;
        });
}

DataImport::DataImport(ExchangeHost *host, QWidget *parent) : QWidget(parent, Qt::Window), host_(host) {
    setWindowTitle(QStringLiteral("Import Wizard"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(Vesk::DialogFont());
    setAttribute(Qt::WA_DeleteOnClose);
    // The client area is fixed at 5115 by 3675 twips, and the controls below are placed in the
    // same units.
    setFixedSize(Vesk::TwipsRect(0, 0, 5115, 3675).size());

    using namespace Vesk;
    Label2 = MakeLabel(this, "Label2", {120, 120, 3615, 615},
                       QStringLiteral("Which field represents the title (i.e. Mr.) field?"));
    Label2->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    Label3 = MakeLineLabel(this, "Label3", {120, 720, 3375, 255}, QStringLiteral("Double-Click Your Selection:"));
    List1 = MakeList(this, "List1", {120, 960, 3375, 1620});
    List1->setStyleSheet(QStringLiteral("QListWidget { background: rgb(192, 192, 192); }"));
    // Command2 runs the Access import and Command3 the text import. Both sit in the same place,
    // both stay disabled until the last question is answered, and Form_Load shows only the one
    // that fits the chosen file.
    Command1 = MakeButton(this, "Command1", {3840, 1080, 975, 495}, QStringLiteral("&Cancel"));
    Command2 = MakeButton(this, "Command2", {3840, 1800, 975, 495}, QStringLiteral("&Import!"));
    Command2->setEnabled(false);
    Command3 = MakeButton(this, "Command3", {3840, 1800, 975, 495}, QStringLiteral("&Import!"));
    Command3->setEnabled(false);
    Command3->hide();
    // Shape1, Line1 and Line2 draw the box around the two book options.
    Shape1 = Make<QFrame>(this, "Shape1", {120, 2880, 2895, 615});
    Shape1->setFrameShape(QFrame::Box);
    Option1 = MakeOptionButton(this, "Option1", {240, 2890, 2655, 275}, QStringLiteral("Import to Yellow Pages"));
    Option1->setStyleSheet(QStringLiteral("QRadioButton { background: yellow; }"));
    Option2 = MakeOptionButton(this, "Option2", {240, 3200, 2655, 275}, QStringLiteral("Import to White Pages"));
    Option2->setStyleSheet(QStringLiteral("QRadioButton { background: white; }"));
    Line1 = MakeLine(this, "Line1", {120, 3480, 2880, 15}, Qt::white);
    Line2 = MakeLine(this, "Line2", {3000, 2880, 15, 610}, Qt::white);
    Label1 = MakeLineLabel(this, "Label1", {600, 3840, 1695, 195}, QStringLiteral("Data"));

    // Form_Load overwrites the title and default extension at step 0 before the dialog opens. The
    // filter keeps its three file kinds.
    CMDialog1.DialogTitle = QStringLiteral("Please Select a File for Import");
    CMDialog1.DefaultExt = QStringLiteral("mdb");
    CMDialog1.Filter = QStringLiteral("Access (*.mdb)|*.mdb|Comma Delimited(*.csv)|*.csv|Text (*.txt)|*.txt");

    SetTabChain({List1, Command1, Command2, Command3, Option1, Option2});
    List1->setFocus();

    // Only a double-click advances the wizard, so moving through the list with the arrow keys
    // stores nothing.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    OnClick(Command1, this, &DataImport::Command1_Click);
    OnClick(Command2, this, &DataImport::Command2_Click);
    OnClick(Command3, this, &DataImport::Command3_Click);
}

DataImport::~DataImport() = default;

void DataImport::addChoice(const QString &name) {
    // Each line keeps its own text as its row, and handlers read the row through RowOf, never the
    // shown text.
    List1->addItem(MakeRowItem(name, name));
}

void DataImport::showTables() {
    // Going back to step 0 means the next double-click, which makes step 1, is read as a table
    // choice again.
    answers_.ImportStep = 0;
    answers_.ImportTable.clear();
    List1->clear();
    Label2->setText(QStringLiteral("Import from which table?"));
    // Without an open source the list stays empty, which Form_Load treats as not importable.
    if (!access_) return;
    for (const QString &table : access_->tables())
        if (!table.toUpper().startsWith(QLatin1String("MS"))) addChoice(table);
}

void DataImport::centre() {
    const QScreen *screen = this->screen();
    if (!screen) return;
    // Centres the frame on the whole screen geometry. For example, a 1920-pixel-wide screen and a
    // 400-pixel frame give x = 760.
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - frameGeometry().width()) / 2,
         area.y() + (area.height() - frameGeometry().height()) / 2);
}

// Runs `read` (a call of the Access helper) with the wizard's own actions held
// off: events run meanwhile, a double-click does nothing and closing the window
// waits for the answer. The pointer shows that the wizard is busy.
template <typename Read>
auto DataImport::whileWaiting(Read read) {
    // While this is set, List1_DblClick returns at once and closeEvent ignores a close and only
    // sets stopRequested_.
    waiting_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto result = read();
    QGuiApplication::restoreOverrideCursor();
    waiting_ = false;
    return result;
}

void DataImport::closeSelf() {
    // Open reads this flag after Form_Load and deletes the wizard instead of showing it. close is
    // called only for a window that is already shown.
    closedItself_ = true;
    if (isVisible()) close();
}

void DataImport::Form_Load() {
    // Step 0 is the start: pick the file, then list its tables or columns.
    if (answers_.ImportStep == 0) {
        Option1->setChecked(true);
        CMDialog1.Flags =
            commondialog::cdlOFNFileMustExist | commondialog::cdlOFNPathMustExist | commondialog::cdlOFNHideReadOnly;
        CMDialog1.DefaultExt = QStringLiteral("MDB");
        CMDialog1.DialogTitle = QStringLiteral("Please select a file for import:");
        CMDialog1.FileName.clear();
        // Cancelling the dialog, or getting no name back, ends the wizard.
        if (!CMDialog1.ShowOpen() || CMDialog1.FileName.isEmpty()) {
            closeSelf();
            return;
        }
        const QString upper = CMDialog1.FileName.toUpper();
        // The extensions are looked for anywhere in the upper-cased path, not only at its end, and
        // any match takes the text route.
        if (upper.contains(QLatin1String(".TXT")) || upper.contains(QLatin1String(".CSV")) ||
            upper.contains(QLatin1String(".PRN"))) {
            const int tab =
                dialogs::MsgBox(QStringLiteral("Is this text file tab-delimited? Choosing No indicates "
                                               "that the file is comma-delimited (CSV)."),
                                dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Tab or Comma Delimited?"));
            // Yes gives a tab separator and No gives a comma.
            answers_.FieldSeparator = tab == dialogs::vbYes ? QStringLiteral("\t") : QStringLiteral(",");
            answers_.ImportTextMode = 1;
            ShowTextColumns();
            // ShowTextColumns may have found the file unreadable and closed the wizard.
            if (closedItself_) return;
            Command2->hide();
            Command3->show();
            return;
        }
        answers_.ImportTextMode = 0;
        Command2->show();
        Command3->hide();
        QString why;
        // When the helper fails, the result tests false and `why` may hold its reason.
        access_ = whileWaiting([&] { return AccessSource::Open(CMDialog1.FileName, &why); });
        centre();
        showTables();
        // An empty list covers two cases: a source that failed to open, where the helper's reason
        // is shown, and one whose tables all begin with "MS", where the message below replaces
        // that reason.
        if (List1->count() == 0) {
            if (access_)
                why = QStringLiteral(
                          "%1 holds no table to import: tables whose names begin with \"MS\" are the "
                          "database's own and are not offered.")
                          .arg(QDir::toNativeSeparators(CMDialog1.FileName));
            NotImportable(why);
            closeSelf();
        }
        return;
    }

    // An Access source's questions.
    const int n = answers_.ImportStep;
    // Step 1 follows the table double-click. The list becomes None plus that table's fields, and
    // the title question is asked.
    if (n == 1) {
        List1->clear();
        addChoice(kNone);
        if (access_) {
            QString why;
            const auto fields = whileWaiting([&] { return access_->fields(answers_.ImportTable, &why); });
            // closeEvent set this during the wait. waiting_ is false again, so this close goes
            // through.
            if (stopRequested_) {
                // Closed while the fields were read.
                close();
                return;
            }
            if (!fields) {
                // No question can be answered without the fields: the user is
                // told why and chooses a table again.
                dialogs::MsgBox(why + QStringLiteral("\n\nChoose another table."),
                                dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Import Wizard"));
                // showTables resets the step to 0, so the next double-click picks a table again.
                showTables();
                return;
            }
            for (const QString &field : *fields) addChoice(field);
        }
        Label2->setText(Prompt(Question::Title));
        return;
    }
    // Past the last step, further double-clicks only raise the counter.
    if (n > kLastStep) return;
    StoreAnswer(answers_, n);
    if (n == 7) AskSeparate(answers_);
    // Without separate fields, step 8 has stored the combined city line, and the counter jumps to
    // 10 so the next question shown is Country.
    if (n == 8 && !Split(answers_)) answers_.ImportStep = 10;
    if (n == kLastStep) {
        dialogs::MsgBox(QStringLiteral("Press the Import Button to begin importing."));
        Command2->setEnabled(true);
        return;
    }
    const Question shown = ShownAt(answers_.ImportStep, Split(answers_));
    const bool none = OffersNone(shown);
    // In Access mode the None line, when present, is first, because it is only ever added first or
    // inserted at row 0.
    const bool listed = List1->count() > 0 && RowOf<QString>(List1->item(0)) == kNone;
    // Example: step 2 shows FirstName and removes None, step 4 (JobTitle) puts it back, step 5
    // (Company) removes it and step 6 (Street) restores it. From step 7 on the list is left as it
    // is.
    if (n <= 6 && none && !listed) List1->insertItem(0, MakeRowItem(kNone, kNone));
    if (n <= 6 && !none && listed) delete List1->takeItem(0);
    Label2->setText(Prompt(shown));
}

void DataImport::List1_DblClick() {
    // Double-clicks during a helper call or the import are dropped, so the step counter never
    // moves under them.
    if (running_ || waiting_) return;
    ++answers_.ImportStep;
    if (answers_.ImportTextMode == 1) {
        // In text mode the columns and the title question are already on screen from step 0. The
        // double-click that reaches step 1 stores nothing, and the choice made at step 2 becomes
        // the title answer.
        if (answers_.ImportStep == 1) return;
        const int row = List1->currentRow();
        // The answer is the row number after a space, for example " 3" for the fourth line, or
        // "-1" when no line is current.
        answers_.ImportChoice = row >= 0 ? QStringLiteral(" %1").arg(row) : QStringLiteral("-1");
        List1->clear();
        ShowTextColumns();
        return;
    }
    // With no current line, the choice is an empty string.
    const QString text = RowOf<QString>(List1->currentItem()).value_or(QString());
    if (answers_.ImportStep == 1) {
        answers_.ImportTable = text;
        List1->clear();
    } else {
        answers_.ImportChoice = text;
    }
    Form_Load();
}

void DataImport::ShowTextColumns() {
    centre();
    answers_.ImportTextMode = 1;
    // The file is read once, at step 0, and kept in text_. Later steps rebuild the list from it.
    if (answers_.ImportStep == 0 || !text_) {
        QString why;
        auto source = ReadTextSource(CMDialog1.FileName, answers_.FieldSeparator, &why);
        if (!source) {
            NotImportable(why);
            closeSelf();
            return;
        }
        text_ = std::make_unique<TextSource>(std::move(*source));
    }
    List1->clear();
    for (const QString &name : text_->columns) addChoice(name);
    // This is the index of the last column. With 5 columns it is 4, so rows 0..4 are columns and
    // row 5, when present, is the None line appended after them.
    answers_.ImportColumnCount = static_cast<int>(text_->columns.size()) - 1;

    const int n = answers_.ImportStep;
    // Past the last step the list is still rebuilt, but nothing is stored.
    if (n >= kLastStep + 1) return;
    StoreAnswer(answers_, n);
    if (n == 7) AskSeparate(answers_);
    if (n == 8 && !Split(answers_)) answers_.ImportStep = 10;
    if (n == kLastStep) {
        dialogs::MsgBox(QStringLiteral("Press the Import Button to begin importing."));
        Command3->setEnabled(true);
        return;
    }
    // At step 0 nothing is stored, and the label keeps the title question set in the constructor.
    const Question shown = n == 0 ? Question::Title : ShownAt(answers_.ImportStep, Split(answers_));
    // Unlike Access mode, the None line comes last here, after the columns, because the list is
    // rebuilt at every step.
    if (OffersNone(shown)) addChoice(kNone);
    if (n != 0) Label2->setText(Prompt(shown));
}

void DataImport::Command1_Click() {
    if (running_) {
        // The import stops after the entries it is writing, and the wizard
        // closes once it has said what was imported.
        stopRequested_ = true;
        return;
    }
    answers_.ImportTextMode = 0;
    // While a helper call is pending, closeEvent holds this close off.
    close();
}

int DataImport::selectedBook() const {
    // If neither option is checked, the book already stored is kept. Form_Load checks Option1 at
    // step 0, so the yellow book is the default.
    int book = answers_.ImportBook;
    if (Option1->isChecked()) book = 1;
    if (Option2->isChecked()) book = 2;
    return book;
}

ImportProgress DataImport::beginImport() {
    running_ = true;
    // A stop left over from a wait is cleared so the import can run.
    stopRequested_ = false;
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    List1->hide();
    Label3->hide();
    // The status takes the room of the list it hides: the counts at the end run
    // to several lines.
    PlaceTwips(Label2, 120, 120, 3615, 2460);
    Label2->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0)"));
    answers_.ImportBook = selectedBook();
    Label2->setText(kImporting);
    Command2->hide();
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    ImportProgress progress;
    progress.caption = [this](int record) {
        Label2->setText(kImporting + QStringLiteral("  Record # %1").arg(record));
    };
    // The import calls this between entries. It lets events run so Cancel and close can be
    // handled, then says whether to go on. The QPointer is tested first, so stopRequested_ is
    // never read from a deleted window.
    progress.pause = [this, self = QPointer<DataImport>(this)] {
        const waits::Waiting mark(QStringLiteral("an import into a book"));
        QCoreApplication::processEvents();
        return self && !stopRequested_;
    };
    return progress;
}

namespace {

QString EndText(const ImportResult &r) {
    const QString counts = ImportCountsText(r.counts) + ReadingText(r.reading);
    // An error takes precedence over a stop, and a full run shows the finished banner with the
    // counts on the next line.
    if (!r.error.isEmpty()) return QStringLiteral("The import stopped: %1").arg(counts);
    if (r.stopped) return QStringLiteral("The import was stopped: %1").arg(counts);
    return kFinished + u'\n' + counts;
}

}  // namespace

void DataImport::endImport(const ImportResult &result) {
    running_ = false;
    // host_ may be null. When it is set, its contact list is cleared after every import, complete
    // or not.
    if (host_) host_->clearContactList();
    Label2->setText(EndText(result));
    Command1->setText(QStringLiteral("Close"));
    Command1->setEnabled(true);
    if (!result.error.isEmpty())
        dialogs::MsgBox(result.error, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Import Wizard"));
    else if (result.stopped)
        dialogs::MsgBox(ImportStoppedText(result.counts, answers_.ImportTextMode == 0 ? QStringLiteral("table")
                                                                                      : QStringLiteral("file")),
                        dialogs::vbOKOnly | dialogs::vbInformation, QStringLiteral("Import Wizard"));
    else if (stopRequested_)
        // Asked to stop while the last entries were written: all was imported.
        dialogs::MsgBox(
            QStringLiteral("The import was complete before it could stop: %1").arg(ImportCountsText(result.counts)),
            dialogs::vbOKOnly | dialogs::vbInformation, QStringLiteral("Import Wizard"));
    // With running_ now false, Command1_Click closes the window instead of asking for a stop.
    if (stopRequested_) Command1_Click();
}

void DataImport::Command3_Click() {
    if (running_) return;
    const ImportProgress progress = beginImport();
    // Book 2 is the white book, and any other value the yellow one.
    const QString bookPath =
        books::BookFilePath(answers_.ImportBook == 2 ? books::WhiteBookFile : books::YellowBookFile);
    QString why;
    // For the import the text file is read again from disk rather than taken from text_.
    auto source = ReadTextSource(CMDialog1.FileName, answers_.FieldSeparator, &why);
    if (!source) {
        // running_ is cleared first, or closeEvent would ignore this close.
        running_ = false;
        NotImportable(why);
        close();
        return;
    }
    QPointer<DataImport> self(this);
    const ImportResult result =
        ImportTextSource(*source, answers_.FieldSeparator,
                         ResolveTextAnswers(answers_.Answers, answers_.ImportColumnCount), bookPath, progress);
    // If the window was deleted while events ran during the import, nothing more may touch it.
    if (!self) return;
    endImport(result);
}

void DataImport::Command2_Click() {
    if (running_) return;
    const ImportProgress progress = beginImport();
    const QString bookPath =
        books::BookFilePath(answers_.ImportBook == 2 ? books::WhiteBookFile : books::YellowBookFile);
    QPointer<DataImport> self(this);
    const ImportResult result =
        access_ ? ImportAccessTable(*access_, answers_.ImportTable, answers_.Answers, bookPath, progress)
                : NotImportableResult();
    if (!self) return;
    if (!result.importable) {
        running_ = false;
        NotImportable(result.notImportable);
        close();
        return;
    }
    endImport(result);
}

void DataImport::keyPressEvent(QKeyEvent *event) {
    // Esc presses the cancel button, from whichever control has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // While Cancel is disabled, Esc does nothing.
        if (Command1->isEnabled()) Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DataImport::closeEvent(QCloseEvent *event) {
    // Form_Load checks stopRequested_ after reading the fields and closes the window then.
    if (waiting_) {
        // Closes once the helper has answered.
        stopRequested_ = true;
        event->ignore();
        return;
    }
    if (running_) {
        // The import stops after the entries it is writing and the window closes then.
        stopRequested_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace exchange
