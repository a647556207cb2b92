// Rows written as another tool or an older file writes them, worked on through
// the day view with the mouse and keys: a block's edit and removal change the
// row it shows and no other, whatever its tag holds, and a day shown in the
// month view with a mark shows its rows in the day view whatever form its date
// is stored in.
#include <gtest/gtest.h>

#include <QApplication>

#include "planner/WeekataGlance.h"
#include "platform/clock/Clock.h"
#include "tests/planner/PlannerHarness.h"

using plannertest::Harness;
using plannertest::InsertRows;
using plannertest::ReadRows;
using plannertest::Row;
using plannertest::descs;
using plannertest::texts;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace plannerrowidentitytest {

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(19, 8, 15));
const QDate kDay(2026, 12, 14);

class RowIdentityTest : public ::testing::Test {
protected:
    void SetUp() override { h.start(); }

    // The month view turns to `day`, as a click on it would.
    void show(const QDate &day) {
        h.month->setDate(day.addDays(1));
        h.month->setDate(day);
        h.day->scrollToMinutes(7 * 60);
    }
    testsupport::FixedClock clock{kNow};
    testsupport::ScriptedDialogs boxes;
    Harness h;
};

TEST_F(RowIdentityTest, TwoRowsOfOneDayWithOneTagAreEachEditedAndRemovedAlone) {
    InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", "2026-12-14", "09:00 AM", "10:00 AM", "first", "Event"},
                            {"2026-12-01T08:00:00.000", "2026-12-14", "11:00 AM", "12:00 PM", "second", "Event"}});
    show(kDay);
    ASSERT_EQ(texts(h.day), QStringList({"first", "second"}));

    h.appendToBlock("second", " call");
    auto rows = ReadRows(h.dbPath());
    EXPECT_EQ(descs(rows), QStringList({"first", "second call"}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].begin, "09:00 AM");
    EXPECT_EQ(rows[1].begin, "11:00 AM");

    h.appendToBlock("first", " thing");
    EXPECT_EQ(descs(ReadRows(h.dbPath())), QStringList({"first thing", "second call"}));

    h.removeBlock("second call");
    EXPECT_EQ(descs(ReadRows(h.dbPath())), QStringList({"first thing"}));
    show(kDay);
    EXPECT_EQ(texts(h.day), QStringList({"first thing"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RowIdentityTest, ARowWithAnEmptyOrMissingTagIsEditedInPlaceAndRemoved) {
    struct Case {
        const char *name;
        QString tag;
    } cases[] = {{"empty tag", QStringLiteral("")}, {"missing tag", QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InsertRows(h.dbPath(), {{c.tag, "2026-12-14", "09:00 AM", "10:00 AM", "untagged", "Event"},
                                {"2026-12-01T08:00:00.000", "2026-12-14", "11:00 AM", "12:00 PM", "tagged", "Event"}});
        show(kDay);
        h.appendToBlock("untagged", " edited");
        auto rows = ReadRows(h.dbPath());
        EXPECT_EQ(descs(rows), QStringList({"untagged edited", "tagged"}));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].tag, c.tag);
        EXPECT_EQ(rows[0].tag.isNull(), c.tag.isNull());

        h.removeBlock("untagged edited");
        EXPECT_EQ(descs(ReadRows(h.dbPath())), QStringList({"tagged"}));
        show(kDay);
        EXPECT_EQ(texts(h.day), QStringList({"tagged"}));

        h.removeBlock("tagged");
        EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RowIdentityTest, ADateStoredInAnotherFormIsShownChangedAndRemovedOnItsDay) {
    struct Case {
        const char *stored;
        QDate day;
    } cases[] = {
        {"2031-01-16 00:00:00", QDate(2031, 1, 16)},
        {"03/04/31", QDate(2031, 3, 4)},
        {"2031-3-5", QDate(2031, 3, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // The row of the other form is the day's last: its style marks the day.
        InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", c.day.toString(Qt::ISODate), "11:00 AM", "12:00 PM",
                                 "plain", "Event"},
                                {"2026-12-01T08:00:01.000", c.stored, "09:00 AM", "10:00 AM", "odd", "Meeting"}});
        h.c.UpdateDays();
        show(c.day);
        EXPECT_EQ(h.month->Day(c.day).StyleSet(), "Meeting");
        ASSERT_EQ(texts(h.day), QStringList({"plain", "odd"}));

        h.appendToBlock("odd", " changed");
        auto rows = ReadRows(h.dbPath());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].desc, "plain");
        EXPECT_EQ(rows[1].desc, "odd changed");
        EXPECT_EQ(rows[1].date, c.stored) << "the row keeps its own form";

        // The week window shows the day's rows as the day view does.
        show(c.day.addDays(-1));
        planner::WeekataGlance *week = planner::WeekataGlance::Open(h.month);
        EXPECT_EQ(texts(week->views()[0]), QStringList({"plain", "odd changed"}));
        planner::WeekataGlance::UnloadExisting();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        show(c.day);
        h.removeBlock("odd changed");
        EXPECT_EQ(descs(ReadRows(h.dbPath())), QStringList({"plain"}));
        EXPECT_EQ(h.month->Day(c.day).StyleSet(), "Event");
        show(c.day);
        EXPECT_EQ(texts(h.day), QStringList({"plain"}));
        h.removeBlock("plain");
        EXPECT_TRUE(ReadRows(h.dbPath()).empty());
        EXPECT_EQ(h.month->Day(c.day).StyleSet(), "None");
    }
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace

}  // namespace plannerrowidentitytest
