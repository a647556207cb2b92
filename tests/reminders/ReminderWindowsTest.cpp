// The to-do, yearly-event, monthly-task and "Events for Today:" windows driven
// as a person does, with what they store, print and play.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "platform/printer/Printer.h"
#include "reminders/Form3.h"
#include "reminders/Form7.h"
#include "reminders/Form8.h"
#include "reminders/Monthly.h"
#include "reminders/rules/ReminderLists.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/testsupport/RecordingPrinter.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::clickLine;
using reminders_test::lines;
using reminders_test::ReminderHome;
using reminders_test::Settings;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace reminderwindowstest {

namespace {

// Clicks with the left button, then calls reminders_test::settle before returning, so every check
// after a click through this helper runs only after that step.
void click(QPushButton *b) {
    QTest::mouseClick(b, Qt::LeftButton);
    reminders_test::settle();
}

// Replaces the box's contents by typing: focus, select all, Delete, then one key event per
// character. Edit handlers therefore fire as they would for a user. An empty text sends no keys
// and leaves the box cleared.
void retype(QLineEdit *box, const QString &text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The texts of a recorded job, in order, with their size and boldness.
std::vector<std::string> printed(const testsupport::RecordingPrinter &p) {
    // Each entry becomes "<size>[ bold] <text>". For example, a plain 11-point "Order toner" reads
    // "11 Order toner", and a bold 13-point line reads "13 bold No Events Today.". The
    // two-argument arg fills %2 and %3 together.
    std::vector<std::string> out;
    for (const auto &e : p.texts())
        out.push_back(QStringLiteral("%1%2 %3")
                          .arg(e.text.fontSize)
                          .arg(e.text.bold ? QStringLiteral(" bold") : QString(), e.text.text)
                          .toStdString());
    return out;
}

// Every test starts with a fresh home and a clock held at a fixed moment. Tests that need another
// day make their own FixedClock, and their expectations show that clock winning while it lives.
class ReminderWindows : public ::testing::Test {
protected:
    // Printer settings go back to defaults before each test, so font and layout checks don't
    // depend on the order the tests run in.
    void SetUp() override { printer::Printer().resetToDefaults(); }
    ReminderHome h;
    // Monday 14 December 2026.
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 30))};
};

// ---- To-do list -----------------------------------------------------------

TEST_F(ReminderWindows, TodoAddTrimsTheTaskAndRefusesAnEmptyOne) {
    Form3 *w = Form3::Open();
    EXPECT_EQ(w->windowTitle(), "Task Manager - To Do");
    // The box opens prefilled with the clock's date and time followed by " - New Task", so only
    // its start and end are checked.
    EXPECT_TRUE(w->Text1->text().startsWith(QStringLiteral("12/14/2026 9:30"))) << w->Text1->text().toStdString();
    EXPECT_TRUE(w->Text1->text().endsWith(QStringLiteral(" - New Task")));
    // The spaces are typed on purpose. The list and the stored slot must hold the trimmed text,
    // while the box keeps exactly what was typed.
    retype(w->Text1, QStringLiteral("  Call Bob  "));
    click(w->Command1);
    EXPECT_EQ(lines(w->List1), QStringList{"Call Bob"});
    EXPECT_EQ(w->Text1->text(), "  Call Bob  ") << "the entry box keeps its text";
    // Counts are stored with a leading space, as " 1", and each task sits under its 1-based index.
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")), (Settings{{"Tasks\\NumTasks", " 1"}, {"Tasks\\1", "Call Bob"}}));

    // The answer is set before the blank entry. Text of only spaces must raise exactly one
    // exclamation warning and leave the two stored entries, count and task, unchanged.
    h.boxes.answer(dialogs::vbOK);
    retype(w->Text1, QStringLiteral("   "));
    click(w->Command1);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown()[0].text, "No task specified.");
    EXPECT_EQ(h.boxes.shown()[0].icon(), dialogs::vbExclamation);
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")).size(), 2);
}

