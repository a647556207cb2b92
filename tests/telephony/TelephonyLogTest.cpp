// The modem's failures leave a trace in the log ("dorvane.telephony", and the
// port's own in "dorvane.serial"): dials that fail or are refused, a caller-ID
// set-up without an answer, a phone log that cannot be written, and the caller-ID
// line's lost device and its tries to listen again. Off unless the rules turn
// them on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/serial/SerialPort.h"
#include "telephony/DialerPane.h"
#include "telephony/TelephonyLine.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/LogCapture.h"
#include "tests/testsupport/PtyModem.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

using harness::CalendarHarness;
using shell::Calendar;
using testsupport::LogCapture;
using testsupport::PtyModem;

namespace {

// The log categories the checks look in: the modem's own lines go to kTelephony, and the serial
// port's lines go to kSerial.
const QString kTelephony = QStringLiteral("dorvane.telephony");
const QString kSerial = QStringLiteral("dorvane.serial");

// The provocations of the table below reach into the fixture.
class TelephonyLog : public ::testing::Test {
public:
    void SetUp() override {
        CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM1"));
        // The installed hook runs onWait, when one is set, each time the modem code waits. This
        // lets a provocation make the modem vanish or answer at that moment. The hook it replaces
        // is kept for TearDown.
        previousWait = telephony::SetModemWait([this](int) {
            if (onWait) onWait();
        });
        w = &h.start();
        w->Picture1_Click(2);
    }
    // Putting the previous hook back stops later tests from calling into this fixture's onWait
    // after the fixture is gone.
    void TearDown() override { telephony::SetModemWait(previousWait); }

    // A fresh modem on COM1.
    PtyModem &newModem() {
        // Each call replaces the previous modem, and the unique_ptr destroys the old one.
        // ComDevice1 then sends COM1 to the new pty's slave side.
        modem = std::make_unique<PtyModem>();
        EXPECT_TRUE(modem->ok());
        CalendarHarness::set(QStringLiteral("ComDevice1"), modem->slavePath());
        return *modem;
    }
    void send(const QString &number) {
        // The box count is taken before the click, so waitForBoxes counts only the boxes this send
        // shows.
        boxesBefore = h.boxes.shown().size();
        w->dialer().Label16->setText(number);
        QTest::mouseClick(w->dialer().Command24, Qt::LeftButton);
    }
    // Runs events until the last send has shown `count` boxes.
    void waitForBoxes(size_t count) {
        // A timeout fails the expectation but lets the test go on.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return h.boxes.shown().size() >= boxesBefore + count; }, testsupport::kHangMs));
    }

    CalendarHarness h;
    Calendar *w = nullptr;
    std::unique_ptr<PtyModem> modem;
    // The wait hook that was in place before SetUp, restored in TearDown.
    telephony::ModemWait previousWait;
    // Run by the installed hook while the modem code waits; set to nullptr when nothing should
    // happen.
    std::function<void()> onWait;
    size_t boxesBefore = 0;
};

// One way the modem's work fails, what provokes it (it returns a text the line
// names, or ""), and the line it leaves.
struct FailurePath {
    // Shown by SCOPED_TRACE so a failure names its path.
    const char *name;
    QString category;
    QtMsgType type;
    // A piece of text the logged line must contain, checked together with the type and the
    // category.
    const char *text;
    // Runs the failure once. It must undo its own setting changes, because each path is provoked
    // three times.
    std::function<QString(TelephonyLog &)> provoke;
};

}  // namespace

