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

SetupResult EnsureDataFolder() {
    const QString folder = DataFolder();
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("The data folder %1 cannot be created.").arg(folder)};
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
        QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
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
