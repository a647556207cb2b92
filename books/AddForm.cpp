/*
 * Gives the program one window for adding a book entry or editing an existing one. AddEntry and
 * EditEntry get the window through AddForm::Instance, which reuses the form g_form points at or
 * makes a new one. EditEntry hands the entry to beginEdit, which reads the stored record and
 * notes, for each field, the stored value beside the text it showed. On saving, Command1_Click
 * calls gather, which puts the stored value back for every field left as shown, and passes the
 * result to SaveEntry. A successful save, Cancel or Escape unloads the form, and g_form is then
 * cleared so the next call makes a fresh window.
 */
#include "books/AddForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "books/rules/BookQuery.h"
#include "books/rules/Entries.h"
#include "common/Options.h"
#include "common/StatusHint.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

namespace books {

namespace {

// The one open form, or null. QPointer turns null once the widget is deleted, and the destructor
// and Form_Unload clear it sooner, so Instance never hands out a form that has been unloaded but
// not yet deleted.
QPointer<AddForm> g_form;
// Empty unless SetAttachmentPicker set it; while it is empty, ShowAttachmentDialog uses the common
// dialog.
AttachmentPicker g_picker;

// The fixed client size, in the units Vesk::TwipsToPixels converts in buildControls.
constexpr int kClientWidth = 9585;
constexpr int kClientHeight = 6315;

}  // namespace

// Passing an empty picker brings back the common dialog.
void SetAttachmentPicker(AttachmentPicker picker) {
    g_picker = std::move(picker);
}

// Gives the chosen path, or nullopt when the dialog is cancelled or returns an empty name; an
// installed picker answers in place of the dialog.
std::optional<QString> ShowAttachmentDialog(QWidget *parent, const AttachmentRequest &request) {
    if (g_picker) return g_picker(parent, request);
    // Every file dialog of the program goes through the common dialog.
    commondialog::CommonDialog dialog;
    dialog.DialogTitle = request.title;
    dialog.Filter = request.filter;
    dialog.FilterIndex = 1;
    // The dialog takes the extension without its dot, so ".exe" becomes "exe" and "exe" stays as
    // it is.
    dialog.DefaultExt =
        QString(request.defaultExtension).remove(0, request.defaultExtension.startsWith(QLatin1Char('.')) ? 1 : 0);
    // The file and its folder must exist.
    dialog.Flags = request.flags | commondialog::cdlOFNFileMustExist | commondialog::cdlOFNPathMustExist;
    // A dialog that reports success with no file name counts as a cancel.
    if (!dialog.ShowOpen() || dialog.FileName.isEmpty()) return std::nullopt;
    return dialog.FileName;
}

// Built once, on the first call, and shared afterwards; Form_Load adds these to the class box as
// its choices.
const QStringList &EntryClasses() {
    static const QStringList classes = {
        QStringLiteral("Business"),
        QStringLiteral("Company"),
        QStringLiteral("Personal"),
        QStringLiteral("Colleague"),
        QStringLiteral("Friend"),
        QStringLiteral("Relative"),
        QStringLiteral("Associate"),
        QStringLiteral("Important"),
        QStringLiteral("Patron"),
        QStringLiteral("Customer"),
        QStringLiteral("Employer"),
        QStringLiteral("Employee"),
        QStringLiteral("PhD"),
        QStringLiteral("MD"),
        QStringLiteral("C.P.A."),
        QStringLiteral("Doctor"),
        QStringLiteral("Electrical Company"),
        QStringLiteral("Credit Card Company"),
        QStringLiteral("Water Company"),
        QStringLiteral("Utility Company"),
        QStringLiteral("Computer Company"),
        QStringLiteral("CFO"),
        QStringLiteral("CEO"),
        QStringLiteral("CIO"),
        QStringLiteral("MIS"),
        QStringLiteral("Manager"),
        QStringLiteral("Network Administrator"),
        QStringLiteral("Official"),
        QStringLiteral("School Related"),
    };
    return classes;
}

// Returns the open form when there is one, and otherwise makes one through Vesk::Loaded.
AddForm *AddForm::Instance() {
    return Vesk::OpenOnce(
        g_form, [] { return Vesk::Loaded(new AddForm()); }, Vesk::NotShown);
}

AddForm *AddForm::Existing() {
    return g_form;
}

AddForm::AddForm() : QWidget(nullptr) {
    setObjectName(QStringLiteral("AddForm"));
    // Closing the window deletes it; closeEvent runs Form_Unload before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

AddForm::~AddForm() {
    // Cleared only while it still points here, so a newer form that has already taken g_form keeps
    // it.
    if (g_form == this) g_form = nullptr;
}

void AddForm::buildControls() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Vesk::TwipsToPixels(kClientWidth), Vesk::TwipsToPixels(kClientHeight));

