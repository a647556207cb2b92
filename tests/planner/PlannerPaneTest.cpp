// The planner pane: the day load, storing and removing blocks, the day marks and
// style sets, and the month and year views, on the real widgets offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <thread>

#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "planner/rules/AppointTable.h"
#include "platform/clock/Clock.h"
#include "tests/planner/PlannerHarness.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/TestSupport.h"

using namespace planner;

using plannertest::Harness;
using plannertest::InsertRows;
using plannertest::ReadRows;
using plannertest::Row;
using testsupport::SendMouse;

namespace {

// Sunday evening. Start-up shows the 13th, and tags made under this clock begin
// "2026-12-13T19:08:15.".
const QDateTime kNow(QDate(2026, 12, 13), QTime(19, 8, 15));

// Presses on the centre of block `index`'s top or bottom divider, makes a single move straight to
// the y of `toMinutes` and releases there. For example, toMinutes 690 ends the block at 11:30 AM.
void dragDivider(sscal::SSDay *day, int index, bool top, int toMinutes) {
    const QPoint from = day->dividerRect(index, top).center();
    const QPoint to(from.x(), day->yForMinutes(toMinutes));
    SendMouse(day->viewport(), QEvent::MouseButtonPress, from);
    SendMouse(day->viewport(), QEvent::MouseMove, to);
    SendMouse(day->viewport(), QEvent::MouseButtonRelease, to);
}

// The user selects a row and types a block's text.
void typeNewBlock(sscal::SSDay *day, int beginMinutes, const QString &text) {
    // Scrolls so the target row sits an hour below the top of the view. For beginMinutes 600, the
    // view starts at 9:00 and the 10:00 row is in view.
    day->scrollToMinutes(beginMinutes - 60);
    // The point lies 30 px into the block column and 3 px below the row's top line, so the click
    // lands inside the row that begins at beginMinutes and not on its border.
    const QPoint at(day->gutterWidth() + 30, day->yForMinutes(beginMinutes) + 3);
    testsupport::ClickAt(day->viewport(), at);
    // Return on the selected empty row opens the editor. The second Return commits the text, which
    // stores the block.
    QTest::keyClick(day, Qt::Key_Return);
    QTest::keyClicks(day->editor(), text);
    QTest::keyClick(day->editor(), Qt::Key_Return);
}

// The members are built in declaration order, so the clock and the scripted dialogs exist before
// the Harness builds the window, and they are destroyed after it.
class PlannerTest : public ::testing::Test {
protected:
    // Every fixture test begins after start-up, with the day view on the clock's date.
    void SetUp() override { h.start(); }
    void show(const QDate &d) { h.month->setDate(d); }

    testsupport::FixedClock clock{kNow};
    testsupport::ScriptedDialogs boxes;
    Harness h;
};

// The row is added after start-up has loaded the empty day. Calling FinishPlannerStartup again
// reloads the day, so the block appears.
TEST_F(PlannerTest, StartUpShowsTodayAndItsBlocks) {
    EXPECT_EQ(h.label->text(), "Sunday, December 13, 2026");
    EXPECT_EQ(h.month->date(), kNow.date());
    EXPECT_EQ(h.data.databaseName(), h.dbPath());
    EXPECT_EQ(h.c.DayViewDate, kNow.date());

    InsertRows(h.dbPath(), {{"t1", "2026-12-13", "09:00 AM", "10:00 AM", "today's", "Event"}});
    h.c.FinishPlannerStartup();
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "today's");
}

// The day number is padded to two digits: the 5th prints as "05" and the 1st as "01".
TEST(PlannerStart, DateCaptionPadsTheDay) {
    EXPECT_EQ(planner::DateCaption(QDate(2026, 12, 5)), "Saturday, December 05, 2026");
    EXPECT_EQ(planner::DateCaption(QDate(2031, 1, 1)), "Wednesday, January 01, 2031");
}

// The setting's folder wins only when it holds ruq.mdb, and blanks around it are trimmed. An empty
// folder or no setting both fall back to the program's data folder.
TEST(PlannerStart, DatabaseFolderComesFromTheSettingWhenItHoldsTheFile) {
    testsupport::TempHome home;
    paths::EnsureDataFolder();
    const QString programDb = home.dataFolder() + "/ruq.mdb";
    const QString withFile = home.root() + "/shared";
    const QString withoutFile = home.root() + "/empty";
    QDir().mkpath(withFile);
    QDir().mkpath(withoutFile);
    QFile::copy(programDb, withFile + "/ruq.mdb");
    struct Case {
        const char *name;
        QString setting;
        QString expected;
    } cases[] = {
        {"folder holding the file, with blanks", "  " + withFile + " ", withFile + "/ruq.mdb"},
        {"folder without the file", withoutFile, programDb},
        {"no setting", "", programDb},
    };
    // Each case overwrites the one setting before reading the path, so the cases do not leak into
    // each other.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Vesk::SetSettingValue("Calendar", "StringValue", c.setting, Vesk::REG_SZ);
        EXPECT_EQ(planner::PlannerDatabasePath(), c.expected);
    }
}

