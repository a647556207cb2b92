/*
 * Tests SaveEntry's add and edit paths against real book files in a temporary home. The cases
 * cover slot choice, the overwrite question, refusal warnings, blanking for company listings,
 * letter requests, renames, name collisions, which book receives the save, cutting to field width,
 * and a book that cannot be opened. Each test writes a book with WriteBook, scripts box answers
 * with ScriptedDialogs, calls the fixture's add or edit, and then checks the SaveResult, the
 * file's bytes or live keys, and the host's refresh and letter counters. Cases that expect a
 * warning script a fresh local ScriptedDialogs that answers OK.
 */
#include <gtest/gtest.h>

#include "books/rules/BookFile.h"
#include "books/rules/Entries.h"
#include "books/rules/EntrySave.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;
using entrytest::CompanyInput;
using entrytest::ExpectBox;
using entrytest::PersonInput;
using entrytest::Question;
using entrytest::Warning;
using testsupport::Company;
using testsupport::LiveKeys;
using testsupport::Person;
using testsupport::ReadFileBytes;
using testsupport::WriteBook;

namespace {

// Shared first and last name for the person entries; most cases save or look up "Lee, Ann".
const QString Ann = QStringLiteral("Ann");
const QString Lee = QStringLiteral("Lee");

// Drives SaveEntry against the yellow book, with the fixture's FakeHost receiving the refresh and
// letter requests.
class EntrySaveTest : public entrytest::EntryCommandTest {
protected:
    // std::nullopt for the edited entry makes SaveEntry treat the input as a new entry in the
    // current book.
    SaveResult add(EntryInput &in) { return SaveEntry(in, YellowBookFile, std::nullopt, &host); }
    // The edited entry is the one whose key is given, taken from the yellow book; the input holds
    // its new values.
    SaveResult edit(EntryInput &in, const QString &key) {
        return SaveEntry(in, YellowBookFile, EditedEntry{ContactEntryOfKey(key), YellowBookFile}, &host);
    }
};

}  // namespace

