// The serial port over a pseudo-terminal modem: why a device cannot be opened, a
// device that goes away while open, and bytes that arrive while a holder is
// still busy with earlier ones.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include "platform/serial/SerialPort.h"
#include "tests/testsupport/PtyModem.h"
#include "tests/testsupport/TestSupport.h"

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace serialporttest {

namespace {

// Port 1 is the device `path` for the life of the object.
class MappedPort {
public:
    // The map ignores the port number it is given, so whatever port a SerialPort in these tests
    // opens resolves to `path`.
    explicit MappedPort(const QString &path) {
        serial::SetDeviceMap([path](int) { return path; });
    }
    // Clearing the map on destruction keeps one case's device from leaking into the next case or
    // test; each loop iteration below maps and unmaps its own device.
    ~MappedPort() { serial::SetDeviceMap({}); }
};

TEST(SerialPortOpen, TheFailureNamesTheDeviceAndWhatIsWrongWithIt) {
    testsupport::TempHome home;
    const QString folder = home.root() + QStringLiteral("/a folder");
    const QString file = home.root() + QStringLiteral("/modem.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("AT\r\n");
    f.close();
    // Each expected message is the device path, ": ", then the reason. Only the start is compared,
    // so the port may add more words after it.
    const struct {
        const char *why;
        QString device;
        const char *reason;
    } cases[] = {
        {"missing", home.root() + QStringLiteral("/no-such-tty"), "there is no such device"},
        {"a folder", folder, "this is a folder, not a serial device"},
        {"a plain file", file, "this is a plain file, not a serial device"},
        {"a device that is no terminal", QStringLiteral("/dev/null"), "this is not a serial device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Made inside the loop so the map is set for this case and cleared again before the next
        // one.
        MappedPort mapped(c.device);
        serial::SerialPort port;
        EXPECT_FALSE(port.Open());
        EXPECT_FALSE(port.PortOpen());
        EXPECT_TRUE(port.errorString().startsWith(c.device + QStringLiteral(": ") + QString::fromLatin1(c.reason)))
            << port.errorString().toStdString();
        // The path is still reported after a failed open, so a caller can name the device.
        EXPECT_EQ(port.devicePath(), c.device);
    }
}

TEST(SerialPortLoss, AVanishedDeviceClosesEveryPortOnItOnce) {
    testsupport::PtyModem modem;
    ASSERT_TRUE(modem.ok());
    const QString device = modem.slavePath();
    MappedPort mapped(device);
    // Two ports on the same mapped device, which is the case the test name covers.
    serial::SerialPort dialler, callerId;
    ASSERT_TRUE(dialler.Open());
    ASSERT_TRUE(callerId.Open());
    QSignalSpy diallerLost(&dialler, &serial::SerialPort::deviceLost);
    QSignalSpy callerIdLost(&callerId, &serial::SerialPort::deviceLost);
    modem.write("OK\r\n");
    QByteArray answer;
    // Input may hand back the answer in pieces, so the wait adds up everything read and compares
    // the whole; it gives up after kHangMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (answer += callerId.Input()) == "OK\r\n"; }, testsupport::kHangMs));
    // With both ports open, the program holds a single descriptor on the device.
    ASSERT_EQ(modem.programDescriptors(), 1);

    modem.vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return callerIdLost.size() == 1; }, testsupport::kHangMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return diallerLost.size() == 1; }, testsupport::kHangMs));
    // Nothing keeps reading the hung-up device: it is closed.
    EXPECT_FALSE(dialler.PortOpen());
    EXPECT_FALSE(callerId.PortOpen());
    // After both reports, no descriptor on the device is left open.
    EXPECT_EQ(modem.programDescriptors(), 0);
    for (const serial::SerialPort *p : {&dialler, &callerId}) {
        EXPECT_TRUE(p->errorString().startsWith(device + QStringLiteral(": the device ")))
            << p->errorString().toStdString();
    }
    // Events that run afterwards bring no second report.
    QCoreApplication::processEvents();
    EXPECT_EQ(callerIdLost.size(), 1);
    EXPECT_EQ(diallerLost.size(), 1);
    // Writing to a port closed by loss fails instead of reopening it.
    EXPECT_FALSE(dialler.Output(QStringLiteral("ATH0")));
}