    using namespace Vesk;
    // Text boxes are one line high.
    constexpr int kBoxHeight = 285;

    // Top row: company box, date reference, attachment.
    Check1 = MakeCheckBox(this, "Check1", {120, 90, 3000, 285}, QStringLiteral("Just A Company; No Name Needed"));
    Label19 =
        MakeLineLabel(this, "Label19", {3180, 30, 1380, 420}, QStringLiteral("Date Reference/ Last Appointment:"));
    Label19->setWordWrap(true);
    Text21 = MakeTextBox(this, "Text21", {4620, 90, 1440, kBoxHeight});
    Text25 = MakeTextBox(this, "Text25", {6180, 90, 2880, kBoxHeight});
    Command3 = MakeButton(this, "Command3", {9120, 90, 345, 285}, QStringLiteral("..."));

    // Names and spouse.
    Label2 = MakeLineLabel(this, "Label2", {120, 480, 1200, 195}, QStringLiteral("Title: (ie. Mr.)"));
    Text1 = MakeTextBox(this, "Text1", {120, 675, 1200, kBoxHeight});
    Label3 = MakeLineLabel(this, "Label3", {1440, 480, 2400, 195}, QStringLiteral("First Name (+ Middle Initial):"));
    Text2 = MakeTextBox(this, "Text2", {1440, 675, 2400, kBoxHeight});
    Label4 = MakeLineLabel(this, "Label4", {3960, 480, 2640, 195}, QStringLiteral("Last Name:"));
    Text3 = MakeTextBox(this, "Text3", {3960, 675, 2640, kBoxHeight});
    Label22 = MakeLineLabel(this, "Label22", {6840, 480, 2625, 195}, QStringLiteral("Spouse's Full Name:"));
    Text24 = MakeTextBox(this, "Text24", {6840, 675, 2625, kBoxHeight});

    // Company, with the telephone numbers down the right column.
    Label5 = MakeLineLabel(this, "Label5", {120, 1005, 3000, 195}, QStringLiteral("Company Title/Position:"));
    Text4 = MakeTextBox(this, "Text4", {120, 1200, 3000, kBoxHeight});
    Label6 = MakeLineLabel(this, "Label6", {3240, 1005, 3360, 195}, QStringLiteral("Company Name:"));
    Text5 = MakeTextBox(this, "Text5", {3240, 1200, 3360, kBoxHeight});
    Label8 = MakeLineLabel(this, "Label8", {6840, 1005, 2625, 195}, QStringLiteral("Telephone Number:"));
    Text9 = MakeTextBox(this, "Text9", {6840, 1200, 2625, kBoxHeight});