// Slots are numbered from 1. A deleted marker and a never-written default record both count as
// free. A book of only live entries gets the new one after its last record, at count plus one.
TEST_F(EntrySaveTest, AddGoesToTheFirstFreeSlotElseAfterTheLastRecord) {
    struct Case {
        const char *name;
        std::vector<ContactRecord> book;
        int slot;
    };
    const Case cases[] = {
        {"empty book", {}, 1},
        {"deleted record first",
         {ContactRecord::DeletedMarker(), Person(QStringLiteral("Kim"), QStringLiteral("Bo"))},
         1},
        {"never-written slot between entries",
         {Person(QStringLiteral("Kim"), QStringLiteral("Bo")), ContactRecord(), Company(QStringLiteral("Acme"))},
         2},
        {"only live entries",
         {Person(QStringLiteral("Kim"), QStringLiteral("Bo")), Company(QStringLiteral("Acme"))},
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The book is rewritten for every case, so no case sees an earlier case's save.
        WriteBook(yellow(), c.book);
        // A fresh host keeps the refresh count and the letter list per case.
        host = {};
        EntryInput in = PersonInput(Lee, Ann);
        in[Field::Memo] = QStringLiteral("met in Oslo");
        const SaveResult r = add(in);
        EXPECT_EQ(r.status, SaveStatus::Saved);
        EXPECT_EQ(r.recordNumber, c.slot);
        const ContactRecord stored = recordAt(yellow(), c.slot);
        EXPECT_EQ(ContactKey(stored), QStringLiteral("Lee, Ann"));
        // Stored fields are padded with blanks to their width, which is 250 for the memo.
        EXPECT_EQ(stored.get(Field::Memo), QStringLiteral("met in Oslo").leftJustified(250));
        // A field the input never set reads as 30 blanks, so the save writes the whole record and
        // not only the filled fields.
        EXPECT_EQ(stored.get(Field::Salutation), QString(30, QLatin1Char(' ')));  // every field written
        EXPECT_EQ(host.refreshes, 1);
        // The letter is counted from A as 0, so the last name's initial L gives 11.
        EXPECT_EQ(host.letters, std::vector<int>({11}));  // "L"
    }
    // No case collides with an existing name, so no box is shown at all.
    EXPECT_TRUE(boxes.shown().empty());
}

// The stored "LEE, ann" matches the input "Lee, Ann" ignoring case, so adding asks before
// overwriting that entry.
TEST_F(EntrySaveTest, AddingAnExistingNameAsksBeforeOverwriting) {
    ContactRecord old = Person(QStringLiteral("LEE"), QStringLiteral("ann"));
    old.set(Field::Memo, QStringLiteral("old"));
    WriteBook(yellow(), {Company(QStringLiteral("Acme")), old});
    // Byte snapshot used to prove that a declined save writes nothing.
    const QByteArray before = ReadFileBytes(yellow());
    EntryInput in = PersonInput(Lee, Ann);
    in[Field::Memo] = QStringLiteral("new");

    // Answering No ends the save as Declined, with no write and no list refresh.
    boxes.answer(dialogs::vbNo);
    EXPECT_EQ(add(in).status, SaveStatus::Declined);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The question quotes the stored entry's name as first then last, in its stored case ("ann
    // LEE"), not the input's.
    ExpectBox(boxes.shown()[0], savetext::Overwrite + "\n\nThe entry in the address book:\nName: ann LEE",
              dialogs::ProgramTitle(), Question);
    EXPECT_EQ(ReadFileBytes(yellow()), before);
    EXPECT_EQ(host.refreshes, 0);

    // Answering Yes overwrites slot 2 in place. The record equals BuildRecord(in) exactly, so the
    // old memo is gone, and only one Lee entry stays live, now in the input's case.
    boxes.answer(dialogs::vbYes);
    const SaveResult r = add(in);
    EXPECT_EQ(r.status, SaveStatus::Saved);
    EXPECT_EQ(r.recordNumber, 2);
    EXPECT_EQ(recordAt(yellow(), 2), BuildRecord(in));
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Acme"), QStringLiteral("Lee, Ann")}));
}

// Each refusal shows exactly one warning, with its own text and title, returns Refused and leaves
// the book's bytes unchanged. Names are judged as stored: cut to their field width, then trimmed.
TEST_F(EntrySaveTest, RefusalsShowTheirMessageAndWriteNothing) {
    struct Case {
        const char *name;
        EntryInput input;
        QString text;
        QString title;
    };
    // The company box is ticked, yet a comma in the first name still gives the names message, so
    // the names' comma check sees them before a company listing blanks them.
    EntryInput commaCompanyTicked = CompanyInput(QStringLiteral("Acme"));
    commaCompanyTicked[Field::FirstName] = QStringLiteral("A,B");
    const Case cases[] = {
        {"comma in first name", PersonInput(Lee, QStringLiteral("Ann, Jr")), savetext::NoCommasInNames,
         savetext::NoCommasTitle},
        {"comma in last name", PersonInput(QStringLiteral("Lee,"), Ann), savetext::NoCommasInNames,
         savetext::NoCommasTitle},
        {"comma in a name with the company box ticked", commaCompanyTicked, savetext::NoCommasInNames,
         savetext::NoCommasTitle},
        {"comma in a company listing's name", CompanyInput(QStringLiteral("Smith, Jones")), savetext::NoCommasInCompany,
         savetext::NoCommasTitle},
        {"no first name", PersonInput(Lee, QString()), savetext::IncompleteNames, savetext::IncompleteTitle},
        {"no last name", PersonInput(QString(), Ann), savetext::IncompleteNames, savetext::IncompleteTitle},
        {"last name of blanks", PersonInput(QStringLiteral("   "), Ann), savetext::IncompleteNames,
         savetext::IncompleteTitle},
        {"first name of blanks", PersonInput(Lee, QStringLiteral("  ")), savetext::IncompleteNames,
         savetext::IncompleteTitle},
        {"company listing without company", CompanyInput(QString()), savetext::IncompleteCompany,
         savetext::IncompleteTitle},
        {"company of blanks", CompanyInput(QStringLiteral("    ")), savetext::IncompleteCompany,
         savetext::IncompleteTitle},
        {"last name DELETED", PersonInput(QStringLiteral("DELETED"), Ann), savetext::ReservedLastName,
         savetext::ReservedNameTitle},
        {"last name deleted in mixed case with blanks", PersonInput(QStringLiteral(" DeLeTeD "), Ann),
         savetext::ReservedLastName, savetext::ReservedNameTitle},
        // The checks judge the names as stored: cut to their field, then trimmed.
        {"DELETED, 13 blanks and a letter: DELETED once cut",
         PersonInput(QStringLiteral("DELETED") + QString(13, u' ') + QStringLiteral("x"), Ann),
         savetext::ReservedLastName, savetext::ReservedNameTitle},
        {"DĖLETED: DELETED once its letters are the book's", PersonInput(QStringLiteral("DĖLETED"), Ann),
         savetext::ReservedLastName, savetext::ReservedNameTitle},
        {"20 blanks then a name: blanks once cut", PersonInput(QString(20, u' ') + QStringLiteral("Smith"), Ann),
         savetext::IncompleteNames, savetext::IncompleteTitle},
        {"15 blanks then a first name", PersonInput(Lee, QString(15, u' ') + QStringLiteral("Ann")),
         savetext::IncompleteNames, savetext::IncompleteTitle},
        {"a company of 50 blanks and a comma past the field: blank once cut",
         CompanyInput(QString(50, u' ') + QStringLiteral(",")), savetext::IncompleteCompany, savetext::IncompleteTitle},
    };
    // One unrelated live entry, so no case collides with an existing name.
    WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))});
    const QByteArray before = ReadFileBytes(yellow());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case scripts its own OK answer for the warning and counts only its own boxes.
        testsupport::ScriptedDialogs local;
        local.answer(dialogs::vbOK);
        EntryInput in = c.input;
        EXPECT_EQ(add(in).status, SaveStatus::Refused);
        ASSERT_EQ(local.shown().size(), 1u);
        ExpectBox(local.shown()[0], c.text, c.title, Warning);
        EXPECT_EQ(ReadFileBytes(yellow()), before);
    }
    // No refusal asks the host to refresh the list.
    EXPECT_EQ(host.refreshes, 0);
}

