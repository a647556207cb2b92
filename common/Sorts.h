#pragma once
// The comb sort of the reports, listings, merge printing and export.
#include <QString>
#include <algorithm>
#include <vector>

// A shared string array that grows when an index past its end is written, so a
// book larger than the usual bounds never writes past it. Its texts are made on
// its first use, so a program that never sorts pays nothing for it at start.
class StringArray {
public:
    explicit StringArray(int initialSize) : initialSize_(static_cast<size_t>(initialSize)) {}

    QString &operator[](int i) {
        std::vector<QString> &all = items();
        if (i >= static_cast<int>(all.size())) all.resize(static_cast<size_t>(i) + 1);
        return all[static_cast<size_t>(i)];
    }
    const QString &at(int i) const {
        static const QString empty;
        return static_cast<size_t>(i) < items_.size() ? items_[static_cast<size_t>(i)] : empty;
    }
    int size() const { return static_cast<int>(std::max(items_.size(), initialSize_)); }
    std::vector<QString> &items() {
        if (items_.size() < initialSize_) items_.resize(initialSize_);
        return items_;
    }

private:
    size_t initialSize_;
    std::vector<QString> items_;
};

namespace Vesk {
extern StringArray ContactKeys;  // indexes 0..30000 at start
extern StringArray EventLines;   // indexes 0..32000 at start
}  // namespace Vesk

namespace SORTS {

inline int ClearFlag(int value, int flag) { return value & ~flag; }

// Sorts entries lo..hi (both included) in place. Modes: 1 ascending, 2 descending,
// +4 to compare upper-cased keys; any other mode leaves the entries as they are.
// Returns false, touching nothing, when lo or hi lies outside the array.
bool SortKeys(int lo, int hi, int mode);
bool SortEventLines(int lo, int hi, int mode);

// The sort itself, on any vector of texts.
bool CombSort(std::vector<QString> &items, int lo, int hi, int mode);

// The gap after `gap` in the comb sort's sequence.
int NextGap(int gap);

}  // namespace SORTS
