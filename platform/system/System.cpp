/*
 * Answers the program's Windows-era questions about the system with fixed or Linux-derived values:
 * a version word fixed at 5.1 unless tests replace it, /usr/bin as the system folder, and the
 * mounted volumes' root folders as the drives.
 */
#include "platform/system/System.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>

namespace sys {
namespace {
constexpr uint32_t kFixedVersion = VersionWord(5, 1);
uint32_t g_version = kFixedVersion;
}  // namespace

uint32_t GetVersion() {
    return g_version;
}
void SetReportedVersion(uint32_t version) {
    // 0 is no version, so it restores 5.1, the word 0x0105.
    g_version = version == 0 ? kFixedVersion : version;
}

QString WindowsDirectory() {
    return QStringLiteral("/usr/bin");
}

QStringList Drives() {
    // Pseudo file systems by the type Qt reports, left out in addition to the folder prefixes
    // below.
    static const QStringList pseudo = {"proc",    "sysfs",      "devtmpfs", "devpts",     "tmpfs",    "cgroup",
                                       "cgroup2", "securityfs", "debugfs",  "tracefs",    "mqueue",   "hugetlbfs",
                                       "pstore",  "bpf",        "configfs", "fusectl",    "autofs",   "binfmt_misc",
                                       "nsfs",    "ramfs",      "efivarfs", "rpc_pipefs", "squashfs", "overlay"};
    QStringList others;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString root = v.rootPath();
        // The root is skipped here and put back first after the sort, so it leads the list even
        // when no other volume is left.
        if (root == QLatin1String("/")) continue;
        if (pseudo.contains(QString::fromLatin1(v.fileSystemType()))) continue;
        // Folders the system mounts for itself are no place for the user's files.
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
            root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/boot")) ||
            root.startsWith(QLatin1String("/snap")))
            continue;
        // A folder mounted more than once is listed once.
        if (!others.contains(root)) others << root;
    }
    std::sort(others.begin(), others.end());
    others.prepend(QStringLiteral("/"));
    return others;
}

QString DriveOf(const QString &path) {
    // A path that does not exist is answered as the root folder is; an invalid volume or an empty
    // root also gives "/".
    const QStorageInfo v(QDir(path).exists() ? path : QDir::rootPath());
    return v.isValid() && !v.rootPath().isEmpty() ? v.rootPath() : QStringLiteral("/");
}

}  // namespace sys
