#pragma once
// The entry editor: one control for each field of a contact record, empty to add an
// entry to the current book or filled from the selected entry to change it. It
// exists once, is shown modeless, and is destroyed when it closes.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "books/rules/ContactRecord.h"
#include "books/rules/Entries.h"
#include "books/rules/EntrySave.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace books {

// What the attachment picker asks of a file-open dialog.
struct AttachmentRequest {
    QString title;
    // "description|pattern" pairs, the first one selected.
    QString filter;
    QString defaultExtension;
    int flags = 0;
};
// Shows a file-open dialog; the chosen file's full path, or none when cancelled.
using AttachmentPicker = std::function<std::optional<QString>(QWidget *parent, const AttachmentRequest &)>;
// Replaces the picker (tests); an empty function restores the real dialog.
void SetAttachmentPicker(AttachmentPicker picker);
std::optional<QString> ShowAttachmentDialog(QWidget *parent, const AttachmentRequest &request);

// The class list, in the order the editor offers it.
const QStringList &EntryClasses();

class AddForm : public QWidget {
    Q_OBJECT
public:
    // The one editor, created (and loaded) on first use.
    static AddForm *Instance();
    // The editor when it is open, else nullptr.
    static AddForm *Existing();
    // Makes the editor edit `entry` of `bookFile` (the record it was made from
    // while that still holds it): records them, sets EditMode and fills the boxes
    // from that entry.
    void beginEdit(const ContactEntry &entry, const QString &bookFile);
    // 1 while the editor changes an existing entry, 0 while it adds one.
    int16_t editMode() const { return EditMode; }

    // Closes and destroys the editor; the next use creates it afresh.
    void Unload();

    const QString &editedKey() const { return edited_.line; }
    const QString &editedBookFile() const { return editedBookFile_; }
    int editedRecord() const { return edited_.record; }

    // The control that shows a field (a line edit, the memo or the class box).
    QWidget *fieldControl(Field f) const;
    QString fieldText(Field f) const;
    void setFieldText(Field f, const QString &text);

    void Form_Load();
    void Form_Unload();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QCheckBox *Check1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10;
    QPlainTextEdit *Text11;
    QLineEdit *Text12, *Text13, *Text14, *Text15, *Text16, *Text17, *Text18, *Text19, *Text20;
    QLineEdit *Text21, *Text22, *Text23, *Text24, *Text25;
    QComboBox *Combo1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    QLabel *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19;
    QLabel *Label20, *Label21, *Label22;
    QPushButton *Command1, *Command2, *Command3;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AddForm();
    ~AddForm() override;
    void buildControls();
    void lookUpEditedEntry();
    EntryInput gather() const;

    int16_t EditMode = 0;
    ContactEntry edited_;
    QString editedBookFile_;
    // The edited entry's record as it was read into the boxes: the save checks that
    // no other running copy changed it since.
    std::optional<ContactRecord> openedRecord_;
    bool unloaded_ = false;
    bool shownOnce_ = false;
    QString memoText_;  // the memo's last text within its limit
    // The edited entry's fields as stored (with their padding), and as their
    // controls showed them right after the load: a field whose control still shows
    // that is written back byte for byte (the memo's CR LF stays CR LF).
    std::map<Field, std::pair<QString, QString>> loadedFields_;
};

// The editor's openers. `AddEntry` shows the editor empty ("Add Entry"); `EditEntry`
// opens it on the contact list's selected entry ("Edit Entry"), or writes a hint to
// the status bar when nothing is selected or the entry is no longer in the book.
void AddEntry();
void EditEntry(EntryHost &host);

inline const QString NoSelectionHint = QStringLiteral("Please select an entry before editing.");
inline const QString EntryNotFoundHint =
    QStringLiteral("The selected entry is no longer in the address book; please select it again.");

}  // namespace books
