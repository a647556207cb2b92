// The week window: the six days after the month view's date with their
// captions, read through the window's own connection and rebuilt on every
// activation; and its look, rendered to PNG (in $DORVANE_LOOK_DIR, else the
// working folder) for a check by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include "common/Vesk.h"
#include "planner/Schedule.h"
#include "planner/WeekataGlance.h"
#include "planner/rules/AppointTable.h"
#include "platform/clock/Clock.h"
#include "tests/planner/PlannerHarness.h"

using namespace planner;

using plannertest::Harness;
using plannertest::InsertRows;
using plannertest::ReadRows;
using plannertest::texts;

namespace {

// Runs the deletions queued by deleteLater first and then the rest of the event queue. A window
// that unloads itself with a deferred deletion is therefore really gone before a test checks
// Existing() for nullptr.
void settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Sends a synthetic WindowActivate straight to the widget, so the window's activation handling
// runs without a window manager. The tests below show that this handling refills the views and
// recentres the window.
void activate(QWidget *w) {
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(w, &e);
}

// Members are built in declaration order, so the fixed clock and the scripted dialogs exist before
// the harness. TearDown unloads any week window left open and settles, so the next test starts
// with none loaded.
class WeekataGlanceTest : public ::testing::Test {
protected:
    void SetUp() override { h.start(); }
    void TearDown() override {
        WeekataGlance::UnloadExisting();
        settle();
    }

    // Pins the program's clock to the same date that most tests select in the month view.
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 28), QTime(9, 0))};
    testsupport::ScriptedDialogs boxes;
    Harness h;
};

// Each case checks the six days after the selected date. The first crosses a year end. The second
// crosses the end of February 2026, which has 28 days, so day 3 after February 26 is March 1.
TEST_F(WeekataGlanceTest, SixDaysAfterTheSelectedDateWithTheirCaptions) {
    struct Case {
        const char *name;
        QDate selected;
        const char *title;
        const char *captions[6];
    } cases[] = {
        {"across a year end",
         QDate(2026, 12, 28),
         "Week at Glance From Monday, December 28, 2026",
         {"Tuesday, December 29, 2026", "Wednesday, December 30, 2026", "Thursday, December 31, 2026",
          "Friday, January 1, 2027", "Saturday, January 2, 2027", "Sunday, January 3, 2027"}},
        {"across a month end",
         QDate(2026, 2, 26),
         "Week at Glance From Thursday, February 26, 2026",
         {"Friday, February 27, 2026", "Saturday, February 28, 2026", "Sunday, March 1, 2026", "Monday, March 2, 2026",
          "Tuesday, March 3, 2026", "Wednesday, March 4, 2026"}},
    };
    // Row ids are prefixed with the case name, so the rows of both cases sit in one database
    // without clashing. The row on the selected day itself must show in none of the views.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One row on the selected day itself and one on each shown day.
        std::vector<plannertest::Row> rows{{c.name + QStringLiteral("-0"), c.selected.toString(Qt::ISODate), "09:00 AM",
                                            "10:00 AM", "the selected day", "Event"}};
        for (int k = 1; k <= 6; ++k)
            rows.push_back({QStringLiteral("%1-%2").arg(c.name).arg(k), c.selected.addDays(k).toString(Qt::ISODate),
                            "10:00 AM", "11:30 AM", QStringLiteral("day %1").arg(k), "Meeting"});
        // The rows go in before Open, because opening the window fills it once without any
        // activation.
        InsertRows(h.dbPath(), rows);

        h.month->setDate(c.selected);
        WeekataGlance *w = WeekataGlance::Open(h.month);
        EXPECT_EQ(w->windowTitle(), c.title);
        const auto views = w->views();
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE(k);
            // views()[k - 1] is day k after the selected date, so the first view is the next day,
            // never the selected day.
            sscal::SSDay *view = views[size_t(k - 1)];
            EXPECT_EQ(view->Caption(), c.captions[k - 1]);
            EXPECT_EQ(texts(view), QStringList{QStringLiteral("day %1").arg(k)});
            EXPECT_EQ(view->Tasks().Item(0).BeginTime(), QTime(10, 0));
            EXPECT_EQ(view->Tasks().Item(0).EndTime(), QTime(11, 30));
            // The block's tag carries the row's id, which is how a shown block is tied back to its
            // database row.
            EXPECT_EQ(view->Tasks().Item(0).TagVariant().toString(), QStringLiteral("%1-%2").arg(c.name).arg(k));
            EXPECT_TRUE(view->isReadOnly());
            EXPECT_EQ(view->secondFont().pointSize(), 8);
            EXPECT_FALSE(view->secondFont().bold());
            EXPECT_EQ(view->secondFont().family(), "Arial");
        }
        // Unloading inside the loop makes the second case open a fresh window instead of finding
        // the first one still loaded.
        WeekataGlance::UnloadExisting();
        settle();
        EXPECT_EQ(WeekataGlance::Existing(), nullptr);
    }
}

