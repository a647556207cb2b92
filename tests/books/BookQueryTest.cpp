// Two entries of one name: every command on a list line acts on the record the
// line was made from while that record still holds the entry, and on the first
// entry of the name otherwise. And a company listing whose names another program
// wrote as zero bytes is an entry like any other.
#include <gtest/gtest.h>

#include "books/ContactList.h"
#include "books/EntryActions.h"
#include "books/Other.h"
#include "books/rules/Entries.h"
#include "books/rules/EntryDelete.h"
#include "books/rules/EntrySave.h"
#include "books/rules/EntrySummary.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;
using testsupport::Company;
using testsupport::LiveKeys;
using testsupport::Person;
using testsupport::With;
using testsupport::WriteBook;

namespace {

// Fixture whose yellow book holds two entries under the same key "Smith, Ann", at records 1 and 3,
// with Kim, Bo at record 2 between them; the twins differ only in memo, e-mail address and
// company, so a test can tell which record a command touched.
class SameNamedEntriesTest : public entrytest::EntryCommandTest {
protected:
    // Record 1 and 3 are both "Smith, Ann"; 2 is someone else.
    void SetUp() override {
        // The base setup runs before the book is written and before the host is used.
        EntryCommandTest::SetUp();
        WriteBook(yellow(), {twin(QStringLiteral("first"), QStringLiteral("Acme")),
                             Person(QStringLiteral("Kim"), QStringLiteral("Bo")),
                             twin(QStringLiteral("second"), QStringLiteral("Zeta Ltd"))});
        // Only the line text is chosen here; each test sets host.record itself to say which of the
        // two same-named lines is meant.
        host.select(QStringLiteral("Smith, Ann"));
    }
    static ContactRecord twin(const QString &memo, const QString &company) {
        ContactRecord r = With(Person(QStringLiteral("Smith"), QStringLiteral("Ann")), Field::Memo, memo);
        r.set(Field::EMailAddress, memo + QStringLiteral("@example.org"));
        return With(r, Field::Company, company);
    }
    // Reads record n of the yellow book, trimmed; the tests count records from 1.
    QString memoAt(int n) const { return recordAt(yellow(), n).trimmed(Field::Memo); }
};

TEST_F(SameNamedEntriesTest, TheListKeepsEachLinesRecord) {
    // Both twins land on the "S" tab with identical text, so only each line's record number tells
    // them apart.
    const auto lines = CollectTabEntries(yellow(), TabIndexForKey(QStringLiteral("S")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, "Smith, Ann");
    EXPECT_EQ(lines[0].record, 1);
    EXPECT_EQ(lines[1].line, "Smith, Ann");
    EXPECT_EQ(lines[1].record, 3);
}

// Each reading command, on the second line, its own record, and the first entry
// when the line's record no longer holds it (changed since the list was filled).
TEST_F(SameNamedEntriesTest, ReadingCommandsUseTheLinesRecordElseTheFirstByName) {
    struct Case {
        const char *name;
        int record;
        QString memo;
    } cases[] = {
        {"the second line", 3, "second"},      {"the first line", 1, "first"},
        {"no record known", 0, "first"},       {"a record that now holds someone else", 2, "first"},
        {"a record past the end", 9, "first"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Worked case: record 2 holds "Kim, Bo" and record 9 is past the three written records, so
        // neither still holds "Smith, Ann" and every command falls back to record 1, giving
        // "first".
        host.record = c.record;
        EXPECT_TRUE(EntrySummary(YellowBookFile, host.selectedEntry()).endsWith(c.memo));
        const auto edited = ReadEntryForEditing(YellowBookFile, host.selectedEntry());
        ASSERT_TRUE(edited);
        EXPECT_EQ(edited->trimmed(Field::Memo), c.memo);
        EXPECT_EQ(SelectedEntryField(YellowBookFile, host.selectedEntry(), Field::EMailAddress),
                  c.memo + QStringLiteral("@example.org"));
        // The company is a second check on the record: "first" was written with Acme and "second"
        // with Zeta Ltd.
        EXPECT_EQ(FindOtherAssociates(YellowBookFile, host.selectedEntry()).company,
                  c.memo == QLatin1String("first") ? "Acme" : "Zeta Ltd");
    }
}

TEST_F(SameNamedEntriesTest, DeleteAndEditActOnTheSecondEntry) {
    host.record = 3;
    // Answers the confirmation box with Yes ahead of time, so the delete goes through.
    boxes.answer(dialogs::vbYes);
    EXPECT_EQ(DeleteEntry(YellowBookFile, host.selectedEntry(), host), EntryCommandResult::Done);
    EXPECT_EQ(memoAt(1), "first");
    // The deleted record stays in place with the Deleted state rather than the later records
    // shifting up, and record 1 is left as it was.
    EXPECT_EQ(recordAt(yellow(), 3).view().state(), RecordState::Deleted);

    // Rewrites the book so that the twins sit at records 1 and 2, with no other entry between
    // them.
    WriteBook(yellow(), {twin(QStringLiteral("first"), QStringLiteral("Acme")),
                         twin(QStringLiteral("second"), QStringLiteral("Zeta Ltd"))});
    EntryInput in = entrytest::PersonInput(QStringLiteral("Smith"), QStringLiteral("Ann"));
    in[Field::Memo] = QStringLiteral("edited");
    // The second argument of ContactEntryOfKey picks record 2 of the shared key, so the save
    // writes there and record 1 keeps its memo.
    const SaveResult r = SaveEntry(
        in, YellowBookFile, EditedEntry{ContactEntryOfKey(QStringLiteral("Smith, Ann"), 2), YellowBookFile}, &host);
    EXPECT_EQ(r.status, SaveStatus::Saved);
    EXPECT_EQ(r.recordNumber, 2);
    EXPECT_EQ(memoAt(1), "first");
    EXPECT_EQ(memoAt(2), "edited");

    // Renamed: the second entry's record moves, the first stays.
    in[Field::FirstName] = QStringLiteral("Anne");
    EXPECT_EQ(SaveEntry(in, YellowBookFile,
                        EditedEntry{ContactEntryOfKey(QStringLiteral("Smith, Ann"), 2), YellowBookFile}, &host)
                  .status,
              SaveStatus::Saved);
    // After the rename the two live keys differ, and the first entry still sits unchanged at
    // record 1.
    EXPECT_EQ(LiveKeys(yellow()), QStringList({"Smith, Ann", "Smith, Anne"}));
    EXPECT_EQ(memoAt(1), "first");
}

TEST_F(SameNamedEntriesTest, MoveTakesTheSecondEntryToTheOtherBook) {
    host.record = 3;
    boxes.answer(dialogs::vbYes);
    // The move puts record 3 as record 1 of the white book, while the yellow book keeps the first
    // twin and Kim.
    EXPECT_EQ(MoveEntry(YellowBookFile, host.selectedEntry(), host), EntryCommandResult::Done);
    EXPECT_EQ(memoAt(1), "first");
    EXPECT_EQ(recordAt(white(), 1).trimmed(Field::Memo), "second");
    EXPECT_EQ(LiveKeys(yellow()), QStringList({"Smith, Ann", "Kim, Bo"}));
}

TEST_F(SameNamedEntriesTest, AnAssociatesLineShowsItsOwnRecord) {
    // Both white twins share Acme with yellow record 1, so the associates are the entry itself
    // ("Y:") plus both white entries ("W:"), each line carrying its own record number.
    WriteBook(white(), {twin(QStringLiteral("first"), QStringLiteral("Acme")),
                        twin(QStringLiteral("second"), QStringLiteral("Acme"))});
    const Associates found = FindOtherAssociates(YellowBookFile, ContactEntryOfKey(host.line, 1));
    QStringList lines;
    std::vector<int> records;
    for (const BookEntry &e : found.entries) {
        lines << e.text();
        records.push_back(e.record);
    }
    ASSERT_EQ(lines, QStringList({"Y: Smith, Ann", "W: Smith, Ann", "W: Smith, Ann"}));
    ASSERT_EQ(records, std::vector<int>({1, 1, 2}));
    EXPECT_TRUE(LookUpAssociate(found.entries[2]).endsWith("second"));
    // The same line with record 0 has no record to use, so the lookup falls back to the first
    // entry of the key and ends in "first".
    EXPECT_TRUE(
        LookUpAssociate({found.entries[2].book, found.entries[2].key, 0, found.entries[2].names}).endsWith("first"));
}

// A company listing whose last and first names are zero bytes, as another
// program writes it: listed, readable by every command, and never a free slot.
TEST_F(SameNamedEntriesTest, ACompanyWithZeroByteNamesIsALiveEntry) {
    ContactRecord zeroNames = Company(QStringLiteral("Acme Tools"));
    // Writes zero bytes straight into the name fields at their Spec offset and width, bypassing
    // set(), as another program would leave them.
    for (Field f : {Field::LastName, Field::FirstName})
        std::fill_n(zeroNames.data() + Spec(f).offset, Spec(f).width, '\0');
    zeroNames.set(Field::WebPage, QStringLiteral("acme.example"));
    // Record 2 is written as a deleted marker and so is the first free slot; a save that landed on
    // record 1 would show the zero-name record counted as free.
    WriteBook(yellow(), {zeroNames, ContactRecord::DeletedMarker()});
    EXPECT_EQ(zeroNames.view().state(), RecordState::Live);
    const auto lines = CollectTabEntries(yellow(), TabIndexForKey(QStringLiteral("A")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, "Acme Tools");
    EXPECT_EQ(SelectedEntryField(YellowBookFile, ContactEntryOfKey(QStringLiteral("Acme Tools"), 1), Field::WebPage),
              "acme.example");

    EntryInput in = entrytest::PersonInput(QStringLiteral("Lee"), QStringLiteral("Ann"));
    const SaveResult r = SaveEntry(in, YellowBookFile, std::nullopt, &host);
    EXPECT_EQ(r.status, SaveStatus::Saved);
    EXPECT_EQ(r.recordNumber, 2);
    // Record 1 still equals the zero-name listing after the new entry's save.
    EXPECT_EQ(recordAt(yellow(), 1), zeroNames);
}

}  // namespace
