// The day, month and year views, driven with the mouse and keyboard offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "platform/calendarwidgets/CalendarText.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/TestSupport.h"

namespace {

using sscal::SSCalendarBase;
using sscal::SSDay;
using sscal::SSMonth;
using sscal::SSStyleSet;
using sscal::SSTask;
using sscal::SSYear;
using testsupport::SendMouse;

// Sends a press, a move to the midpoint, a move to the end and a release. The drag logic thus sees
// motion before the final position, as a real drag would.
void drag(QWidget *w, const QPoint &from, const QPoint &to) {
    SendMouse(w, QEvent::MouseButtonPress, from);
    SendMouse(w, QEvent::MouseMove, (from + to) / 2);
    SendMouse(w, QEvent::MouseMove, to);
    SendMouse(w, QEvent::MouseButtonRelease, to);
}

// Records the day view's events in order, with what the block held at the time.
struct DayEvents {
    // One line per event, in the order the day view raised them.
    QStringList log;
    explicit DayEvents(SSDay &day) {
        // The second argument tells an already stored block from one just created.
        QObject::connect(&day, &SSDay::MarkNewTask, [this](int i, bool existing) {
            log << QStringLiteral("mark %1 %2").arg(i).arg(existing ? "existing" : "new");
        });
        // The block is read while the signal runs, so the log shows the times and text that the
        // block holds when SaveTask fires. The second int argument is ignored.
        QObject::connect(&day, &SSDay::SaveTask, [this, &day](int i, int, bool noRedraw, bool store) {
            const SSTask &t = day.Tasks().Item(i);
            log << QStringLiteral("save %1 %2-%3 '%4' store=%5 noRedraw=%6")
                       .arg(i)
                       .arg(t.BeginTimeText(), t.EndTimeText(), t.Text())
                       .arg(store)
                       .arg(noRedraw);
        });
        // Logs the selection and the count inside the signal. A delete test can thereby prove that
        // the block was still present and selected when DeleteTask fired.
        QObject::connect(&day, &SSDay::DeleteTask, [this, &day](int, int) {
            const int sel = day.selectedTask();
            log << QStringLiteral("delete selected=%1 '%2' of %3")
                       .arg(sel)
                       .arg(sel >= 0 ? day.Tasks().Item(sel).Text() : QString())
                       .arg(day.Tasks().Count());
        });
    }
};

class DayViewTest : public ::testing::Test {
protected:
    // The view is shown and scrolled so that 8:00 is at the top. The rows the tests click, from
    // 8:00 onward, are then inside the viewport.
    void SetUp() override {
        day.resize(420, 640);
        day.show();
        day.scrollToMinutes(8 * 60);
    }
    // Forty pixels right of the time gutter lands in the block area, and four pixels below a row's
    // top edge lands inside that row rather than on the boundary with the one above.
    QPoint rowPoint(int minutes) const { return QPoint(day.gutterWidth() + 40, day.yForMinutes(minutes) + 4); }

