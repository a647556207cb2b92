// Dialling through a modem played by a pseudo-terminal: what the dialer pane's
// Send and Hang Up buttons and the phonebook pane's dial commands send, in what
// order, what they log and what they tell the user.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "books/rules/BookFile.h"
#include "planner/Scheduling.h"
#include "platform/serial/SerialPort.h"
#include "platform/waits/Waits.h"
#include "telephony/DialerPane.h"
#include "telephony/TelephonyLine.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/PtyModem.h"
#include "tests/testsupport/TestSupport.h"

using shell::Calendar;
using namespace telephony;

using harness::CalendarHarness;
using testsupport::PtyModem;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace dialerpanetest {

namespace {

// Fixture for every dialer test. It points COM1 at the pseudo-terminal's device and hooks the
// program's pause for the modem. It starts the calendar window and shows it. Tests then set
// options, call send(), and read what the modem received through the `modem` object.
class Dialer : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a working pseudo-terminal nothing below has a device to point at, so the test
        // stops here.
        ASSERT_TRUE(modem.ok());
        // ComPort names the port and ComDevice1 gives the device path for COM1. The COM2 cases
        // below pair ComDevice2 with COM2 in the same way.
        CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM1"));
        CalendarHarness::set(QStringLiteral("ComDevice1"), modem.slavePath());
        // The hook runs each time the dialer pauses for the modem, with the pause in seconds. It
        // records the length and everything the modem has received up to waitSuffix, then runs
        // onWait so a test can act in the middle of a dial. SetModemWait returns the hook it
        // replaces, which TearDown puts back.
        previousWait = telephony::SetModemWait([this](int seconds) {
            waits.push_back(seconds);
            // What the modem holds when the program waits: the initialisation only.
            atWait.push_back(modem.readUntil(waitSuffix));
            // onWait is empty unless a test sets it. Tests use it to make the modem vanish or to
            // write the modem's answer.
            if (onWait) onWait();
        });
        // Clears the hint so that status() starts empty; several tests expect "" after a refused
        // or finished dial.
        Vesk::ShowHint(QString());
        w = &h.start();
        w->show();
        // Every dialer test starts with Picture1_Click(2). The typing test relies on this: after
        // Picture1_Click(0), typed digits no longer reach the keypad.
        w->Picture1_Click(2);
    }
    // Restores the hook that was in place before SetUp, so other tests built into the same binary
    // see it unchanged.
    void TearDown() override { telephony::SetModemWait(previousWait); }

    // Puts the number in the pane's display label, then clicks Command24 (Send). The send
    // therefore uses whatever options the test set beforehand.
    void send(const QString &number) {
        w->dialer().Label16->setText(number);
        QTest::mouseClick(w->dialer().Command24, Qt::LeftButton);
    }
    // Bytes of the phone log file; tests expect an empty result whenever nothing was logged.
    QByteArray phoneLog() const { return testsupport::ReadFileBytes(telephony::PhoneLogFile()); }
    // The status line the dialer writes is the program's current hint.
    QString status() const { return Vesk::CurrentHint(); }

    CalendarHarness h;
    // The clock is fixed, so the first test knows in advance the log line's date and its 12-hour
    // time, 09:05 PM for 21:05.
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(21, 5, 40))};
    PtyModem modem;
    Calendar *w = nullptr;
    // The modem-wait hook that SetUp replaced; TearDown reinstalls it.
    telephony::ModemWait previousWait;
    // Seconds of each pause, in call order; a dial refused before the port opens leaves this
    // empty.
    std::vector<int> waits;
    // What the modem had received when each pause began. This is one entry per entry of waits.
    std::vector<QByteArray> atWait;
    std::function<void()> onWait;
    // The modem output at a pause is read up to this suffix. A dial's initialisation ends in a
    // lone CR; CallerIdSetUp switches to CR LF because the caller-ID command ends that way.
    QByteArray waitSuffix = "\r";
};