// A block typed at 10:00 spans one half-hour row, so it ends at 10:30. Its tag records when it was
// made (the 13th, per the clock), not the day it is on.
TEST_F(PlannerTest, ANewBlockIsStoredOnTheShownDayAndLaterEditsUpdateThatRow) {
    show(QDate(2026, 12, 14));
    typeNewBlock(h.day, 10 * 60, "Dentist");
    auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, "2026-12-14");
    EXPECT_EQ(rows[0].begin, "10:00 AM");
    EXPECT_EQ(rows[0].end, "10:30 AM");
    EXPECT_EQ(rows[0].desc, "Dentist");
    EXPECT_EQ(rows[0].style, "Event");
    EXPECT_TRUE(rows[0].tag.startsWith("2026-12-13T19:08:15.")) << rows[0].tag.toStdString();
    EXPECT_EQ(h.day->Tasks().Item(0).TagVariant().toString(), rows[0].tag);
    // Storing also re-marks the day in the month view with the block's style.
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 14)).StyleSet(), "Event");

    // Dragging the bottom divider to 11:30 changes only the end of the same row. NewTaskFlag is
    // back at 0, so the change updated the row instead of adding one.
    dragDivider(h.day, 0, false, 11 * 60 + 30);
    rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].end, "11:30 AM");
    EXPECT_EQ(rows[0].desc, "Dentist");
    EXPECT_EQ(h.c.NewTaskFlag, 0);
}

// The row for the 15th waits to show that the day view really turns to the next day.
TEST_F(PlannerTest, ABlockStillBeingTypedIsStoredOnItsDayWhenTheDateChanges) {
    InsertRows(h.dbPath(), {{"t1", "2026-12-15", "09:00 AM", "10:00 AM", "next day", "Event"}});
    show(QDate(2026, 12, 14));
    h.day->scrollToMinutes(8 * 60);
    const QPoint at(h.day->gutterWidth() + 30, h.day->yForMinutes(9 * 60) + 3);
    testsupport::ClickAt(h.day->viewport(), at);
    // Typing on a selected empty row opens the editor without Return. The text stays uncommitted
    // until the date changes.
    QTest::keyClicks(h.day, "Half typed");
    ASSERT_TRUE(h.day->isEditing());
    // Right arrow moves the month to the 15th. The half-typed block must first be stored on the
    // 14th, where it was typed. It becomes the second row, after the one inserted above.
    QTest::keyClick(h.month, Qt::Key_Right);
    const auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].desc, "Half typed");
    EXPECT_EQ(rows[1].date, "2026-12-14");
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "next day");
}

// The fixed clock stands still, so both blocks are made in the same instant, yet each must get a
// distinct tag.
TEST_F(PlannerTest, BlocksMadeWithinOneSecondGetTagsOfTheirOwn) {
    show(QDate(2026, 12, 14));
    typeNewBlock(h.day, 9 * 60, "first");
    typeNewBlock(h.day, 14 * 60, "second");
    auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 2u);
    // Different tags let an update find one row: moving the first block's top divider from 9:00 to
    // 8:00 leaves the 2 PM row as it was.
    EXPECT_NE(rows[0].tag, rows[1].tag);

    // Changing the first block touches its row alone.
    h.day->scrollToMinutes(7 * 60);
    dragDivider(h.day, 0, true, 8 * 60);
    rows = ReadRows(h.dbPath());
    EXPECT_EQ(rows[0].begin, "08:00 AM");
    EXPECT_EQ(rows[1].begin, "02:00 PM");
    EXPECT_EQ(rows[1].desc, "second");
}

// A block made after the computer's clock was set back carries the moment it
// was made, not one just after the tags made before the clock went back.
TEST_F(PlannerTest, ABlockMadeAfterTheClockWasSetBackCarriesTheTimeItWasMade) {
    // Each case makes three blocks on consecutive hours: 8 to 10 for the year case and 11 to 13
    // for the second case, so no two blocks share a row. 365*24*3600 s back from kNow lands on
    // 2025-12-13T19:08:15, and 1 s back lands on 19:08:14.
    show(QDate(2026, 12, 14));
    const struct {
        const char *name;
        qint64 backSeconds;
        const char *tagStart;
    } cases[] = {{"a year", 365 * 24 * 3600, "2025-12-13T19:08:15."}, {"a second", 1, "2026-12-13T19:08:14."}};
    int hour = 8;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting to kNow makes each case's "before" block at the same moment, after the
        // previous case left the clock set back.
        clk::SetFixed(kNow);
        typeNewBlock(h.day, 60 * hour++, QStringLiteral("before ") + c.name);
        clk::SetFixed(kNow.addSecs(-c.backSeconds));
        typeNewBlock(h.day, 60 * hour++, QStringLiteral("after ") + c.name);
        // "next" is made with the clock still set back. It must keep that time, not jump past the
        // later "before" tag.
        typeNewBlock(h.day, 60 * hour++, QStringLiteral("next ") + c.name);
        std::map<QString, QString> tags;
        for (const Row &r : ReadRows(h.dbPath())) tags[r.desc] = r.tag;
        const QString before = tags[QStringLiteral("before ") + c.name];
        const QString after = tags[QStringLiteral("after ") + c.name];
        const QString next = tags[QStringLiteral("next ") + c.name];
        EXPECT_TRUE(before.startsWith("2026-12-13T19:08:15.")) << before.toStdString();
        EXPECT_TRUE(after.startsWith(c.tagStart)) << after.toStdString();
        EXPECT_TRUE(next.startsWith(c.tagStart)) << next.toStdString();
        // The map keys are the descriptions, which are unique because each carries the case name,
        // so each lookup finds exactly one row.
        EXPECT_NE(after, next) << "the clock standing still still gives each block its own tag";
    }
}

