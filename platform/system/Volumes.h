#pragma once
// The drive list, as mounted volumes: a volume's root folder
// stands in for a drive's root, removable media (USB sticks, cards, discs) first.
#include <QString>
#include <optional>
#include <vector>

namespace sys {

struct Volume {
    QString rootPath;     // where the volume is mounted
    QString displayName;  // label or device, for the list
    bool removable = false;
};

// Writable mounted volumes a copy can go to: removable media first, then the
// others, each group in mount order. System and pseudo file systems are left out.
std::vector<Volume> MountedVolumes();

// Replaces the answer of MountedVolumes (tests); nullopt restores the real one.
void SetMountedVolumes(std::optional<std::vector<Volume>> volumes);

// Orders volumes as MountedVolumes does: removable first, order kept otherwise.
void SortRemovableFirst(std::vector<Volume> &volumes);

}  // namespace sys
