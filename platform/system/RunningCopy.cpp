#include "platform/system/RunningCopy.h"

#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <cerrno>

namespace sys {

namespace {

// The system's boot, which changes at every start of the machine.
QString bootId() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll()).trimmed();
}

// When the process started, in the system's ticks since the boot; "" when the
// process is gone, also when it has ended and only waits for its parent to
// take note (a zombie).
QString startOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray stat = f.readAll();
    // The fields after the command's name, which may hold blanks and brackets:
    // the state is the first of them, the start time the twentieth.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return QString();
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() <= 19 || fields[0] == "Z" || fields[0] == "X") return QString();
    return QString::fromLatin1(fields[19]);
}

}  // namespace

QString ThisCopy() {
    static const QString name =
        QStringLiteral("%1/%2/%3").arg(bootId()).arg(::getpid()).arg(startOf(::getpid()));
    return name;
}

bool CopyRuns(const QString &name) {
    const QStringList parts = name.split(u'/');
    if (parts.size() != 3) return false;
    bool ok = false;
    const qint64 pid = parts[1].toLongLong(&ok);
    if (!ok || pid <= 0 || pid > 0x7FFFFFFF) return false;
    if (pid == ::getpid()) return name == ThisCopy();
    if (parts[0] != bootId()) return false;
    const QString started = startOf(pid);
    // Where the system does not tell start times, a process of that id counts.
    if (started.isEmpty() && parts[2].isEmpty())
        return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    return !started.isEmpty() && started == parts[2];
}

}  // namespace sys