// An index of -1, or a clear store flag, must add no row. Clearing the month's day styles first
// shows that the call still rebuilds the marks from the table, and that it leaves the data control
// selecting the whole table.
TEST_F(PlannerTest, SaveEventsWithoutAStoreOnlyRefreshTheMarks) {
    InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", "2026-12-20", "09:00 AM", "10:00 AM", "x", "Event"}});
    show(QDate(2026, 12, 14));
    h.day->Tasks().Add("9:00 AM", "10:00 AM", "unsaved");
    struct Case {
        const char *name;
        int index;
        bool store;
    } cases[] = {{"index -1", -1, true}, {"store flag not set", 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.month->clearDayStyles();
        h.c.SSDay1_SaveTask(c.index, 0, false, c.store);
        EXPECT_EQ(ReadRows(h.dbPath()).size(), 1u);
        EXPECT_EQ(h.month->Day(QDate(2026, 12, 20)).StyleSet(), "Event");
        EXPECT_EQ(h.data.selection(), planner::appoint::All());
    }
}

// The block's tag differs from the stored tag only in its last digit. Saving must not treat it as
// that row: it adds a row of its own and leaves "kept" at 9:00.
TEST_F(PlannerTest, AChangedBlockWhoseRowIsGoneIsAddedAndChangesNoOtherRow) {
    InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", "2026-12-14", "09:00 AM", "10:00 AM", "kept", "Event"}});
    show(QDate(2026, 12, 14));
    h.day->Tasks().Add("1:00 PM", "2:00 PM", "orphan");
    h.day->Tasks().Item(1).setTagVariant("2026-12-01T08:00:00.001");
    // The new-task mark is set for index 0 with true, before the block at index 1 is saved.
    h.c.SSDay1_MarkNewTask(0, true);
    h.c.SSDay1_SaveTask(1, 0, false, true);
    const auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].desc, "kept");
    EXPECT_EQ(rows[0].begin, "09:00 AM");
    EXPECT_EQ(rows[1].desc, "orphan");
    EXPECT_EQ(rows[1].date, "2026-12-14");
    // The block ends up carrying the tag of the row now stored for it, so later edits of the block
    // reach that row.
    EXPECT_EQ(h.day->Tasks().Item(1).TagVariant().toString(), rows[1].tag);
}

// The block was added straight to the view with no tag. Saving it as a change must still add a row
// instead of dropping it.
TEST_F(PlannerTest, AChangedBlockThatNeverGotARowIsAddedNotLost) {
    show(QDate(2026, 12, 14));
    h.day->Tasks().Add("1:00 PM", "2:00 PM", "stored late");
    h.c.SSDay1_MarkNewTask(0, true);
    h.c.SSDay1_SaveTask(0, 0, false, true);
    const auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "stored late");
    EXPECT_EQ(rows[0].date, "2026-12-14");
    EXPECT_EQ(h.day->Tasks().Item(0).TagVariant().toString(), rows[0].tag);
}

// The store and the delete must use the day the view was loaded for (DayViewDate), not the month
// view's current date.
TEST_F(PlannerTest, SaveAndDeleteUseTheDayLastLoadedEvenWhenTheMonthMovedQuietly) {
    show(QDate(2026, 12, 14));
    {
        // The month view moves without a date change reaching the planner.
        const QSignalBlocker quiet(h.month);
        // The signal blocker keeps SelChange from reaching the pane, so the month shows the 20th
        // while the day view still holds the 14th.
        h.month->setDate(QDate(2026, 12, 20));
    }
    typeNewBlock(h.day, 9 * 60, "on the shown day");
    auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, "2026-12-14");

    h.day->setSelectedTask(0);
    QTest::keyClick(h.day, Qt::Key_Delete);
    EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    // Deleting the only block resets the day to the "None" style set, which differs from "", the
    // value of a day never marked.
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 14)).StyleSet(), "None");
}

// UpdateDays marks the 14th before the day is shown. Each delete then re-marks the day from
// whatever rows remain.
TEST_F(PlannerTest, RemovingOneOfTwoBlocksKeepsTheMarkAndRemovingTheLastClearsIt) {
    InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", "2026-12-14", "09:00 AM", "10:00 AM", "one", "Event"},
                            {"2026-12-01T08:00:01.000", "2026-12-14", "11:00 AM", "12:00 PM", "two", "Event"}});
    h.c.UpdateDays();
    show(QDate(2026, 12, 14));
    ASSERT_EQ(h.day->Tasks().Count(), 2);

    h.day->setSelectedTask(0);
    QTest::keyClick(h.day, Qt::Key_Delete);
    auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "two");
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 14)).StyleSet(), "Event");
    EXPECT_EQ(h.year->Day(QDate(2026, 12, 14)).StyleSet(), "Event");

    h.day->setSelectedTask(0);
    QTest::keyClick(h.day, Qt::Key_Delete);
    EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 14)).StyleSet(), "None");
    EXPECT_EQ(h.year->Day(QDate(2026, 12, 14)).StyleSet(), "None");
}

