// Two running copies on one planner file: the main window's day view is one,
// a store on a connection of its own the other. A block the user changes after
// the other copy changed or removed its row asks whose appointment stands, as
// an editor asks of a file changed on the disk; a block the user removes after
// the other copy changed it is kept and the user told.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/EditConflict.h"
#include "planner/rules/AppointStore.h"
#include "planner/rules/AppointTable.h"
#include "tests/planner/PlannerHarness.h"

using plannertest::Harness;
using plannertest::InsertRows;
using plannertest::ReadRows;
using plannertest::Row;
using plannertest::descs;
using plannertest::texts;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace plannertwocopiestest {

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(19, 8, 15));
const QDate kDay(2026, 12, 14);

// The other running copy: a connection of its own to the same file.
struct OtherCopy {
    planner::AppointStore store;
    explicit OtherCopy(const QString &path) { store.useFile(path); }
    planner::Appointment only(const QDate &day) {
        std::vector<planner::Appointment> rows;
        EXPECT_TRUE(store.dayAppointments(day, &rows));
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? planner::Appointment() : rows[0];
    }
};

class TwoCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", "2026-12-14", "09:00 AM", "10:00 AM", "Dentist", "Event"}});
        h.month->setDate(kDay);
        h.day->scrollToMinutes(7 * 60);
        ASSERT_EQ(texts(h.day), QStringList{"Dentist"});
    }
    void startAgain() {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(h.dbPath()).constData(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 10000);
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM Appoint", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", "2026-12-14", "09:00 AM", "10:00 AM", "Dentist", "Event"}});
        h.month->setDate(kDay.addDays(1));
        h.month->setDate(kDay);
        ASSERT_EQ(texts(h.day), QStringList{"Dentist"});
    }

    testsupport::FixedClock clock{kNow};
    testsupport::ScriptedDialogs boxes;
    Harness h;
    OtherCopy other{h.dbPath()};
};

enum class Theirs { Changed, Removed };