// Traces the query side of the same dates. For k = 4, December 28 + 4 gives the ISO text
// 2027-01-01, so the Date condition rolls over into the new year as the captions do.
TEST(WeekataGlanceRules, DaySelectionsRunOnAcrossTheYear) {
    const QDate selected(2026, 12, 28);
    const char *expected[] = {"2026-12-29", "2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02", "2027-01-03"};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const datacontrol::DataControl::Condition day = planner::appoint::OnDay(planner::WeekViewDate(selected, k));
        EXPECT_EQ(day.column, "Date");
        EXPECT_EQ(day.value, QString::fromLatin1(expected[k - 1]));
    }
}

// The steps show that the views are a snapshot: neither database changes nor edits in a view take
// effect until the window is activated again.
TEST_F(WeekataGlanceTest, EveryActivationRebuildsFromTheDatabaseAndTheMonthView) {
    h.month->setDate(QDate(2026, 12, 28));
    WeekataGlance *w = WeekataGlance::Open(h.month);
    EXPECT_TRUE(texts(w->SSDay1).isEmpty());

    // Changes made elsewhere show only after the next activation.
    InsertRows(h.dbPath(), {{"t1", "2026-12-29", "08:00 AM", "09:00 AM", "Added in the main window", "Event"}});
    // Inserting a row without an activation leaves the view as it was.
    EXPECT_TRUE(texts(w->SSDay1).isEmpty());
    // A block put into a view is not stored and goes at the next fill.
    w->SSDay3->Tasks().Add(QStringLiteral("1:00 PM"), QStringLiteral("2:00 PM"), QStringLiteral("typed here"));
    // The window is moved off the centre so the centring check after activation proves that the
    // activation moved it back.
    w->move(5, 5);
    activate(w);
    EXPECT_EQ(texts(w->SSDay1), QStringList{"Added in the main window"});
    EXPECT_TRUE(texts(w->SSDay3).isEmpty());
    // Still only the one inserted row: the block typed into the view was dropped by the refill and
    // never written.
    EXPECT_EQ(ReadRows(h.dbPath()).size(), 1u);
    const QRect screen = w->screen()->geometry();
    const QRect frame = w->frameGeometry();
    // The expected top-left is the screen origin plus half the free space. For example, a
    // 1920-wide screen and a 578-wide frame give left = 0 + (1920 - 578) / 2 = 671.
    EXPECT_EQ(frame.topLeft(), QPoint(screen.left() + (screen.width() - frame.width()) / 2,
                                      screen.top() + (screen.height() - frame.height()) / 2))
        << "back at the centre";

    // The month view moves; the next activation counts from its new date.
    h.month->setDate(QDate(2027, 1, 2));
    activate(w);
    EXPECT_EQ(w->windowTitle(), "Week at Glance From Saturday, January 2, 2027");
    EXPECT_EQ(w->SSDay1->Caption(), "Sunday, January 3, 2027");
    EXPECT_TRUE(texts(w->SSDay1).isEmpty());

    // Opening it again while loaded fills it again.
    const int fills = w->fillCount();
    // Open on a loaded window returns that same window rather than creating a second one.
    EXPECT_EQ(WeekataGlance::Open(h.month), w);
    activate(w);
    EXPECT_GT(w->fillCount(), fills);
}

TEST_F(WeekataGlanceTest, TheWindowCountsFromTheMonthViewNotTheSelectedDayText) {
    h.month->setDate(QDate(2026, 12, 28));
    // The selected-day text is set to a different date than the month view holds. The caption of
    // the first view still follows the month view's date: December 28 + 1 gives December 29.
    h.c.SelectedDateText = QStringLiteral("07/04/26");  // a single click in the year view
    WeekataGlance *w = WeekataGlance::Open(h.month);
    EXPECT_EQ(w->SSDay1->Caption(), "Tuesday, December 29, 2026");
}