    SSDay day;
};

TEST_F(DayViewTest, BlocksTheProgramAddsOrRemovesRaiseNothing) {
    DayEvents events(day);
    QSignalSpy moves(&day, &SSDay::MouseMove);
    // Add returns the new block's index. The two calls give 0 and 1, and "9:00 AM" without a
    // leading zero is accepted.
    EXPECT_EQ(day.Tasks().Add("9:00 AM", "10:30 AM", "Dentist"), 0);
    EXPECT_EQ(day.Tasks().Add("01:00 PM", "02:00 PM", "Lunch"), 1);
    day.Tasks().Item(1).setTagVariant(QStringLiteral("2026-12-13T19:08:15.000"));
    day.Tasks().RemoveAll();
    // After RemoveAll, indexes start at 0 again.
    EXPECT_EQ(day.Tasks().Add("11:00 AM", "11:30 AM", "after"), 0);
    EXPECT_TRUE(events.log.isEmpty());
    // The new block at index 0 has an empty tag; the tag set on the removed block is not carried
    // over.
    EXPECT_EQ(day.Tasks().Item(0).TagVariant(), QVariant());
}

// Begin and end texts are normalised to a zero-padded hh:mm with an upper-case AM or PM. For
// example, 24-hour "13:15" becomes "01:15 PM", and "14:00:00" drops its seconds to give "02:00
// PM".
TEST_F(DayViewTest, TimesTakeTheFormsTheDatabaseGivesBack) {
    struct Case {
        const char *begin, *end;
        const char *beginText, *endText;
    } cases[] = {
        {"9:00 AM", "10:30 AM", "09:00 AM", "10:30 AM"},  {"09:00 PM", "12:00 AM", "09:00 PM", "12:00 AM"},
        {"13:15", "14:00:00", "01:15 PM", "02:00 PM"},    {"12:00 AM", "12:30 am", "12:00 AM", "12:30 AM"},
        {"12:00 PM", "12:45 PM", "12:00 PM", "12:45 PM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.begin);
        day.Tasks().RemoveAll();
        ASSERT_EQ(day.Tasks().Add(c.begin, c.end, "x"), 0);
        EXPECT_EQ(day.Tasks().Item(0).BeginTimeText(), c.beginText);
        EXPECT_EQ(day.Tasks().Item(0).EndTimeText(), c.endText);
    }
    // A begin time that does not parse ("noon") or is out of range ("25:00") makes Add return -1
    // instead of an index.
    EXPECT_EQ(day.Tasks().Add("noon", "1:00 PM", "x"), -1);
    EXPECT_EQ(day.Tasks().Add("25:00", "1:00 PM", "x"), -1);
}

TEST_F(DayViewTest, ABlockTypedIntoARowIsMarkedNewThenSaved) {
    DayEvents events(day);
    SendMouse(day.viewport(), QEvent::MouseButtonPress, rowPoint(10 * 60));
    SendMouse(day.viewport(), QEvent::MouseMove, rowPoint(11 * 60));
    SendMouse(day.viewport(), QEvent::MouseButtonRelease, rowPoint(11 * 60));
    // The press at 10:00 starts the selection. The release over the 11:00 row takes the selection
    // to that row's end at 11:30, not to 11:00.
    EXPECT_EQ(day.selectionBegin(), 10 * 60);
    EXPECT_EQ(day.selectionEnd(), 11 * 60 + 30);
    // A printable key on a selected row opens the editor and keeps the key as the first character,
    // so "S" followed by "taff meeting" becomes "Staff meeting". No event fires until the edit is
    // committed.
    QTest::keyClicks(&day, "S");
    ASSERT_TRUE(day.isEditing());
    EXPECT_TRUE(events.log.isEmpty());
    QTest::keyClicks(day.editor(), "taff meeting");
    QTest::keyClick(day.editor(), Qt::Key_Return);
    // MarkNewTask comes before SaveTask. A typed save carries store=1 and noRedraw=1.
    EXPECT_EQ(events.log, QStringList({"mark 0 new", "save 0 10:00 AM-11:30 AM 'Staff meeting' store=1 noRedraw=1"}));
    EXPECT_FALSE(day.isEditing());
    ASSERT_EQ(day.Tasks().Count(), 1);
}

// Return on an empty selected row also opens the editor. Escape then discards the edit without
// creating a block.
TEST_F(DayViewTest, EnterOnASelectedRowAndEscapeLeaveNoBlockAndNoEvent) {
    DayEvents events(day);
    testsupport::ClickAt(day.viewport(), rowPoint(14 * 60));
    QTest::keyClick(&day, Qt::Key_Return);
    ASSERT_TRUE(day.isEditing());
    QTest::keyClicks(day.editor(), "never mind");
    QTest::keyClick(day.editor(), Qt::Key_Escape);
    EXPECT_EQ(day.Tasks().Count(), 0);
    EXPECT_TRUE(events.log.isEmpty());
}

TEST_F(DayViewTest, ANewBlockLeftWithoutTextGoesAwayUnsaved) {
    // An empty text and a text of blanks only are treated the same: the new block is dropped and
    // no event fires.
    for (const char *typed : {"", "   "}) {
        SCOPED_TRACE(typed);
        DayEvents events(day);
        testsupport::ClickAt(day.viewport(), rowPoint(14 * 60));
        QTest::keyClick(&day, Qt::Key_Return);
        ASSERT_TRUE(day.isEditing());
        QTest::keyClicks(day.editor(), typed);
        QTest::keyClick(day.editor(), Qt::Key_Return);
        EXPECT_FALSE(day.isEditing());
        EXPECT_EQ(day.Tasks().Count(), 0);
        EXPECT_TRUE(events.log.isEmpty());
    }
}

// This runs outside the fixture because it needs a second focusable widget in an active window.
// Moving focus there must end the edit just as Escape does, and it must not pull focus back to the
// view.
TEST(DayView, AnEmptyNewBlockLeftByAClickElsewhereLetsTheFocusGo) {
    QWidget window;
    auto *view = new SSDay(&window);
    auto *elsewhere = new QLineEdit(&window);
    view->setGeometry(0, 0, 400, 500);
    elsewhere->setGeometry(0, 510, 200, 24);
    window.resize(400, 540);
    window.show();
    QApplication::setActiveWindow(&window);
    DayEvents events(*view);
    const QPoint at(view->gutterWidth() + 40, view->yForMinutes(9 * 60) + 4);
    testsupport::ClickAt(view->viewport(), at);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(view->isEditing());
    elsewhere->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(view->Tasks().Count(), 0);
    EXPECT_TRUE(events.log.isEmpty());
    EXPECT_TRUE(elsewhere->hasFocus());
}

TEST_F(DayViewTest, DraggingADividerBarMovesThatEndAndSavesTheExistingBlock) {
    day.Tasks().Add("9:00 AM", "10:00 AM", "Dentist");
    day.Tasks().Add("1:00 PM", "2:00 PM", "Lunch");
    DayEvents events(day);
    testsupport::ClickAt(day.viewport(), day.taskRect(0).center());
    EXPECT_EQ(day.selectedTask(), 0);
    // dividerRect(i, false) is the bottom bar and moves the end time. dividerRect(i, true) is the
    // top bar and moves the begin time, as the two saves in the expected log show.
    drag(day.viewport(), day.dividerRect(0, false).center(), QPoint(day.gutterWidth() + 40, day.yForMinutes(11 * 60)));
    drag(day.viewport(), day.dividerRect(1, true).center(),
         QPoint(day.gutterWidth() + 40, day.yForMinutes(12 * 60 + 30)));
    // Drag saves report noRedraw=0, whereas typed saves report 1. Each drag marks its block as
    // existing before saving it.
    EXPECT_EQ(events.log, QStringList({"mark 0 existing", "save 0 09:00 AM-11:00 AM 'Dentist' store=1 noRedraw=0",
                                       "mark 1 existing", "save 1 12:30 PM-02:00 PM 'Lunch' store=1 noRedraw=0"}));
}

TEST_F(DayViewTest, ADividerDroppedWhereItStartedSavesNothing) {
    day.Tasks().Add("9:00 AM", "10:00 AM", "Dentist");
    DayEvents events(day);
    const QPoint bar = day.dividerRect(0, false).center();
    // A drag that ends where it began changes neither time, so neither MarkNewTask nor SaveTask
    // fires.
    drag(day.viewport(), bar, bar);
    EXPECT_TRUE(events.log.isEmpty());
}

// Overlapping blocks share the width: each takes the first column free at its
// begin, a cluster as many columns as it needs at its busiest; a block after the
// cluster has the width to itself. Hit tests follow the layout when scrolled.
TEST_F(DayViewTest, OverlappingBlocksShareColumnsAndClicksFindThem) {
    day.Tasks().Add("9:00 AM", "11:00 AM", "A");   // column 0
    day.Tasks().Add("9:30 AM", "10:00 AM", "B");   // column 1
    day.Tasks().Add("10:00 AM", "12:00 PM", "C");  // column 1 again, free at 10:00
    day.Tasks().Add("10:30 AM", "11:00 AM", "D");  // column 2
    day.Tasks().Add("12:00 PM", "1:00 PM", "E");   // alone
    const QRect a = day.taskRect(0), b = day.taskRect(1), c = day.taskRect(2), d = day.taskRect(3), e = day.taskRect(4);
    EXPECT_LT(a.left(), b.left());
    EXPECT_EQ(b.left(), c.left());
    EXPECT_LT(c.left(), d.left());
    // A and D both sit in the three-column cluster and get equal widths. E is alone, so it spans
    // all columns and is more than twice as wide.
    EXPECT_EQ(a.width(), d.width());
    EXPECT_GT(e.width(), 2 * a.width());
    EXPECT_EQ(e.left(), a.left());

    // Hit testing is checked at two scroll positions. The clicks go to the narrow right column, a
    // middle column and the lone block, so a hit test that ignores the scroll offset would pick
    // the wrong block.
    for (int scroll : {8 * 60, 9 * 60}) {
        day.scrollToMinutes(scroll);
        for (int i : {3, 1, 4}) {
            const QPoint at = day.taskRect(i).center();
            testsupport::ClickAt(day.viewport(), at);
            EXPECT_EQ(day.selectedTask(), i) << scroll;
        }
    }
}

TEST_F(DayViewTest, TypingIntoASelectedBlockSavesItAsExisting) {
    day.Tasks().Add("9:00 AM", "10:00 AM", "Dentist");
    DayEvents events(day);
    testsupport::ClickAt(day.viewport(), day.taskRect(0).center());
    // Typing onto a selected block appends to its text, "Dentist" plus "!", and the block is
    // marked as existing rather than new.
    QTest::keyClicks(&day, "!");
    QTest::keyClick(day.editor(), Qt::Key_Return);
    EXPECT_EQ(events.log, QStringList({"mark 0 existing", "save 0 09:00 AM-10:00 AM 'Dentist!' store=1 noRedraw=1"}));

    // Opening the editor and closing it unchanged is no change.
    events.log.clear();
    // F2 opens the editor with the current text. Committing the text unchanged raises no events.
    QTest::keyClick(&day, Qt::Key_F2);
    QTest::keyClick(day.editor(), Qt::Key_Return);
    EXPECT_TRUE(events.log.isEmpty());
}

TEST_F(DayViewTest, DeleteRaisesTheEventWhileTheBlockIsStillThereAndSelected) {
    day.Tasks().Add("9:00 AM", "10:00 AM", "Dentist");
    day.Tasks().Add("1:00 PM", "2:00 PM", "Lunch");
    DayEvents events(day);
    testsupport::ClickAt(day.viewport(), day.taskRect(1).center());
    // DeleteTask fires before removal. The log shows index 1, "Lunch" and a count of 2, yet
    // afterwards only "Dentist" remains and nothing is selected.
    QTest::keyClick(&day, Qt::Key_Delete);
    EXPECT_EQ(events.log, QStringList({"delete selected=1 'Lunch' of 2"}));
    ASSERT_EQ(day.Tasks().Count(), 1);
    EXPECT_EQ(day.Tasks().Item(0).Text(), "Dentist");
    EXPECT_EQ(day.selectedTask(), -1);
    // With no selection, Delete does nothing, so the log keeps its single line.
    QTest::keyClick(&day, Qt::Key_Delete);
    EXPECT_EQ(events.log.size(), 1);
}

TEST_F(DayViewTest, ArrowKeysWalkThroughTheDayOntoBlocks) {
    day.Tasks().Add("9:00 AM", "10:00 AM", "Dentist");
    testsupport::ClickAt(day.viewport(), rowPoint(8 * 60));
    // Starting on the 8:00 row, the first Down goes to the empty 8:30 row and the second lands on
    // the block. The third leaves the block for the row at its end, 10:00.
    QTest::keyClick(&day, Qt::Key_Down);
    EXPECT_EQ(day.selectedTask(), -1);
    QTest::keyClick(&day, Qt::Key_Down);
    EXPECT_EQ(day.selectedTask(), 0);
    QTest::keyClick(&day, Qt::Key_Down);
    EXPECT_EQ(day.selectedTask(), -1);
    EXPECT_EQ(day.selectionBegin(), 10 * 60);
    // Shift+Down keeps the 10:00 begin and extends the end to 11:00.
    QTest::keyClick(&day, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(day.selectionBegin(), 10 * 60);
    EXPECT_EQ(day.selectionEnd(), 11 * 60);
}

TEST_F(DayViewTest, PointerMovesAreReported) {
    QSignalSpy moves(&day, &SSDay::MouseMove);
    testsupport::HoverAt(day.viewport(), QPoint(100, 100));
    testsupport::HoverAt(day.viewport(), QPoint(120, 130));
    ASSERT_EQ(moves.count(), 2);
    // Arguments 2 and 3 of MouseMove carry the viewport x and y of the pointer.
    EXPECT_EQ(moves.at(1).at(2).toInt(), 120);
    EXPECT_EQ(moves.at(1).at(3).toInt(), 130);
}

TEST_F(DayViewTest, ReadOnlyViewTakesNoEdits) {
    day.setReadOnly(true);
    day.Tasks().Add("9:00 AM", "10:00 AM", "Dentist");
    DayEvents events(day);
    // In read-only mode a divider drag, typing and Delete all leave the block unchanged and raise
    // no events.
    drag(day.viewport(), day.dividerRect(0, false).center(), rowPoint(12 * 60));
    QTest::keyClicks(&day, "x");
    QTest::keyClick(&day, Qt::Key_Delete);
    EXPECT_TRUE(events.log.isEmpty());
    EXPECT_EQ(day.Tasks().Item(0).EndTimeText(), "10:00 AM");
}

TEST_F(DayViewTest, ShownHoursBoundTheGrid) {
    day.setFirstHour("8:00 AM");
    day.setLastHour("5:00 PM");
    day.scrollToMinutes(0);
    // Just below the caption, with the view scrolled to the top, the first row is the first shown
    // hour, 8:00. A point far below the grid clamps to 17:30, the last row of the 5:00 PM hour.
    EXPECT_EQ(day.minutesAt(day.captionHeight() + 1), 8 * 60);
    EXPECT_EQ(day.minutesAt(100000), 17 * 60 + 30);
}

// This typed fixture runs every test below on both the month view and the year view. Each view is
// sized to a fresh instance's size hint and starts at December 13, 2026.
template <class Cal>
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        cal.resize(Cal().sizeHint());
        cal.show();
        cal.setDate(QDate(2026, 12, 13));
    }
    Cal cal;
};
using Calendars = ::testing::Types<SSMonth, SSYear>;
TYPED_TEST_SUITE(CalendarTest, Calendars);

TYPED_TEST(CalendarTest, EveryDateChangeRaisesSelChangeWithTheNewDateText) {
    auto &cal = this->cal;
    QSignalSpy spy(&cal, &SSCalendarBase::SelChange);
    // A two-digit year is read as 2027. SelChange carries the new date text and then the old one,
    // both as MM/dd/yyyy.
    EXPECT_TRUE(cal.setDateText("01/05/27"));
    // Setting the date a view already holds succeeds but raises no SelChange, so the spy counts
    // only two changes.
    EXPECT_TRUE(cal.setDate(QDate(2027, 1, 5)));  // the same date: no change
    EXPECT_TRUE(cal.setDateText("Friday, February 12, 2027"));
    // Text that is not a date is refused: the call returns false and no event fires.
    EXPECT_FALSE(cal.setDateText("not a date"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "01/05/2027");
    EXPECT_EQ(spy.at(0).at(1).toString(), "12/13/2026");
    EXPECT_EQ(spy.at(1).at(0).toString(), "02/12/2027");
    EXPECT_EQ(cal.dateText(), "02/12/2027");
}

TYPED_TEST(CalendarTest, AClickSelectsTheDayUnderThePointerAndDayAtFindsIt) {
    auto &cal = this->cal;
    const QRect r = cal.dayRect(QDate(2026, 12, 24));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(cal.dayAt(r.center()), QDate(2026, 12, 24));
    // A point on the caption is not on any day, so dayAt returns an invalid date.
    EXPECT_FALSE(cal.dayAt(cal.captionRect().center()).isValid());
    QTest::mouseClick(&cal, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(cal.date(), QDate(2026, 12, 24));
}

TYPED_TEST(CalendarTest, DoubleClickCaptionAndFocusRaiseTheirEvents) {
    auto &cal = this->cal;
    QSignalSpy dbl(&cal, &SSCalendarBase::DateDblClick);
    QSignalSpy caption(&cal, &SSCalendarBase::CaptionClick);
    // A double-click both selects the day and raises DateDblClick.
    QTest::mouseDClick(&cal, Qt::LeftButton, {}, cal.dayRect(QDate(2026, 12, 3)).center());
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(cal.date(), QDate(2026, 12, 3));
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.captionRect().center());
    EXPECT_EQ(caption.count(), 1);
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.nextButtonRect().center());
    EXPECT_GT(cal.date(), QDate(2026, 12, 31));
}

TYPED_TEST(CalendarTest, StyleSetsKeepTheirColoursAndDaysTheirNames) {
    auto &cal = this->cal;
    cal.StyleSets("Event").setForeColor(255);
    cal.StyleSets("meeting").setBackColor(65535);
    // Style set names are matched regardless of case, so "EVENT" finds the set created as "Event".
    EXPECT_EQ(cal.StyleSets("EVENT").ForeColor(), 255u);
    EXPECT_EQ(cal.StyleSets("Meeting").BackColor(), 65535u);
    EXPECT_EQ(SSStyleSet::toColor(65535), QColor(255, 255, 0));
    EXPECT_TRUE(cal.Day("12/13/2026").setStyleSet("Event"));
    // Day accepts MM/dd/yyyy, ISO and two-digit-year texts for the same date. A style name never
    // defined is still stored as given.
    EXPECT_TRUE(cal.Day("2026-12-14").setStyleSet("Made up"));
    EXPECT_EQ(cal.Day(QDate(2026, 12, 13)).StyleSet(), "Event");
    EXPECT_EQ(cal.Day("12/14/26").StyleSet(), "Made up");
    EXPECT_FALSE(cal.Day("not a date").setStyleSet("Event"));
    // clearDayStyles resets every day's style name to an empty string.
    cal.clearDayStyles();
    EXPECT_EQ(cal.Day("12/13/2026").StyleSet(), "");
}

TYPED_TEST(CalendarTest, ArrowKeysMoveTheSelectedDate) {
    auto &cal = this->cal;
    QTest::keyClick(&cal, Qt::Key_Right);
    EXPECT_EQ(cal.date(), QDate(2026, 12, 14));
    // Right moves one day on to the 14th, and Up moves back a week from there to the 7th.
    QTest::keyClick(&cal, Qt::Key_Up);
    EXPECT_EQ(cal.date(), QDate(2026, 12, 7));
    QTest::keyClick(&cal, Qt::Key_PageDown);
    EXPECT_GT(cal.date(), QDate(2026, 12, 31));
}

TYPED_TEST(CalendarTest, ADroppedListLineArrivesWithItsText) {
    auto &cal = this->cal;
    QSignalSpy spy(&cal, &SSCalendarBase::DragDrop);
    const QPoint at = cal.dayRect(QDate(2026, 12, 20)).center();
    QMimeData text;
    text.setText("Smith, Jane");
    // The drag must be accepted on entry, or the view would never receive the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cal, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent textDrop(QPointF(at), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cal, &textDrop);
    ASSERT_EQ(spy.count(), 1);
    // DragDrop carries the dropped text as argument 1 and the drop point as argument 2. The point
    // is in the view's own coordinates, so dayAt maps it back to the day under it.
    EXPECT_EQ(spy.at(0).at(1).toString(), "Smith, Jane");
    EXPECT_EQ(cal.dayAt(spy.at(0).at(2).toPoint()), QDate(2026, 12, 20));
}

TEST(CalendarViews, OpenOnTheProgramsToday) {
    // The clock is pinned to 23:59 on the last day of February. Both date() and today() must read
    // the clock's date without rolling into March.
    testsupport::FixedClock clock(QDateTime(QDate(2031, 2, 28), QTime(23, 59, 0)));
    SSMonth month;
    SSYear year;
    EXPECT_EQ(month.date(), QDate(2031, 2, 28));
    EXPECT_EQ(month.today(), QDate(2031, 2, 28));
    EXPECT_EQ(year.date(), QDate(2031, 2, 28));
    EXPECT_EQ(year.today(), QDate(2031, 2, 28));
}

TEST(YearView, DatesOutsideItsRangeAreRefused) {
    SSYear year;
    year.setDate(QDate(2026, 12, 13));
    // A date outside the year view's range is refused both by setDateText and by Day, and the
    // shown date stays as it was. The month view accepts the same date.
    EXPECT_FALSE(year.setDateText("01/01/2150"));
    EXPECT_FALSE(year.Day("01/01/2150").setStyleSet("Event"));
    EXPECT_EQ(year.date(), QDate(2026, 12, 13));
    SSMonth month;
    EXPECT_TRUE(month.Day("01/01/2150").setStyleSet("Event"));
}

TEST(YearView, EscapeClosesAndEnterPicks) {
    SSYear year;
    QSignalSpy caption(&year, &SSCalendarBase::CaptionClick);
    QSignalSpy pick(&year, &SSCalendarBase::DateDblClick);
    // In the year view, Escape raises CaptionClick and Return raises DateDblClick, one of each.
    QTest::keyClick(&year, Qt::Key_Escape);
    QTest::keyClick(&year, Qt::Key_Return);
    EXPECT_EQ(caption.count(), 1);
    EXPECT_EQ(pick.count(), 1);
}

namespace {

enum class Step { Key, PreviousButton, NextButton };

// The date a fresh view shows after one step from 12/13/2026; a step never picks.
template <class View>
QDate DateAfter(Step step, Qt::Key key, Qt::KeyboardModifiers mods) {
    // A fresh view is built for each call, so no case inherits the date or state of another. The
    // spy makes the test fail if the step also raised a pick.
    View cal;
    cal.resize(cal.sizeHint());
    cal.setDate(QDate(2026, 12, 13));
    QSignalSpy picks(&cal, &SSCalendarBase::DateDblClick);
    if (step == Step::Key) {
        QTest::keyClick(&cal, key, mods);
    } else {
        const QRect button = step == Step::PreviousButton ? cal.previousButtonRect() : cal.nextButtonRect();
        QTest::mouseClick(&cal, Qt::LeftButton, {}, button.center());
    }
    EXPECT_EQ(picks.count(), 0);
    return cal.date();
}

}  // namespace

// A month view turns months (a year with Control), a year view years whatever the modifiers.
TEST(CalendarViews, KeysAndArrowButtonsMoveByTheirOwnPage) {
    struct Case {
        const char *name;
        Step step;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QDate month, year;  // the date after the step, in each view
    } cases[] = {
        {"left", Step::Key, Qt::Key_Left, {}, {2026, 12, 12}, {2026, 12, 12}},
        {"right", Step::Key, Qt::Key_Right, {}, {2026, 12, 14}, {2026, 12, 14}},
        {"up", Step::Key, Qt::Key_Up, {}, {2026, 12, 6}, {2026, 12, 6}},
        {"down", Step::Key, Qt::Key_Down, {}, {2026, 12, 20}, {2026, 12, 20}},
        {"page up", Step::Key, Qt::Key_PageUp, {}, {2026, 11, 13}, {2025, 12, 13}},
        {"page down", Step::Key, Qt::Key_PageDown, {}, {2027, 1, 13}, {2027, 12, 13}},
        {"control page up", Step::Key, Qt::Key_PageUp, Qt::ControlModifier, {2025, 12, 13}, {2025, 12, 13}},
        {"control page down", Step::Key, Qt::Key_PageDown, Qt::ControlModifier, {2027, 12, 13}, {2027, 12, 13}},
        {"shift page up", Step::Key, Qt::Key_PageUp, Qt::ShiftModifier, {2026, 11, 13}, {2025, 12, 13}},
        {"home", Step::Key, Qt::Key_Home, {}, {2026, 12, 1}, {2026, 12, 13}},
        {"end", Step::Key, Qt::Key_End, {}, {2026, 12, 31}, {2026, 12, 13}},
        {"escape", Step::Key, Qt::Key_Escape, {}, {2026, 12, 13}, {2026, 12, 13}},
        {"previous button", Step::PreviousButton, Qt::Key_unknown, {}, {2026, 11, 13}, {2025, 12, 13}},
        {"next button", Step::NextButton, Qt::Key_unknown, {}, {2027, 1, 13}, {2027, 12, 13}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateAfter<SSMonth>(c.step, c.key, c.mods), c.month);
        EXPECT_EQ(DateAfter<SSYear>(c.step, c.key, c.mods), c.year);
    }
}

TEST(CalendarViews, EnterPicksInBothAndTheWheelTurnsTheMonthView) {
    SSMonth month;
    month.setDate(QDate(2026, 12, 13));
    QSignalSpy picks(&month, &SSCalendarBase::DateDblClick);
    // Enter raises a pick without moving the date.
    QTest::keyClick(&month, Qt::Key_Enter);
    EXPECT_EQ(picks.count(), 1);
    EXPECT_EQ(month.date(), QDate(2026, 12, 13));
    const QPointF at(month.rect().center());
    // A positive delta of 120, one standard wheel step, goes back one month. The -240 delta that
    // follows goes forward two months, from November 13 to January 13, 2027.
    QWheelEvent up(at, month.mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(&month, &up);
    EXPECT_EQ(month.date(), QDate(2026, 11, 13));
    QWheelEvent down(at, month.mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(&month, &down);
    EXPECT_EQ(month.date(), QDate(2027, 1, 13));
}

TEST(CalendarText, DatesAndTimesReadTheirTextForms) {
    EXPECT_EQ(sscal::ParseDate("12/13/26"), QDate(2026, 12, 13));
    EXPECT_EQ(sscal::ParseDate("2031-03-04"), QDate(2031, 3, 4));
    EXPECT_EQ(sscal::ParseDate("Sunday, December 13, 2026"), QDate(2026, 12, 13));
    EXPECT_EQ(sscal::ParseDate("December 05, 2026"), QDate(2026, 12, 5));
    EXPECT_FALSE(sscal::ParseDate("").isValid());
    // Each entry is a text and its minutes after midnight, with -1 for a refusal. Seconds are
    // dropped, so " 07:05:59am " gives 7 × 60 + 5 = 425. With AM or PM the hour must be 1 to 12,
    // so hours 0 and 13 are refused. In 24-hour form, hour 24 and minute 60 are out of range. A
    // three-digit hour, a one-digit minute or second, and trailing text are also refused.
    const std::pair<const char *, int> times[] = {
        {"7:08 PM", 19 * 60 + 8},
        {"12:00 AM", 0},
        {"12:30 p.m.", 12 * 60 + 30},
        {" 07:05:59am ", 7 * 60 + 5},
        {"23:59", 23 * 60 + 59},
        {"0:15 AM", -1},
        {"13:00 PM", -1},
        {"24:00", -1},
        {"9:60", -1},
        {"123:45", -1},
        {"7:3", -1},
        {"7:30:1", -1},
        {"7:30 x", -1},
        {"", -1},
    };
    for (const auto &[text, minutes] : times) EXPECT_EQ(sscal::ParseTimeMinutes(text), minutes) << text;
    EXPECT_EQ(sscal::TimeText(0), "12:00 AM");
    // TimeText wraps at a full day, so 1440 minutes gives the same text as 0.
    EXPECT_EQ(sscal::TimeText(1440), "12:00 AM");
    EXPECT_EQ(sscal::TimeText(12 * 60 + 5), "12:05 PM");
}

}  // namespace
