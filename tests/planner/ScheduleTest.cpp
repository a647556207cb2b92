// The "Schedule Event" time picker: its bars and digit labels, the refusal of an
// end that is not after the start, and the answers left by Apply, Cancel and
// the frame's close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "planner/Schedule.h"
#include "platform/dialogs/MessageBox.h"
#include "tests/testsupport/TestSupport.h"

using namespace planner;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace scheduletest {

namespace {

// The exact wording the refusal box must carry. It is compared whole, so any change to the
// program's message text needs the same change here.
const char *kRefusal =
    "The event must end after the time that it starts. Please adjust the ending time. If your event extends "
    "into the next day (after midnight), please schedule the event for the next day.";

// Builds a time of day on one fixed day. Only the hour and minute reach the picker, which opens on
// whatever time the FixedClock reports.
QDateTime at(int h, int m) {
    return QDateTime(QDate(2026, 12, 13), QTime(h, m));
}

// Lets a closed picker's deferred deletion run.
void settle() {
    // processEvents alone does not run deferred deletions here, so they are sent first. The later
    // Existing() checks expect a closed picker to be gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The four digit labels as text, in start hour, start minute, end hour, end minute order.
struct Times {
    QString startHour, startMinute, endHour, endMinute;
};
Times shown(const Schedule *s) {
    // Label1 and Label2 hold the start hour and minute, while the end hour is Label7 and the end
    // minute Label6, in the reverse of their numbering.
    return {s->Label1->text(), s->Label2->text(), s->Label7->text(), s->Label6->text()};
}

// TearDown unloads any picker a test left open and lets its deletion run, so the next Open builds
// a fresh one. boxes answers message boxes from a script and records each box shown.
class ScheduleTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (Schedule *s = Schedule::Existing()) s->Unload();
        settle();
    }
    testsupport::ScriptedDialogs boxes;
};

// Opening reads the clock: the start is the present time and the end one hour later, each with two
// digits. Apply (Command2) stores both as "HH:MM", emits unloaded once and shows no box.
TEST_F(ScheduleTest, OpensOnThePresentTimeAndAppliesBothTimes) {
    testsupport::FixedClock clock(at(14, 5));
    Schedule *s = Schedule::Open();
    EXPECT_EQ(s->windowTitle(), "Schedule Event");
    const Times t = shown(s);
    EXPECT_EQ(t.startHour, "14");
    EXPECT_EQ(t.startMinute, "05");
    EXPECT_EQ(t.endHour, "15");
    EXPECT_EQ(t.endMinute, "05");
    EXPECT_EQ(s->Answer().begin, "") << "a new picker holds no answer";
    EXPECT_EQ(s->Answer().end, "");

    QSignalSpy gone(s, &Schedule::unloaded);
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    EXPECT_EQ(s->Answer().begin, "14:05");
    EXPECT_EQ(s->Answer().end, "15:05");
    EXPECT_EQ(gone.count(), 1);
    settle();
    EXPECT_EQ(Schedule::Existing(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

// 23:40 plus one hour wraps to 00:40, which compares as earlier than the start. Apply is therefore
// refused and the picker stays open with empty answers until the end is moved to 23:41.
TEST_F(ScheduleTest, AtTwentyThreeFortyTheOfferedEndIsRefusedUntilMoved) {
    testsupport::FixedClock clock(at(23, 40));
    Schedule *s = Schedule::Open();
    const Times t = shown(s);
    EXPECT_EQ(t.startHour + ":" + t.startMinute, "23:40");
    EXPECT_EQ(t.endHour + ":" + t.endMinute, "00:40");

    // The OK answer is queued before the click because the refusal box is shown during it.
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const dialogs::BoxRequest &box = boxes.shown()[0];
    EXPECT_EQ(box.text, kRefusal);
    EXPECT_EQ(box.title, dialogs::ProgramTitle());
    EXPECT_EQ(box.buttons(), dialogs::vbOKOnly);
    EXPECT_EQ(box.icon(), dialogs::vbExclamation);
    EXPECT_EQ(Schedule::Existing(), s) << "the picker stays open";
    EXPECT_EQ(shown(s).endHour, "00");
    EXPECT_EQ(s->Answer().begin, "");
    EXPECT_EQ(s->Answer().end, "");

    // VScroll4 is the end hour bar and VScroll3 the end minute bar, as the pairs table in a later
    // test confirms.
    s->VScroll4->setValue(23);
    s->VScroll3->setValue(41);
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    EXPECT_EQ(s->Answer().begin, "23:40");
    EXPECT_EQ(s->Answer().end, "23:41");
}

// The hour decides first, and the minute only when the hours are equal: 10:17 to 9:59 is refused
// despite the larger minute. An end after midnight is never read as the next day.
TEST(ScheduleRule, EndMustLieAfterStart) {
    struct Case {
        const char *name;
        int sh, sm, eh, em;
        bool accepted;
    } cases[] = {
        {"equal times", 10, 17, 10, 17, false},
        {"one minute later", 10, 17, 10, 18, true},
        {"earlier minute same hour", 10, 17, 10, 16, false},
        {"earlier hour later minute", 10, 17, 9, 59, false},
        {"later hour earlier minute", 10, 17, 11, 0, true},
        {"past midnight", 23, 40, 0, 40, false},
        {"whole day", 0, 0, 23, 59, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planner::EndsAfterStart(c.sh, c.sm, c.eh, c.em), c.accepted);
    }
}

// Opening at 10:17 offers an end of 11:17. Setting the end hour to 10 makes the times equal, which
// is refused. Moving the end minute to 18 makes the end one minute later, which is accepted.
TEST_F(ScheduleTest, EqualTimesAreRefusedAndOneMinuteLaterIsAccepted) {
    testsupport::FixedClock clock(at(10, 17));
    Schedule *s = Schedule::Open();
    s->VScroll4->setValue(10);
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(s->Answer().begin, "");
    s->VScroll3->setValue(18);
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    EXPECT_EQ(s->Answer().begin, "10:17");
    EXPECT_EQ(s->Answer().end, "10:18");
}

// Every bar runs from 0 to its maximum and writes a leading zero below 10. A single step and a
// page step each move by one, so 7 goes to 8 and then 9. The final block checks that Apply keeps
// both fields two digits wide.
TEST_F(ScheduleTest, EachBarWritesItsOwnLabelWithTwoDigits) {
    testsupport::FixedClock clock(at(9, 5));
    Schedule *s = Schedule::Open();
    EXPECT_EQ(shown(s).startHour, "09");
    EXPECT_EQ(shown(s).startMinute, "05");
    struct Pair {
        const char *name;
        QScrollBar *bar;
        QLabel *label;
        int maximum;
    } pairs[] = {
        {"start hour", s->VScroll1, s->Label1, 23},
        {"start minute", s->VScroll2, s->Label2, 59},
        {"end minute", s->VScroll3, s->Label6, 59},
        {"end hour", s->VScroll4, s->Label7, 23},
    };
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.bar->minimum(), 0);
        EXPECT_EQ(p.bar->maximum(), p.maximum);
        p.bar->setValue(0);
        EXPECT_EQ(p.label->text(), "00");
        p.bar->setValue(7);
        EXPECT_EQ(p.label->text(), "07");
        // An arrow or a track click moves by one.
        p.bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(p.label->text(), "08");
        p.bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(p.label->text(), "09");
        p.bar->setValue(p.maximum);
        // The maximum of 23 or 59 already has two digits, so it shows unpadded.
        EXPECT_EQ(p.label->text(), QString::number(p.maximum));
    }
    s->VScroll1->setValue(9);
    s->VScroll2->setValue(5);
    s->VScroll4->setValue(9);
    s->VScroll3->setValue(7);
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    EXPECT_EQ(s->Answer().begin, "09:05");
    EXPECT_EQ(s->Answer().end, "09:07");
}

// The loop reuses one clock but opens a fresh picker for each way of closing. Both ways emit
// unloaded exactly once.
TEST_F(ScheduleTest, CancelAndTheFrameCloseLeaveNoAnswer) {
    testsupport::FixedClock clock(at(14, 5));
    for (const bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame ? "frame" : "Cancel");
        Schedule *s = Schedule::Open();
        QSignalSpy gone(s, &Schedule::unloaded);
        if (byFrame)
            s->close();
        else
            QTest::mouseClick(s->Command1, Qt::LeftButton);
        EXPECT_EQ(gone.count(), 1);
        EXPECT_EQ(s->Answer().begin, "");
        EXPECT_EQ(s->Answer().end, "");
        settle();
        EXPECT_EQ(Schedule::Existing(), nullptr);
    }
}

// Open on a picker that is already open returns the same object without resetting its bars, so 45
// survives. After Cancel and deletion, Open builds a new picker that rereads the clock and shows
// 05 again.
TEST_F(ScheduleTest, ShowingAnOpenPickerKeepsItsValuesAndTheNextOpeningStartsAfresh) {
    testsupport::FixedClock clock(at(14, 5));
    Schedule *s = Schedule::Open();
    s->VScroll2->setValue(45);
    EXPECT_EQ(Schedule::Open(), s);
    EXPECT_EQ(s->Label2->text(), "45");
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    settle();
    Schedule *again = Schedule::Open();
    EXPECT_EQ(again->Label2->text(), "05");
}

TEST_F(ScheduleTest, LayoutTextsAndKeyboardOrder) {
    testsupport::FixedClock clock(at(14, 5));
    Schedule *s = Schedule::Open();
    EXPECT_EQ(s->size(), QSize(312, 173));
    EXPECT_EQ(s->Question->text(), "At what time would you like to schedule this event?");
    EXPECT_EQ(s->Question2->text(), "When should this event end?");
    EXPECT_EQ(s->Command2->text(), "&Apply");
    EXPECT_EQ(s->Command1->text(), "&Cancel");
    EXPECT_EQ(s->Label3->text(), ":");
    EXPECT_EQ(s->Label5->text(), ":");
    EXPECT_EQ(s->VScroll1->geometry(), QRect(16, 32, 17, 49));
    EXPECT_EQ(s->Label2->geometry(), QRect(120, 40, 49, 41));
    EXPECT_EQ(s->Command1->geometry(), QRect(232, 80, 73, 25));
    EXPECT_TRUE(s->Label1->font().bold());
    EXPECT_EQ(s->Label1->font().pointSize(), 24);
    EXPECT_EQ(s->Label6->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // The digits fit their labels.
    for (QLabel *l : {s->Label1, s->Label2, s->Label6, s->Label7}) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QFontMetrics fm(l->font());
        EXPECT_LE(fm.horizontalAdvance(QStringLiteral("88")), l->width());
        EXPECT_LE(fm.height(), l->height());
    }

    // Tab goes start minute, start hour, end minute, end hour, Apply, Cancel.
    std::vector<QWidget *> order;
    // The walk starts at the start minute bar and collects six widgets from the focus chain.
    QWidget *w = s->VScroll2;
    for (int i = 0; i < 6; ++i) {
        order.push_back(w);
        // Widgets without TabFocus in their policy, such as labels, are stepped over, just as the
        // Tab key skips them.
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
    }
    const std::vector<QWidget *> expected{s->VScroll2, s->VScroll1, s->VScroll3, s->VScroll4, s->Command2, s->Command1};
    EXPECT_EQ(order, expected);
}

}  // namespace

