#include "common/Sorts.h"

#include <utility>

namespace SORTS {

int NextGap(int gap) {
    int next = static_cast<int>(gap / 1.3);
    if (next == 0) next = 1;
    // Gaps of 9 and 10 leave more items out of order than 11 does.
    if (next == 9 || next == 10) next = 11;
    return next;
}

bool CombSort(std::vector<QString> &items, int lo, int hi, int mode) {
    const int count = hi - lo + 1;
    if (count <= 1) return true;
    if (lo < 0 || hi >= static_cast<int>(items.size())) return false;
    const bool ignoreCase = (mode & 4) != 0;
    const int base = ClearFlag(mode, 4);
    if (base != 1 && base != 2) return true;

    // Upper-cased copies are made once and kept in step with the entries: the
    // comparisons see exactly what upper-casing each pair would give.
    std::vector<QString> upper;
    if (ignoreCase) {
        upper.reserve(static_cast<size_t>(count));
        for (int i = lo; i <= hi; ++i) upper.push_back(items[static_cast<size_t>(i)].toUpper());
    }
    auto key = [&](int i) -> const QString & {
        return ignoreCase ? upper[static_cast<size_t>(i - lo)] : items[static_cast<size_t>(i)];
    };

    int gap = count;
    bool exchanged = false;
    do {
        gap = NextGap(gap);
        exchanged = false;
        const int last = hi - gap;
        for (int i = lo; i <= last; ++i) {
            const int c = QString::compare(key(i), key(i + gap), Qt::CaseSensitive);
            if ((base == 1 && c > 0) || (base == 2 && c < 0)) {
                std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(i + gap)]);
                if (ignoreCase) std::swap(upper[static_cast<size_t>(i - lo)], upper[static_cast<size_t>(i + gap - lo)]);
                exchanged = true;
            }
        }
    } while (gap > 1 || exchanged);
    return true;
}

}  // namespace SORTS