    Label7 = MakeLineLabel(this, "Label7", {120, 1530, 6480, 195},
                           QStringLiteral("Address Information, Attn:, Apt. #, etc.:"));
    Text6 = MakeTextBox(this, "Text6", {120, 1725, 6480, kBoxHeight});
    Text7 = MakeTextBox(this, "Text7", {120, 2025, 6480, kBoxHeight});
    Text8 = MakeTextBox(this, "Text8", {120, 2325, 6480, kBoxHeight});
    Text17 = MakeTextBox(this, "Text17", {120, 2625, 6480, kBoxHeight});
    Label12 = MakeLineLabel(this, "Label12", {6840, 1530, 2625, 195}, QStringLiteral("Work Number:"));
    Text14 = MakeTextBox(this, "Text14", {6840, 1725, 2625, kBoxHeight});
    Label9 = MakeLineLabel(this, "Label9", {6840, 2055, 2625, 195}, QStringLiteral("Fax Number:"));
    Text10 = MakeTextBox(this, "Text10", {6840, 2250, 2625, kBoxHeight});
    Label13 = MakeLineLabel(this, "Label13", {6840, 2580, 2625, 195}, QStringLiteral("Pager Number:"));
    Text13 = MakeTextBox(this, "Text13", {6840, 2775, 2625, kBoxHeight});
    Label14 = MakeLineLabel(this, "Label14", {6840, 3105, 2625, 195}, QStringLiteral("Cellular/Other Number:"));
    Text15 = MakeTextBox(this, "Text15", {6840, 3300, 2625, kBoxHeight});

    Label21 = MakeLineLabel(this, "Label21", {120, 3045, 1260, 195}, QStringLiteral("Postal/Zip Code:"));
    Text22 = MakeTextBox(this, "Text22", {1440, 3000, 1800, kBoxHeight});
    Label16 = MakeLineLabel(this, "Label16", {3360, 3045, 660, 195}, QStringLiteral("Country:"));
    Text18 = MakeTextBox(this, "Text18", {4080, 3000, 2520, kBoxHeight});

    Label15 = MakeLineLabel(this, "Label15", {120, 3660, 3000, 195}, QStringLiteral("E-Mail Address:"));
    Text16 = MakeTextBox(this, "Text16", {120, 3855, 3000, kBoxHeight});
    Label11 = MakeLineLabel(this, "Label11", {3240, 3660, 3360, 195},
                            QStringLiteral("Class (i.e. Business; Personal; etc.):"));
    Combo1 = MakeComboBox(this, "Combo1", {3240, 3855, 3360, 300});
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Label1 = MakeLineLabel(this, "Label1", {6840, 3660, 2625, 195}, QStringLiteral("Salutation:"));
    Text12 = MakeTextBox(this, "Text12", {6840, 3855, 2625, kBoxHeight});

    Label20 = MakeLineLabel(this, "Label20", {120, 4305, 1500, 195}, QStringLiteral("Web Page:"));
    Text23 = MakeTextBox(this, "Text23", {1680, 4260, 7785, kBoxHeight});
    Label17 = MakeLineLabel(this, "Label17", {120, 4635, 1500, 195}, QStringLiteral(":"));
    Text20 = MakeTextBox(this, "Text20", {1680, 4590, 7785, kBoxHeight});
    Label18 = MakeLineLabel(this, "Label18", {120, 4965, 1500, 195}, QStringLiteral(":"));
    Text19 = MakeTextBox(this, "Text19", {1680, 4920, 7785, kBoxHeight});

    Label10 = MakeLineLabel(this, "Label10", {120, 5355, 1500, 195}, QStringLiteral("Memo:"));
    Text11 = MakeTextArea(this, "Text11", {1680, 5310, 5880, 720});
    Text11->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Enter never saves: no button is one Enter presses.
    Command1 = MakeButton(this, "Command1", {7680, 5310, 1785, 360}, QStringLiteral("&Add Entry"));
    Command2 = MakeButton(this, "Command2", {7680, 5730, 1785, 360}, QStringLiteral("&Cancel"));
    // Custom captions come from settings: every caption shows its text as it is.
    for (QLabel *caption : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) caption->setTextFormat(Qt::PlainText);

    // Keyboard order: the check box, date reference, the fields top to bottom, the
    // buttons, and the attachment last.
    SetTabChain({Check1, Text21, Text1,  Text2,  Text3,  Text24, Text4,    Text5,    Text6,  Text7,
                 Text8,  Text17, Text22, Text18, Text16, Combo1, Text9,    Text14,   Text10, Text13,
                 Text15, Text12, Text23, Text20, Text19, Text11, Command1, Command2, Text25, Command3});