TEST_F(ReminderWindows, TodoLineChosenFillsTheBoxAndRemoveEmptiesIt) {
    // The tasks are stored before the window opens, so it must load them. Remove with no line
    // chosen then leaves all three.
    for (const char *t : {"First", "Second", "Third"}) AppendSlot(TodoFamily(), QString::fromLatin1(t));
    Form3 *w = Form3::Open();
    click(w->Command2);  // nothing chosen
    EXPECT_EQ(lines(w->List1).size(), 3);
    ASSERT_TRUE(clickLine(w->List1, QStringLiteral("First")));
    EXPECT_EQ(w->Text1->text(), "First");
    // Removing the first line renumbers the rest: Second moves from slot 2 to slot 1, Third to
    // slot 2, and the count drops to " 2".
    click(w->Command2);
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(lines(w->List1), (QStringList{"Second", "Third"}));
    EXPECT_EQ(h.stored(QStringLiteral("Tasks\\")),
              (Settings{{"Tasks\\NumTasks", " 2"}, {"Tasks\\1", "Second"}, {"Tasks\\2", "Third"}}));
}

TEST_F(ReminderWindows, TodoEscOpensTheWeeklyTasksAndMonthlyOpensTheMonthlyTasksInItsPlace) {
    Form3 *w = Form3::Open();
    // Escape closes the to-do window and shows the weekly tasks. Form3::Open then builds a new
    // to-do window, whose monthly button swaps itself for Monthly the same way.
    QTest::keyClick(w->List1, Qt::Key_Escape);
    reminders_test::settle();
    EXPECT_EQ(Form3::Existing(), nullptr);
    ASSERT_NE(Form10::Existing(), nullptr);
    EXPECT_TRUE(Form10::Existing()->isVisible());
    click(Form3::Open()->Command5);
    EXPECT_EQ(Form3::Existing(), nullptr);
    ASSERT_NE(Monthly::Existing(), nullptr);
    EXPECT_TRUE(Monthly::Existing()->isVisible());
}

TEST_F(ReminderWindows, ADraggedTodoLineCarriesItsTaskText) {
    AppendSlot(TodoFamily(), QStringLiteral("Order toner"));
    AppendSlot(TodoFamily(), QStringLiteral("Book flights"));
    Form3 *w = Form3::Open();
    QStringList carried;
    TaskListWidget::setDragRunner([&](QMimeData *m) {
        EXPECT_FALSE(m->hasText()) << "no plain text to paste";
        carried << QString::fromUtf8(m->data(QString::fromLatin1(TodoTaskMimeType)));
    });
    QWidget *view = w->List1->viewport();
    // The press lands on item(1), "Book flights".
    const QPoint line = w->List1->visualItemRect(w->List1->item(1)).center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, line);
    // Moves go straight to the viewport with the left button held. Only one drag may start, and it
    // carries the pressed line, not the line the pointer reaches 60 pixels up.
    for (const QPoint &to : {line + QPoint(1, 0), line + QPoint(0, -30), line + QPoint(0, -60)}) {
        QMouseEvent e(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    }
    // The runner is set through a static call, so it is cleared here to keep this capture out of
    // later tests.
    TaskListWidget::setDragRunner(nullptr);
    EXPECT_EQ(carried, QStringList{"Book flights"}) << "one drag of the pressed line, however far it moves";
    EXPECT_EQ(w->List1->text(), "Book flights");
}

TEST_F(ReminderWindows, TodoPrintsTheTitleDateAndEveryLine) {
    testsupport::RecordingPrinter recorder;
    AppendSlot(TodoFamily(), QStringLiteral("Order toner"));
    // The expected job is a 14-point heading of title and long date, two blank 14-point lines,
    // then each task in 11 points.
    click(Form3::Open()->Command3);
    EXPECT_EQ(printed(recorder), (std::vector<std::string>{"14 Task Manager - To Do       Monday, December 14, 2026",
                                                           "14 ", "14 ", "11 Order toner"}));
    ASSERT_EQ(recorder.sent().size(), 1u);
    EXPECT_EQ(recorder.texts()[0].text.fontName, "Arial");
}

// ---- Yearly events ----------------------------------------------------------

