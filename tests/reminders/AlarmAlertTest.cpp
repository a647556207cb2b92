// The alarm pop-up as a person meets it: opened on top and centred by a fired
// alarm, later alarms stacked above, OK, and the snoozes that store what it shows.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <string>

#include "platform/clock/Clock.h"
#include "reminders/rules/Alarms.h"
#include "tests/reminders/ReminderHarness.h"
#include "tests/testsupport/HumanKeys.h"

using namespace Vesk;
using namespace reminders;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// One tick of the main window's timer at `now`.
void tickAt(const QDateTime &now) {
    testsupport::FixedClock clock(now);
    RunAlarmCheck();
}

void click(QPushButton *button) {
    QTest::mouseClick(button, Qt::LeftButton);
    reminders_test::settle();
}

// The user goes to the pop-up: a click on its message.
void goTo(AlarmAlert *alert) {
    testsupport::ClickAt(alert->Label2, QPoint(1, 1));
}

TEST(AlarmAlert, AFiredAlarmOpensTheCentredPopUpOnTopAndOkForgetsIt) {
    ReminderHome h;
    AppendAlarm(QStringLiteral("12142026"), QStringLiteral("10:15"), QStringLiteral("Stand-up"));
    tickAt(at(2026, 12, 14, 10, 15, 3));
    AlarmAlert *alert = AlarmAlert::Existing();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), "Ruq Tavrel & Kiv - Alarm");
    EXPECT_TRUE(alert->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(alert->Label1->text(), "ALARM");
    EXPECT_EQ(alert->Label2->text(), "Stand-up");
    const QRect screen = alert->screen()->geometry();
    EXPECT_NEAR(alert->geometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(alert->geometry().center().y(), screen.center().y(), 2);
    EXPECT_EQ(h.beeps(), 3) << "no sound file chosen";

    click(alert->Command1);
    EXPECT_EQ(AlarmAlert::Existing(), nullptr);
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{"Alarms\\12142026", " 0"}}));
}

TEST(AlarmAlert, LaterAlarmsGoOnTopOfTheOpenPopUp) {
    ReminderHome h;
    AppendAlarm(QStringLiteral("12142026"), QStringLiteral("10:15"), QStringLiteral("first"));
    AppendAlarm(QStringLiteral("12142026"), QStringLiteral("10:16"), QStringLiteral("second"));
    tickAt(at(2026, 12, 14, 10, 15, 30));
    AlarmAlert *alert = AlarmAlert::Existing();
    ASSERT_NE(alert, nullptr);
    const QPoint place = alert->pos();
    tickAt(at(2026, 12, 14, 10, 16, 5));
    EXPECT_EQ(AlarmAlert::Existing(), alert);
    EXPECT_EQ(alert->messageText(), "second\r\nfirst");
    EXPECT_EQ(alert->Label2->text(), "second\nfirst");
    EXPECT_EQ(alert->pos(), place);
}

TEST(AlarmAlert, AFiveMinuteSnoozeAtTheYearEndFiresOnNewYearsDayWithItsTextUnchanged) {
    ReminderHome h;
    AppendAlarm(QStringLiteral("12312026"), QStringLiteral("23:57"), QStringLiteral("  Fireworks  "));
    tickAt(at(2026, 12, 31, 23, 57, 10));
    {
        testsupport::FixedClock clock(at(2026, 12, 31, 23, 57, 40));
        click(AlarmAlert::Existing()->Command2);
    }
    EXPECT_EQ(AlarmAlert::Existing(), nullptr);
    EXPECT_EQ(
        h.stored(QStringLiteral("Alarms\\01012027")),
        (Settings{{"Alarms\\01012027", " 1"}, {"Alarms\\010120271T", "00:02"}, {"Alarms\\010120271M", "Fireworks"}}));
    tickAt(at(2027, 1, 1, 0, 2, 0));
    ASSERT_NE(AlarmAlert::Existing(), nullptr);
    EXPECT_EQ(AlarmAlert::Existing()->messageText(), "Fireworks");
    {
        testsupport::FixedClock clock(at(2027, 1, 1, 0, 2, 30));
        click(AlarmAlert::Existing()->Command2);
    }
    EXPECT_EQ(h.get(QStringLiteral("Alarms\\010120271M")), "Fireworks") << "no line breaks are added";
    EXPECT_EQ(h.get(QStringLiteral("Alarms\\010120271T")), "00:07");
}