// The picker from the keyboard alone: the arrows move the focused bar, Tab walks
// the bars, Enter applies (or presses the focused button), Escape cancels.
TEST_F(ScheduleTest, KeysAloneChooseApplyAndCancel) {
    // From 09:05, Down on a vertical bar raises its value by one, giving start minute 06. Two Tabs
    // pass the start hour and reach the end minute, and two Downs take it from 05 to 07. The end
    // hour stays at the 10 offered on opening.
    testsupport::FixedClock clock(at(9, 5));
    Schedule *s = Schedule::Open();
    // Key clicks reach only the active window's focus widget, so the picker is made active first.
    QApplication::setActiveWindow(s);
    s->VScroll2->setFocus();
    QTest::keyClick(s->focusWidget(), Qt::Key_Down);  // start minute 06
    QTest::keyClick(s->focusWidget(), Qt::Key_Tab);
    QTest::keyClick(s->focusWidget(), Qt::Key_Tab);  // end minute
    QTest::keyClick(s->focusWidget(), Qt::Key_Down);
    QTest::keyClick(s->focusWidget(), Qt::Key_Down);  // end minute 07
    QTest::keyClick(s->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(s->Answer().begin, "09:06");
    EXPECT_EQ(s->Answer().end, "10:07");
    settle();
    // This is an ASSERT because the loop below reopens the picker and needs the old one gone.
    ASSERT_EQ(Schedule::Existing(), nullptr);

    // Escape on a bar and Return on a focused Cancel each close the picker with no answer.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Enter on Cancel");
        s = Schedule::Open();
        QApplication::setActiveWindow(s);
        QSignalSpy gone(s, &Schedule::unloaded);
        if (byEscape) {
            s->VScroll1->setFocus();
            QTest::keyClick(s->VScroll1, Qt::Key_Escape);
        } else {
            s->Command1->setFocus();
            QTest::keyClick(s->Command1, Qt::Key_Return);
        }
        EXPECT_EQ(gone.count(), 1);
        EXPECT_EQ(s->Answer().begin, "");
        settle();
    }
}

}  // namespace scheduletest
