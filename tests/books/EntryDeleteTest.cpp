/*
 * Tests deleting an entry and moving it to the other book. Each command asks a question first,
 * finds the first record whose key matches, and frees that slot by writing the deleted marker, so
 * the file never shrinks. A move also copies every field into the other book and asks again before
 * replacing an entry with the same name there. The fixture provides the book paths, scripted
 * boxes, a host that turns a list line into an entry and counts list refreshes, and recordAt for
 * reading one record by its position starting at 1.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "books/AddForm.h"
#include "books/rules/BookFile.h"
#include "books/rules/Entries.h"
#include "books/rules/EntryDelete.h"
#include "books/rules/EntrySave.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;
using entrytest::ExpectBox;
using entrytest::Question;
using testsupport::Company;
using testsupport::LiveKeys;
using testsupport::Person;
using testsupport::ReadFileBytes;
using testsupport::WriteBook;

namespace {

class EntryDeleteMoveTest : public entrytest::EntryCommandTest {
protected:
    // Unloads any entry editor a case opened and runs the deferred deletions, so no editor is left
    // for the next case; the loop in the twin test calls this between cases.
    void TearDown() override {
        if (AddForm *editor = AddForm::Existing()) editor->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Fills every field except the names with its layout name cut to width-1 characters plus '!', so
// each field holds distinct text no longer than its width. A moved record that compares equal has
// kept every field whole.
ContactRecord fullRecord() {
    ContactRecord r = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    for (const FieldSpec &spec : RecordLayout)
        if (spec.field != Field::LastName && spec.field != Field::FirstName)
            r.set(spec.field, QString::fromLatin1(spec.name).left(spec.width - 1) + QLatin1Char('!'));
    return r;
}

}  // namespace

// "LEE, ann" in slot 2 is the first match for "Lee, Ann", so slot 2 is freed and slot 3's Lee, Ann
// stays live.
TEST_F(EntryDeleteMoveTest, DeleteAsksThenFreesTheFirstMatchWhateverTheCase) {
    WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo")),
                         Person(QStringLiteral("LEE"), QStringLiteral("ann")),
                         Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
    boxes.answer(dialogs::vbYes);
    EXPECT_EQ(DeleteEntry(YellowBookFile, host.entryOf(QStringLiteral("Lee, Ann")), host), EntryCommandResult::Done);
    ASSERT_EQ(boxes.shown().size(), 1u);
    ExpectBox(boxes.shown()[0], deletetext::ConfirmDelete, deletetext::ConfirmationTitle, Question);
    EXPECT_EQ(recordAt(yellow(), 2), ContactRecord::DeletedMarker());
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("Kim, Bo"), QStringLiteral("Lee, Ann")}));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(ReadFileBytes(yellow()).size(), 3 * RecordLength);  // never shortened
}

// The Acme listing with a first name is skipped, and the blank-named "ACME" listing in slot 2 is
// deleted. Deleting matches the company without regard to case.
TEST_F(EntryDeleteMoveTest, DeletingACompanyListingNeedsBlankNames) {
    ContactRecord withFirst = Company(QStringLiteral("Acme"));
    withFirst.set(Field::FirstName, QStringLiteral("Desk"));
    WriteBook(yellow(), {withFirst, Company(QStringLiteral("ACME"))});
    boxes.answer(dialogs::vbYes);
    EXPECT_EQ(DeleteEntry(YellowBookFile, host.entryOf(QStringLiteral("Acme")), host), EntryCommandResult::Done);
    EXPECT_EQ(recordAt(yellow(), 1), withFirst);
    EXPECT_EQ(recordAt(yellow(), 2), ContactRecord::DeletedMarker());
}

// Answering No writes nothing and does not create the white book, but each command still refreshes
// the list once.
TEST_F(EntryDeleteMoveTest, NoWritesNothingButStillRefreshesTheList) {
    WriteBook(yellow(), {Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
    const QByteArray before = ReadFileBytes(yellow());
    boxes.answer(dialogs::vbNo);
    EXPECT_EQ(DeleteEntry(YellowBookFile, host.entryOf(QStringLiteral("Lee, Ann")), host),
              EntryCommandResult::Declined);
    boxes.answer(dialogs::vbNo);
    EXPECT_EQ(MoveEntry(YellowBookFile, host.entryOf(QStringLiteral("Lee, Ann")), host), EntryCommandResult::Declined);
    ExpectBox(boxes.shown()[1], deletetext::ConfirmMove, deletetext::ConfirmationTitle, Question);
    EXPECT_EQ(ReadFileBytes(yellow()), before);
    EXPECT_FALSE(QFile::exists(white()));
    EXPECT_EQ(host.refreshes, 2);
}

// With no selection neither command asks or refreshes.
TEST_F(EntryDeleteMoveTest, NothingSelectedAsksNothing) {
    EXPECT_EQ(DeleteEntry(YellowBookFile, host.entryOf(QString()), host), EntryCommandResult::NothingSelected);
    EXPECT_EQ(MoveEntry(YellowBookFile, host.entryOf(QString()), host), EntryCommandResult::NothingSelected);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(host.refreshes, 0);
}

// Both questions are answered Yes, so each command gets past its question and finds nothing; the
// file stays byte for byte the same and each refresh still happens.
TEST_F(EntryDeleteMoveTest, ALineThatMatchesNothingWritesNothingAndRefreshes) {
    WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))});
    const QByteArray before = ReadFileBytes(yellow());
    boxes.answer(dialogs::vbYes);
    boxes.answer(dialogs::vbYes);
    EXPECT_EQ(DeleteEntry(YellowBookFile, host.entryOf(QStringLiteral("Lee, Ann")), host),
              EntryCommandResult::NotFound);
    EXPECT_EQ(MoveEntry(YellowBookFile, host.entryOf(QStringLiteral("Lee, Ann")), host), EntryCommandResult::NotFound);
    EXPECT_EQ(ReadFileBytes(yellow()), before);
    EXPECT_EQ(host.refreshes, 2);
}

// The host is not reset between cases, so the two moves together give two refreshes.
TEST_F(EntryDeleteMoveTest, MoveCopiesEveryFieldToTheOtherBookAndFreesTheSource) {
    struct Case {
        const char *name;
        QString from;
        QString fromPath;
        QString toPath;
    };
    const Case cases[] = {
        {"yellow to white", YellowBookFile, yellow(), white()},
        {"white to yellow", WhiteBookFile, white(), yellow()},
    };
    const ContactRecord ann = fullRecord();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(c.toPath);  // a missing target is created with the entry as record 1
        WriteBook(c.fromPath, {Person(QStringLiteral("Kim"), QStringLiteral("Bo")), ann});
        boxes.answer(dialogs::vbYes);
        EXPECT_EQ(MoveEntry(c.from, host.entryOf(QStringLiteral("lee, ANN")), host), EntryCommandResult::Done);
        EXPECT_EQ(recordAt(c.toPath, 1), ann);
        // The newly created target holds exactly one record.
        EXPECT_EQ(ReadFileBytes(c.toPath).size(), RecordLength);
        EXPECT_EQ(recordAt(c.fromPath, 2), ContactRecord::DeletedMarker());
        EXPECT_EQ(LiveKeys(c.fromPath), QStringList({QStringLiteral("Kim, Bo")}));
    }
    EXPECT_EQ(host.refreshes, 2);
}

// Each case scripts two answers: Yes to the move, then the case's answer to the overwrite
// question, which names the twin as "Name: First Last" or "Company: Name". Yes puts the source
// over the twin in white slot 2 and frees yellow slot 1. No returns Kept, changes neither file and
// does not refresh.
TEST_F(EntryDeleteMoveTest, MovingOntoASameNamedEntryAsksFirstAlsoWhileEditing) {
    struct Case {
        const char *name;
        ContactRecord source;
        QString line;
        ContactRecord twin;
        bool editing;  // the entry editor is open on the moved entry
        int answer;
        QString held;  // the twin as the question shows it
    };
    const Case cases[] = {
        {"person, Yes", Person(QStringLiteral("Lee"), QStringLiteral("Ann")), QStringLiteral("Lee, Ann"),
         Person(QStringLiteral("LEE"), QStringLiteral("ann")), false, dialogs::vbYes, QStringLiteral("Name: ann LEE")},
        {"person, No", Person(QStringLiteral("Lee"), QStringLiteral("Ann")), QStringLiteral("Lee, Ann"),
         Person(QStringLiteral("LEE"), QStringLiteral("ann")), false, dialogs::vbNo, QStringLiteral("Name: ann LEE")},
        {"person while the editor edits", Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
         QStringLiteral("Lee, Ann"), Person(QStringLiteral("Lee"), QStringLiteral("Ann")), true, dialogs::vbNo,
         QStringLiteral("Name: Ann Lee")},
        {"company listing", Company(QStringLiteral("Acme")), QStringLiteral("Acme"), Company(QStringLiteral("ACME")),
         false, dialogs::vbYes, QStringLiteral("Company: ACME")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ContactRecord source = c.source;
        source.set(Field::Memo, QStringLiteral("moved"));
        WriteBook(yellow(), {source});
        // A free slot ahead of the twin does not hide it.
        WriteBook(white(), {ContactRecord::DeletedMarker(), c.twin});
        const QByteArray yellowBefore = ReadFileBytes(yellow());
        const QByteArray whiteBefore = ReadFileBytes(white());
        // Opens the entry editor on the moved entry before the move, to show the overwrite
        // question still comes.
        if (c.editing) AddForm::Instance()->beginEdit(ContactEntryOfKey(c.line), YellowBookFile);
        testsupport::ScriptedDialogs local;
        local.answer(dialogs::vbYes);
        local.answer(c.answer);
        // The host is reset so each case counts only its own refreshes.
        host = {};
        const EntryCommandResult r = MoveEntry(YellowBookFile, host.entryOf(c.line), host);
        ASSERT_EQ(local.shown().size(), 2u);
        ExpectBox(local.shown()[1], savetext::Overwrite + "\n\nThe entry in the address book:\n" + c.held,
                  dialogs::ProgramTitle(), Question);
        if (c.answer == dialogs::vbYes) {
            EXPECT_EQ(r, EntryCommandResult::Done);
            EXPECT_EQ(recordAt(white(), 2), source);
            EXPECT_EQ(recordAt(yellow(), 1), ContactRecord::DeletedMarker());
            EXPECT_EQ(host.refreshes, 1);
        } else {
            EXPECT_EQ(r, EntryCommandResult::Kept);
            EXPECT_EQ(ReadFileBytes(yellow()), yellowBefore);
            EXPECT_EQ(ReadFileBytes(white()), whiteBefore);
            EXPECT_EQ(host.refreshes, 0);
        }
        // Unloads the editor now, since the next case may open it again.
        TearDown();
    }
}

// Unlike delete, a move compares a company exactly, so "Acme" does not find "ACME" and the listing
// stays live.
TEST_F(EntryDeleteMoveTest, MovingACompanyListingComparesItsNameExactly) {
    WriteBook(yellow(), {Company(QStringLiteral("ACME"))});
    boxes.answer(dialogs::vbYes);
    EXPECT_EQ(MoveEntry(YellowBookFile, host.entryOf(QStringLiteral("Acme")), host), EntryCommandResult::NotFound);
    EXPECT_EQ(LiveKeys(yellow()), QStringList({QStringLiteral("ACME")}));
}

// Each book's other book is the remaining one of the two.
TEST_F(EntryDeleteMoveTest, OtherBookFile) {
    EXPECT_EQ(OtherBookFile(YellowBookFile), WhiteBookFile);
    EXPECT_EQ(OtherBookFile(WhiteBookFile), YellowBookFile);
}