// Full dial. The initialisation "  AT&F E0 " is trimmed and ends in CR, giving "AT&F E0\r". Then
// comes one 3-second pause. Then "ATDT" + prefix "9," + number + CR LF is sent. With LogPhone 1, a
// tab-separated line (date, time, Outgoing, number) is logged.
TEST_F(Dialer, SendWritesInitialisationWaitsThenDialsAndLogs) {
    CalendarHarness::set(QStringLiteral("ComInit"), QStringLiteral("  AT&F E0 "));
    CalendarHarness::set(QStringLiteral("ComType"), QStringLiteral("Tone"));
    CalendarHarness::set(QStringLiteral("ComPrefix"), QStringLiteral("9,"));
    CalendarHarness::set(QStringLiteral("LogPhone"), QStringLiteral("1"));
    send(QStringLiteral("555 0100"));

    // ASSERT rather than EXPECT, so that atWait.front() below is only read when exactly one pause
    // happened.
    ASSERT_EQ(waits, std::vector<int>{3});
    EXPECT_EQ(atWait.front(), "AT&F E0\r");
    // Tone gives ATDT, and the prefix goes between the command and the number.
    EXPECT_EQ(modem.readUntil("\r\n"), "ATDT9,555 0100\r\n");
    EXPECT_EQ(phoneLog(), "13-Dec-26\t09:05 PM\tOutgoing\t555 0100\r\n");
    EXPECT_EQ(status(), "Dialing: 555 0100.   When a RING is heard, pick up your phone and click Hangup.");
    EXPECT_TRUE(w->dialer().MSComm1->PortOpen());
    EXPECT_TRUE(w->dialer().Command22->isEnabled());
    // The sent number is stored as LastNumber; SentNumberComesBackAfterARestart reads it back
    // through a new window.
    EXPECT_EQ(Vesk::QuerySettingValue(0, QStringLiteral("LastNumber"), QString()), "555 0100");
    EXPECT_TRUE(h.boxes.shown().empty());

    // Hang Up writes ATH0 with no line end, closes the port and clears the status.
    QTest::mouseClick(w->dialer().Command22, Qt::LeftButton);
    // Hang Up's command has no line end, so the read stops at the command text itself.
    EXPECT_EQ(modem.readUntil("ATH0"), "ATH0");
    EXPECT_FALSE(w->dialer().MSComm1->PortOpen());
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(w->dialer().Command22->isEnabled());
}

// While the dial pauses for the modem, the pause is named among the program's
// waits, inside nothing else; it is gone once the number is dialled.
TEST_F(Dialer, ThePauseForTheModemIsNamedWhileItRuns) {
    // Filled inside the hook, that is while the dial is paused.
    QStringList during;
    onWait = [&during] { during = ::waits::Running(); };
    send(QStringLiteral("555 0100"));
    EXPECT_EQ(modem.readUntil("\r\n"), "ATDT555 0100\r\n");
    // Exactly one name: the pause is the only wait running, not nested inside another.
    EXPECT_EQ(during, QStringList{QStringLiteral("the modem's 3-second pause")});
    // Checked after send() returns, once the dial has finished.
    EXPECT_TRUE(::waits::Running().isEmpty());
}

// Only an exact "Tone" or "Pulse", or an empty type, puts a dial command in front. Lower-case
// "tone" sends the bare number with CR LF. An empty type dials as Tone.
TEST_F(Dialer, DialTextFollowsTheDiallingType) {
    const struct {
        const char *type, *sent;
    } cases[] = {
        {"Tone", "ATDT5550100\r\n"}, {"Pulse", "ATDP5550100\r\n"}, {"", "ATDT5550100\r\n"}, {"tone", "5550100\r\n"}};
    // No ComInit or ComPrefix is set, so every round sends an empty initialisation and no prefix.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        CalendarHarness::set(QStringLiteral("ComType"), QString::fromLatin1(c.type));
        send(QStringLiteral("5550100"));
        EXPECT_EQ(modem.readUntil("\r\n"), c.sent);
    }
    // An empty initialisation still sends a lone CR and still waits; nothing is logged.
    EXPECT_EQ(atWait, std::vector<QByteArray>(4, "\r"));
    // LogPhone is not set in this test, so four dials log nothing.
    EXPECT_EQ(phoneLog(), "");
}

