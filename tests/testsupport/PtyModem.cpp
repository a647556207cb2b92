/*
 * Opens a pseudo-terminal pair, links its slave device inside a private temporary folder, and
 * keeps a raw slave descriptor of its own so the terminal outlives the program's port. Reads poll
 * the non-blocking master and then drain it, writes retry until every byte is taken, and FIONREAD
 * on the slave tells how much the program has yet to read. vanish removes the link before closing
 * both descriptors; the destructor calls it, and a repeated call finds both descriptors already at
 * -1.
 */
#include "tests/testsupport/PtyModem.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace testsupport {

PtyModem::PtyModem() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Any failure in setup leaves master_ at -1, which ok() reports and which makes read and write
    // do nothing.
    if (master_ < 0) return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(ptsname(master_));
    devicePath_ = folder_.filePath(QStringLiteral("modem"));
    // The link lives in the temporary folder, so the device name the program opens belongs to this
    // modem alone and goes away with it.
    if (!folder_.isValid() || !QFile::link(slavePath_, devicePath_)) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Raw from the start, so nothing is echoed or turned around before the
    // program's port sets its own line settings.
    termios t{};
    if (slave_ >= 0 && tcgetattr(slave_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
}

PtyModem::~PtyModem() {
    vanish();
}

QByteArray PtyModem::read(int timeoutMs) {
    QByteArray out;
    if (master_ < 0) return out;
    pollfd p{master_, POLLIN, 0};
    // A timeout or poll error returns nothing. Once a byte is ready, the loop drains the
    // non-blocking master until read returns 0 or fails because nothing is left.
    if (::poll(&p, 1, timeoutMs) <= 0) return out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<qsizetype>(n));
    }
    return out;
}

QByteArray PtyModem::readUntil(const QByteArray &suffix, int timeoutMs) {
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    while (!out.endsWith(suffix) && !deadline.hasExpired())
        out += read(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    return out;
}

void PtyModem::write(const QByteArray &bytes) {
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // When the terminal buffer is full, write fails or takes only part; the loop sleeps a
        // millisecond and goes on until every byte is in or the modem has vanished.
        if (n > 0)
            done += n;
        else
            QThread::msleep(1);
    }
}

int PtyModem::slaveInputPending() const {
    int pending = 0;
    if (slave_ < 0 || ioctl(slave_, FIONREAD, &pending) != 0) return 0;
    return pending;
}

int PtyModem::programDescriptors() const {
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == slavePath_) ++n;
    // Counts every descriptor whose /proc link names the terminal, then takes off the modem's own
    // slave descriptor while it is open. A program holding its port once therefore gives 1.
    return slave_ >= 0 ? n - 1 : n;
}

void PtyModem::vanish() {
    QFile::remove(devicePath_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    // With both at -1, later reads, writes and waits do nothing, and the destructor's call closes
    // nothing twice.
    slave_ = master_ = -1;
}

bool PtyModem::waitForSlaveInput(int count, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        int pending = 0;
        if (slave_ >= 0 && ioctl(slave_, FIONREAD, &pending) == 0 && pending >= count) return true;
        if (deadline.hasExpired()) return false;
        // Checks every two milliseconds; a closed slave never reaches the count, so the wait ends
        // only at the deadline.
        QThread::msleep(2);
    }
}

}  // namespace testsupport