// For a person, a comma is refused only in the names, not in the company. "Deleted" is reserved
// only as a last name.
TEST_F(EntrySaveTest, APersonMayHaveACommaInTheCompanyAndTheNameDeletedElsewhere) {
    EntryInput in = PersonInput(Lee, QStringLiteral("Deleted"));
    in[Field::Company] = QStringLiteral("Smith, Jones & Co");
    EXPECT_EQ(add(in).status, SaveStatus::Saved);
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Lee, Deleted")}));
}

// A company listing clears Title, FirstName and LastName in the caller's input as well as in the
// stored record. Other person fields such as JobTitle and SpouseName are kept. The initial "3" of
// "3M" gives letter 26, the symbols tab.
TEST_F(EntrySaveTest, ACompanyListingBlanksItsTitleAndNamesButKeepsHiddenBoxes) {
    EntryInput in = CompanyInput(QStringLiteral("3M"));
    in[Field::Title] = QStringLiteral("Dr.");
    in[Field::FirstName] = QStringLiteral("Ann");
    in[Field::LastName] = QStringLiteral("Lee");
    in[Field::JobTitle] = QStringLiteral("Buyer");
    in[Field::SpouseName] = QStringLiteral("Bo Lee");
    const SaveResult r = add(in);
    ASSERT_EQ(r.status, SaveStatus::Saved);
    EXPECT_TRUE(in[Field::Title].isEmpty() && in[Field::FirstName].isEmpty() && in[Field::LastName].isEmpty());
    const ContactRecord stored = recordAt(yellow(), 1);
    EXPECT_TRUE(stored.view().isBlank(Field::Title));
    EXPECT_TRUE(stored.view().isBlank(Field::FirstName));
    EXPECT_TRUE(stored.view().isBlank(Field::LastName));
    EXPECT_EQ(stored.trimmed(Field::JobTitle), QStringLiteral("Buyer"));
    EXPECT_EQ(stored.trimmed(Field::SpouseName), QStringLiteral("Bo Lee"));
    EXPECT_EQ(r.letterRequest, 26);
}