// Each case is refused before the port opens. A number equal to LocalAreaCode counts as no number
// at all. A CR in the number is shown as a blank in the message. A ';' is not among the allowed
// characters the message lists.
TEST_F(Dialer, NumbersThatAreNotDialled) {
    CalendarHarness::set(QStringLiteral("LocalAreaCode"), QStringLiteral("212"));
    CalendarHarness::set(QStringLiteral("LogPhone"), QStringLiteral("1"));
    const struct {
        const char *why, *number, *message;
    } cases[] = {
        {"empty", "", "No Phone Number was Entered. Do try again."},
        {"only the local area code", "212", "No Phone Number was Entered. Do try again."},
        {"a command separator", "555;ATH0",
         "The number \"555;ATH0\" holds characters a modem cannot dial, so it was not dialled. A number may hold "
         "digits, blanks and * # , - ( ) . + W P T !"},
        {"a carriage return", "555\rATZ",
         "The number \"555 ATZ\" holds characters a modem cannot dial, so it was not dialled. A number may hold "
         "digits, blanks and * # , - ( ) . + W P T !"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Each refusal shows a box, so an OK answer is queued before every send.
        h.boxes.answer(dialogs::vbOK);
        send(QString::fromLatin1(c.number));
        ASSERT_FALSE(h.boxes.shown().empty());
        EXPECT_EQ(h.boxes.shown().back().text, QString::fromLatin1(c.message));
        // After a refusal both Send and Hang Up stay enabled.
        EXPECT_TRUE(w->dialer().Command24->isEnabled());
        EXPECT_TRUE(w->dialer().Command22->isEnabled());
    }
    // None of the four cases reached the pause, the modem, the log or the status line, even though
    // LogPhone is 1.
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(modem.read(50), "");
    EXPECT_EQ(phoneLog(), "");
    EXPECT_EQ(status(), "");
}

TEST_F(Dialer, ModemOptionsWithLineBreaksAreRefused) {
    // Each round clears both options and then gives a line break to just one, so the message has
    // to name the key that holds it.
    for (const char *key : {"ComPrefix", "ComInit"}) {
        SCOPED_TRACE(key);
        CalendarHarness::set(QStringLiteral("ComPrefix"), QString());
        CalendarHarness::set(QStringLiteral("ComInit"), QString());
        CalendarHarness::set(QString::fromLatin1(key), QStringLiteral("9\r\nATH0"));
        h.boxes.answer(dialogs::vbOK);
        send(QStringLiteral("5550100"));
        ASSERT_FALSE(h.boxes.shown().empty());
        EXPECT_TRUE(h.boxes.shown().back().text.contains(QString::fromLatin1(key)));
    }
    // Neither refusal wrote anything to the modem.
    EXPECT_EQ(modem.read(50), "");
}

// Each way a port can fail to open gives a "Hardware Error" box. It ends with the advice to use
// Preferences and carries the reason. Nothing is paused for, logged or shown on the status line.
TEST_F(Dialer, PortThatCannotBeOpenedIsReportedWithItsReasonAndNothingFollows) {
    CalendarHarness::set(QStringLiteral("LogPhone"), QStringLiteral("1"));
    // Makes a folder and an empty plain file in the harness home, so two cases can point a port at
    // something that exists but is no serial device.
    const QString home = h.home.root();
    QDir(home).mkdir(QStringLiteral("folder"));
    QFile file(home + QStringLiteral("/modem.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char *why, *port;
        QString device;
        QStringList told;
    } cases[] = {
        {"a port beyond COM9", "COM10", QString(), {QStringLiteral("\"COM10\" is not one of the ports COM1 to COM9.")}},
        {"no port", "", QString(), {QStringLiteral("No COM port is set.")}},
        {"a missing device",
         "COM2",
         home + QStringLiteral("/no-such-tty"),
         {QStringLiteral("COM2 could not be opened."), home + QStringLiteral("/no-such-tty: there is no such device")}},
        {"a folder",
         "COM2",
         home + QStringLiteral("/folder"),
         {home + QStringLiteral("/folder: this is a folder, not a serial device")}},
        {"a plain file",
         "COM2",
         home + QStringLiteral("/modem.txt"),
         {home + QStringLiteral("/modem.txt: this is a plain file, not a serial device")}},
        {"a device that is no terminal",
         "COM2",
         QStringLiteral("/dev/null"),
         {QStringLiteral("/dev/null: this is not a serial device")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The cases that name COM2 take their device path from ComDevice2.
        CalendarHarness::set(QStringLiteral("ComPort"), QString::fromLatin1(c.port));
        CalendarHarness::set(QStringLiteral("ComDevice2"), c.device);
        h.boxes.answer(dialogs::vbOK);
        send(QStringLiteral("5550100"));
        ASSERT_FALSE(h.boxes.shown().empty());
        const dialogs::BoxRequest &box = h.boxes.shown().back();
        EXPECT_EQ(box.title, "Hardware Error");
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n\nPlease select Preferences to set the appropriate COM port.")))
            << box.text.toStdString();
        // Every listed fragment must appear. The missing-device case needs both the port line and
        // the path with its reason.
        for (const QString &part : c.told) EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString();
        EXPECT_FALSE(w->dialer().MSComm1->PortOpen());
    }
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(phoneLog(), "");
    EXPECT_EQ(status(), "");
}

// The hook makes the modem vanish during the pause, so the dial after the pause fails.
TEST_F(Dialer, ADialThatFailsOnAVanishedModemClosesThePortAndTellsWhichDeviceWasLost) {
    const QString device = modem.slavePath();
    onWait = [&] { modem.vanish(); };
    send(QStringLiteral("5550100"));
    // Closed at once: nothing reads the hung-up device until Hang Up.
    EXPECT_FALSE(w->dialer().MSComm1->PortOpen());
    // The program holds no descriptor on the pseudo-terminal once the failed dial returns.
    EXPECT_EQ(modem.programDescriptors(), 0);
    // The box may come up after send() returns, so the test waits for it up to kHangMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.boxes.shown().empty(); }, testsupport::kHangMs));
    const dialogs::BoxRequest &box = h.boxes.shown().back();
    EXPECT_EQ(box.title, "Hardware Error");
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The modem on COM1 was lost"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(device)) << box.text.toStdString();
    // Running pending events gives any second report a chance to appear; there must still be only
    // one box.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(status(), "");
}

// Here the modem vanishes after the number was dialled, while the port is held open for the call.
TEST_F(Dialer, AModemLostDuringACallIsToldOnceAndItsPortClosed) {
    const QString device = modem.slavePath();
    send(QStringLiteral("5550100"));
    EXPECT_EQ(modem.readUntil("\r\n"), "ATDT5550100\r\n");
    ASSERT_TRUE(w->dialer().MSComm1->PortOpen());
    modem.vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.boxes.shown().empty(); }, testsupport::kHangMs));
    const dialogs::BoxRequest &box = h.boxes.shown().back();
    EXPECT_EQ(box.title, "Hardware Error");
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The modem on COM1 was lost"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(device)) << box.text.toStdString();
    EXPECT_TRUE(box.unasked) << "it comes up while the user may type elsewhere: it takes no key until the user goes to it";
    EXPECT_FALSE(w->dialer().MSComm1->PortOpen());
    // Hang Up afterwards has nothing left to close and says nothing more.
    QTest::mouseClick(w->dialer().Command22, Qt::LeftButton);
    // Pending events run after Hang Up, so a late second box or status text would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(status(), "");
}

// Caller ID and the dialer both use the one modem. When it vanishes, the user gets a single box,
// and that box says Caller ID opens the port again.
TEST_F(Dialer, CallerIdAndTheDiallerOnOneVanishedModemGiveOneMessage) {
    CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
    // Turning the caller-ID line on sends AT#CID=1 at once, as the next line reads back.
    w->dialer().etLine1->setDeviceActive(true);
    EXPECT_EQ(modem.readUntil("\r\n"), "AT#CID=1\r\n");
    send(QStringLiteral("5550100"));
    EXPECT_EQ(modem.readUntil("\r\n"), "ATDT5550100\r\n");
    modem.vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.boxes.shown().empty(); }, testsupport::kHangMs));
    // Closing the port and stopping the listener need not happen together with the box, so the
    // test waits for both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->dialer().MSComm1->PortOpen() && !w->dialer().etLine1->Listening(); },
                                testsupport::kHangMs));
    QCoreApplication::processEvents();
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_TRUE(h.boxes.shown().front().text.contains(QStringLiteral("Caller ID opens the port again")));
    // Switches the caller-ID line off again, so it does not outlive the test.
    w->dialer().etLine1->setDeviceActive(false);
}