TEST(AlarmAlert, ATenMinuteSnoozeStoresEveryMessageShownBesideAnAlarmOfTheSameTime) {
    ReminderHome h;
    const QString today = QStringLiteral("12142026");
    AppendAlarm(today, QStringLiteral("10:15"), QStringLiteral("first"));
    AppendAlarm(today, QStringLiteral("10:15"), QStringLiteral("second"));
    AppendAlarm(today, QStringLiteral("10:25"), QStringLiteral("already set"));
    tickAt(at(2026, 12, 14, 10, 15, 30));
    {
        testsupport::FixedClock clock(at(2026, 12, 14, 10, 15, 45));
        click(AlarmAlert::Existing()->Command3);
    }
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{"Alarms\\12142026", " 2"},
                                                              {"Alarms\\121420261T", "10:25"},
                                                              {"Alarms\\121420261M", "already set"},
                                                              {"Alarms\\121420262T", "10:25"},
                                                              {"Alarms\\121420262M", "second\r\nfirst"}}));
    tickAt(at(2026, 12, 14, 10, 25, 1));
    ASSERT_NE(AlarmAlert::Existing(), nullptr);
    EXPECT_EQ(AlarmAlert::Existing()->messageText(), "second\r\nfirst\r\nalready set");
}

TEST(AlarmAlert, EnterPressesOkAndTheCloseBoxDiscardsTheText) {
    ReminderHome h;
    testsupport::FixedClock clock(at(2026, 12, 14, 10, 15));
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Enter" : "close box");
        AlarmAlert::ShowAlarmMessage(QStringLiteral("note"));
        AlarmAlert *alert = AlarmAlert::Existing();
        ASSERT_NE(alert, nullptr);
        goTo(alert);
        if (byKey)
            QTest::keyClick(alert->Command1, Qt::Key_Return);  // the button with the focus passes it on
        else
            alert->close();
        reminders_test::settle();
        EXPECT_EQ(AlarmAlert::Existing(), nullptr);
    }
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), Settings{});
}

// Keys a person was typing into another window when the alarm rang, landing on
// the pop-up's buttons: none answers it, in its first second or long after, and
// the message stays to be read. A click answers at once; once the user went to
// it, keys do too. A later alarm on top of the pop-up the user is at takes no
// key for a second.
TEST(AlarmAlert, TypingCannotAnswerAnAlarmTheUserHasNotGoneTo) {
    ReminderHome h;
    const QString today = QStringLiteral("12142026");
    AppendAlarm(today, QStringLiteral("10:15"), QStringLiteral("Call the bank"));
    testsupport::FixedClock clock(at(2026, 12, 14, 10, 15, 2));
    RunAlarmCheck();
    AlarmAlert *alert = AlarmAlert::Existing();
    ASSERT_NE(alert, nullptr);
    const auto typed = [&](QWidget *into) {
        testsupport::TypeAsPerson(into, QStringLiteral("Buy milk, eggs"));
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(into, key);
        // The buttons' own keys: Alt with their underlined letters.
        for (Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_M}) QTest::keyClick(into, key, Qt::AltModifier);
        reminders_test::settle();
    };
    for (qint64 seconds : {0, 3}) {
        clk::Advance(seconds);
        for (QPushButton *b : {alert->Command1, alert->Command2, alert->Command3}) {
            SCOPED_TRACE(b->text().toStdString() + " after " + std::to_string(seconds) + " s");
            b->setFocus();
            typed(b);
            ASSERT_EQ(AlarmAlert::Existing(), alert);
            EXPECT_EQ(alert->messageText(), "Call the bank");
        }
    }
    EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), (Settings{{"Alarms\\12142026", " 0"}})) << "nothing snoozed";

    // The user goes to it and stays: a later alarm on top is new for a second.
    goTo(alert);
    alert->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert, testsupport::kHangMs));
    AppendAlarm(today, QStringLiteral("10:16"), QStringLiteral("Lunch"));
    clk::Advance(55);
    RunAlarmCheck();
    ASSERT_EQ(AlarmAlert::Existing(), alert);
    alert->Command1->setFocus();
    typed(alert->Command1);
    ASSERT_EQ(AlarmAlert::Existing(), alert);
    EXPECT_EQ(alert->messageText(), "Lunch\r\nCall the bank");

    // Once read, Space on the focused button answers it.
    clk::Advance(1);
    QTest::keyClick(alert->Command1, Qt::Key_Space);
    reminders_test::settle();
    EXPECT_EQ(AlarmAlert::Existing(), nullptr);
}

TEST(AlarmAlert, AClickAnswersANewAlarmAtOnce) {
    ReminderHome h;
    testsupport::FixedClock clock(at(2026, 12, 14, 10, 15));
    AlarmAlert::ShowAlarmMessage(QStringLiteral("note"));
    ASSERT_NE(AlarmAlert::Existing(), nullptr);
    click(AlarmAlert::Existing()->Command1);
    EXPECT_EQ(AlarmAlert::Existing(), nullptr);
}

}  // namespace
