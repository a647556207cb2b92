#pragma once
// What the program asked of the operating system's version and folders, answered
// with fixed values: the answers only ever chose between texts meant for
// particular releases of the original platform.
#include <cstdint>

namespace sys {

// The version word of the original platform: major version in the low byte and
// minor version in the next byte of the low 16 bits. Fixed at 5.1, the release
// whose behaviour the program follows.
uint32_t GetVersion();

// Replaces the reported version (tests); 0 restores the fixed one.
void SetReportedVersion(uint32_t version);

// The version word for a major and minor number.
constexpr uint32_t VersionWord(int major, int minor) {
    return static_cast<uint32_t>((major & 0xFF) | ((minor & 0xFF) << 8));
}

}  // namespace sys