// The blanking happens before the overwrite question: "ACME" matches "Acme" ignoring case, the
// save is declined, and yet the caller's last name is already empty.
TEST_F(EntrySaveTest, TheCompanyBoxBlanksTheNamesEvenWhenTheSaveStopsLater) {
    WriteBook(yellow(), {Company(QStringLiteral("Acme"))});
    EntryInput in = CompanyInput(QStringLiteral("ACME"));
    in[Field::LastName] = Lee;
    boxes.answer(dialogs::vbNo);
    EXPECT_EQ(add(in).status, SaveStatus::Declined);
    EXPECT_TRUE(in[Field::LastName].isEmpty());
}

// LetterRequestFor reads the stored record. A lower-case initial maps to the same letter as an
// upper-case one ("apple" gives 0). A leading blank, a digit or an accented initial gives 26. A
// company listing uses its company's initial (O gives 14). A blank record gives -1.
TEST_F(EntrySaveTest, LetterRequestFollowsTheStoredLastNameOrCompany) {
    struct Case {
        const char *name;
        ContactRecord record;
        int letter;
    };
    ContactRecord longName = Person(QStringLiteral("zeta"), Ann);
    const Case cases[] = {
        {"lower-case initial", Person(QStringLiteral("apple"), Ann), 0},
        {"Z", longName, 25},
        {"leading blank: listed on the symbols tab", Person(QStringLiteral(" Baker"), Ann), 26},
        {"digit", Person(QStringLiteral("1st"), Ann), 26},
        {"accented", Person(QStringLiteral("\u00c9mile"), Ann), 26},
        {"company listing", Company(QStringLiteral("Ortho Labs")), 14},
        {"neither", ContactRecord::Blank(), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LetterRequestFor(c.record), c.letter);
    }
}

// The name is unchanged, so the edit writes over the entry's own slot 2 and is not checked against
// other names.
TEST_F(EntrySaveTest, EditingWithoutRenamingKeepsTheSlotAndChecksNoCollision) {
    ContactRecord twin = Person(QStringLiteral("Kim"), QStringLiteral("Bo"));
    WriteBook(yellow(), {twin, Person(Lee, Ann)});
    EntryInput in = PersonInput(Lee, Ann);
    in[Field::HomePhone] = QStringLiteral("555 0100");
    const SaveResult r = edit(in, QStringLiteral("Lee, Ann"));
    EXPECT_EQ(r.status, SaveStatus::Saved);
    EXPECT_EQ(r.recordNumber, 2);
    EXPECT_EQ(recordAt(yellow(), 2).trimmed(Field::HomePhone), QStringLiteral("555 0100"));
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Kim, Bo"), QStringLiteral("Lee, Ann")}));
    // The file stays at two records, so nothing was appended.
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()).size(), 2 * RecordLength);
}

