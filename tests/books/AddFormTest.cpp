/*
 * Single-process tests of the entry editor. AddEntry and EditEntry open the one editor that
 * AddForm::Existing() returns. A fake host supplies the selected line and counts refreshes and the
 * letters refreshed, and scripted boxes give the answers to questions. Each test drives the
 * widgets as a user would, through QTest or the testsupport keys, then checks the editor's state,
 * the boxes shown and the bytes of the book file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <map>

#include "books/AddForm.h"
#include "books/rules/BookFile.h"
#include "books/rules/Entries.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace books;
using testsupport::Company;
using testsupport::LiveKeys;
using testsupport::Person;
using testsupport::WriteBook;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace addformtest {

namespace {

// Fixture that installs the fake host as the editor's host and clears the status hint before each
// test. After each test it removes any editor still open and any attachment picker, so every test
// starts with no editor.
class AddFormTest : public entrytest::EntryCommandTest {
protected:
    void SetUp() override {
        EntryCommandTest::SetUp();
        SetEntryHost(&host);
        ShowHint(QString());
    }
    void TearDown() override {
        // An editor left open by a failed assertion would otherwise be returned by the next test's
        // AddForm::Existing().
        if (AddForm *f = AddForm::Existing()) f->Unload();
        flush();
        SetEntryHost(nullptr);
        SetAttachmentPicker({});
    }
    // Delivers pending deferred deletions, so a closed editor is actually destroyed; the tests
    // check for no editor only after calling this.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Selects the line in the fake host the way a click in the list would, then runs EditEntry.
    // Returns null when EditEntry declined to open an editor.
    AddForm *openForEditing(const QString &line) {
        host.select(line);
        EditEntry(host);
        return AddForm::Existing();
    }
    // These are the controls the company box hides. The company box Text5 and Text6 stay visible,
    // as the company test checks separately.
    QList<QWidget *> hideable(AddForm *f) const {
        return {f->Text1,  f->Text2,  f->Text3,  f->Text4,  f->Text24,
                f->Label2, f->Label3, f->Label4, f->Label5, f->Label22};
    }
};

// Stores the value as a string setting, the form the editor reads its custom captions from.
void setSetting(const char *key, const QString &value) {
    SetSettingValue(QString::fromLatin1(key), QStringLiteral("StringValue"), value, REG_SZ);
}

ContactRecord annLee() {
    ContactRecord r = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    r.set(Field::Title, QStringLiteral("Dr."));
    // The leading blanks let the editor's trimming be seen when this entry is loaded.
    r.set(Field::JobTitle, QStringLiteral("  Buyer"));
    r.set(Field::Company, QStringLiteral("Acme"));
    r.set(Field::Memo, QStringLiteral("likes tea"));
    r.set(Field::Class, QStringLiteral("Friend"));
    r.set(Field::FileAttachment, QStringLiteral("/home/ann/cv.txt"));
    return r;
}

}  // namespace

TEST_F(AddFormTest, AddEntryOpensAnEmptyEditorWithItsListsAndCaptions) {
    // The blanks around the value show the caption is trimmed before ":" is added. Custom2 is
    // never set, so its label shows ":" alone.
    setSetting("Custom1", QStringLiteral("  Birthday  "));
    AddEntry();
    AddForm *f = AddForm::Existing();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Add Entry"));
    EXPECT_EQ(f->Command1->text(), QStringLiteral("&Add Entry"));
    EXPECT_EQ(f->Label17->text(), QStringLiteral("Birthday:"));
    EXPECT_EQ(f->Label18->text(), QStringLiteral(":"));
    QStringList items;
    for (int i = 0; i < f->Combo1->count(); ++i) items << f->Combo1->itemText(i);
    EXPECT_EQ(items.size(), 29);
    // The combo offers exactly the shared class list, 29 items from "Business" to "School
    // Related".
    EXPECT_EQ(items, EntryClasses());
    EXPECT_EQ(items.first(), QStringLiteral("Business"));
    EXPECT_EQ(items.last(), QStringLiteral("School Related"));
    for (const FieldSpec &spec : RecordLayout) {
        SCOPED_TRACE(spec.name);
        EXPECT_TRUE(f->fieldText(spec.field).isEmpty());
        EXPECT_FALSE(f->fieldControl(spec.field)->isHidden());
    }
    EXPECT_FALSE(f->Check1->isChecked());
    // A new entry starts with focus on the company box and with the editor in add mode, 0.
    EXPECT_EQ(f->focusWidget(), f->Check1);
    EXPECT_EQ(f->editMode(), 0);
    EXPECT_EQ(f->size(), QSize(639, 421));  // 9585 x 6315 twips
}

TEST_F(AddFormTest, TheKeyboardOrderFollowsTheFields) {
    AddEntry();
    AddForm *f = AddForm::Existing();
    const QList<QWidget *> expected = {f->Check1, f->Text21, f->Text1,    f->Text2,    f->Text3,  f->Text24,
                                       f->Text4,  f->Text5,  f->Text6,    f->Text7,    f->Text8,  f->Text17,
                                       f->Text22, f->Text18, f->Text16,   f->Combo1,   f->Text9,  f->Text14,
                                       f->Text10, f->Text13, f->Text15,   f->Text12,   f->Text23, f->Text20,
                                       f->Text19, f->Text11, f->Command1, f->Command2, f->Text25, f->Command3};
    // Walks the focus chain once around from Check1, keeping only the first visit of each expected
    // widget. Other widgets in between are ignored, but the relative order must match exactly.
    QList<QWidget *> order;
    QWidget *w = f->Check1;
    do {
        if (expected.contains(w) && !order.contains(w)) order << w;
        w = w->nextInFocusChain();
    } while (w != f->Check1);
    EXPECT_EQ(order, expected);
}

TEST_F(AddFormTest, TheCompanyBoxHidesTheNameControlsAndKeepsTheirText) {
    AddEntry();
    AddForm *f = AddForm::Existing();
    QTest::keyClicks(f->Text2, QStringLiteral("Ann"));
    // Clicks at the left edge and half height, as a user clicks the box itself.
    QTest::mouseClick(f->Check1, Qt::LeftButton, {}, QPoint(8, f->Check1->height() / 2));
    ASSERT_TRUE(f->Check1->isChecked());
    for (QWidget *w : hideable(f)) EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(f->Text5->isHidden());
    EXPECT_FALSE(f->Label6->isHidden());
    EXPECT_FALSE(f->Text6->isHidden());
    QTest::mouseClick(f->Check1, Qt::LeftButton, {}, QPoint(8, f->Check1->height() / 2));
    for (QWidget *w : hideable(f)) EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    // Hiding a box does not clear it: the first name typed before ticking is still there after
    // unticking.
    EXPECT_EQ(f->Text2->text(), QStringLiteral("Ann"));
}

TEST_F(AddFormTest, EditEntryFillsTheBoxesFromTheSelectedEntry) {
    // An upper-case "LEE, ANN" comes first, so only an exact-case lookup reaches record 2. Values
    // such as the title "Dr." exist only there, which proves which record was loaded.
    WriteBook(yellow(),
              {Person(QStringLiteral("LEE"), QStringLiteral("ANN")), annLee(), Company(QStringLiteral("Acme"))});
    AddForm *f = openForEditing(QStringLiteral("Lee, Ann"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->editMode(), 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Edit Entry"));
    EXPECT_EQ(f->Command1->text(), QStringLiteral("&Keep Changes"));
    EXPECT_EQ(f->editedKey(), QStringLiteral("Lee, Ann"));
    EXPECT_EQ(f->editedBookFile(), YellowBookFile);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("Dr."));
    EXPECT_EQ(f->Text4->text(), QStringLiteral("Buyer"));  // trimmed
    EXPECT_EQ(f->Text11->toPlainText(), QStringLiteral("likes tea"));
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("Friend"));
    EXPECT_EQ(f->Text25->text(), QStringLiteral("/home/ann/cv.txt"));
    EXPECT_TRUE(f->Text21->text().isEmpty());
    EXPECT_FALSE(f->Check1->isChecked());
}

// A company entry is listed under its company name. Its home phone appears in Text9 even though
// the name boxes are hidden.
TEST_F(AddFormTest, ACompanyListingOpensWithTheBoxTicked) {
    ContactRecord acme = Company(QStringLiteral("Acme"));
    acme.set(Field::HomePhone, QStringLiteral("555 0100"));
    WriteBook(yellow(), {acme});
    AddForm *f = openForEditing(QStringLiteral("Acme"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Check1->isChecked());
    for (QWidget *w : hideable(f)) EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(f->Text5->text(), QStringLiteral("Acme"));
    EXPECT_EQ(f->Text9->text(), QStringLiteral("555 0100"));
}

TEST_F(AddFormTest, EditWithoutAnEntryToEditOnlyWritesAHint) {
    WriteBook(yellow(), {annLee()});
    struct Case {
        const char *name;
        int index;
        QString line;
        QString hint;
    };
    // An index of -1 means nothing is selected and gives NoSelectionHint. A selected line that
    // matches no entry exactly, whether it differs in case or has a second comma, gives
    // EntryNotFoundHint. No case opens an editor.
    const Case cases[] = {
        {"nothing selected", -1, QString(), NoSelectionHint},
        {"names differ in case", 0, QStringLiteral("LEE, ANN"), EntryNotFoundHint},
        {"a line with a second comma", 0, QStringLiteral("Lee, Ann, Jr"), EntryNotFoundHint},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The hint is cleared each round, so a hint left by the previous case cannot make this one
        // pass.
        ShowHint(QString());
        host.index = c.index;
        host.line = c.line;
        EditEntry(host);
        EXPECT_EQ(CurrentHint(), c.hint);
        EXPECT_EQ(AddForm::Existing(), nullptr);
    }
}

TEST_F(AddFormTest, EveryWayOfClosingEndsTheEdit) {
    WriteBook(yellow(), {annLee()});
    struct Case {
        const char *name;
        void (*close)(AddForm *);
    };
    // Each close path, saving included, must end the edit. Afterwards AddEntry must produce a
    // fresh editor in add mode with empty boxes, so no edit state carries over.
    const Case cases[] = {
        {"Cancel", [](AddForm *f) { QTest::mouseClick(f->Command2, Qt::LeftButton); }},
        {"Esc", [](AddForm *f) { QTest::keyClick(f->Text3, Qt::Key_Escape); }},
        {"close box", [](AddForm *f) { f->close(); }},
        {"save", [](AddForm *f) { QTest::mouseClick(f->Command1, Qt::LeftButton); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AddForm *f = openForEditing(QStringLiteral("Lee, Ann"));
        ASSERT_TRUE(f);
        ASSERT_EQ(f->editMode(), 1);
        c.close(f);
        flush();
        EXPECT_EQ(AddForm::Existing(), nullptr);
        // The next opening starts afresh, adding.
        AddEntry();
        ASSERT_NE(AddForm::Existing(), nullptr);
        EXPECT_EQ(AddForm::Existing()->editMode(), 0);
        EXPECT_EQ(AddForm::Existing()->Command1->text(), QStringLiteral("&Add Entry"));
        EXPECT_TRUE(AddForm::Existing()->Text3->text().isEmpty());
        AddForm::Existing()->Unload();
        flush();
    }
    // No close path, not even saving unchanged, adds, renames or removes an entry.
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Lee, Ann")}));
}

TEST_F(AddFormTest, EditingAnotherEntryWhileOpenLoadsThatEntry) {
    ContactRecord bo = Person(QStringLiteral("Kim"), QStringLiteral("Bo"));
    bo.set(Field::Memo, QStringLiteral("Bo's memo"));
    WriteBook(yellow(), {annLee(), bo});
    AddForm *f = openForEditing(QStringLiteral("Lee, Ann"));
    ASSERT_TRUE(f);
    f->Text11->setPlainText(QStringLiteral("typed for Ann"));
    // Editing another entry reuses the same editor and replaces everything typed for Ann.
    EXPECT_EQ(openForEditing(QStringLiteral("Kim, Bo")), f);
    EXPECT_EQ(f->editedKey(), QStringLiteral("Kim, Bo"));
    EXPECT_EQ(f->Text3->text(), QStringLiteral("Kim"));
    EXPECT_EQ(f->Text11->toPlainText(), QStringLiteral("Bo's memo"));
    // Bo has no title, so Ann's "Dr." must have been cleared, not left over.
    EXPECT_TRUE(f->Text1->text().isEmpty());
    f->Text11->setPlainText(QStringLiteral("changed"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Lee, Ann"), QStringLiteral("Kim, Bo")}));
    // Ann's record stays equal to the original, field for field; only record 2 takes the new memo.
    EXPECT_EQ(recordAt(yellow(), 1), annLee());
    EXPECT_EQ(recordAt(yellow(), 2).trimmed(Field::Memo), QStringLiteral("changed"));
}

TEST_F(AddFormTest, AddEntryWhileOpenOnlyChangesTheCaption) {
    WriteBook(yellow(), {annLee()});
    AddForm *f = openForEditing(QStringLiteral("Lee, Ann"));
    ASSERT_TRUE(f);
    f->Text9->setText(QStringLiteral("typed"));
    AddEntry();
    // AddEntry while editing keeps the editor, its edit mode and its typed text; only the window
    // title changes, and the button keeps its edit caption.
    EXPECT_EQ(AddForm::Existing(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Add Entry"));
    EXPECT_EQ(f->Command1->text(), QStringLiteral("&Keep Changes"));
    EXPECT_EQ(f->Text9->text(), QStringLiteral("typed"));
    EXPECT_EQ(f->editMode(), 1);
}

TEST_F(AddFormTest, SavingThroughTheWindowWritesRefreshesAndCloses) {
    // The host's book file decides where an added entry goes, here the white book.
    host.bookFile = WhiteBookFile;
    AddEntry();
    AddForm *f = AddForm::Existing();
    QTest::keyClicks(f->Text2, QStringLiteral("Ann"));
    QTest::keyClicks(f->Text3, QStringLiteral("Lee"));
    QTest::keyClick(f->Text3, Qt::Key_Return);  // Enter does not save
    // The white book does not exist yet, which shows that Return wrote nothing.
    EXPECT_FALSE(QFile::exists(white()));
    // The class combo is editable: a class that is not in the list is saved as typed.
    QTest::keyClicks(f->Combo1->lineEdit(), QStringLiteral("Pen pal"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    EXPECT_EQ(AddForm::Existing(), nullptr);
    EXPECT_EQ(LiveKeys(white()), QStringList({QStringLiteral("Lee, Ann")}));
    EXPECT_EQ(recordAt(white(), 1).trimmed(Field::Class), QStringLiteral("Pen pal"));
    EXPECT_EQ(host.refreshes, 1);
    // One refresh for one save, and one letter refreshed. This is the same value the Łukasiewicz
    // test marks as "L", matching the last name Lee.
    EXPECT_EQ(host.letters, std::vector<int>({11}));
}

TEST_F(AddFormTest, ARefusedSaveKeepsTheEditorOpenAndACompanyListingLosesItsNames) {
    AddEntry();
    AddForm *f = AddForm::Existing();
    f->Text1->setText(QStringLiteral("Dr."));
    f->Text3->setText(QStringLiteral("Lee"));
    f->Check1->setChecked(true);
    // The answer is queued before the click because the box appears during the click and takes its
    // answer then.
    boxes.answer(dialogs::vbOK);  // no company name
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(AddForm::Existing(), f);
    EXPECT_EQ(boxes.shown().back().text, savetext::IncompleteCompany);
    EXPECT_EQ(f->Text3->text(), QStringLiteral("Lee"));  // stopped before the names were blanked
    f->Text5->setText(QStringLiteral("Acme"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    EXPECT_EQ(AddForm::Existing(), nullptr);
    // With the company box ticked, only the company forms the key, so "Dr." and "Lee" do not
    // appear in it.
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Acme")}));
}

TEST_F(AddFormTest, TheAttachmentPickerReplacesTheBoxOnlyWhenAFileIsPicked) {
    std::vector<AttachmentRequest> asked;
    std::optional<QString> answer = QStringLiteral("/home/ann/cv.doc");
    // The fake picker records every request and returns whatever the answer holds at that moment.
    SetAttachmentPicker([&](QWidget *, const AttachmentRequest &r) {
        asked.push_back(r);
        return answer;
    });
    AddEntry();
    AddForm *f = AddForm::Existing();
    f->Text25->setText(QStringLiteral("old path"));
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Select Contact Attachment"));
    EXPECT_EQ(asked[0].filter, QStringLiteral("Program Files (*.exe)|*.exe|Document Files (*.doc)|*.doc|"
                                              "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    EXPECT_EQ(asked[0].defaultExtension, QStringLiteral(".exe"));
    EXPECT_EQ(asked[0].flags, 6158);
    EXPECT_EQ(f->Text25->text(), QStringLiteral("/home/ann/cv.doc"));
    f->Text25->setText(QStringLiteral("edited since"));
    // An empty answer stands for a cancelled picker: the box keeps the text edited since the last
    // pick.
    answer.reset();
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(f->Text25->text(), QStringLiteral("edited since"));
}

TEST_F(AddFormTest, TheMemoHoldsAtMost250Characters) {
    AddEntry();
    AddForm *f = AddForm::Existing();
    // The text is 249 characters and the cursor sits at the start, so only "x" fits (249 + 1 =
    // 250) and "y" and "z" are refused. A setPlainText of 300 characters is also cut, to 250.
    f->Text11->setPlainText(QString(249, QLatin1Char('m')));
    QTest::keyClicks(f->Text11, QStringLiteral("xyz"));  // typed at the start
    EXPECT_EQ(f->Text11->toPlainText(), QLatin1Char('x') + QString(249, QLatin1Char('m')));
    f->Text11->setPlainText(QString(300, QLatin1Char('p')));
    EXPECT_EQ(f->Text11->toPlainText(), QString(250, QLatin1Char('p')));
}

// Undo, paste and typing past the limit, as a person's keys send them: the box
// keeps working, keeps its undo history, and never holds more than the limit.
TEST_F(AddFormTest, UndoAndPastePastTheMemoLimitKeepTheBoxWhole) {
    testsupport::ClipboardLock clipboardLock;
    AddEntry();
    AddForm *f = AddForm::Existing();
    QPlainTextEdit *memo = f->Text11;
    // Delivers posted events, so any work the box queues after a paste, undo or redo has run
    // before the length is read.
    const auto settle = [] { QCoreApplication::sendPostedEvents(); };
    // The clipboard holds 400 characters, 150 past the memo's limit.
    QApplication::clipboard()->setText(QString(400, QLatin1Char('c')));
    testsupport::TypeAsPerson(memo, QStringLiteral("Met Ann"));
    // Each round pastes over everything and expects exactly 250 characters. It then undoes twice,
    // pastes and redoes, and expects at most 250. Three rounds replay an undo history that already
    // holds earlier cut pastes.
    for (int round = 0; round < 3; ++round) {
        testsupport::CtrlKey(memo, Qt::Key_A);
        testsupport::CtrlKey(memo, Qt::Key_V);
        settle();
        EXPECT_EQ(memo->toPlainText().size(), 250);
        testsupport::CtrlKey(memo, Qt::Key_Z);
        settle();
        testsupport::CtrlKey(memo, Qt::Key_Z);
        settle();
        testsupport::CtrlKey(memo, Qt::Key_V);
        settle();
        testsupport::CtrlKey(memo, Qt::Key_Y);
        settle();
        EXPECT_LE(memo->toPlainText().size(), 250);
    }
    // After all that, select-all and typing still replace the whole text, and the non-ASCII "ë" is
    // taken.
    testsupport::CtrlKey(memo, Qt::Key_A);
    testsupport::TypeAsPerson(memo, QStringLiteral("Zoë"));
    settle();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Zoë"));
}

// A long name typed as a person types it: each box stops at its field's width, so
// the box shows exactly what the book keeps, and the saved record holds it.
TEST_F(AddFormTest, EachBoxTakesNoMoreThanItsFieldKeeps) {
    const QString words = QStringLiteral("Maximiliane Theodora Kunigunde von Hohenzollern-Sigmaringen-Wittelsbach ");
    AddEntry();
    AddForm *f = AddForm::Existing();
    std::map<Field, QString> typed;
    for (const FieldSpec &spec : RecordLayout) {
        if (spec.field == Field::Memo) continue;  // its own limit, tested above
        // Starting at the field's offset modulo 10 gives each field a different text. It is
        // repeated until longer than the width, then cut to width + 3, so each box is offered
        // exactly three characters too many.
        QString text = words.mid(spec.offset % 10);
        while (text.size() <= spec.width) text += words;
        text = text.left(spec.width + 3);
        QWidget *box = f->fieldControl(spec.field);
        // A combo is typed into through its line edit, the way a user would.
        if (auto *combo = qobject_cast<QComboBox *>(box)) box = combo->lineEdit();
        testsupport::TypeAsPerson(box, text);
        typed[spec.field] = text;
    }
    for (const auto &[field, text] : typed) {
        SCOPED_TRACE(Spec(field).name);
        EXPECT_EQ(f->fieldText(field), text.left(Spec(field).width));
    }
    // The first-name field starts at an offset that is a multiple of 10, which shows its width is
    // 15: the first 15 characters of the text are "Maximiliane The".
    EXPECT_EQ(f->Text2->text(), QStringLiteral("Maximiliane The"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    ASSERT_EQ(AddForm::Existing(), nullptr);
    const ContactRecord saved = recordAt(yellow(), 1);
    for (const auto &[field, text] : typed) {
        SCOPED_TRACE(Spec(field).name);
        EXPECT_EQ(saved.get(field), text.left(Spec(field).width));
    }
}

// A paste longer than the box: the box shows the cut at once, before anything is
// saved, as it does for typing.
TEST_F(AddFormTest, APasteLongerThanItsFieldShowsTheCutInTheBox) {
    testsupport::ClipboardLock clipboardLock;
    AddEntry();
    AddForm *f = AddForm::Existing();
    QApplication::clipboard()->setText(QStringLiteral("von Hohenzollern-Sigmaringen-Wittelsbach"));
    testsupport::CtrlKey(f->Text3, Qt::Key_V);
    // The 40-character paste is cut to its first 20 characters, the last-name field's width.
    EXPECT_EQ(f->Text3->text(), QStringLiteral("von Hohenzollern-Sig"));
    testsupport::TypeAsPerson(f->Text3, QStringLiteral("X"));
    // A box that is already full refuses further typing.
    EXPECT_EQ(f->Text3->text(), QStringLiteral("von Hohenzollern-Sig"));
}

// A file whose path is longer than the entry keeps cannot be attached: the user is
// told and the box keeps what it held, rather than a cut path naming no file.
TEST_F(AddFormTest, APickedPathLongerThanTheFieldIsRefusedWithAWord) {
    // The path is 10 + 250 + 7 = 267 characters long.
    const QString longPath = QStringLiteral("/home/ann/") + QString(250, QLatin1Char('d')) + QStringLiteral("/cv.txt");
    SetAttachmentPicker([&](QWidget *, const AttachmentRequest &) { return std::optional<QString>(longPath); });
    AddEntry();
    AddForm *f = AddForm::Existing();
    f->Text25->setText(QStringLiteral("/home/ann/old.txt"));
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The warning's text must name 255, and the box must keep its old path instead of a cut one.
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("255"))) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(f->Text25->text(), QStringLiteral("/home/ann/old.txt"));
}

TEST_F(AddFormTest, KeepChangesWithoutAChangeWritesTheEntryBackByteForByte) {
    ContactRecord ann = annLee();
    // Inner and trailing CR LF in the memo must come back unchanged. Any trimming or line-ending
    // change on load or save would change the bytes.
    ann.set(Field::Memo, QStringLiteral("first line\r\nsecond line\r\n"));
    WriteBook(yellow(), {ann});
    const QByteArray before = testsupport::ReadFileBytes(yellow());
    AddForm *f = openForEditing(QStringLiteral("Lee, Ann"));
    ASSERT_TRUE(f);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    EXPECT_EQ(AddForm::Existing(), nullptr);
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()), before);
}

// Letters the book cannot keep: the save names each with the letter that will
// stand for it; No goes back to the editor with the text as typed and nothing
// written, Yes stores the closest letters, listed under their initial.
TEST_F(AddFormTest, LettersTheBookCannotKeepAreNamedBeforeTheyAreStored) {
    // Kim, Bo comes first, so the new entry becomes record 2 and the file grows to two records.
    WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))});
    const QByteArray before = testsupport::ReadFileBytes(yellow());
    AddEntry();
    AddForm *f = AddForm::Existing();
    const QString last = QStringLiteral("Łukasiewicz"), street = QStringLiteral("ul. Żółkiewskiego 4"),
                  memo = QStringLiteral("Zażółć gęślą jaźń");
    testsupport::TypeAsPerson(f->fieldControl(Field::FirstName), QStringLiteral("Ewa"));
    testsupport::TypeAsPerson(f->fieldControl(Field::LastName), last);
    testsupport::TypeAsPerson(f->fieldControl(Field::Address1), street);
    testsupport::TypeAsPerson(f->Text11, memo);

    boxes.answer(dialogs::vbNo);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Each letter the book cannot keep is named once, in the order met: Ł from the last name, then
    // Ż and ł from the street, then the memo's letters. ó is missing because Windows-1252 keeps
    // it, as the byte \xF3 below shows.
    const QString listed =
        QStringLiteral("Ł as L\nŻ as Z\nł as l\nż as z\nć as c\nę as e\nś as s\ną as a\nź as z\nń as n");
    entrytest::ExpectBox(boxes.shown()[0], savetext::LettersChanged.arg(listed), savetext::LettersChangedTitle,
                         dialogs::vbYesNo | dialogs::vbExclamation);
    EXPECT_EQ(AddForm::Existing(), f);
    EXPECT_EQ(f->fieldText(Field::LastName), last);
    EXPECT_EQ(f->fieldText(Field::Address1), street);
    EXPECT_EQ(f->fieldText(Field::Memo), memo);
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()), before);
    EXPECT_EQ(host.refreshes, 0);

    boxes.answer(dialogs::vbYes);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    EXPECT_EQ(AddForm::Existing(), nullptr);
    const QByteArray file = testsupport::ReadFileBytes(yellow());
    ASSERT_EQ(file.size(), 2 * RecordLength);
    const auto field = [&](Field fl) {
        // Reads a field from the second record at its layout offset and width, with the blank
        // padding trimmed off.
        return QByteArray(file.constData() + RecordLength + Spec(fl).offset, Spec(fl).width).trimmed();
    };
    EXPECT_EQ(field(Field::FirstName), QByteArray("Ewa"));
    EXPECT_EQ(field(Field::LastName), QByteArray("Lukasiewicz"));
    EXPECT_EQ(field(Field::Address1), QByteArray("ul. Z\xF3lkiewskiego 4"));
    EXPECT_EQ(field(Field::Memo), QByteArray("Zaz\xF3lc gesla jazn"));
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Kim, Bo"), QStringLiteral("Lukasiewicz, Ewa")}));
    EXPECT_EQ(host.letters, std::vector<int>({11}));  // L
}

// Letters with no near letter become "?": every one is named, with the boxes it
// is in, ahead of the letters that take a near one, however many of those came
// first; only the near letters are shortened to "and N more".
TEST_F(AddFormTest, EveryLetterStoredAsAQuestionMarkIsNamedWithItsBoxes) {
    WriteBook(yellow(), {});
    AddEntry();
    AddForm *f = AddForm::Existing();
    testsupport::TypeAsPerson(f->fieldControl(Field::FirstName), QStringLiteral("Ewa"));
    testsupport::TypeAsPerson(f->fieldControl(Field::LastName), QStringLiteral("Łukasiewicz"));
    testsupport::TypeAsPerson(f->fieldControl(Field::Address1), QStringLiteral("ul. Żółkiewskiego 4"));
    testsupport::TypeAsPerson(f->fieldControl(Field::Address2), QStringLiteral("58-100 Świdnica"));
    testsupport::TypeAsPerson(f->Text11, QStringLiteral("Zażółć gęślą jaźń. Dvořák, Čapek, Σοφία"));
    testsupport::TypeAsPerson(f->fieldControl(Field::SpouseName), QStringLiteral("Σοφία Παπαδοπούλου"));

    boxes.answer(dialogs::vbYes);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The letters with no near letter come first, listed per box, each once in the order met; the
    // spouse line adds only those the memo line did not name. There are 13 near letters (Ł Ż ł Ś ż
    // ć ę ś ą ź ń ř Č): the first 12 are listed and Č becomes "and 1 more".
    const QString listed = QStringLiteral(
        "Memo: Σ ο φ ί α as ? (no letter is near them)\n"
        "Spouse's Full Name: Σ ο φ ί α Π π δ ύ λ υ as ? (no letter is near them)\n"
        "Ł as L\nŻ as Z\nł as l\nŚ as S\nż as z\nć as c\nę as e\nś as s\ną as a\nź as z\nń as n\nř as r\n"
        "and 1 more");
    entrytest::ExpectBox(boxes.shown()[0], savetext::LettersChanged.arg(listed), savetext::LettersChangedTitle,
                         dialogs::vbYesNo | dialogs::vbExclamation);
    EXPECT_EQ(AddForm::Existing(), nullptr);
    const QByteArray file = testsupport::ReadFileBytes(yellow());
    ASSERT_EQ(file.size(), RecordLength);
    // Each unkeepable letter becomes one "?" and the blank stays, so 5 + 1 + 12 characters.
    EXPECT_EQ(QByteArray(file.constData() + Spec(Field::SpouseName).offset, Spec(Field::SpouseName).width).trimmed(),
              QByteArray("????? ????????????"));
}

// Two names the book keeps only as "?", of equal length, are stored alike: the
// overwrite question shows the entry the book holds, so that the user sees it is
// another person, and No leaves that entry and the editor's text as they were.
TEST_F(AddFormTest, TheOverwriteQuestionShowsTheEntryItWouldReplace) {
    ContactRecord greek = Person(QStringLiteral("Νικολάου"), QStringLiteral("Σοφία"));
    greek.set(Field::Company, QStringLiteral("Acme"));
    greek.set(Field::WorkPhone, QStringLiteral("555-0101"));
    greek.set(Field::OtherPhone, QStringLiteral("555-0102"));
    WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo")), greek});
    const QByteArray before = testsupport::ReadFileBytes(yellow());
    AddEntry();
    AddForm *f = AddForm::Existing();
    const QString first = QStringLiteral("אברהם"), last = QStringLiteral("רוזנבלום");
    testsupport::TypeAsPerson(f->fieldControl(Field::FirstName), first);
    testsupport::TypeAsPerson(f->fieldControl(Field::LastName), last);
    testsupport::TypeAsPerson(f->fieldControl(Field::HomePhone), QStringLiteral("555-0199"));

    // Two answers in the order the questions come: Yes to the letters question, then No to the
    // overwrite question.
    boxes.answer(dialogs::vbYes);  // store the letters as "?"
    boxes.answer(dialogs::vbNo);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    ASSERT_EQ(boxes.shown().size(), 2u);
    // The question shows the stored entry's name, company and work number. The other phone, though
    // set, is not in the text.
    entrytest::ExpectBox(boxes.shown()[1],
                         QStringLiteral("This entry exists. Would you like to overwrite it?\n\n"
                                        "The entry in the address book:\n"
                                        "Name: ????? ????????\n"
                                        "Company: Acme\n"
                                        "Work Number: 555-0101"),
                         dialogs::ProgramTitle(), entrytest::Question);
    EXPECT_EQ(AddForm::Existing(), f);
    EXPECT_EQ(f->fieldText(Field::FirstName), first);
    EXPECT_EQ(f->fieldText(Field::LastName), last);
    // No leaves the book byte for byte as it was, with no refresh.
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()), before);
    EXPECT_EQ(host.refreshes, 0);
}

// What the book keeps already, an entry opened for editing included, asks nothing.
TEST_F(AddFormTest, TextTheBookKeepsIsSavedWithoutAQuestion) {
    WriteBook(yellow(), {annLee()});
    AddForm *f = openForEditing(QStringLiteral("Lee, Ann"));
    ASSERT_TRUE(f);
    // Every character here has a Windows-1252 byte, so the letters question never comes up.
    f->Text11->setPlainText(QStringLiteral("Müller, Œuvre, 5 €"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    flush();
    EXPECT_EQ(AddForm::Existing(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(recordAt(yellow(), 1).trimmed(Field::Memo), QStringLiteral("Müller, Œuvre, 5 €"));
}

}  // namespace addformtest