TEST(SerialPortLoss, AWriteToAVanishedDeviceFailsAndClosesThePort) {
    testsupport::PtyModem modem;
    ASSERT_TRUE(modem.ok());
    MappedPort mapped(modem.slavePath());
    serial::SerialPort port;
    ASSERT_TRUE(port.Open());
    QSignalSpy lost(&port, &serial::SerialPort::deviceLost);
    modem.vanish();
    // The write comes before the port had a chance to notice the hang-up itself.
    EXPECT_FALSE(port.Output(QStringLiteral("ATDT5550100\r\n")));
    EXPECT_TRUE(port.errorString().contains(modem.slavePath())) << port.errorString().toStdString();
    // The loss signal still arrives afterwards, through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.size() == 1; }, testsupport::kHangMs));
    EXPECT_FALSE(port.PortOpen());
}

TEST(SerialPortLoss, TheDeviceOpensAgainOnceItIsBack) {
    testsupport::PtyModem first;
    ASSERT_TRUE(first.ok());
    QString device = first.slavePath();
    // The lambda captures `device` by reference, so reassigning it later points the same map at
    // the second modem without setting the map again.
    serial::SetDeviceMap([&device](int) { return device; });
    serial::SerialPort port;
    ASSERT_TRUE(port.Open());
    QSignalSpy lost(&port, &serial::SerialPort::deviceLost);
    first.vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.size() == 1; }, testsupport::kHangMs));

    testsupport::PtyModem second;
    device = second.slavePath();
    // The same SerialPort object opens again after it was closed by loss.
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.Output(QStringLiteral("AT\r")));
    EXPECT_EQ(second.readUntil("\r"), "AT\r");
    serial::SetDeviceMap({});
}

TEST(SerialPortInput, BytesThatArriveWhileAHolderIsBusyFollowWithoutFurtherData) {
    testsupport::PtyModem modem;
    ASSERT_TRUE(modem.ok());
    MappedPort mapped(modem.slavePath());
    serial::SerialPort port;
    ASSERT_TRUE(port.Open());
    QByteArray seen;
    bool busy = false;
    // While handling "first", the handler runs the event loop. The port reads "second" meanwhile
    // and delivers it in a nested call, which only appends because `busy` is set.
    QObject::connect(&port, &serial::SerialPort::received, [&](const QByteArray &bytes) {
        seen += bytes;
        if (busy || bytes != "first\r\n") return;
        // Long work that lets events run: the next line arrives and is read
        // from the device meanwhile.
        busy = true;
        modem.write("second\r\n");
        // Waits until the pseudo-terminal has no unread input, meaning the port has read "second"
        // during this nested wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return modem.slaveInputPending() == 0; }, testsupport::kHangMs));
        busy = false;
    });
    modem.write("first\r\n");
    // Passes only if "second" is delivered without any further bytes being written to wake the
    // port.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == QByteArray("first\r\nsecond\r\n"); }, testsupport::kHangMs));
}

TEST(SerialPortInput, AHolderThatClosesItsPortWhileHandlingBytesEndsTheConnectionSafely) {
    testsupport::PtyModem modem;
    ASSERT_TRUE(modem.ok());
    MappedPort mapped(modem.slavePath());
    auto port = std::make_unique<serial::SerialPort>();
    ASSERT_TRUE(port->Open());
    bool closed = false;
    QObject::connect(port.get(), &serial::SerialPort::received, [&] {
        // The port is closed from inside its own received signal.
        port->Close();
        closed = true;
    });
    modem.write("RING\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, testsupport::kHangMs));
    EXPECT_FALSE(port->PortOpen());
    // Flushes pending deferred deletions before counting descriptors.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(modem.programDescriptors(), 0);
    // A port closed from its own handler can be opened and used again.
    ASSERT_TRUE(port->Open());
    EXPECT_TRUE(port->Output(QStringLiteral("ATH0")));
    EXPECT_EQ(modem.readUntil("ATH0"), "ATH0");
}

}  // namespace

}  // namespace serialporttest