// The setting is trimmed before use. Blanks only, or a folder without ruq.mdb, fall back to the
// program's own database. A folder holding the file is used even when padded with blanks.
TEST_F(WeekataGlanceTest, TheDatabaseFolderFollowsTheCalendarSetting) {
    const QString programDb = h.dbPath();
    const QString withFile = h.home.root() + "/shared";
    const QString withoutFile = h.home.root() + "/empty";
    QDir().mkpath(withFile);
    QDir().mkpath(withoutFile);
    // Copying the real database gives the shared folder a file that opens, so only its location
    // differs between cases.
    ASSERT_TRUE(QFile::copy(programDb, withFile + "/ruq.mdb"));
    struct Case {
        const char *name;
        QString setting;
        QString database;
    } cases[] = {
        {"blanks only", "   ", programDb},
        {"a folder without the file", withoutFile, programDb},
        {"a folder with the file, blanks around", "  " + withFile + " ", withFile + "/ruq.mdb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is written before Open and activate, because the database location is chosen
        // when the window fills.
        Vesk::SetSettingValue(QStringLiteral("Calendar"), QStringLiteral("StringValue"), c.setting, Vesk::REG_SZ);
        WeekataGlance *w = WeekataGlance::Open(h.month);
        activate(w);
        EXPECT_EQ(w->store().file(), c.database);
    }
}

TEST_F(WeekataGlanceTest, WithoutADatabaseTheWindowStillOpensWithItsCaptions) {
    // With the database file removed, the fill still sets every caption and leaves every view
    // empty.
    ASSERT_TRUE(QFile::remove(h.dbPath()));
    h.month->setDate(QDate(2026, 12, 28));
    WeekataGlance *w = WeekataGlance::Open(h.month);
    activate(w);
    for (sscal::SSDay *view : w->views()) {
        EXPECT_EQ(view->Tasks().Count(), 0);
        EXPECT_FALSE(view->Caption().isEmpty());
    }
    EXPECT_EQ(w->SSDay6->Caption(), "Sunday, January 3, 2027");
    // The failed read stays silent: the scripted dialog box records nothing.
    EXPECT_TRUE(boxes.shown().empty()) << "the fill shows no message";
}

TEST_F(WeekataGlanceTest, CloseUnloadsAndReleasesTheDatabase) {
    // Unloading with no window loaded must be a no-op, and it runs first so that case is tested
    // before any window exists.
    WeekataGlance::UnloadExisting();  // not loaded: nothing happens
    WeekataGlance *w = WeekataGlance::Open(h.month);
    EXPECT_EQ(w->Command1->text(), "&Close");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The button releases the database at once. The window object itself goes only when settle
    // processes the deferred deletion.
    EXPECT_TRUE(w->store().file().isEmpty()) << "released before the deferred deletion";
    settle();
    EXPECT_EQ(WeekataGlance::Existing(), nullptr);
}

TEST_F(WeekataGlanceTest, LayoutOfTheViewsAndTheButton) {
    WeekataGlance *w = WeekataGlance::Open(h.month);
    // The views form a grid of three columns and two rows. The columns are 193 wide at x = 0, 192
    // and 384, so neighbours share one pixel. The last column ends at 384 + 193 = 577, inside the
    // 578-wide window. The rows are 223 high at y = 0 and 224.
    EXPECT_EQ(w->size(), QSize(578, 469));
    const QRect expected[] = {{0, 0, 193, 223},   {192, 0, 193, 223},   {384, 0, 193, 223},
                              {0, 224, 193, 223}, {192, 224, 193, 223}, {384, 224, 193, 223}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->views()[size_t(i)]->geometry(), expected[i]);
    }
    // The close button is only checked to lie inside the window and to be at least as tall as one
    // line of its font.
    EXPECT_TRUE(w->rect().contains(w->Command1->geometry()));
    const QFontMetrics fm(w->Command1->font());
    EXPECT_LE(fm.height(), w->Command1->height());
}

// This builds its own clock, dialogs and harness instead of using the fixture. The rows go in
// before h.start(), so the schedule shows them from its first fill.
TEST(PlannerLook, ScheduleAndWeekWindowRenderToPng) {
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 41)));
    testsupport::ScriptedDialogs boxes;
    Harness h;
    InsertRows(h.dbPath(), {
                               {"a1", "2026-12-14", "08:30 AM", "09:00 AM", "Team stand-up", "Event"},
                               {"a2", "2026-12-14", "09:30 AM", "11:00 AM", "Meeting with Ann Abbot 555-0142", "Event"},
                               {"a3", "2026-12-15", "10:00 AM", "10:30 AM", "Call Bob Baker 555-0100", "Event"},
                               {"a4", "2026-12-17", "12:00 PM", "01:00 PM", "Lunch with Rurava + Sons & Co ", "Event"},
                               {"a5", "2026-12-19", "02:00 PM", "03:30 PM", "Dentist", "Event"},
                           });
    h.start();
    // Images go to the folder named by DORVANE_LOOK_DIR when that variable is set, otherwise to
    // the current working folder.
    const QString dir =
        qEnvironmentVariableIsSet("DORVANE_LOOK_DIR") ? qEnvironmentVariable("DORVANE_LOOK_DIR") : QDir::currentPath();
    Schedule *s = Schedule::Open();
    EXPECT_TRUE(s->grab().save(dir + QStringLiteral("/schedule-look.png")));
    // The schedule is unloaded before the week window opens, so each image shows one window alone.
    s->Unload();
    WeekataGlance *w = WeekataGlance::Open(h.month);
    // Each view is scrolled to 8:00 so the morning blocks appear in the captured image.
    for (sscal::SSDay *v : w->views()) v->scrollToMinutes(8 * 60);
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/week-look.png")));
    WeekataGlance::UnloadExisting();
    settle();
}

}  // namespace