    // Each box takes no more than its field keeps, so what the box shows is what the
    // book keeps: a longer name typed or pasted stops at the width in sight of the
    // user instead of being cut unseen on saving. The memo keeps its own limit below.
    for (const FieldSpec &spec : RecordLayout) {
        // The memo is a plain text edit with no length setting; its limit is kept by the
        // textChanged handler further down.
        if (spec.field == Field::Memo) continue;
        QLineEdit *box =
            spec.field == Field::Class ? Combo1->lineEdit() : static_cast<QLineEdit *>(fieldControl(spec.field));
        box->setMaxLength(spec.width);
    }

    // This also runs when the code sets the check itself, as Form_Load and lookUpEditedEntry do,
    // so the name fields follow those changes too.
    connect(Check1, &QCheckBox::stateChanged, this, [this] { Check1_Click(); });
    Vesk::OnClick(Command1, this, &AddForm::Command1_Click);
    Vesk::OnClick(Command2, this, &AddForm::Command2_Click);
    Vesk::OnClick(Command3, this, &AddForm::Command3_Click);
    // Like a length-limited box: what goes past the limit is dropped from the end of
    // the text just typed or pasted, wherever it went in.
    connect(Text11, &QPlainTextEdit::textChanged, this, [this] {
        // memoText_ always holds the last text that was within the limit, and the new text is
        // compared with it.
        const int limit = Spec(Field::Memo).width;
        const QString text = Text11->toPlainText();
        if (text.size() <= limit) {
            memoText_ = text;
            return;
        }
        const QString &before = memoText_;
        // The shared start and shared end of the old and new text enclose what was just typed or
        // pasted. The end count stops at the old text's length less the shared start, so the two
        // never overlap.
        qsizetype prefix = 0;
        while (prefix < before.size() && prefix < text.size() && before[prefix] == text[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < before.size() - prefix && suffix < text.size() - prefix &&
               before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        // Example with a limit of 5: the old text "abcd" has "XYZ" pasted after "ab", giving
        // "abXYZcd". The shared start is 2 and the shared end is 2, so end = 5 and keep = 5 - (7 -
        // 5) = 3, which gives "abX" + "cd" = "abXcd". Because the old text was within the limit,
        // keep is never less than the shared start.
        const qsizetype end = text.size() - suffix;
        const qsizetype keep = end - (text.size() - limit);
        memoText_ = text.left(keep) + text.mid(end);
        // Without the blocker, setPlainText would run this handler again on its own change.
        QSignalBlocker block(Text11);
        Text11->setPlainText(memoText_);
        QTextCursor cursor = Text11->textCursor();
        // The cursor goes back to just after the part of the insertion that was kept.
        cursor.setPosition(static_cast<int>(keep));
        Text11->setTextCursor(cursor);
    });
    // Escape reaches Cancel both through this shortcut and through keyPressEvent.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { Command2_Click(); });
}

// Gives null only for a value that matches none of the cases; callers cast the result without
// checking it.
QWidget *AddForm::fieldControl(Field f) const {
    switch (f) {
        case Field::FirstName:
            return Text2;
        case Field::LastName:
            return Text3;
        case Field::Title:
            return Text1;
        case Field::Company:
            return Text5;
        case Field::JobTitle:
            return Text4;
        case Field::Address1:
            return Text6;
        case Field::Address2:
            return Text7;
        case Field::Address3:
            return Text8;
        case Field::Address4:
            return Text17;
        case Field::Country:
            return Text18;
        case Field::PostalCode:
            return Text22;
        case Field::HomePhone:
            return Text9;
        case Field::WorkPhone:
            return Text14;
        case Field::FaxNumber:
            return Text10;
        case Field::PagerNumber:
            return Text13;
        case Field::OtherPhone:
            return Text15;
        case Field::EMailAddress:
            return Text16;
        case Field::WebPage:
            return Text23;
        case Field::Salutation:
            return Text12;
        case Field::Class:
            return Combo1;
        case Field::Memo:
            return Text11;
        case Field::DateReference:
            return Text21;
        case Field::CustomField1:
            return Text20;
        case Field::CustomField2:
            return Text19;
        case Field::FileAttachment:
            return Text25;
        case Field::SpouseName:
            return Text24;
    }
    return nullptr;
}

// The memo and the class are read from their own kinds of widget; every other field is read as a
// line edit.
QString AddForm::fieldText(Field f) const {
    if (f == Field::Memo) return Text11->toPlainText();
    if (f == Field::Class) return Combo1->currentText();
    return static_cast<QLineEdit *>(fieldControl(f))->text();
}

void AddForm::setFieldText(Field f, const QString &text) {
    if (f == Field::Memo)
        Text11->setPlainText(text);
    else if (f == Field::Class)
        Combo1->setEditText(text);
    else
        static_cast<QLineEdit *>(fieldControl(f))->setText(text);
}

// Centres the form on the primary screen when there is one. It also sets the captions of the two
// custom fields with a trailing colon, fills the class choices, clears the check and empties every
// field.
void AddForm::Form_Load() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    const auto custom = [](int number) { return Vesk::CustomFieldCaption(number) + QLatin1Char(':'); };
    Label17->setText(custom(1));
    Label18->setText(custom(2));
    Combo1->addItems(EntryClasses());
    Check1->setChecked(false);
    for (const FieldSpec &spec : RecordLayout) setFieldText(spec.field, QString());
}

// EditMode 1 marks a save as an edit of edited_. The fields are emptied before the lookup, so a
// record that cannot be read leaves a blank form rather than what was shown before.
void AddForm::beginEdit(const ContactEntry &entry, const QString &bookFile) {
    edited_ = entry;
    editedBookFile_ = bookFile;
    EditMode = 1;
    Command1->setText(QStringLiteral("&Keep Changes"));
    for (const FieldSpec &spec : RecordLayout) setFieldText(spec.field, QString());
    Check1->setChecked(false);
    lookUpEditedEntry();
}

void AddForm::lookUpEditedEntry() {
    loadedFields_.clear();
    // The call is given edited_.record, so the entry kept for the save can be updated by the read.
    openedRecord_ = ReadEntryForEditing(editedBookFile_, edited_, &edited_.record);
    if (const auto &record = openedRecord_) {
        for (const FieldSpec &spec : RecordLayout) {
            setFieldText(spec.field, FieldText(record->view(), spec.field));
            // Keeps the stored value together with the text the box shows after that read; gather
            // compares the two later.
            loadedFields_[spec.field] = {record->get(spec.field), fieldText(spec.field)};
        }
    }
    // An entry with no first or last name opens as a company listing, which also hides the name
    // fields through Check1_Click.
    if (Text2->text().isEmpty() && Text3->text().isEmpty()) Check1->setChecked(true);
}

void AddForm::Check1_Click() {
    // When checked, the title, names, position and spouse boxes are hidden together with their
    // captions.
    const bool show = !Check1->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{Text1, Text2, Text3, Text4, Text24, Label2, Label3, Label4, Label5, Label22})
        w->setVisible(show);
}