TEST_F(ReminderWindows, YearlyOpensOnTodayAndMonthsLimitTheDay) {
    // This clock is made after the fixture's and wins, so the window opens on 7 April. The day
    // label is zero-padded as "07", and the day scroll's maximum is 30, April's length.
    testsupport::FixedClock april(QDateTime(QDate(2026, 4, 7), QTime(8, 0)));
    Form7 *w = Form7::Open();
    EXPECT_EQ(w->windowTitle(), "Marivex ");
    EXPECT_EQ(w->Label1->text(), "April");
    EXPECT_EQ(w->Label2->text(), "07");
    EXPECT_EQ(w->VScroll2->maximum(), 30);
    EXPECT_EQ(w->Text1->text(), "New Event Today!");
    // After the day is set directly to 31, its label shows " 31" with a leading space instead of
    // the zero shown on opening.
    w->VScroll1->setValue(1);
    w->VScroll2->setValue(31);
    EXPECT_EQ(w->Label2->text(), " 31");
    // Down moves the month scroll from 1 to 2, February, and the day is pulled back from 31 to 29.
    QTest::keyClick(w->VScroll1, Qt::Key_Down);  // February
    EXPECT_EQ(w->Label1->text(), "February");
    EXPECT_EQ(w->VScroll2->value(), 29);
    EXPECT_EQ(w->Label2->text(), " 29");
}

TEST_F(ReminderWindows, YearlyAddStoresUnderTheTwoDigitDayAndListsAlphabetically) {
    AppendSlot(YearlyFamily(QStringLiteral("December"), QStringLiteral("10")), QStringLiteral("Party"));
    Form7 *w = Form7::Open();
    // Month 5 and day 5 pick May 5. The event is stored under the day padded to "05", and its slot
    // key is its index followed by M.
    w->VScroll1->setValue(5);
    w->VScroll2->setValue(5);
    retype(w->Text1, QStringLiteral("Dad's birthday"));
    click(w->Command1);
    EXPECT_EQ(h.get(QStringLiteral("Events\\May\\05\\NumTasks")), " 1");
    EXPECT_EQ(h.get(QStringLiteral("Events\\May\\05\\1M")), "Dad's birthday");
    // A blank entry is not refused here: January 5 gets "Event Set For This Date.", and the box
    // shows that text too.
    w->VScroll1->setValue(1);
    retype(w->Text1, QString());
    click(w->Command1);
    EXPECT_EQ(w->Text1->text(), "Event Set For This Date.");
    // Lines sort as plain text, so December comes before January and May rather than in calendar
    // order.
    EXPECT_EQ(lines(w->List1),
              (QStringList{"December 10 - Party", "January 05 - Event Set For This Date.", "May 05 - Dad's birthday"}));
}

TEST_F(ReminderWindows, YearlyRemoveAsksFirstAndAClickedLineSetsEverything) {
    AppendSlot(YearlyFamily(QStringLiteral("May"), QStringLiteral("05")), QStringLiteral("Dad's birthday"));
    AppendSlot(YearlyFamily(QStringLiteral("May"), QStringLiteral("05")), QStringLiteral("Picnic"));
    Form7 *w = Form7::Open();
    // Clicking a line sets the month label, the day scroll and the entry box from that line.
    ASSERT_TRUE(clickLine(w->List1, QStringLiteral("May 05 - Dad's birthday")));
    EXPECT_EQ(w->Label1->text(), "May");
    EXPECT_EQ(w->VScroll2->value(), 5);
    EXPECT_EQ(w->Text1->text(), "Dad's birthday");
    const Settings before = h.stored(QStringLiteral("Events\\"));
    // The Remove answered No must change nothing. The one answered Yes deletes the chosen slot,
    // moves Picnic from slot 2 to slot 1, and leaves the count at " 1".
    h.boxes.answer(dialogs::vbNo);
    click(w->Command2);
    EXPECT_EQ(h.stored(QStringLiteral("Events\\")), before);
    h.boxes.answer(dialogs::vbYes);
    click(w->Command2);
    // Both Remove presses asked the same question, so the second one's text and title are checked.
    ASSERT_EQ(h.boxes.shown().size(), 2u);
    EXPECT_EQ(h.boxes.shown()[1].text, "Are you sure you wish to remove this entry?");
    EXPECT_EQ(h.boxes.shown()[1].title, "Remove Event?");
    EXPECT_EQ(h.stored(QStringLiteral("Events\\")),
              (Settings{{"Events\\May\\05\\NumTasks", " 1"}, {"Events\\May\\05\\1M", "Picnic"}}));
}

