// An alarm pop-up the user has not answered when the program ends (it quits, it
// is killed) shows again, with its text, at the next start, in one copy of the
// program only; once answered (OK, a snooze, its close box) it does not come back.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <iostream>

#include "platform/files/Paths.h"
#include "reminders/Form8.h"
#include "reminders/rules/AlarmCheck.h"
#include "reminders/rules/Alarms.h"
#include "reminders/rules/PopUpKeeping.h"
#include "tests/reminders/ReminderHarness.h"
#include "shell/Calendar.h"
#include "tests/testsupport/KillAtWrite.h"

using namespace reminders;
using reminders_test::ReminderHome;
using reminders_test::Settings;

namespace {

const QString kToday = QStringLiteral("12142026");
const QString kShown = QStringLiteral("Call the bank\r\nStand-up");

QDateTime at(int h, int mi, int s) {
    return QDateTime(QDate(2026, 12, 14), QTime(h, mi, s));
}

// A copy of the program in a process of its own: this test executable running
// one of the child tests below, on the same home.
struct Copy {
    QObject owner;
    QProcess *process = new QProcess(&owner);
    QByteArray output;

    Copy(const char *test, const QString &ending = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORVANE_ALARM_COPY"), ending.isEmpty() ? QStringLiteral("run") : ending);
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=AlarmPopUpCopy.") + QLatin1String(test)});
    }
    ~Copy() {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    // Waits until the copy has said `line`; false when it ended first.
    bool said(const QByteArray &line) {
        while (!output.contains(line + '\n')) {
            if (process->state() == QProcess::NotRunning) return false;
            process->waitForReadyRead(1000);
            output += process->readAll();
        }
        return true;
    }
    bool endsWell() {
        if (!process->waitForFinished(testsupport::kHangMs)) return false;
        output += process->readAll();
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    }
};

bool inCopy() {
    return !qEnvironmentVariableIsEmpty("DORVANE_ALARM_COPY");
}

// The program's start: the main window loads, and what it shows at once is up.
struct Start {
    testsupport::FixedClock clock{at(10, 40, 0)};
    std::unique_ptr<shell::Calendar> window;