// In the month view, Event and None use only a fore colour and the other three only a back colour.
// In the year view, only None uses the fore colour. Each case checks the colour on the side used
// and that the other side is unset.
TEST_F(PlannerTest, TheFiveStyleSetsCarryTheirColours) {
    struct Case {
        const char *name;
        bool monthFore, yearFore;
        quint32 colour;
    } cases[] = {
        {"Event", true, false, 255},       {"Meeting", false, false, 65535}, {"Vacation", false, false, 65280},
        {"Other", false, false, 16776960}, {"None", true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const sscal::SSStyleSet *m = h.month->styleSet(c.name);
        const sscal::SSStyleSet *y = h.year->styleSet(c.name);
        ASSERT_TRUE(m && y);
        EXPECT_EQ(c.monthFore ? m->hasForeColor() : m->hasBackColor(), true);
        EXPECT_EQ(c.monthFore ? m->hasBackColor() : m->hasForeColor(), false);
        EXPECT_EQ(c.monthFore ? m->ForeColor() : m->BackColor(), c.colour);
        EXPECT_EQ(c.yearFore ? y->ForeColor() : y->BackColor(), c.colour);
        EXPECT_EQ(c.yearFore ? y->hasBackColor() : y->hasForeColor(), false);
    }
}

// For each date, the last row with a non-empty style sets the mark. On the 1st, Vacation follows
// Meeting. A style name outside the five is still set. On the 5th, the empty style of t10 does not
// clear the Vacation from t9, even though t9 is written as 12/05/2026.
TEST_F(PlannerTest, UpdateDaysMarksEachDateWithTheStyleOfItsLastRow) {
    InsertRows(h.dbPath(), {
                               {"t1", "2026-12-01", "09:00 AM", "10:00 AM", "a", "Meeting"},
                               {"t2", "2026-12-01", "11:00 AM", "12:00 PM", "b", "Vacation"},
                               {"t3", "2026-12-02", "09:00 AM", "10:00 AM", "c", "Made up"},
                               {"t4", "2150-01-01", "09:00 AM", "10:00 AM", "d", "Event"},
                               {"t5", "", "09:00 AM", "10:00 AM", "e", "Event"},
                               {"t6", "2026-12-03", "09:00 AM", "10:00 AM", "f", ""},
                               // One day in two text forms: the last row of either that has a style counts.
                               {"t7", "12/05/2026", "09:00 AM", "10:00 AM", "g", "Meeting"},
                               {"t8", "2026-12-05", "09:00 AM", "10:00 AM", "h", "Other"},
                               {"t9", "12/05/2026", "09:00 AM", "10:00 AM", "i", "Vacation"},
                               {"t10", "2026-12-05", "09:00 AM", "10:00 AM", "j", ""},
                           });
    // This block shows that UpdateDays touches only the marks: the day view, caption, selection
    // and end-of-data state are checked afterwards.
    h.day->Tasks().Add("9:00 AM", "10:00 AM", "untouched");
    h.c.UpdateDays();
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 1)).StyleSet(), "Vacation");
    EXPECT_EQ(h.year->Day(QDate(2026, 12, 1)).StyleSet(), "Vacation");
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 2)).StyleSet(), "Made up");
    EXPECT_EQ(h.month->Day(QDate(2150, 1, 1)).StyleSet(), "Event");
    // The month view marks the 2150 date, but the year view leaves it at "".
    EXPECT_EQ(h.year->Day(QDate(2150, 1, 1)).StyleSet(), "");
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 3)).StyleSet(), "");
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 5)).StyleSet(), "Vacation");
    EXPECT_EQ(h.year->Day(QDate(2026, 12, 5)).StyleSet(), "Vacation");
    EXPECT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.label->text(), "Sunday, December 13, 2026");
    EXPECT_EQ(h.data.selection(), planner::appoint::All());
    EXPECT_TRUE(h.data.Eof());
}

// Start-up marks the days the month view shows; every other day's mark is read
// beside the program and set in a later turn of the event loop, or made at once
// when a calendar turns to other days before that.
TEST_F(PlannerTest, StartUpMarksTheShownDaysFirstAndEveryOtherDayBeforeItIsShown) {
    // Start-up's first pass marks only the grid's days, Nov 29 to Jan 9. The 2020 row lies outside
    // it and is marked by the background read, or at once when a view turns to it. On the 20th,
    // Other follows Meeting, so Other is the mark.
    InsertRows(h.dbPath(), {
                               {"t1", "2026-12-20", "09:00 AM", "10:00 AM", "a", "Meeting"},
                               {"t2", "2027-01-09", "09:00 AM", "10:00 AM", "b", "Event"},
                               {"t3", "2020-01-01", "09:00 AM", "10:00 AM", "c", "Vacation"},
                               {"t4", "2026-12-20", "11:00 AM", "12:00 PM", "d", "Other"},
                               {"t5", "2026-11-29", "09:00 AM", "10:00 AM", "e", "Meeting"},
                           });
    // This gives the marks of both views for one date, so each check covers the month and the year
    // view together.
    const auto marks = [&](const QDate &d) {
        return QStringList{h.month->Day(d).StyleSet(), h.year->Day(d).StyleSet()};
    };
    // Each turn differs only in what happens before the event loop runs. Doing nothing leaves the
    // 2020 mark pending, while turning the month to January 2020 or opening the year panel must
    // mark it at once.
    struct Turn {
        const char *name;
        std::function<void()> beforeLoop;
    } turns[] = {
        {"event loop", [] {}},
        {"month turned", [&] { h.month->setDate(QDate(2020, 1, 15)); }},
        {"year panel", [&] { h.c.Command1_Click(); }},
    };
    for (const Turn &turn : turns) {
        SCOPED_TRACE(turn.name);
        // Clearing the marks and resetting the month lets each turn start from the same unmarked
        // state.
        h.c.ClearDayMarks();
        h.month->setDate(kNow.date());
        h.c.FinishPlannerStartup();
        // The grid's first and last days belong to the months around it.
        EXPECT_EQ(marks(QDate(2026, 11, 29)), QStringList({"Meeting", "Meeting"}));
        EXPECT_EQ(marks(QDate(2026, 12, 20)), QStringList({"Other", "Other"}));
        EXPECT_EQ(marks(QDate(2027, 1, 9)), QStringList({"Event", "Event"}));
        const bool waits = QByteArrayView(turn.name) == "event loop";
        turn.beforeLoop();
        // When waiting, the 2020-01-01 row is still unmarked and the read is pending. In the other
        // turns, the turn itself marked the day and nothing is left pending.
        EXPECT_EQ(marks(QDate(2020, 1, 1)), waits ? QStringList({"", ""}) : QStringList({"Vacation", "Vacation"}));
        EXPECT_EQ(h.c.DayMarksPending(), waits);
        // qWaitFor spins the event loop until the read's result is applied, failing after
        // testsupport::kHangMs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.c.DayMarksPending(); }, testsupport::kHangMs));
        EXPECT_EQ(marks(QDate(2020, 1, 1)), QStringList({"Vacation", "Vacation"}));
        EXPECT_EQ(marks(QDate(2026, 12, 20)), QStringList({"Other", "Other"}));
    }
}