// ---- Monthly tasks ----------------------------------------------------------

TEST_F(ReminderWindows, MonthlyOpensOnTodaysDayAndAddsAfterTheEarlierDays) {
    // On 9 December the day scroll starts at 9, and its label shows " 9".
    testsupport::FixedClock ninth(QDateTime(QDate(2026, 12, 9), QTime(8, 0)));
    // Monthly days are stored unpadded, "1" and "15". The list orders by day number, so the new
    // day 9 lands between 1 and 15.
    AppendSlot(MonthlyFamily(QStringLiteral("15")), QStringLiteral("Invoice"));
    AppendSlot(MonthlyFamily(QStringLiteral("1")), QStringLiteral("Rent"));
    Monthly *w = Monthly::Open();
    EXPECT_EQ(w->windowTitle(), "Monthly Repetitive Tasks");
    EXPECT_EQ(w->VScroll1->value(), 9);
    EXPECT_EQ(w->Label1->text(), " 9");
    retype(w->Text1, QStringLiteral("Backup"));
    click(w->Command1);
    EXPECT_EQ(lines(w->List1), (QStringList{"1 - Rent", "9 - Backup", "15 - Invoice"}));
    EXPECT_EQ(h.get(QStringLiteral("Monthly\\9\\1M")), "Backup");
    // Choosing a line moves the day scroll to its day but, unlike the yearly window, leaves the
    // entry box as it was.
    ASSERT_TRUE(clickLine(w->List1, QStringLiteral("15 - Invoice")));
    EXPECT_EQ(w->VScroll1->value(), 15);
    EXPECT_EQ(w->Text1->text(), "Backup") << "a chosen line leaves the entry box as it was";
    click(w->Command2);
    EXPECT_EQ(lines(w->List1), (QStringList{"1 - Rent", "9 - Backup"}));
    // Removing day 15's only task keeps its key with the count " 0".
    EXPECT_EQ(h.stored(QStringLiteral("Monthly\\15")), (Settings{{"Monthly\\15\\NumTasks", " 0"}}));
    retype(w->Text1, QString());
    click(w->Command1);
    EXPECT_EQ(w->Text1->text(), "Monthly Task.");
}

// ---- Events for Today -------------------------------------------------------

TEST_F(ReminderWindows, EventsForTodayListsRingsOnceAndRefreshesEveryMinute) {
    // Both a yearly and a monthly event fall on the fixture's 14 December, and the yearly line
    // comes first.
    AppendSlot(YearlyFamily(QStringLiteral("December"), QStringLiteral("14")), QStringLiteral("Anniversary"));
    AppendSlot(MonthlyFamily(QStringLiteral("14")), QStringLiteral("Pay card"));
    Form8 *w = Form8::Open();
    EXPECT_EQ(w->windowTitle(), "Events for Today:");
    EXPECT_EQ(lines(w->List1), (QStringList{"TODAY - Anniversary", "TODAY: Monthly Event - Pay card"}));
    EXPECT_EQ(h.beeps(), 3) << "the alarm sound once, as three beeps without a sound file";
    // 60000 ms is the one-minute refresh.
    EXPECT_EQ(w->Timer1->interval(), 60000);
    EXPECT_TRUE(w->Timer1->isActive());

    // Before the refresh, an event is added for the next day and EventDays is set to 1. The event
    // then shows as "In  1 Day", with two spaces, between today's yearly and monthly lines.
    AppendSlot(YearlyFamily(QStringLiteral("December"), QStringLiteral("15")), QStringLiteral("Tomorrow"));
    h.set(QStringLiteral("EventDays"), QStringLiteral("1"));
    // Invoking timeout through the meta-object emits the signal, so the refresh runs without
    // waiting a minute.
    ASSERT_TRUE(QMetaObject::invokeMethod(w->Timer1, "timeout"));
    EXPECT_EQ(lines(w->List1),
              (QStringList{"TODAY - Anniversary", "In  1 Day - Tomorrow", "TODAY: Monthly Event - Pay card"}));
    EXPECT_EQ(h.beeps(), 3) << "the refresh plays nothing";
    // With a window already open, Open returns that same one, and the unchanged beep count shows
    // nothing loaded again.
    EXPECT_EQ(Form8::Open(), w) << "a second show does not load it again";
    EXPECT_EQ(h.beeps(), 3);
}

