#pragma once
// The comb sort, over the list a caller collects for itself (the lines of the
// day's events as they are printed).
#include <QString>
#include <algorithm>
#include <vector>

namespace SORTS {

inline int ClearFlag(int value, int flag) { return value & ~flag; }

// Sorts entries lo..hi (both included) of `items` in place. Modes: 1 ascending,
// 2 descending, +4 to compare upper-cased keys; any other mode leaves the entries
// as they are. Returns false, touching nothing, when lo or hi lies outside the
// vector.
bool CombSort(std::vector<QString> &items, int lo, int hi, int mode);

// The gap after `gap` in the comb sort's sequence.
int NextGap(int gap);

}  // namespace SORTS
