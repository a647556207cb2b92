#pragma once
// A pseudo-terminal that plays a modem: the program opens the slave side as its
// serial port, the test holds the master side, reads what the program sent and
// writes the modem's answers. The helper keeps a slave descriptor of its own open
// so the terminal lives while the program closes and reopens its port.
//
// The program reaches the terminal through a link of the modem's own, which goes
// when the modem goes: a terminal's number is given to the next one opened, so a
// program that tries a vanished modem's /dev/pts/N again could otherwise open the
// terminal of another test running beside it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "tests/testsupport/TestSupport.h"

namespace testsupport {

class PtyModem {
public:
    PtyModem();
    ~PtyModem();
    PtyModem(const PtyModem &) = delete;
    PtyModem &operator=(const PtyModem &) = delete;

    bool ok() const { return master_ >= 0; }
    // The device the program opens: a link to the terminal (/dev/pts/N) that
    // exists while the modem does.
    QString slavePath() const { return devicePath_; }

    // Everything the program sent that has arrived; waits up to `timeoutMs` for the
    // first byte and then takes what follows without further waiting.
    QByteArray read(int timeoutMs = 0);
    // Reads until the collected bytes end with `suffix` (or the time runs out;
    // the bytes so far are returned either way).
    QByteArray readUntil(const QByteArray &suffix, int timeoutMs = testsupport::kHangMs);

    // The modem's answer to the program.
    void write(const QByteArray &bytes);
    // Waits until the program's side has at least `count` unread bytes.
    bool waitForSlaveInput(int count, int timeoutMs = testsupport::kHangMs) const;
    // Bytes written to the program that it has not read yet (0 once vanished).
    int slaveInputPending() const;
    // How many descriptors of this process the program holds open on the
    // device, besides the modem's own.
    int programDescriptors() const;

    // The modem goes away as an unplugged one does: its device disappears, both
    // sides close and the program's side hangs up.
    void vanish();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QTemporaryDir folder_;
    QString devicePath_;
};

}  // namespace testsupport