// A field whose text still equals what lookUpEditedEntry showed is given back its stored value, so
// a field left alone is saved as it was read and not as its shown text. A new entry has no loaded
// fields and takes every text as typed.
EntryInput AddForm::gather() const {
    EntryInput input;
    for (const FieldSpec &spec : RecordLayout) {
        input[spec.field] = fieldText(spec.field);
        const auto loaded = loadedFields_.find(spec.field);
        if (loaded != loadedFields_.end() && input[spec.field] == loaded->second.second)
            input[spec.field] = loaded->second.first;
    }
    input.company = Check1->isChecked();
    return input;
}

void AddForm::Command1_Click() {
    EntryInput input = gather();
    std::optional<EditedEntry> edited;
    // The save counts as an edit only in edit mode with an entry to replace; otherwise SaveEntry
    // receives no edited entry.
    if (EditMode == 1 && !edited_.isEmpty()) edited = EditedEntry{edited_, editedBookFile_, openedRecord_};
    EntryHost *host = CurrentEntryHost();
    // With no current host, the entry goes to YellowBookFile.
    const QString book = host ? host->currentBookFile() : YellowBookFile;
    const SaveResult result = SaveEntry(input, book, edited, host);
    // A company listing's title and names are emptied even when the save stops later.
    for (Field f : {Field::Title, Field::FirstName, Field::LastName})
        if (input[f].isEmpty()) setFieldText(f, QString());
    // For any other result the form stays open with what was typed, so the user can change it and
    // try again.
    if (result.status == SaveStatus::Saved || result.status == SaveStatus::KeptTheirs) Unload();
}