// The window's start-up draws the month view before any work beside the
// program starts (the read of the other days' marks, the deep check of the
// file): that work waits for the first drawing and starts a moment after it.
TEST(PlannerStartUp, WorkBesideTheProgramStartsAfterTheWindowIsFirstDrawn) {
    // No fixture here: the rows must be in place before start(), and the paint watch must be
    // installed first.
    testsupport::FixedClock clock{kNow};
    testsupport::ScriptedDialogs boxes;
    Harness h;
    InsertRows(h.dbPath(), {
                               {"t1", "2020-01-01", "09:00 AM", "10:00 AM", "a", "Vacation"},
                               {"t2", "2026-12-13", "09:00 AM", "10:00 AM", "b", "Meeting"},
                           });
    // The filter returns false, so each paint still reaches the month view. It only records the
    // background-work state at that moment.
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Paint) painted();
            return false;
        }
    } watch;
    std::vector<bool> heldWhileDrawn;
    watch.painted = [&] { heldWhileDrawn.push_back(h.data.besideWorkHeld()); };
    h.month->installEventFilter(&watch);

    // Right after start-up, the background work is still held and the other days' marks are
    // pending, while today's mark (a shown day) is already set.
    h.start();
    EXPECT_TRUE(h.data.besideWorkHeld());
    EXPECT_TRUE(h.c.DayMarksPending());
    EXPECT_EQ(h.month->Day(kNow.date()).StyleSet(), "Meeting");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.c.DayMarksPending(); }, testsupport::kHangMs));
    ASSERT_FALSE(heldWhileDrawn.empty());
    // The month view's first paint happened while the background work was held, so that work began
    // only after the first drawing.
    EXPECT_TRUE(heldWhileDrawn.front());
    EXPECT_FALSE(h.data.besideWorkHeld());
    EXPECT_EQ(h.month->Day(QDate(2020, 1, 1)).StyleSet(), "Vacation");
    EXPECT_EQ(h.year->Day(QDate(2020, 1, 1)).StyleSet(), "Vacation");
}

// The marks read beside the program at start-up may be older than a block the
// user stores before they arrive: they are dropped, and the marks made after
// the store stand.
TEST_F(PlannerTest, MarksReadBesideBeforeAStoreNeverOverwriteTheMarksMadeAfterIt) {
    // The fixture's start-up already drew the window, so once the hold is released the read runs
    // as soon as FinishPlannerStartup asks for it.
    InsertRows(h.dbPath(), {{"t1", "2020-01-01", "09:00 AM", "10:00 AM", "a", "Vacation"}});
    // The window drawn, work beside the program starts as soon as it is asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.data.besideWorkHeld(); }, testsupport::kHangMs));
    h.c.FinishPlannerStartup();
    ASSERT_TRUE(h.c.DayMarksPending());
    // The read is done; what it found waits for the event loop.
    while (h.data.scanBesideRunning()) std::this_thread::yield();
    // Another copy adds a row to that day; this one stores a block on the shown day.
    InsertRows(h.dbPath(), {{"t2", "2020-01-01", "11:00 AM", "12:00 PM", "b", "Meeting"}});
    // This store re-marks from the table, which now holds the Meeting row. It must also cancel the
    // pending result, which was read when only the Vacation row existed.
    typeNewBlock(h.day, 10 * 60, "Dentist");
    EXPECT_FALSE(h.c.DayMarksPending());
    EXPECT_EQ(h.month->Day(QDate(2020, 1, 1)).StyleSet(), "Meeting");
    // Any queued result of the old read is delivered here. It must be dropped, leaving Meeting on
    // 2020-01-01 in both views.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.month->Day(QDate(2020, 1, 1)).StyleSet(), "Meeting");
    EXPECT_EQ(h.year->Day(QDate(2020, 1, 1)).StyleSet(), "Meeting");
    EXPECT_EQ(h.month->Day(kNow.date()).StyleSet(), "Event");
}

// The file is removed before start-up. The one OK answer covers the single report; the later date
// change and UpdateDays must show no further box and must not create the file.
TEST(PlannerWithoutDatabase, IsReportedOnceAndShowsNothing) {
    testsupport::FixedClock clock(kNow);
    testsupport::ScriptedDialogs boxes;
    Harness h;
    QFile::remove(h.dbPath());
    boxes.answer(dialogs::vbOK);
    h.start();
    h.month->setDate(QDate(2026, 12, 14));
    h.c.UpdateDays();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(h.dbPath()));
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 14)).StyleSet(), "");
    EXPECT_EQ(h.day->Tasks().Count(), 0);
}