// Each path runs three times: with every dorvane category on, with no rules, and with every
// category on except its own. Every run must show exactly one more box.
TEST_F(TelephonyLog, EachFailureIsLoggedInItsCategoryOnlyWhenTurnedOn) {
    const FailurePath paths[] = {
        {"a dial on a port that cannot be opened", kTelephony, QtWarningMsg,
         "could not dial: the port could not be opened",
         [](TelephonyLog &t) {
             // A path under the temporary home that does not exist, so opening the port fails. It
             // is returned so the line must name it.
             const QString device = t.h.home.root() + QStringLiteral("/no-such-tty");
             CalendarHarness::set(QStringLiteral("ComDevice1"), device);
             t.h.boxes.answer(dialogs::vbOK);
             t.send(QStringLiteral("5550100"));
             t.waitForBoxes(1);
             return device;
         }},
        {"a caller-ID set-up on a port that cannot be opened, as the port saw it", kSerial, QtWarningMsg,
         "could not open",
         [](TelephonyLog &t) {
             const QString device = t.h.home.root() + QStringLiteral("/unplugged-tty");
             CalendarHarness::set(QStringLiteral("ComDevice1"), device);
             // CallerID is on only around InitCallerID and is turned back OFF, so later paths dial
             // without it.
             CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
             t.h.boxes.answer(dialogs::vbOK);
             t.w->dialer().InitCallerID();
             CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("OFF"));
             return device;
         }},
        {"a modem that vanishes as it is dialled", kTelephony, QtWarningMsg, "the modem on COM1 was lost",
         [](TelephonyLog &t) {
             PtyModem &modem = t.newModem();
             const QString device = modem.slavePath();
             // The lambda holds a reference into the fixture's unique_ptr. onWait is cleared
             // below, before a later newModem destroys that modem.
             t.onWait = [&modem] { modem.vanish(); };
             t.send(QStringLiteral("5550100"));
             t.waitForBoxes(1);
             t.onWait = nullptr;
             return device;
         }},
        {"a modem option that would split a command", kTelephony, QtWarningMsg,
         "did not dial: the option ComInit holds a control character",
         [](TelephonyLog &t) {
             t.newModem();
             // The CR inside the option would split it into two modem commands. The option is
             // cleared afterwards, and the empty return skips the name check.
             CalendarHarness::set(QStringLiteral("ComInit"), QStringLiteral("ATZ\rATDT900"));
             t.h.boxes.answer(dialogs::vbOK);
             t.send(QStringLiteral("5550100"));
             t.waitForBoxes(1);
             CalendarHarness::set(QStringLiteral("ComInit"), QString());
             return QString();
         }},
        {"a number no modem can dial", kTelephony, QtInfoMsg, "holds characters a modem cannot dial",
         [](TelephonyLog &t) {
             t.newModem();
             t.h.boxes.answer(dialogs::vbOK);
             // The semicolon is one of the characters that IsDialable refuses, and this path is
             // logged only at info level.
             t.send(QStringLiteral("555;0100"));
             t.waitForBoxes(1);
             return QStringLiteral("555;0100");
         }},
        {"a caller-ID set-up the modem does not answer", kTelephony, QtWarningMsg,
         "caller ID initialisation on COM1 was not answered with OK",
         [](TelephonyLog &t) {
             PtyModem &modem = t.newModem();
             CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
             t.onWait = [&modem] {
                 // The modem answers ERROR instead of OK while the set-up waits for its answer.
                 modem.write("\r\nERROR\r\n");
                 modem.waitForSlaveInput(9);
             };
             t.h.boxes.answer(dialogs::vbOK);
             t.w->dialer().InitCallerID();
             t.onWait = nullptr;
             CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("OFF"));
             return QStringLiteral("ERROR");
         }},
        {"a phone log that cannot be written", kTelephony, QtWarningMsg, "could not be written",
         [](TelephonyLog &t) {
             t.newModem();
             CalendarHarness::set(QStringLiteral("LogPhone"), QStringLiteral("1"));
             // A folder stands where the log should be.
             EXPECT_TRUE(QDir().mkpath(telephony::PhoneLogFile()));
             t.h.boxes.answer(dialogs::vbOK);
             t.send(QStringLiteral("5550100"));
             t.waitForBoxes(1);
             // The folder is removed so the next run and the later paths can write the log again.
             // The path is returned for the line to name.
             EXPECT_TRUE(QDir().rmdir(telephony::PhoneLogFile()));
             CalendarHarness::set(QStringLiteral("LogPhone"), QString());
             return telephony::PhoneLogFile();
         }},
    };
    for (const FailurePath &p : paths) {
        SCOPED_TRACE(p.name);
        // told keeps a running total across every run of every path, because the harness never
        // forgets its boxes.
        size_t told = h.boxes.shown().size();
        {
            // The braces end this capture, and its rules, before the runs with logging off begin.
            LogCapture on{QStringLiteral("dorvane.*=true")};
            const QString names = p.provoke(*this);
            EXPECT_EQ(h.boxes.shown().size(), ++told) << "the user is told as before";
            EXPECT_TRUE(on.has(p.type, p.category, QString::fromLatin1(p.text))) << on.all();
            // An empty name, as from the ComInit path, skips this check.
            if (!names.isEmpty()) {
                EXPECT_TRUE(on.has(p.category, names)) << names.toStdString() << "\n" << on.all();
            }
        }
        // In Qt's filter rules a later rule wins, so the second set turns on every category and
        // then turns this path's own category back off.
        for (const QString &rules : {QString(), QStringLiteral("dorvane.*=true\n") + p.category + QStringLiteral("=false")}) {
            SCOPED_TRACE(rules.toStdString());
            LogCapture off{rules};
            // The returned name is not needed when nothing should be logged.
            p.provoke(*this);
            EXPECT_EQ(h.boxes.shown().size(), ++told);
            EXPECT_FALSE(off.has(p.category, QString())) << off.all();
        }
    }
}