// Blanks alone are not refused like an empty number: the modem gets them as they are. The status
// line shows the number trimmed to nothing. Dialling from the dialer pane hides the phonebook
// pane's Hang Up.
TEST_F(Dialer, BlankNumberIsDialledButHidesThePhonebookHangUp) {
    w->phonebook().Command25->show();
    send(QStringLiteral("   "));
    EXPECT_EQ(modem.readUntil("\r\n"), "ATDT   \r\n");
    EXPECT_EQ(status(), "Dialing: .   When a RING is heard, pick up your phone and click Hangup.");
    EXPECT_TRUE(w->phonebook().Command25->isHidden());
}

// The phonebook's Hang Up with no call in progress hides itself and clears the status. It writes
// no ATH0.
TEST_F(Dialer, HangUpWithoutACallStillClearsTheStatus) {
    Vesk::ShowHint(QStringLiteral("something"));
    w->Picture1_Click(1);
    w->phonebook().Command25->show();
    QTest::mouseClick(w->phonebook().Command25, Qt::LeftButton);
    EXPECT_TRUE(w->phonebook().Command25->isHidden());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(modem.read(50), "");
}

TEST_F(Dialer, KeypadBackAndClearAll) {
    // Keypad indices 0, 4, 8, 9, 10 and 11 give 1, 5, 9, *, 0 and a comma, in that order.
    for (int k : {0, 4, 8, 9, 10, 11}) QTest::mouseClick(w->dialer().Keypad[static_cast<size_t>(k)], Qt::LeftButton);
    EXPECT_EQ(w->dialer().Label16->text(), "159*0,");
    // Command20 removes the last character and Command21 clears the number. Both leave an empty
    // number empty.
    QTest::mouseClick(w->dialer().Command20, Qt::LeftButton);
    EXPECT_EQ(w->dialer().Label16->text(), "159*0");
    QTest::mouseClick(w->dialer().Command21, Qt::LeftButton);
    EXPECT_EQ(w->dialer().Label16->text(), "");
    QTest::mouseClick(w->dialer().Command20, Qt::LeftButton);
    QTest::mouseClick(w->dialer().Command21, Qt::LeftButton);
    EXPECT_EQ(w->dialer().Label16->text(), "");
}