// All four date forms are read as Dec 13 and written back as "12/13/26". The blocks follow the
// table's row order, so "later" (inserted first) comes before the 9:00 block.
TEST_F(PlannerTest, LoadingADayRewritesTheSelectedDateAndFillsTheViewInRowOrder) {
    InsertRows(h.dbPath(), {{"t1", "2026-12-13", "02:00 PM", "03:00 PM", "later", "Event"},
                            {"t2", "2026-12-13", "09:00 AM", "10:00 AM", "earlier", "Event"},
                            {"t3", "2031-03-04", "09:00 AM", "10:00 AM", "far ahead", "Event"}});
    const char *forms[] = {"December 13, 2026", "2026-12-13", "12/13/2026", "12/13/26"};
    for (const char *form : forms) {
        SCOPED_TRACE(form);
        h.c.SelectedDateText = form;
        h.c.LoadDayTasks();
        // The written-back form is always two-digit MM/dd/yy, whatever form was given.
        EXPECT_EQ(h.c.SelectedDateText, "12/13/26");
        ASSERT_EQ(h.day->Tasks().Count(), 2);
        EXPECT_EQ(h.day->Tasks().Item(0).Text(), "later");
        EXPECT_EQ(h.day->Tasks().Item(1).TagVariant().toString(), "t2");
    }
    h.c.SelectedDateText = "03/04/31";
    h.c.LoadDayTasks();
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "far ahead");

    h.c.SelectedDateText = "12/25/26";
    h.c.LoadDayTasks();
    EXPECT_EQ(h.day->Tasks().Count(), 0);

    // Text that is no date leaves the view as it was.
    h.day->Tasks().Add("9:00 AM", "10:00 AM", "kept");
    // Text that is not a date stops the load before it clears the view, so the manually added
    // block stays.
    h.c.SelectedDateText = "someday";
    h.c.LoadDayTasks();
    EXPECT_EQ(h.day->Tasks().Count(), 1);
}

// The load stops at a row with a null description: "after", which comes later in row order, is
// never shown.
TEST_F(PlannerTest, ARowWithoutTextEndsTheLoadThere) {
    InsertRows(h.dbPath(), {{"t1", "2026-12-13", "09:00 AM", "10:00 AM", "shown", "Event"},
                            {"t2", "2026-12-13", "11:00 AM", "12:00 PM", QString(), "Event"},
                            {"t3", "2026-12-13", "01:00 PM", "02:00 PM", "after", "Event"}});
    h.c.SelectedDateText = "12/13/26";
    h.c.LoadDayTasks();
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "shown");
}

TEST_F(PlannerTest, MonthDateChangesSetCaptionSelectedDateAndDay) {
    InsertRows(h.dbPath(), {{"t1", "2027-01-05", "09:00 AM", "10:00 AM", "new year", "Event"}});
    // The caption written on a date change pads nothing ("January 5"), unlike DateCaption's "05"
    // form used at start-up.
    h.month->setDateText("01/05/27");
    EXPECT_EQ(h.label->text(), "Tuesday, January 5, 2027");
    EXPECT_EQ(h.c.SelectedDateText, "01/05/27");
    ASSERT_EQ(h.day->Tasks().Count(), 1);

    // An empty date text sets the caption and leaves the view alone.
    h.c.SSMonth1_SelChange(QString());
    // An empty date text empties SelectedDateText but loads nothing, so the block from the 5th
    // remains.
    EXPECT_EQ(h.c.SelectedDateText, "");
    EXPECT_EQ(h.day->Tasks().Count(), 1);
}

// GoToToday returns the month, caption and day view to the clock's date from a date months away.
TEST_F(PlannerTest, GoToTodayBringsTheMonthCaptionAndDayBack) {
    InsertRows(h.dbPath(), {{"t1", "2026-12-13", "09:00 AM", "10:00 AM", "today's", "Event"}});
    show(QDate(2027, 3, 1));
    h.c.GoToToday();
    EXPECT_EQ(h.month->date(), QDate(2026, 12, 13));
    EXPECT_EQ(h.label->text(), "Sunday, December 13, 2026");
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "today's");
}

// The year view is set to 2020 before each open, and each open still jumps it to the month's date.
// A second open therefore behaves the same as the first.
TEST_F(PlannerTest, YearPanelOpensOnTheMonthDateAndASingleClickMovesOnlyTheSelectedDate) {
    show(QDate(2026, 12, 14));
    for (int i = 0; i < 2; ++i) {
        h.year->setDate(QDate(2020, 1, 1));
        h.c.Command1_Click();
        EXPECT_EQ(h.year->date(), QDate(2026, 12, 14));
        EXPECT_TRUE(h.panel->isVisible());
        EXPECT_EQ(Vesk::CurrentHint(), "Double-click a date or click the caption to close.");
    }
    // A single click moves only SelectedDateText. The month view stays on the 14th until the panel
    // closes.
    QTest::mouseClick(h.year, Qt::LeftButton, {}, h.year->dayRect(QDate(2026, 3, 10)).center());
    EXPECT_EQ(sscal::ParseDate(h.c.SelectedDateText), QDate(2026, 3, 10));
    // Closing through the caption keeps the month on the 14th and rewrites the caption from it.
    QTest::mouseClick(h.year, Qt::LeftButton, {}, h.year->captionRect().center());
    EXPECT_FALSE(h.panel->isVisible());
    EXPECT_EQ(h.month->date(), QDate(2026, 12, 14));
    EXPECT_EQ(h.label->text(), "Monday, December 14, 2026");

    h.c.Command1_Click();
    // A double-click on a date both closes the panel and moves the month, selected date and
    // caption to that date.
    QTest::mouseDClick(h.year, Qt::LeftButton, {}, h.year->dayRect(QDate(2026, 7, 4)).center());
    EXPECT_FALSE(h.panel->isVisible());
    EXPECT_EQ(h.month->date(), QDate(2026, 7, 4));
    EXPECT_EQ(h.c.SelectedDateText, "07/04/26");
    EXPECT_EQ(h.label->text(), "Saturday, July 4, 2026");
}

