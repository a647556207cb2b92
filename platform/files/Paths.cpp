#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace paths {
namespace {

QString xdgFolder(const char *var, const char *fallbackUnderHome) {
    QString base = qEnvironmentVariable(var);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
    return QDir::cleanPath(base + QStringLiteral("/Dorvane"));
}

}  // namespace

QString DataFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
QString ConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

QString ShareFolder() {
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/Dorvane"));
        if (QFileInfo(beside).isDir()) return beside;
    }
    return QStringLiteral(DORVANE_INSTALLED_SHARE);
}

bool MakeOwnFolder(const QString &folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // From the top down, so that each folder made is made owner-only at once,
    // never opened to others for a moment and narrowed later.
    qsizetype at = 0;
    while (at >= 0) {
        at = clean.indexOf(QLatin1Char('/'), at + 1);
        // A folder that exists answers EEXIST and is left as it is; any other
        // failure shows in the test below.
        (void)::mkdir(QFile::encodeName(at < 0 ? clean : clean.left(at)).constData(), 0700);
    }
    return QFileInfo(clean).isDir();
}

mode_t NewFileMode() {
    // The kernel tells the umask without changing it; setting it to read it back
    // would change it, for that moment, for every thread of the program.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return 0666 & ~mode_t(mask);
        }
    }
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return 0666 & ~mask;
}

SetupResult EnsureDataFolder() {
    const QString folder = DataFolder();
    if (!MakeOwnFolder(folder)) return {false, QStringLiteral("The data folder %1 cannot be created.").arg(folder)};
    for (const char *name : {"ruq.mdb", "blank.mdb"}) {
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(target)) continue;
        const QString source = ShareFolder() + QLatin1Char('/') + QLatin1String(name);
        // Copy under a temporary name first so a second copy starting at the same
        // moment never sees, or overwrites, a half-copied database.
        const QString temp = target + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
        QFile::remove(temp);
        if (!QFile::copy(source, temp))
            return {false, QStringLiteral("The file %1 cannot be copied to %2.").arg(source, target)};
        // The copy takes the template's permissions; it is the user's own file,
        // writable by them and open to others no further than their umask allows.
        ::chmod(QFile::encodeName(temp).constData(), NewFileMode());
        if (!QFile::exists(target)) {
            if (::link(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0 &&
                !QFile::exists(target)) {
                QFile::remove(temp);
                return {false, QStringLiteral("The file %1 cannot be created.").arg(target)};
            }
        }
        QFile::remove(temp);
    }
    return {};
}

QString ResolveCase(const QString &path) {
    if (path.isEmpty()) return path;
    QFileInfo info(path);
    if (info.exists()) return path;
    QDir dir = info.dir();
    if (!dir.exists()) return path;
    const QString wanted = info.fileName();
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return path;
}

QString JoinName(const QString &folder, const QString &name) {
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
    QString joined = folder;
    joined.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!joined.endsWith(QLatin1Char('/'))) joined += QLatin1Char('/');
    return ResolveCase(QDir::cleanPath(joined + rel));
}

bool IsOrdinaryFile(const QString &path) {
    if (path.trimmed().isEmpty()) return false;
    const QFileInfo info(ResolveCase(path));
    if (!info.exists() || !info.isFile()) return false;
    if (info.fileName().startsWith(QLatin1Char('.'))) return false;
    return true;
}

}  // namespace paths