TEST_F(Dialer, TypedDigitsPressTheKeypadAndStillReachTheFocusedControl) {
    w->viroDa().Text4->setPlainText(QString());
    // Digits and the comma reach both the focused text box and the keypad number.
    QTest::keyClicks(w->viroDa().Text4, QStringLiteral("555,"));
    EXPECT_EQ(w->dialer().Label16->text(), "555,");
    EXPECT_EQ(w->viroDa().Text4->toPlainText(), "555,");

    // Letters, modifier keys alone and Ctrl or Alt chords add nothing; capitals and
    // shifted characters are typed characters like any other.
    QTest::keyClick(w->viroDa().Text4, Qt::Key_Shift);
    QTest::keyClick(w->viroDa().Text4, Qt::Key_Control);
    QTest::keyClick(w->viroDa().Text4, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(w->viroDa().Text4, Qt::Key_5, Qt::ControlModifier);
    QTest::keyClick(w->viroDa().Text4, Qt::Key_Asterisk, Qt::ShiftModifier);
    EXPECT_EQ(w->dialer().Label16->text(), "555,*");
    // A character typed with AltGr is a typed character.
    QTest::keyClick(w->viroDa().Text4, ',', Qt::GroupSwitchModifier);
    EXPECT_EQ(w->dialer().Label16->text(), "555,*,");
    // Drops the AltGr comma, so the next check sees one added digit.
    w->dialer().Label16->setText(QStringLiteral("555,*"));

    // A key sent to the window itself counts once.
    QTest::keyClick(w, Qt::Key_7);
    EXPECT_EQ(w->dialer().Label16->text(), "555,*7");

    // Once Picture1_Click(0) has run, typed digits no longer reach the keypad.
    w->Picture1_Click(0);
    QTest::keyClicks(w->viroDa().Text4, QStringLiteral("12"));
    EXPECT_EQ(w->dialer().Label16->text(), "555,*7");
}

TEST_F(Dialer, SentNumberComesBackAfterARestart) {
    send(QStringLiteral("5550100"));
    modem.readUntil("\r\n");
    // Destroys the first window; h.start() builds a new one that reads the settings again.
    h.window.reset();
    Calendar &again = h.start();
    EXPECT_EQ(again.dialer().Label16->text(), "5550100");
}

// With no Dialer set, the trimmed number goes out as a tel: URL. With Dialer naming an existing
// file, that program gets the trimmed number as its only argument. A missing program gets no
// launch and a box instead. The harness records every launch.
TEST_F(Dialer, ExternalDialerGetsTheNumberAsItsArgument) {
    w->dialer().Label16->setText(QStringLiteral(" 555,0100 "));
    QTest::mouseClick(w->dialer().Command2, Qt::LeftButton);
    ASSERT_EQ(h.launches.calls().size(), 1u);
    EXPECT_EQ(h.launches.calls()[0].url, QUrl(QStringLiteral("tel:555,0100")));

    // An empty file is enough: only its existence is checked before the launch.
    const QString program = h.home.root() + QStringLiteral("/mydialer");
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CalendarHarness::set(QStringLiteral("Dialer"), program);
    QTest::mouseClick(w->dialer().Command2, Qt::LeftButton);
    ASSERT_EQ(h.launches.calls().size(), 2u);
    EXPECT_EQ(h.launches.calls()[1].program, program);
    EXPECT_EQ(h.launches.calls()[1].arguments, QStringList{QStringLiteral("555,0100")});

    CalendarHarness::set(QStringLiteral("Dialer"), program + QStringLiteral("-gone"));
    h.boxes.answer(dialogs::vbOK);
    QTest::mouseClick(w->dialer().Command2, Qt::LeftButton);
    // The count stays at two, so the missing program was never launched.
    EXPECT_EQ(h.launches.calls().size(), 2u);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown().back().text,
              QStringLiteral("Could not start the external dialer \"%1-gone\".\n\nThere is no program \"%1-gone\".")
                  .arg(program));
}