// DropOnMonthDay asks for the menu only when the dropped value matches the list's selection while
// the list is visible. In every case the drop still selects the day under the point.
TEST_F(PlannerTest, DropsOnTheMonthSelectTheDayAndAskForTheMenu) {
    struct Case {
        const char *name;
        QString value, listSelection;
        bool listVisible;
        bool menu;
    } cases[] = {
        {"the contact list's line", "Baker, Bob", "Baker, Bob", true, true},
        {"nothing selected in the list", "", "", true, true},
        {"an empty value while the list is hidden, no selection", "", "Baker, Bob", false, false},
        {"another value", "Smith, Jane", "Baker, Bob", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        show(QDate(2026, 12, 14));
        const QPoint at = h.month->dayRect(QDate(2026, 12, 22)).center();
        EXPECT_EQ(h.c.DropOnMonthDay(c.value, at, c.listSelection, c.listVisible), c.menu);
        EXPECT_EQ(h.month->date(), QDate(2026, 12, 22));
        EXPECT_EQ(h.c.SelectedDateText, "12/22/26");
        EXPECT_EQ(h.label->text(), "Tuesday, December 22, 2026");
    }
    // On the date already selected the date stays and the drop's own load shows
    // what the database holds now.
    InsertRows(h.dbPath(), {{"t1", "2026-12-22", "09:00 AM", "10:00 AM", "added elsewhere", "Event"}});
    // Dropping on the date already selected raises no SelChange. The drop still reloads the day
    // itself, so the row added after the last load appears.
    QSignalSpy changes(h.month, &sscal::SSCalendarBase::SelChange);
    EXPECT_TRUE(h.c.DropOnMonthDay("", h.month->dayRect(QDate(2026, 12, 22)).center(), "", true));
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "added elsewhere");

    // Where no day lies nothing moves and no menu comes.
    EXPECT_FALSE(h.c.DropOnMonthDay("", h.month->captionRect().center(), "", true));
    // A drop on the caption finds no day: it returns false and leaves the date on the 22nd.
    EXPECT_EQ(h.month->date(), QDate(2026, 12, 22));
}

// Each step is judged by the hint it writes itself: the real pointer and the
// window manager's focus changes may write theirs beside it on a shared display.
TEST_F(PlannerTest, HintsFollowFocusAndThePointer) {
    // The sink collects only the hints this test causes. It is reset at the end so later tests do
    // not write into this local list.
    QStringList hints;
    Vesk::SetHintSink([&hints](const QString &text) { hints << text; });
    const auto focus = [](QWidget *w, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(w, &event);
    };
    focus(h.month, QEvent::FocusIn);
    EXPECT_EQ(hints, QStringList{QStringLiteral("Press CTRL+T to go to today.")});
    hints.clear();
    focus(h.month, QEvent::FocusOut);
    EXPECT_EQ(hints, QStringList{QString()});
    hints.clear();
    // A plain move with no button over the day view's viewport gives the divider hint.
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 90), h.day->viewport()->mapToGlobal(QPointF(90, 90)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(h.day->viewport(), &move);
    EXPECT_EQ(hints, QStringList{QStringLiteral("Drag horizontal divider bars to adjust times.")});
    Vesk::SetHintSink(nullptr);
}

// The pane is built on a bare widget, without the harness. Error 11 sets the response to -1, while
// 3024 leaves the caller's value unchanged.
TEST(PlannerErrors, ErrorElevenIsAnsweredTheRestLeftAlone) {
    QWidget client;
    planner::PlannerPane pane(&client);
    int response = 1;
    pane.Data1_Error(11, response);
    EXPECT_EQ(response, -1);
    response = 1;
    pane.Data1_Error(3024, response);
    EXPECT_EQ(response, 1);
}

}  // namespace

// A user's session on one day, with the mouse and keys only: a block made by a
// double click, its end dragged, its text retyped and appended to, then removed;
// a reload shows what the database holds at each point.
TEST_F(PlannerTest, AUsersDayWithMouseAndKeysLeavesTheDatabaseAsShown) {
    // A double-click on the 9:00 row, after a single click selects it, opens the editor for a new
    // block there.
    show(QDate(2026, 12, 14));
    sscal::SSDay *day = h.day;
    day->scrollToMinutes(8 * 60);
    const QPoint nine(day->gutterWidth() + 30, day->yForMinutes(9 * 60) + 3);
    testsupport::ClickAt(day->viewport(), nine);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(nine), day->viewport()->mapToGlobal(QPointF(nine)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(day->viewport(), &dbl);
    ASSERT_TRUE(day->isEditing());
    QTest::keyClicks(day->editor(), "Standup");
    QTest::keyClick(day->editor(), Qt::Key_Return);
    auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].begin, "09:00 AM");
    EXPECT_EQ(rows[0].desc, "Standup");

    // Dragging the bottom divider first, then the top one, moves the block to 08:30–10:00. Each
    // drag updates the one row.
    dragDivider(day, 0, false, 10 * 60);
    dragDivider(day, 0, true, 8 * 60 + 30);
    rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].begin, "08:30 AM");
    EXPECT_EQ(rows[0].end, "10:00 AM");

    // F2 selects the text, so typing replaces it; typing on a selected block appends.
    day->setFocus();
    // F2 selects the whole text, so "Planning" replaces "Standup". Typing on the selected block
    // without F2 appends " call".
    QTest::keyClick(day, Qt::Key_F2);
    ASSERT_TRUE(day->isEditing());
    QTest::keyClicks(day->editor(), "Planning");
    QTest::keyClick(day->editor(), Qt::Key_Return);
    QTest::keyClicks(day, " call");
    ASSERT_TRUE(day->isEditing());
    QTest::keyClick(day->editor(), Qt::Key_Return);
    rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "Planning call");

    // Turning to the 15th and back reloads the day from the table, so the checks below see what
    // was stored, not what the view kept.
    h.month->setDate(QDate(2026, 12, 15));
    h.month->setDate(QDate(2026, 12, 14));
    ASSERT_EQ(day->Tasks().Count(), 1);
    EXPECT_EQ(day->Tasks().Item(0).Text(), "Planning call");
    EXPECT_EQ(day->Tasks().Item(0).BeginTimeText(), "08:30 AM");
    EXPECT_EQ(day->Tasks().Item(0).EndTimeText(), "10:00 AM");

    // Clicking the block's centre selects it, and Delete removes both the row and the block. The
    // day's mark becomes "None".
    const QPoint on = day->taskRect(0).center();
    testsupport::ClickAt(day->viewport(), on);
    QTest::keyClick(day, Qt::Key_Delete);
    EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    EXPECT_EQ(day->Tasks().Count(), 0);
    EXPECT_EQ(h.month->Day(QDate(2026, 12, 14)).StyleSet(), "None");
}