// A renamed entry goes to the first free slot once its old slot is freed. With Kim in slot 1,
// "Lee, Anne" therefore ends up in Lee's old slot 2, and an earlier deleted slot is taken before
// it. A change only of case, or a trailing blank that trimming removes, keeps slot 1. An edited
// key that no longer exists in the book is saved as a new entry after the last record.
TEST_F(EntrySaveTest, EditingRenamesInTheFirstFreeSlotAndFreesTheOldOne) {
    struct Case {
        const char *name;
        std::vector<ContactRecord> book;
        QString key;
        EntryInput input;
        QStringList keys;
        int slot;
    };
    const Case cases[] = {
        {"changed first name stays in place",
         {Person(QStringLiteral("Kim"), QStringLiteral("Bo")), Person(Lee, Ann)},
         QStringLiteral("Lee, Ann"),
         PersonInput(Lee, QStringLiteral("Anne")),
         {QStringLiteral("Kim, Bo"), QStringLiteral("Lee, Anne")},
         2},
        {"earlier free slot is taken",
         {ContactRecord::DeletedMarker(), Person(Lee, Ann)},
         QStringLiteral("Lee, Ann"),
         PersonInput(QStringLiteral("Park"), QStringLiteral("Al")),
         {QStringLiteral("Park, Al")},
         1},
        {"only the case changes",
         {Person(Lee, Ann)},
         QStringLiteral("Lee, Ann"),
         PersonInput(QStringLiteral("LEE"), QStringLiteral("ann")),
         {QStringLiteral("LEE, ann")},
         1},
        {"a trailing blank is no rename",
         {Person(Lee, Ann)},
         QStringLiteral("Lee, Ann"),
         PersonInput(QStringLiteral("Lee "), Ann),
         {QStringLiteral("Lee, Ann")},
         1},
        {"a person becomes a company listing",
         {Person(Lee, Ann)},
         QStringLiteral("Lee, Ann"),
         CompanyInput(QStringLiteral("Lee Consulting")),
         {QStringLiteral("Lee Consulting")},
         1},
        {"an entry that is gone is saved as a new one",
         {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))},
         QStringLiteral("Lee, Ann"),
         PersonInput(Lee, Ann),
         {QStringLiteral("Kim, Bo"), QStringLiteral("Lee, Ann")},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBook(yellow(), c.book);
        EntryInput in = c.input;
        const SaveResult r = edit(in, c.key);
        EXPECT_EQ(r.status, SaveStatus::Saved);
        EXPECT_EQ(r.recordNumber, c.slot);
        // The live keys show that the old name is gone after every rename.
        EXPECT_EQ(LiveKeys(yellow()), c.keys);
    }
    // No case shows a box, including the one whose edited entry was missing.
    EXPECT_TRUE(boxes.shown().empty());
}

// A renamed entry that would take another live entry's name, ignoring case and surrounding blanks,
// is refused with AlreadyExists. This holds from person to person, from person to company listing
// and from company to company. The 16-character first name is cut to 15 ("Bo0123456789abc") and so
// matches the sixth record.
TEST_F(EntrySaveTest, EditingIntoAnotherEntrysNameIsRefused) {
    struct Case {
        const char *name;
        EntryInput input;
        QString key;
    };
    const Case cases[] = {
        {"renamed last name", PersonInput(QStringLiteral("kim"), QStringLiteral("BO")), QStringLiteral("Lee, Ann")},
        {"renamed first name", PersonInput(Lee, QStringLiteral(" ann2 ")), QStringLiteral("Lee, Ann")},
        {"person into a listed company", CompanyInput(QStringLiteral(" acme ")), QStringLiteral("Lee, Ann")},
        {"company renamed to a listed one", CompanyInput(QStringLiteral("ACME")), QStringLiteral("Zeta Ltd")},
        {"a 16-character first name that is Kim, Bo0123456789abc once cut",
         PersonInput(QStringLiteral("Kim"), QStringLiteral("Bo0123456789abcX")), QStringLiteral("Lee, Ann")},
    };
    WriteBook(yellow(),
              {Person(Lee, Ann), Person(QStringLiteral("Kim"), QStringLiteral("Bo")), Company(QStringLiteral("Acme")),
               Person(Lee, QStringLiteral("Ann2")), Company(QStringLiteral("Zeta Ltd")),
               Person(QStringLiteral("Kim"), QStringLiteral("Bo0123456789abc"))});
    // Byte snapshot shared by all cases; no refusal may change the file.
    const QByteArray before = ReadFileBytes(yellow());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedDialogs local;
        local.answer(dialogs::vbOK);
        EntryInput in = c.input;
        EXPECT_EQ(edit(in, c.key).status, SaveStatus::Refused);
        ASSERT_EQ(local.shown().size(), 1u);
        ExpectBox(local.shown()[0], savetext::AlreadyExists, savetext::AlreadyExistsTitle, Warning);
        EXPECT_EQ(ReadFileBytes(yellow()), before);
    }
}