TEST_F(Dialer, AnExternalDialerTheDesktopCannotReachIsToldWithTheReason) {
    // From here on the harness refuses every launch, both URL and program.
    h.launches.failAll(true);
    w->dialer().Label16->setText(QStringLiteral("555-0100"));
    h.boxes.answer(dialogs::vbOK);
    QTest::mouseClick(w->dialer().Command2, Qt::LeftButton);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown().back().text,
              "Could not hand the number \"555-0100\" to the desktop's dialer.\n\nThe desktop refused it.");
    // The refusal box carries the exclamation icon.
    EXPECT_EQ(h.boxes.shown().back().icon(), dialogs::vbExclamation);

    const QString program = h.home.root() + QStringLiteral("/mydialer");
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CalendarHarness::set(QStringLiteral("Dialer"), program);
    h.boxes.answer(dialogs::vbOK);
    QTest::mouseClick(w->dialer().Command2, Qt::LeftButton);
    ASSERT_EQ(h.boxes.shown().size(), 2u);
    // A refused program launch gives its own wording, with the same reason.
    EXPECT_EQ(h.boxes.shown().back().text,
              QStringLiteral("Could not start the external dialer \"%1\".\n\nThe desktop refused it.").arg(program));
}

// Applies each field and value pair to the record in order through testsupport::With, reading each
// value as Latin-1.
books::ContactRecord Entry(books::ContactRecord r,
                           std::initializer_list<std::pair<books::Field, const char *>> fields) {
    for (const auto &[field, value] : fields) r = testsupport::With(r, field, QString::fromLatin1(value));
    return r;
}