// The caller-ID line: a device it cannot open, its tries, and its listening
// again; a device lost while it listens.
TEST_F(TelephonyLog, TheCallerIdLineLogsEachTryAndItsReturn) {
    // Both passes go through the same steps. With logging off, not a single line may be captured.
    for (const bool logged : {true, false}) {
        SCOPED_TRACE(logged ? "turned on" : "off");
        // Only the telephony category is turned on, so the port's own serial lines stay out of
        // this capture.
        LogCapture log{logged ? QStringLiteral("dorvane.telephony=true") : QString()};
        const QString missing = h.home.root() + QStringLiteral("/unplugged");
        CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM4"));
        CalendarHarness::set(QStringLiteral("ComDevice4"), missing);
        telephony::TelephonyLine line;
        // A 10 ms interval makes the tries come quickly, and tries counts every timeout of the
        // reopen timer.
        line.reopenTimer()->setInterval(10);
        int tries = 0;
        QObject::connect(line.reopenTimer(), &QTimer::timeout, [&] { ++tries; });
        h.boxes.answer(dialogs::vbOK);
        const size_t told = h.boxes.shown().size();
        // Opening the missing device fails at once, so the line is not listening. The wait below
        // wants at least two tries but still only one box: later failed tries show no more boxes.
        line.setDeviceActive(true);
        EXPECT_FALSE(line.Listening());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return tries >= 2 && h.boxes.shown().size() == told + 1; }, testsupport::kHangMs));

        PtyModem back;
        // The line picks up the new ComDevice4 on its next try, as the "listens again on" line
        // naming this pty shows.
        CalendarHarness::set(QStringLiteral("ComDevice4"), back.slavePath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return line.Listening(); }, testsupport::kHangMs));
        // The first thing the modem receives after the line opens is the caller-ID command, ending
        // in CR LF.
        EXPECT_EQ(back.readUntil("\r\n"), "AT#CID=1\r\n");

        // Losing the device while listening shows a second box and starts the tries again.
        back.vanish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.boxes.shown().size() == told + 2; }, testsupport::kHangMs));
        // The line stops being active before it and the pty are destroyed at the end of this pass.
        line.setDeviceActive(false);

        if (!logged) {
            EXPECT_TRUE(log.lines.empty()) << log.all();
            continue;
        }
        EXPECT_TRUE(log.has(QtWarningMsg, kTelephony, QStringLiteral("caller ID cannot listen for calls"))) << log.all();
        EXPECT_TRUE(log.has(kTelephony, missing)) << log.all();
        EXPECT_TRUE(log.has(QtInfoMsg, kTelephony, QStringLiteral("caller ID could not open ") + missing + " again"))
            << log.all();
        EXPECT_TRUE(log.has(QtInfoMsg, kTelephony, QStringLiteral("caller ID listens again on ") + back.slavePath()))
            << log.all();
        EXPECT_TRUE(log.has(QtInfoMsg, kTelephony, QStringLiteral("caller ID lost its device ") + back.slavePath()))
            << log.all();
        EXPECT_TRUE(log.has(QtWarningMsg, kTelephony, QStringLiteral("the modem on COM4 was lost"))) << log.all();
        EXPECT_TRUE(log.has(kTelephony, QStringLiteral("caller ID tries the port again"))) << log.all();
    }
}