// The two-digit year the load writes back must not move a later load, a drop's
// own load or a store into another century.
TEST_F(PlannerTest, DaysBeyondTheTwoDigitYearWindowStayInTheirCentury) {
    // Both dates are outside the century that "yy" alone would give. Their "MM/dd/yy" text must
    // not move a load or a store to 1961 or 2047.
    for (const QDate d : {QDate(2061, 3, 5), QDate(1947, 3, 5)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        const QString iso = d.toString(Qt::ISODate);
        InsertRows(h.dbPath(), {{"t" + iso, iso, "09:00 AM", "10:00 AM", "on " + iso, "Event"}});
        // Showing the day before keeps the target date in the grid and makes the drop a real date
        // change.
        show(d.addDays(-1));
        const QPoint at = h.month->dayRect(d).center();
        EXPECT_TRUE(h.c.DropOnMonthDay("", at, "", true));
        EXPECT_EQ(h.c.SelectedDateText, d.toString("MM/dd/yy"));
        EXPECT_EQ(h.c.DayViewDate, d);
        ASSERT_EQ(h.day->Tasks().Count(), 1);
        EXPECT_EQ(h.day->Tasks().Item(0).Text(), "on " + iso);

        // As a scheduling command reloads the day after adding its row.
        h.day->Tasks().RemoveAll();
        // With the view emptied, this reload runs from the two-digit SelectedDateText alone and
        // must still find the full-century day.
        h.c.LoadDayTasks();
        EXPECT_EQ(h.c.DayViewDate, d);
        EXPECT_EQ(h.day->Tasks().Count(), 1);

        // The block is stored with the full ISO date of the shown day. rows.back() is that block,
        // since it is the last row inserted.
        typeNewBlock(h.day, 11 * 60, "typed");
        const auto rows = ReadRows(h.dbPath());
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().desc, "typed");
        EXPECT_EQ(rows.back().date, iso);
    }
}

// "Yea&r" from the keyboard: the year view takes the keys at once, Enter picks the
// date and the keys go back to the month view; Escape closes without a change.
TEST_F(PlannerTest, TheYearPanelWorksFromTheKeyboardAlone) {
    // The window is shown and activated, so the focus checks below see real keyboard focus.
    h.window.show();
    QApplication::setActiveWindow(&h.window);
    show(QDate(2026, 12, 14));
    h.month->setFocus();
    h.c.Command1_Click();
    ASSERT_TRUE(h.year->hasFocus());
    EXPECT_EQ(Vesk::CurrentHint(), "Double-click a date or click the caption to close.");
    // PageDown moves a year and Right moves a day: Dec 14, 2026 becomes Dec 15, 2027. Enter picks
    // that date and returns focus to the month view.
    QTest::keyClick(h.year, Qt::Key_PageDown);
    QTest::keyClick(h.year, Qt::Key_Right);
    QTest::keyClick(h.year, Qt::Key_Return);
    EXPECT_FALSE(h.panel->isVisible());
    EXPECT_EQ(h.month->date(), QDate(2027, 12, 15));
    EXPECT_EQ(h.c.DayViewDate, QDate(2027, 12, 15));
    EXPECT_TRUE(h.month->hasFocus());

    // The month view has the keys again: Left moves to the 14th, and the day view follows.
    QTest::keyClick(h.month, Qt::Key_Left);
    EXPECT_EQ(h.c.DayViewDate, QDate(2027, 12, 14));
    h.c.Command1_Click();
    QTest::keyClick(h.year, Qt::Key_Down);
    // Escape closes the panel without applying the Down move, so the month stays on the 14th.
    QTest::keyClick(h.year, Qt::Key_Escape);
    EXPECT_FALSE(h.panel->isVisible());
    EXPECT_EQ(h.month->date(), QDate(2027, 12, 14));
    EXPECT_TRUE(h.month->hasFocus());
}

// Each pane keeps its own selected day and shown day: a day chosen in one planner
// leaves another as it was.
TEST(PlannerPaneAlone, TwoPanesKeepTheirOwnSelectedAndShownDay) {
    // Two panes on bare widgets, with no window. Each is pointed at the same file and started on
    // its own.
    testsupport::TempHome home;
    ASSERT_TRUE(paths::EnsureDataFolder().ok);
    testsupport::FixedClock clock(kNow);
    QWidget first, second;
    planner::PlannerPane one(&first), other(&second);
    for (planner::PlannerPane *pane : {&one, &other}) {
        pane->store().useFile(home.dataFolder() + QStringLiteral("/ruq.mdb"));
        pane->FinishPlannerStartup();
    }
    // Both panes start on the clock's date. Changing one pane's month then changes only that
    // pane's selected and shown day.
    ASSERT_EQ(other.SelectedDateText, "12/13/26");
    one.SSMonth1->setDate(QDate(2026, 12, 24));
    EXPECT_EQ(one.SelectedDateText, "12/24/26");
    EXPECT_EQ(one.DayViewDate, QDate(2026, 12, 24));
    EXPECT_EQ(other.SelectedDateText, "12/13/26");
    EXPECT_EQ(other.DayViewDate, QDate(2026, 12, 13));
}
