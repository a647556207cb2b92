#pragma once
// What the program asked of the operating system's version and folders, answered
// with fixed values: the answers only ever choose between texts meant for
// particular releases of Windows.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace sys {

// The Windows version word: major version in the low byte and
// minor version in the next byte of the low 16 bits. Fixed at 5.1, the release
// whose behaviour the program follows.
uint32_t GetVersion();

// Replaces the reported version (tests); 0 restores the fixed one.
void SetReportedVersion(uint32_t version);

// The version word for a major and minor number.
constexpr uint32_t VersionWord(int major, int minor) {
    return static_cast<uint32_t>((major & 0xFF) | ((minor & 0xFF) << 8));
}

// The folder that stood for the system's own programs, without a trailing
// separator: where a default helper program is looked for.
QString WindowsDirectory();

// The mounted volumes that hold the user's files, by their root folders, in
// place of a list of drives: the root file system first, then the others in
// name order. Pseudo file systems of the kernel are left out.
QStringList Drives();

// The root folder of the volume that holds `path` ("/" when unknown).
QString DriveOf(const QString &path);

}  // namespace sys