TEST_F(ReminderWindows, EventsForTodayWithNothingSaysSoSilentlyAndPrintsThat) {
    testsupport::RecordingPrinter recorder;
    Form8 *w = Form8::Open();
    EXPECT_EQ(lines(w->List1), QStringList{"No Events Today."});
    // With nothing due, no sound call is made at all.
    EXPECT_TRUE(h.sounds->calls.empty());
    ASSERT_TRUE(QMetaObject::invokeMethod(w->Timer1, "timeout"));
    EXPECT_EQ(lines(w->List1), QStringList{"No Events Today."});
    click(w->Command3);
    // Both the date heading and the "No Events Today." line print bold at 13 points.
    EXPECT_EQ(printed(recorder), (std::vector<std::string>{"13 bold Events and Occasions for December 14, 2026",
                                                           "13 bold No Events Today."}));
    const auto texts = recorder.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_GT(texts[1].text.y - texts[0].text.y, 0.29) << "0.3 inch lower than the next line would be";
}

// The minute's refresh of a list that has not changed leaves it alone: nothing
// is taken out, put in or drawn again, and the line the user chose stays chosen.
TEST_F(ReminderWindows, EventsForTodayRefreshLeavesAnUnchangedListAlone) {
    // One pass lists only "No Events Today.", and the other lists a monthly event.
    for (const bool anyEvents : {false, true}) {
        SCOPED_TRACE(anyEvents);
        if (anyEvents) AppendSlot(MonthlyFamily(QStringLiteral("14")), QStringLiteral("Pay card"));
        Form8 *w = Form8::Open();
        // A first refresh builds the list. Only the second refresh is watched.
        ASSERT_TRUE(QMetaObject::invokeMethod(w->Timer1, "timeout"));
        const QStringList before = lines(w->List1);
        w->List1->setCurrentRow(0);
        // The spies catch any reset, removal or insertion the watched refresh makes to the model.
        QSignalSpy reset(w->List1->model(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(w->List1->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(w->List1->model(), &QAbstractItemModel::rowsInserted);
        ASSERT_TRUE(QMetaObject::invokeMethod(w->Timer1, "timeout"));
        EXPECT_EQ(lines(w->List1), before);
        EXPECT_EQ(reset.size() + removed.size() + inserted.size(), 0);
        EXPECT_EQ(w->List1->currentRow(), 0);
        // Deleting the window makes the next pass's Open build a new one that loads the monthly
        // event.
        delete w;
    }
}

TEST_F(ReminderWindows, EventsForTodayStandsBesideItsAnchorAndEscPressesWeekly) {
    QWidget main;
    main.setGeometry(200, 150, 600, 400);
    main.show();
    // The anchor is set through a static call and is cleared at the end so it doesn't carry into
    // later tests.
    Form8::SetAnchor(&main);
    Form8 *w = Form8::Open();
    // The frame is placed at a fixed offset from the anchor frame's top-left corner.
    EXPECT_EQ(w->frameGeometry().topLeft(), main.frameGeometry().topLeft() + QPoint(3, 41));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint) << "only the start-up's digest stays on top";
    // Escape opens the weekly tasks but, unlike the to-do window, leaves this one open.
    QTest::keyClick(w->List1, Qt::Key_Escape);
    reminders_test::settle();
    EXPECT_NE(Form10::Existing(), nullptr);
    EXPECT_EQ(Form8::Existing(), w) << "Esc leaves the digest open";
    // Command2 opens the yearly window, and Command1 closes this one.
    click(w->Command2);
    EXPECT_NE(Form7::Existing(), nullptr);
    click(w->Command1);
    EXPECT_EQ(Form8::Existing(), nullptr);
    Form8::SetAnchor(nullptr);
}

}  // namespace

}  // namespace reminderwindowstest