TEST_F(TwoCopiesTest, AChangeToABlockAnotherCopyChangedOrRemovedAsksWhoseStands) {
    struct Case {
        const char *name;
        Theirs theirs;
        int answer;
        QStringList stored;  // the file's rows afterwards, and the day view's blocks
    } cases[] = {
        {"changed, keep mine", Theirs::Changed, dialogs::vbYes, {"Dentist at nine"}},
        {"changed, keep theirs", Theirs::Changed, dialogs::vbNo, {"Dentist moved"}},
        {"changed, add mine", Theirs::Changed, dialogs::vbCancel, {"Dentist moved", "Dentist at nine"}},
        {"removed, keep mine", Theirs::Removed, dialogs::vbYes, {"Dentist at nine"}},
        {"removed, keep theirs", Theirs::Removed, dialogs::vbNo, {}},
        // The question about a removed block has two answers; closed without
        // one, it drops nothing typed.
        {"removed, box closed", Theirs::Removed, dialogs::vbCancel, {"Dentist at nine"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const planner::Appointment seen = other.only(kDay);
        if (c.theirs == Theirs::Changed)
            ASSERT_EQ(other.store.change(seen, {"10:00 AM", "11:00 AM", "Dentist moved"}).outcome,
                      planner::AppointStore::Outcome::Done);
        else
            ASSERT_EQ(other.store.remove(seen).outcome, planner::AppointStore::Outcome::Done);

        const size_t before = boxes.shown().size();
        boxes.answer(c.answer);
        h.appendToBlock("Dentist", " at nine");
        ASSERT_EQ(boxes.shown().size(), before + 1);
        const dialogs::BoxRequest &asked = boxes.shown().back();
        // The question says what the other copy did.
        const auto change =
            c.theirs == Theirs::Removed ? Vesk::ElsewhereChange::Removed : Vesk::ElsewhereChange::Changed;
        EXPECT_EQ(asked.text,
                  Vesk::ChangedElsewhereText("the appointment \"Dentist\" at 09:00 AM on 12/14/2026", change));
        EXPECT_EQ(asked.title,
                  c.theirs == Theirs::Removed ? "Removed Since You Opened It" : "Changed Since You Opened It");
        EXPECT_EQ(asked.text.contains("was removed"), c.theirs == Theirs::Removed);
        EXPECT_EQ(asked.style,
                  (c.theirs == Theirs::Removed ? dialogs::vbYesNo : dialogs::vbYesNoCancel) | dialogs::vbExclamation);

        EXPECT_EQ(descs(ReadRows(h.dbPath())), c.stored);
        EXPECT_EQ(texts(h.day), c.stored);
        EXPECT_EQ(h.month->Day(kDay).StyleSet(), c.stored.isEmpty() ? "None" : "Event");
        for (const Row &r : ReadRows(h.dbPath())) {
            EXPECT_EQ(r.date, "2026-12-14");
            if (r.desc == "Dentist at nine") {
                EXPECT_EQ(r.begin, "09:00 AM");
            }
        }

        // From here the copies agree: the next change asks nothing.
        if (texts(h.day).contains("Dentist at nine")) {
            h.appendToBlock("Dentist at nine", " sharp");
            EXPECT_EQ(boxes.shown().size(), before + 1);
            EXPECT_TRUE(descs(ReadRows(h.dbPath())).contains("Dentist at nine sharp"));
        }

        // The next case starts from the one row again, shown in both copies.
        ASSERT_NO_FATAL_FAILURE(startAgain());
    }
    EXPECT_EQ(boxes.pending(), 0);
}

// The other copy changed the block, and removes it while this copy's question
// about the change is open: the answer stands for the block as it is now, and
// the user is asked once.
TEST_F(TwoCopiesTest, ABlockRemovedWhileTheQuestionIsOpenIsAskedAboutOnce) {
    struct Case {
        const char *name;
        int answer;
        QStringList stored;
    } cases[] = {
        {"keep mine", dialogs::vbYes, {"Dentist at nine"}},
        {"keep theirs", dialogs::vbNo, {}},
        {"add mine", dialogs::vbCancel, {"Dentist at nine"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(other.store.change(other.only(kDay), {"10:00 AM", "11:00 AM", "Dentist moved"}).outcome,
                  planner::AppointStore::Outcome::Done);
        const size_t before = boxes.shown().size();
        boxes.whileNextBoxIsOpen(
            [this] { ASSERT_EQ(other.store.remove(other.only(kDay)).outcome, planner::AppointStore::Outcome::Done); });
        boxes.answer(c.answer);
        h.appendToBlock("Dentist", " at nine");
        ASSERT_EQ(boxes.shown().size(), before + 1);
        EXPECT_EQ(boxes.shown().back().text,
                  Vesk::ChangedElsewhereText("the appointment \"Dentist\" at 09:00 AM on 12/14/2026"));
        EXPECT_EQ(descs(ReadRows(h.dbPath())), c.stored);
        EXPECT_EQ(texts(h.day), c.stored);
        EXPECT_EQ(h.month->Day(kDay).StyleSet(), c.stored.isEmpty() ? "None" : "Event");
        ASSERT_NO_FATAL_FAILURE(startAgain());
    }
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(TwoCopiesTest, RemovingABlockAnotherCopyChangedKeepsTheirsAndTellsTheUser) {
    ASSERT_EQ(other.store.change(other.only(kDay), {"10:00 AM", "11:00 AM", "Dentist moved"}).outcome,
              planner::AppointStore::Outcome::Done);
    boxes.answer(dialogs::vbOK);
    h.removeBlock("Dentist");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "The appointment \"Dentist\" was not deleted: another copy of Dorvane changed it after you opened it. "
              "It is shown as that copy left it.");
    EXPECT_EQ(boxes.shown()[0].text, Vesk::NotDeletedText("the appointment \"Dentist\""));
    EXPECT_EQ(descs(ReadRows(h.dbPath())), QStringList{"Dentist moved"});
    EXPECT_EQ(texts(h.day), QStringList{"Dentist moved"});
    EXPECT_EQ(h.month->Day(kDay).StyleSet(), "Event");

    // Removed now that both see the same: no question.
    h.removeBlock("Dentist moved");
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    EXPECT_TRUE(texts(h.day).isEmpty());
}

TEST_F(TwoCopiesTest, RemovingABlockAnotherCopyRemovedAlreadyAsksNothing) {
    ASSERT_EQ(other.store.remove(other.only(kDay)).outcome, planner::AppointStore::Outcome::Done);
    h.removeBlock("Dentist");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    EXPECT_TRUE(texts(h.day).isEmpty());
    EXPECT_EQ(h.month->Day(kDay).StyleSet(), "None");
}

}  // namespace

}  // namespace plannertwocopiestest