// The phonebook pane's commands dial a field of the selected entry.
class DialCommands : public Dialer {
protected:
    // The book holds four entries. A company Acme has FirstName "x" and home number 111. HOLM, ANN
    // has three numbers, the home one padded with blanks. A later Holm, Ann has home number 999.
    // Boss has Company Acme and home number 222.
    void SetUp() override {
        Dialer::SetUp();
        using F = books::Field;
        testsupport::WriteBook(
            h.yellowPath(),
            {Entry(testsupport::Company(QStringLiteral("Acme")), {{F::FirstName, "x"}, {F::HomePhone, "111"}}),
             Entry(testsupport::Person(QStringLiteral("HOLM"), QStringLiteral("ANN")),
                   {{F::HomePhone, " 555-0101 "}, {F::WorkPhone, "555-0102"}, {F::OtherPhone, "555-0103"}}),
             Entry(testsupport::Person(QStringLiteral("Holm"), QStringLiteral("Ann")), {{F::HomePhone, "999"}}),
             Entry(testsupport::Person(QStringLiteral("Boss"), QString()),
                   {{F::Company, "Acme"}, {F::HomePhone, "222"}})});
    }
    // Dials one field of the entry named by a list line in the yellow book. If the port is open,
    // this returns the modem's next line; otherwise it returns whatever read(50) gives, which
    // these tests expect to be empty.
    QByteArray dial(telephony::DialField field, const QString &line) {
        w->dialer().DialEntryNumber(field, books::ContactEntryOfKey(line), books::YellowBookFile);
        return w->dialer().MSComm1->PortOpen() ? modem.readUntil("\r\n") : modem.read(50);
    }
};

// "holm, ann" finds the first of the two Holm entries, whatever the case. It dials the padded home
// number trimmed to 555-0101, not the later entry's 999. The phonebook's Hang Up is shown
// afterwards.
TEST_F(DialCommands, FirstEntryOfTheNamesIsDialledWhateverTheCase) {
    EXPECT_EQ(dial(telephony::DialField::Home, QStringLiteral("holm, ann")), "ATDT555-0101\r\n");
    EXPECT_FALSE(w->phonebook().Command25->isHidden());

    EXPECT_EQ(dial(telephony::DialField::Work, QStringLiteral("Holm, Ann")), "ATDT555-0102\r\n");

    EXPECT_EQ(dial(telephony::DialField::Other, QStringLiteral("Holm, Ann")), "ATDT555-0103\r\n");
}

TEST_F(DialCommands, CompanyListingNeedsABlankLastName) {
    // "ACME" dials the company entry's 111, not the home number 222 of Boss, whose Company field
    // is also Acme.
    EXPECT_EQ(dial(telephony::DialField::Home, QStringLiteral("ACME")), "ATDT111\r\n");
}