TEST_F(EntrySaveTest, EditingOneOfTwoSameNamedEntriesLeavesTheOtherAlone) {
    // The names are not changed (ignoring case), so no collision is checked; the other
    // entry of that name is a second entry, not the one edited, and keeps its content.
    struct Case {
        // Label for the trace.
        const char *name;
        // Record written to slot 1.
        ContactRecord first;
        // Record written to slot 2.
        ContactRecord second;
        // Slot expected to receive the edit.
        int edited;
    };
    // Twin that differs from the edited key only in case.
    ContactRecord upper = Person(QStringLiteral("LEE"), QStringLiteral("ANN"));
    upper.set(Field::Memo, QStringLiteral("twin"));
    // Exact twin, told apart from the edited entry only by its memo.
    ContactRecord same = Person(Lee, Ann);
    same.set(Field::Memo, QStringLiteral("twin"));
    // An upper-case twin in slot 1 is skipped, so the edited entry is found by exact case. With
    // two exact matches, the first one (slot 1) is the one edited.
    const Case cases[] = {
        {"a twin differing in case before the entry", upper, Person(Lee, Ann), 2},
        {"a twin differing in case after the entry", Person(Lee, Ann), upper, 1},
        {"an exact twin after the entry", Person(Lee, Ann), same, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBook(yellow(), {c.first, c.second});
        EntryInput in = PersonInput(Lee, Ann);
        in[Field::Memo] = QStringLiteral("edited");
        const SaveResult r = edit(in, QStringLiteral("Lee, Ann"));
        EXPECT_EQ(r.status, SaveStatus::Saved);
        EXPECT_EQ(r.recordNumber, c.edited);
        EXPECT_EQ(recordAt(yellow(), c.edited).trimmed(Field::Memo), QStringLiteral("edited"));
        // With two slots, 3 minus the edited slot is the other one, which must still hold "twin".
        EXPECT_EQ(recordAt(yellow(), 3 - c.edited).trimmed(Field::Memo), QStringLiteral("twin"));
        EXPECT_EQ(testsupport::ReadFileBytes(yellow()).size(), 2 * RecordLength);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// The save goes to the book named in EditedEntry (white), even though the current book is yellow.
// The yellow book gets no live entry.
TEST_F(EntrySaveTest, AnEditSavesIntoTheEditedBookNotTheCurrentOne) {
    WriteBook(white(), {Person(Lee, Ann)});
    EntryInput in = PersonInput(Lee, QStringLiteral("Anna"));
    const SaveResult r =
        SaveEntry(in, YellowBookFile, EditedEntry{ContactEntryOfKey(QStringLiteral("Lee, Ann")), WhiteBookFile}, &host);
    EXPECT_EQ(r.status, SaveStatus::Saved);
    EXPECT_EQ(LiveKeys(white()), QStringList({QStringLiteral("Lee, Anna")}));
    EXPECT_TRUE(LiveKeys(yellow()).isEmpty());
}

// The first name field holds 15 characters, so the 16th ("1") is dropped when stored.
TEST_F(EntrySaveTest, AFirstNameLongerThanItsFieldIsCut) {
    EntryInput in = PersonInput(QStringLiteral("Ng"), QStringLiteral("Maximilianusxyz1"));
    EXPECT_EQ(add(in).status, SaveStatus::Saved);
    EXPECT_EQ(recordAt(yellow(), 1).trimmed(Field::FirstName), QStringLiteral("Maximilianusxyz"));
}

// A folder at the book's path makes the open fail. Both add and edit then return Failed and show
// one exclamation box whose text contains the path, and the list is never refreshed.
TEST_F(EntrySaveTest, ABookThatCannotBeOpenedStopsTheSaveWithAMessage) {
    QDir().mkpath(yellow());  // a folder where the book file should be
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit" : "add");
        testsupport::ScriptedDialogs local;
        local.answer(dialogs::vbOK);
        EntryInput in = PersonInput(Lee, Ann);
        const SaveResult r = editing ? edit(in, QStringLiteral("Lee, Ann")) : add(in);
        EXPECT_EQ(r.status, SaveStatus::Failed);
        ASSERT_EQ(local.shown().size(), 1u);
        EXPECT_TRUE(local.shown()[0].text.contains(yellow()));
        EXPECT_EQ(local.shown()[0].icon(), dialogs::vbExclamation);
    }
    EXPECT_EQ(host.refreshes, 0);
}