// Run on a small file system of its own by the test below: a call logged on a
// disk that is full, when part of its line still fits in the log's last block
// and when none of it does.
TEST(PhoneLogFullDiskChild, ALineTheDiskRefusesLeavesTheLogAsItWas) {
    // The mount is empty unless the test below runs this test on its own small file system, so a
    // normal run skips it.
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by ALineOnAFullDiskTakesItsBytesBack";
    testsupport::TempHome home;
    // The data folder, and with it the phone log, is placed on the small disk; the assertion below
    // checks that.
    testsupport::PutDataFolderIn(mount + QStringLiteral("/data"));
    const QString log = telephony::PhoneLogFile();
    ASSERT_TRUE(log.startsWith(mount));
    struct Case {
        const char *name;
        int length;  // of the log before the call: 6 bytes short of a block, or a block
    } cases[] = {{"part of the line fits", 4090}, {"none of the line fits", 4096}};
    // The log gets its block before the disk is filled. Rewriting it at 4090 or 4096 bytes then
    // needs no new block.
    testsupport::WriteFileBytes(log, QByteArray(cases[0].length, 'x'));
    testsupport::FillDisk(mount);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFileBytes(log, QByteArray(c.length, 'x'));
        QString error;
        // Any appended line is longer than the 6 bytes left in the block, so it needs a block the
        // full disk cannot give.
        EXPECT_FALSE(telephony::AppendPhoneLog(QStringLiteral("Outgoing"), QStringLiteral("555-0100"), &error));
        EXPECT_EQ(error, QStringLiteral("The phone log %1 could not be written: No space left on device. The file on "
                                        "the disk is unchanged.")
                             .arg(log));
        // Even where part of the line fit, the log must end with exactly its old bytes.
        EXPECT_EQ(testsupport::ReadFileBytes(log), QByteArray(c.length, 'x'));
    }
}

// The phone log in a folder others can write to, where a link stands in its
// place leading to a private file of the user's: another user's link is
// refused with the log's name and the file it leads to keeps its bytes; the
// user's own link is followed and the line appended to the file it leads to.
TEST(PhoneLogLinks, ALinkInAFolderOthersCanWriteIsFollowedOnlyWhenItIsTheUsers) {
    // Only root can give a planted link to another user.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    testsupport::TempHome home;
    const QString precious = home.root() + QStringLiteral("/precious.txt");
    const QByteArray kept("my own notes\r\n");
    // The folder is writable by anyone, once without the sticky bit and once with it; both folders
    // are expected to behave the same.
    for (const int folderMode : {0777, 01777}) {
        const QString data =
            testsupport::PutDataFolderIn(home.root() + QStringLiteral("/shared%1").arg(folderMode, 0, 8));
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), mode_t(folderMode)), 0);
        const QString log = telephony::PhoneLogFile();
        ASSERT_TRUE(log.startsWith(data));
        for (const bool nobodys : {true, false}) {
            SCOPED_TRACE(testing::Message() << "folder 0" << std::oct << folderMode
                                            << (nobodys ? ", another user's link" : ", the user's link"));
            // The private file is rewritten with mode 0600 for each case, so every case starts
            // from the same bytes.
            testsupport::WriteFileWithMode(precious, kept, 0600);
            // The log's name becomes a link to the private file, owned either by OtherUser or by
            // the user running the test.
            testsupport::PlantLink(precious, log, nobodys ? testsupport::OtherUser : ::geteuid());
            QString error;
            const bool written =
                telephony::AppendPhoneLog(QStringLiteral("Outgoing"), QStringLiteral("555-0100"), &error);
            if (nobodys) {
                EXPECT_FALSE(written);
                // The refusal starts with the log's name and names the link's owner.
                EXPECT_TRUE(error.startsWith(QStringLiteral("The phone log %1 could not be written: it is a link that "
                                                            "belongs to another user (\"nobody\"), in a folder others "
                                                            "can write to.")
                                                 .arg(log)))
                    << error.toStdString();
                EXPECT_EQ(testsupport::ReadFileBytes(precious), kept);
            } else {
                EXPECT_TRUE(written) << error.toStdString();
                // The line is appended after the kept bytes rather than replacing them.
                EXPECT_TRUE(testsupport::ReadFileBytes(precious).startsWith(kept));
                EXPECT_TRUE(testsupport::ReadFileBytes(precious).endsWith("555-0100\r\n"));
            }
            // In both cases the link itself stays a link; it is never replaced by a plain file.
            EXPECT_TRUE(QFileInfo(log).isSymLink());
        }
    }
}

// Runs the named test on a small disk of its own, and passes only when that test passes there.
TEST(PhoneLogFullDisk, ALineOnAFullDiskTakesItsBytesBack) {
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("PhoneLogFullDiskChild.ALineTheDiskRefusesLeavesTheLogAsItWas"),
                                         256);
}
