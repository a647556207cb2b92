// The printed events of the planner's day: the heading, the date 5 points
// larger, then each appointment sorted by its time range, bold, with its text.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "platform/calendarwidgets/SSDay.h"
#include "platform/printer/Printer.h"
#include "reminders/Form8.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/RecordingPrinter.h"

using shell::Calendar;
using namespace reminders;

namespace {

// Each test starts the calendar through the harness with printer defaults reset, then sets the day
// pane's font and colour and the date label that the printout reuses.
class PrintDayEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        printer::Printer().resetToDefaults();
        w = &h.start();
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(10);
        w->planner().SSDay1->setFont(f);
        w->planner().SSDay1->setForeColor(QColor(0, 0, 128));
        // This label text, not the clock's date, is what prints as the 15-point date line.
        w->planner().Label1->setText(QStringLiteral("Monday, December 14, 2026"));
    }
    harness::CalendarHarness h;
    // Members are built in order h, clock, w, so the clock is already fixed when SetUp starts the
    // calendar.
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    Calendar *w = nullptr;
};

// Tasks are added out of order; the printout sorts them by start, shows 12-hour input as 24-hour
// ("1:00 PM" becomes 13:00), trims blanks from "  Dentist  ", and splits "Call\r\nbring notes"
// into two lines. Each entry is followed by two empty lines, and the heading and date by one each.
TEST_F(PrintDayEventsTest, PrintsTheDaySortedByTimeWithTextsOnTheirOwnLines) {
    testsupport::RecordingPrinter recorder;
    sscal::SSTasks &tasks = w->planner().SSDay1->Tasks();
    tasks.Add(QStringLiteral("1:00 PM"), QStringLiteral("2:00 PM"), QStringLiteral("Lunch with Ann"));
    tasks.Add(QStringLiteral("9:00 AM"), QStringLiteral("10:30 AM"), QStringLiteral("  Dentist  "));
    tasks.Add(QStringLiteral("11:00 AM"), QStringLiteral("11:30 AM"), QStringLiteral("Call\r\nbring notes"));
    w->Picture1_Click(1);  // another pane in front
    w->menuItem(QStringLiteral("prntcal"))->trigger();
    // Each entry is the point size, "bold" when bold, then the text.
    EXPECT_EQ(recorder.sizedTexts(),
              (std::vector<std::string>{
                  "10 bold Ruq Tavrel: Events of the Day", "10 bold ", "15 bold Monday, December 14, 2026", "15 bold ",
                  "10 bold 09:00 - 10:30", "10 Dentist", "10 ", "10 ", "10 bold 11:00 - 11:30", "10 Call",
                  "10 bring notes", "10 ", "10 ", "10 bold 13:00 - 14:00", "10 Lunch with Ann", "10 ", "10 "}));
    const auto texts = recorder.texts();
    EXPECT_EQ(texts[0].text.fontName, "Arial");
    // QColor(0, 0, 128) is recorded as 128 * 65536 = 8388608, with blue in the byte above green
    // and red.
    EXPECT_EQ(texts[0].text.color, 128 * 65536);
    // The whole day goes out as one print job.
    EXPECT_EQ(recorder.sent().size(), 1u);

    // A later day with fewer appointments prints only its own.
    recorder.clear();
    // With one task left, the print has 4 heading lines plus time, text and two empty lines, 8 in
    // all, so nothing of the earlier print is left over.
    tasks.RemoveAll();
    tasks.Add(QStringLiteral("8:00 AM"), QStringLiteral("9:00 AM"), QStringLiteral("Gym"));
    w->menuItem(QStringLiteral("prntcal"))->trigger();
    EXPECT_EQ(recorder.sizedTexts().size(), 8u);
}

TEST_F(PrintDayEventsTest, ADayWithoutAppointmentsPrintsTheHeadingAndDate) {
    testsupport::RecordingPrinter recorder;
    w->menuItem(QStringLiteral("prntcal"))->trigger();
    EXPECT_EQ(recorder.sizedTexts(), (std::vector<std::string>{"10 bold Ruq Tavrel: Events of the Day", "10 bold ",
                                                               "15 bold Monday, December 14, 2026", "15 bold "}));
}

TEST_F(PrintDayEventsTest, StartUpShowsTheDigestOnTopBesideTheCentredMainWindow) {
    // The digest follows the main window's first frame.
    ASSERT_TRUE(testsupport::FinishStart(*w));
    ASSERT_NE(Form8::Existing(), nullptr);
    EXPECT_TRUE(Form8::Existing()->isVisible());
    EXPECT_TRUE(Form8::Existing()->windowFlags() & Qt::WindowStaysOnTopHint);
    // The digest's frame sits 3 right of and 41 below the main window's frame corner.
    EXPECT_EQ(Form8::Existing()->frameGeometry().topLeft(), w->frameGeometry().topLeft() + QPoint(3, 41));
    // Closes every delete-on-close top-level window, so this digest does not reach the next test.
    reminders_test::closeReminderWindows();
}

}  // namespace
