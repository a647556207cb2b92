/*
 * Builds the drive list from Qt's mounted volumes, keeping the ready, writable ones that are
 * neither kernel pseudo file systems nor system folders. Each is marked removable by its mount
 * folder or by the kernel's flag for its block device, and removable volumes are put first. Tests
 * can fix the answer with SetMountedVolumes; the fixed list is returned as given, without sorting.
 */
#include "platform/system/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace sys {
namespace {

// Set by tests; while it holds a list, MountedVolumes returns that list without looking at the
// system.
std::optional<std::vector<Volume>> g_fixed;

bool IsSystemMount(const QStorageInfo &v) {
    static const QList<QByteArray> pseudo = {
        "tmpfs",   "devtmpfs", "ramfs",       "proc",   "sysfs",    "cgroup", "cgroup2", "squashfs",
        "debugfs", "tracefs",  "securityfs",  "pstore", "efivarfs", "autofs", "mqueue",  "hugetlbfs",
        "fusectl", "configfs", "binfmt_misc", "devpts", "bpf",      "nsfs"};
    if (pseudo.contains(v.fileSystemType())) return true;
    const QString root = v.rootPath();
    // A prefix matches the folder itself or a folder below it, so /etcetera is not taken for /etc.
    for (const char *prefix : {"/proc", "/sys", "/dev", "/boot", "/snap", "/etc", "/var/lib"})
        if (root == QLatin1String(prefix) || root.startsWith(QLatin1String(prefix) + u'/')) return true;
    // /run holds runtime state, apart from the desktop's mounts of removable media.
    if ((root == QLatin1String("/run") || root.startsWith(QLatin1String("/run/"))) &&
        !root.startsWith(QLatin1String("/run/media/")))
        return true;
    return false;
}

// The kernel's own word for a block device ("/dev/sdb1": its disk sdb).
bool KernelSaysRemovable(const QByteArray &device) {
    if (!device.startsWith("/dev/")) return false;
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).fileName();
    // The entry under /sys/class/block is a link; its canonical path is the device's folder in the
    // kernel's tree, where a partition sits inside its disk's folder. For /dev/sdb1 the loop tries
    // .../sdb/sdb1/removable first, then .../sdb/removable.
    QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    // A device the kernel lists no block entry for counts as not removable.
    if (node.isEmpty()) return false;
    // A partition carries no flag of its own; its disk is the folder above.
    for (int up = 0; up < 2 && !node.isEmpty(); ++up) {
        QFile flag(node + QStringLiteral("/removable"));
        // The first removable flag found decides, and only "1" means removable.
        if (flag.open(QIODevice::ReadOnly)) return flag.readAll().trimmed() == "1";
        node = QFileInfo(node).path();
    }
    return false;
}

bool IsRemovable(const QStorageInfo &v) {
    const QString root = v.rootPath();
    // Desktop mount folders for media count as removable without asking the kernel.
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"))) return true;
    return KernelSaysRemovable(v.device());
}

}  // namespace

void SortRemovableFirst(std::vector<Volume> &volumes) {
    // The comparator is true only for removable before fixed, and the sort is stable: [fixed A,
    // usb B, fixed C, usb D] becomes [B, D, A, C].
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const Volume &a, const Volume &b) { return a.removable && !b.removable; });
}

std::vector<Volume> MountedVolumes() {
    if (g_fixed) return *g_fixed;
    std::vector<Volume> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        // Read-only volumes are left out: nothing can be copied to them.
        if (!v.isValid() || !v.isReady() || v.isReadOnly() || IsSystemMount(v)) continue;
        Volume vol;
        vol.rootPath = v.rootPath();
        vol.displayName = v.displayName();
        vol.removable = IsRemovable(v);
        out.push_back(vol);
    }
    SortRemovableFirst(out);
    return out;
}

void SetMountedVolumes(std::optional<std::vector<Volume>> volumes) {
    g_fixed = std::move(volumes);
}

}  // namespace sys