// An empty line and a name found in no entry both dial nothing. Each says so in a box and keeps
// the phonebook's Hang Up hidden.
TEST_F(DialCommands, NoEntryDialsNothingAndSaysSo) {
    const struct {
        const char *line, *message;
    } cases[] = {
        {"", "No entry is selected, so nothing was dialled. Select an entry in the list and dial again."},
        {"Nobody, Here", "No entry \"Nobody, Here\" was found in this book, so nothing was dialled."},
        {"Acme, Inc.", "No entry \"Acme, Inc.\" was found in this book, so nothing was dialled."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        h.boxes.answer(dialogs::vbOK);
        EXPECT_EQ(dial(telephony::DialField::Home, QString::fromLatin1(c.line)), "");
        EXPECT_EQ(h.boxes.shown().back().text, QString::fromLatin1(c.message));
        EXPECT_TRUE(w->phonebook().Command25->isHidden());
    }
}

// Acme has no OtherPhone, which gives the same message as an empty number in the dialer pane.
TEST_F(DialCommands, EmptyFieldGivesTheNoNumberMessage) {
    h.boxes.answer(dialogs::vbOK);
    EXPECT_EQ(dial(telephony::DialField::Other, QStringLiteral("Acme")), "");
    EXPECT_EQ(h.boxes.shown().back().text, "No Phone Number was Entered. Do try again.");
    EXPECT_TRUE(w->phonebook().Command25->isHidden());
}

// Selects "Boss, " in the phonebook list and triggers the "dialp" menu item. Boss holds only a
// home number, and 222 is what the modem gets.
TEST_F(DialCommands, MenuItemsDialTheSelectedLine) {
    w->Picture1_Click(1);
    w->phonebook().requestLetter(1);
    const QList<QListWidgetItem *> items = w->phonebook().List1->findItems(QStringLiteral("Boss, "), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    w->phonebook().List1->setCurrentItem(items.front());
    w->menuItem(QStringLiteral("dialp"))->trigger();
    EXPECT_EQ(modem.readUntil("\r\n"), "ATDT222\r\n");
}

// Caller-ID reporting switched on through the set-up port.
class CallerIdSetUp : public Dialer {
protected:
    // The caller-ID command ends in CR LF, so the hook reads the modem up to CR LF.
    void SetUp() override {
        Dialer::SetUp();
        waitSuffix = "\r\n";
    }
};

// "on " is accepted in spite of its case and trailing blank. An answer with the echoed command
// before OK, and a lower-case "ok", both count as acceptance. Afterwards the poll timer runs every
// 3000 and the set-up port is closed again.
TEST_F(CallerIdSetUp, AcceptedAnswerLeavesThePollTimerRunning) {
    CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("on "));
    for (const char *answer : {"AT#CID=1\r\r\nOK\r\n", "\r\nok\r\n"}) {
        SCOPED_TRACE(answer);
        QByteArray command;
        onWait = [&] {
            // The command the program sent, as read by the hook at the pause.
            command = atWait.back();
            modem.write(answer);
            // Waits until the answer is readable on the program's side, so the program reads it
            // once the pause ends.
            ASSERT_TRUE(modem.waitForSlaveInput(static_cast<int>(qstrlen(answer))));
        };
        w->dialer().InitCallerID();
        EXPECT_EQ(command, "AT#CID=1\r\n");
        EXPECT_TRUE(w->dialer().Timer4->isActive());
        EXPECT_EQ(w->dialer().Timer4->interval(), 3000);
        EXPECT_FALSE(w->dialer().MSComm2->PortOpen());
    }
    EXPECT_TRUE(h.boxes.shown().empty());
}

// No answer at all and an ERROR answer give the same box. Both leave the timer stopped and the
// port closed.
TEST_F(CallerIdSetUp, NoAnswerOrErrorIsReported) {
    CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
    for (const char *answer : {"", "\r\nERROR\r\n"}) {
        SCOPED_TRACE(answer);
        onWait = [&] {
            modem.write(answer);
            // For the empty answer this waits for zero bytes.
            modem.waitForSlaveInput(static_cast<int>(qstrlen(answer)));
        };
        h.boxes.answer(dialogs::vbOK);
        w->dialer().InitCallerID();
        ASSERT_FALSE(h.boxes.shown().empty());
        EXPECT_EQ(h.boxes.shown().back().text,
                  "Error Sending CallerID Initialization. Please disable Caller ID in the Preferences dialog box.");
        EXPECT_FALSE(w->dialer().Timer4->isActive());
        EXPECT_FALSE(w->dialer().MSComm2->PortOpen());
    }
}

TEST_F(CallerIdSetUp, OptionOffOpensNothingAndStopsTheTimer) {
    // The timer is started first, so the stop that the option causes can be seen.
    w->dialer().Timer4->start();
    // Both "OFF" and an empty value stop the timer without any pause or modem output.
    for (const char *value : {"OFF", ""}) {
        CalendarHarness::set(QStringLiteral("CallerID"), QString::fromLatin1(value));
        w->dialer().InitCallerID();
        EXPECT_FALSE(w->dialer().Timer4->isActive());
    }
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(modem.read(50), "");
}

// The pane stands on any window: its keypad composes the number, and a key typed
// for it counts only while its keypad is shown.
TEST(DialerPaneAlone, TheKeypadAndTypedKeysComposeTheNumberWhileThePaneShows) {
    // The pane works on a plain widget with no calendar window. TypeOnKeypad adds a character only
    // while Picture3 is shown, and Command20 removes the last one, the comma here.
    QWidget window;
    DialerPane pane(&window);
    window.show();
    for (int k : {0, 4, 8, 9, 10, 11}) QTest::mouseClick(pane.Keypad[static_cast<size_t>(k)], Qt::LeftButton);
    EXPECT_EQ(pane.Label16->text(), "159*0,");
    QTest::mouseClick(pane.Command20, Qt::LeftButton);
    pane.TypeOnKeypad(QLatin1Char('7'));
    EXPECT_EQ(pane.Label16->text(), "159*07");
    pane.Picture3->hide();
    pane.TypeOnKeypad(QLatin1Char('8'));
    EXPECT_EQ(pane.Label16->text(), "159*07");
    QTest::mouseClick(pane.Command21, Qt::LeftButton);
    EXPECT_EQ(pane.Label16->text(), "");
}

}  // namespace

}  // namespace dialerpanetest