void AddForm::Command2_Click() {
    Unload();
}

void AddForm::Command3_Click() {
    AttachmentRequest request;
    request.flags = 6158;
    request.title = QStringLiteral("Select Contact Attachment");
    request.defaultExtension = QStringLiteral(".exe");
    request.filter = QStringLiteral(
        "Program Files (*.exe)|*.exe|Document Files (*.doc)|*.doc|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    const auto picked = ShowAttachmentDialog(this, request);
    if (!picked) return;
    // A cut path would name another file, or none.
    const int width = Spec(Field::FileAttachment).width;
    if (picked->size() > width) {
        dialogs::MsgBox(QStringLiteral("The path of the chosen file is longer than the %1 characters an entry can "
                                       "keep, so the file cannot be attached:\n\n%2")
                            .arg(width)
                            .arg(*picked),
                        dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Attachment"));
        return;
    }
    Text25->setText(*picked);
}

void AddForm::Form_Unload() {
    // Unload and closeEvent both call this, and the flag makes the clearing happen only once.
    if (unloaded_) return;
    unloaded_ = true;
    EditMode = 0;
    edited_ = {};
    editedBookFile_.clear();
    openedRecord_.reset();
    if (g_form == this) g_form = nullptr;
}

void AddForm::Unload() {
    Form_Unload();
    hide();
    // Deletion waits for the event loop, so this method can still be running when Unload returns.
    deleteLater();
}

void AddForm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Focus goes to the check box only on the first show; later shows keep whatever control had
    // focus.
    if (shownOnce_) return;
    shownOnce_ = true;
    Check1->setFocus();
}

void AddForm::closeEvent(QCloseEvent *event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void AddForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AddEntry() {
    // Shows the form, making one if none is open, under the title Add Entry.
    AddForm *form = AddForm::Instance();
    form->setWindowTitle(QStringLiteral("Add Entry"));
    Vesk::ShowInFront(form);
}

void EditEntry(EntryHost &host) {
    const int index = host.selectedIndex();
    const ContactEntry entry = host.selectedEntry();
    // An index of -1 means nothing is selected, and a hint is shown; an empty entry returns
    // without a hint.
    if (index == -1) {
        Vesk::ShowHint(NoSelectionHint);
        return;
    }
    if (entry.isEmpty()) return;
    const QString bookFile = host.currentBookFile();
    // Opening on an entry that is not in the book would make the save free some other
    // record (or none) and store the typed fields as a new entry.
    if (!ReadEntryForEditing(bookFile, entry)) {
        Vesk::ShowHint(EntryNotFoundHint);
        return;
    }
    // Whatever an open editor showed before, it now edits this entry: a save must
    // never free one entry and write another's fields in its place.
    AddForm *form = AddForm::Instance();
    form->beginEdit(entry, bookFile);
    form->setWindowTitle(QStringLiteral("Edit Entry"));
    Vesk::ShowInFront(form);
}

}  // namespace books