    Start() {
        paths::EnsureDataFolder();
        window = std::make_unique<shell::Calendar>();
        window->Form_Load();
        // The alarms left come up right after the digest of the day.
        EXPECT_TRUE(QTest::qWaitFor([] { return Form8::Existing() != nullptr; }, testsupport::kHangMs));
    }
    ~Start() {
        reminders_test::closeReminderWindows();
        delete Form8::Existing();
    }
};

// ---- The copies -------------------------------------------------------------

// A copy whose two alarms ring into its pop-up; then it quits through its Exit
// command, or waits to be killed.
TEST(AlarmPopUpCopy, Rings) {
    if (!inCopy()) GTEST_SKIP() << "run by the tests below";
    const QString ending = qEnvironmentVariable("DORVANE_ALARM_COPY");
    testsupport::ScriptedDialogs boxes;
    reminders_test::RecordedSounds sounds;
    testsupport::FixedClock clock(at(10, 15, 3));
    paths::EnsureDataFolder();
    shell::Calendar window;
    window.Form_Load();
    ASSERT_TRUE(QMetaObject::invokeMethod(window.Timer3, "timeout"));
    ASSERT_NE(AlarmAlert::Existing(), nullptr);
    ASSERT_EQ(AlarmAlert::Existing()->messageText(), kShown);
    std::cout << "ringing" << std::endl;
    if (ending == QLatin1String("quit")) {
        QTimer::singleShot(0, &window, [&window] { window.menuItem(QStringLiteral("exitmnu"))->trigger(); });
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(AlarmAlert::Existing()->isVisible()) << "the pop-up goes with the program";
        std::cout << "ended" << std::endl;
        return;
    }
    for (;;) ::pause();
}

// A copy starting: says whether a pop-up came up, and with what.
TEST(AlarmPopUpCopy, Starts) {
    if (!inCopy()) GTEST_SKIP() << "run by the tests below";
    testsupport::ScriptedDialogs boxes;
    reminders_test::RecordedSounds sounds;
    Start start;
    std::cout << (AlarmAlert::Existing() ? "pop-up: " + AlarmAlert::Existing()->messageText().toStdString()
                                         : std::string("no pop-up"))
              << std::endl;
    if (qEnvironmentVariable("DORVANE_ALARM_COPY") == QLatin1String("stay")) {
        std::cout << "started" << std::endl;
        for (;;) ::pause();
    }
}

// ---- The tests --------------------------------------------------------------

void setTwoAlarms() {
    AppendAlarm(kToday, QStringLiteral("10:15"), QStringLiteral("Stand-up"));
    AppendAlarm(kToday, QStringLiteral("10:15"), QStringLiteral("Call the bank"));
}

// What a further copy shows as it starts while this one runs.
std::string shownByAnotherCopy() {
    Copy other("Starts");
    EXPECT_TRUE(other.endsWell()) << other.output.toStdString();
    if (other.output.contains("\nno pop-up\n")) return "no pop-up";
    const qsizetype from = other.output.indexOf("\npop-up: ");
    if (from >= 0) return other.output.mid(from + 1, other.output.indexOf('\n', from + 1) - from - 1).toStdString();
    return other.output.toStdString();
}

// A copy rang two alarms and ended with their pop-up unanswered.
void ringAndEnd(const QString &ending) {
    Copy ringing("Rings", ending);
    ASSERT_TRUE(ringing.said("ringing")) << ringing.output.toStdString();
    if (ending == QLatin1String("kill")) {
        ringing.process->kill();  // SIGKILL, as kill -9 sends
        ASSERT_TRUE(ringing.process->waitForFinished(testsupport::kHangMs));
        ASSERT_EQ(ringing.process->exitStatus(), QProcess::CrashExit);
    } else {
        ASSERT_TRUE(ringing.endsWell()) << ringing.output.toStdString();
        ASSERT_TRUE(ringing.output.contains("ended\n")) << ringing.output.toStdString();
    }
}

TEST(AlarmPopUpKeeping, APopUpLeftUnansweredByAQuitOrAKillShowsAgainAtTheNextStartOnce) {
    for (const char *ending : {"quit", "kill"}) {
        SCOPED_TRACE(ending);
        ReminderHome h;
        setTwoAlarms();
        ringAndEnd(QString::fromLatin1(ending));
        EXPECT_EQ(ReadAlarmCount(kToday), 0) << "the alarms left the store as they rang";

        {
            Start start;
            AlarmAlert *alert = AlarmAlert::Existing();
            ASSERT_NE(alert, nullptr);
            EXPECT_TRUE(alert->isVisible());
            EXPECT_EQ(alert->messageText(), kShown);
            EXPECT_EQ(shownByAnotherCopy(), "no pop-up") << "a second copy leaves it to this one";
        }
    }
}

TEST(AlarmPopUpKeeping, APopUpOfACopyThatRunsIsNotShownByAnotherAsItStarts) {
    ReminderHome h;
    AppendAlarm(kToday, QStringLiteral("10:15"), QStringLiteral("Stand-up"));
    Copy other("Starts", QStringLiteral("stay"));
    ASSERT_TRUE(other.said("started")) << other.output.toStdString();
    {
        testsupport::FixedClock clock(at(10, 15, 3));
        RunAlarmCheck();
    }
    ASSERT_NE(AlarmAlert::Existing(), nullptr);
    EXPECT_EQ(shownByAnotherCopy(), "no pop-up");
    reminders_test::closeReminderWindows();
}

TEST(AlarmPopUpKeeping, AnAnsweredPopUpDoesNotComeBack) {
    struct Answer {
        const char *name;
        std::function<void(AlarmAlert *)> give;
        Settings alarmsAfter;
    };
    const Answer answers[] = {
        {"OK", [](AlarmAlert *a) { QTest::mouseClick(a->Command1, Qt::LeftButton); }, {{"Alarms\\12142026", " 0"}}},
        {"5-minute snooze",
         [](AlarmAlert *a) { QTest::mouseClick(a->Command2, Qt::LeftButton); },
         {{"Alarms\\12142026", " 1"},
          {"Alarms\\121420261T", "10:45"},
          {"Alarms\\121420261M", "Call the bank\r\nStand-up"}}},
        {"close box", [](AlarmAlert *a) { a->windowHandle()->close(); }, {{"Alarms\\12142026", " 0"}}},
    };
    for (const Answer &answer : answers) {
        SCOPED_TRACE(answer.name);
        ReminderHome h;
        setTwoAlarms();
        ringAndEnd(QStringLiteral("quit"));
        {
            Start start;
            ASSERT_NE(AlarmAlert::Existing(), nullptr);
            answer.give(AlarmAlert::Existing());
            reminders_test::settle();
            EXPECT_EQ(AlarmAlert::Existing(), nullptr);
            EXPECT_EQ(shownByAnotherCopy(), "no pop-up");
            EXPECT_EQ(h.stored(QStringLiteral("Alarms\\")), answer.alarmsAfter);
        }
        EXPECT_EQ(shownByAnotherCopy(), "no pop-up") << "nor after this copy ended";
    }
}

// ---- Kills in the middle of a change ------------------------------------------

// The copy side: one alarm rings into the pop-up, or the pop-up is answered,
// killed at the write the test names.
TEST(AlarmPopUpKillCopy, Change) {
    const QString change = qEnvironmentVariable("DORVANE_POPUP_CHANGE");
    if (change.isEmpty()) GTEST_SKIP() << "run by the kill test";
    testsupport::ScriptedDialogs boxes;
    reminders_test::RecordedSounds sounds;
    testsupport::FixedClock clock(at(10, 15, 3));
    testsupport::ArmKillAtWrite(0);  // in front of the store before it is opened
    AlarmAlert::ShowAlarmMessage(QStringLiteral("Stand-up"));
    ASSERT_TRUE(KeepPopUp(QStringLiteral("Stand-up")));
    testsupport::ArmKillAtWrite(qEnvironmentVariableIntValue("DORVANE_KILL_AT"));
    if (change == QLatin1String("ring")) RunAlarmCheck();
    if (change == QLatin1String("OK")) AlarmAlert::Existing()->Command1_Click();
    if (change == QLatin1String("snooze")) AlarmAlert::Existing()->Command2_Click();
    std::quick_exit(0);  // the copy ends with its pop-up as the change left it
}

// After a kill at any write of a change, each alarm is in the store or in the
// pop-up kept, never both and never neither: a start shows what the pop-up
// showed before the change or after it.
TEST(AlarmPopUpKeeping, AKillAtAnyWriteLeavesEachAlarmInTheStoreOrInThePopUpKept) {
    struct Case {
        const char *change;
        QString shownBefore, shownAfter;
        int alarmsAfter;
    };
    const Case cases[] = {
        {"ring", QStringLiteral("Stand-up"), kShown, 0},
        {"OK", QStringLiteral("Stand-up"), QString(), 1},
        {"snooze", QStringLiteral("Stand-up"), QString(), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        int tried = 0;
        for (int k = 1; k < 200; ++k) {
            ReminderHome h;
            AppendAlarm(kToday, QStringLiteral("10:15"), QStringLiteral("Call the bank"));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DORVANE_POPUP_CHANGE"), QString::fromLatin1(c.change));
            env.insert(QStringLiteral("DORVANE_KILL_AT"), QString::number(k));
            QProcess child;
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=AlarmPopUpKillCopy.Change")});
            ASSERT_TRUE(child.waitForFinished(testsupport::kHangMs));
            const bool ranToItsEnd = child.exitStatus() == QProcess::NormalExit;
            ASSERT_TRUE(!ranToItsEnd || child.exitCode() == 0) << child.readAll().toStdString();
            if (!ranToItsEnd) ++tried;

            const std::optional<QString> left = TakeOverLeftPopUps();
            const QString shown = left.value_or(QString());
            const int alarms = ReadAlarmCount(kToday);
            const bool before = shown == c.shownBefore && alarms == 1;
            const bool after = shown == c.shownAfter && alarms == c.alarmsAfter;
            EXPECT_TRUE(ranToItsEnd ? after : before || after)
                << "killed at write " << k << ": the start shows \"" << shown.toStdString() << "\" beside " << alarms
                << " alarms";
            if (ranToItsEnd) break;
        }
        EXPECT_GT(tried, 0);
        std::cout << c.change << ": killed at " << tried << " writes\n";
    }
}

}  // namespace
