// Renders the planner pane with a busy day and a marked month into PNG files
// (in $DORVANE_LOOK_DIR, else the working folder) so its look can be checked by eye;
// DORVANE_LOOK_FONT and DORVANE_LOOK_SIZE try another font.
#include "tests/planner/PlannerHarness.h"

#include "platform/clock/Clock.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace planner;

using plannertest::Harness;
using plannertest::InsertRows;

// The fixed clock makes start-up open on 2026-12-13. The rows below put six blocks on the 14th for
// the day view, and one row each on other dates with each of the four style names, for the month
// and year marks. 2026-11-30 falls in December's grid before the 1st, and 2026-07-04 shows only in
// the year view.
TEST(PlannerLook, BusyDayAndMarkedMonthRenderToPng) {
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 41)));
    testsupport::ScriptedDialogs boxes;
    Harness h;
    // The rows go in before start(), so start-up's day load and marks read them.
    InsertRows(h.dbPath(), {
                               {"a1", "2026-12-14", "08:30 AM", "09:00 AM", "Team stand-up", "Event"},
                               {"a2", "2026-12-14", "09:30 AM", "11:00 AM", "Quarterly review with Ann Abbot", "Event"},
                               {"a3", "2026-12-14", "10:00 AM", "10:30 AM", "Call Bob Baker 555-0142", "Event"},
                               {"a4", "2026-12-14", "12:00 PM", "01:00 PM", "Lunch at Rosa's", "Event"},
                               {"a5", "2026-12-14", "02:00 PM", "03:30 PM", "Dentist", "Event"},
                               {"a6", "2026-12-14", "04:00 PM", "04:30 PM", "Pick up parcel", "Event"},
                               {"a7", "2026-12-03", "09:00 AM", "10:00 AM", "x", "Event"},
                               {"a8", "2026-12-08", "09:00 AM", "10:00 AM", "x", "Event"},
                               {"a9", "2026-12-18", "09:00 AM", "10:00 AM", "x", "Meeting"},
                               {"b1", "2026-12-23", "09:00 AM", "10:00 AM", "x", "Vacation"},
                               {"b2", "2026-12-24", "09:00 AM", "10:00 AM", "x", "Vacation"},
                               {"b3", "2026-12-29", "09:00 AM", "10:00 AM", "x", "Event"},
                               {"b4", "2026-11-30", "09:00 AM", "10:00 AM", "x", "Event"},
                               {"b5", "2026-07-04", "09:00 AM", "10:00 AM", "x", "Other"},
                           });
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so 0 falls
    // back to 10. For example, DORVANE_LOOK_SIZE=12 gives 12 points, while "big" gives 10.
    QFont f(qEnvironmentVariable("DORVANE_LOOK_FONT", QStringLiteral("Arial")), qEnvironmentVariableIntValue("DORVANE_LOOK_SIZE") ? qEnvironmentVariableIntValue("DORVANE_LOOK_SIZE") : 10);
    h.window.setFont(f);
    // The caption copies the chosen family and then fixes its own size and weight, so only the
    // family follows DORVANE_LOOK_FONT.
    QFont cap = f;
    cap.setPointSize(13);
    cap.setBold(true);
    h.label->setFont(cap);
    h.label->setContentsMargins(6, 4, 6, 4);
    // Start-up runs after the fonts and rows are in place.
    h.start();
    // Moving the month to the 14th loads the busy day into the day view.
    h.month->setDate(QDate(2026, 12, 14));
    h.day->setFocus();
    // Scrolling to 8:00 puts the first block (08:30) near the top. Selecting index 1, the second
    // row inserted, puts a selected block in the picture.
    h.day->scrollToMinutes(8 * 60);
    h.day->setSelectedTask(1);

    // A set variable is used as given, even when it is empty.
    const QString dir = qEnvironmentVariableIsSet("DORVANE_LOOK_DIR") ? qEnvironmentVariable("DORVANE_LOOK_DIR")
                                                                     : QDir::currentPath();
    // grab() renders the widget without showing it on screen. A failed save, such as a missing
    // folder, fails this expectation and the test goes on to the year picture.
    EXPECT_TRUE(h.window.grab().save(dir + QStringLiteral("/planner-look.png")));
    // The year view gets the same date and a fixed size of its own, so its picture does not depend
    // on the window layout.
    h.year->setDate(QDate(2026, 12, 14));
    h.year->resize(720, 500);
    EXPECT_TRUE(h.year->grab().save(dir + QStringLiteral("/planner-year-look.png")));
    // Six blocks confirm that every row for the 14th was loaded into the picture taken above.
    EXPECT_EQ(h.day->Tasks().Count(), 6);
}
