/*
 * Gathers each day's mark from rows handed over in any order, then gives the marks out in the
 * order of the rows that last set them. A date in the stored form becomes a number that is found
 * through an open-addressed table of slots. Any other date text is found through a map keyed by
 * the text itself. Both lead to one entry of marks_, which keeps the style of the highest row seen
 * for that date. forEach sorts marks_ in place, so the indexes held in the table and the map no
 * longer fit, and every add belongs before it.
 */
#include "planner/rules/DayMarks.h"

#include <algorithm>

#include "planner/rules/AppointTable.h"

namespace planner {

namespace {

// A date text of the stored form yyyy-MM-dd as a number (yyyyMMdd + 1), for
// a quick lookup; 0 for any other text.
quint32 storedDayKey(QByteArrayView t) {
    // Example: "2031-01-16" gives 20310116 + 1 = 20310117. The +1 keeps 0 free to mean "another
    // form", so even "0000-00-00" gets a key.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return 0;
    quint32 key = 0;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (t[i] < '0' || t[i] > '9') return 0;
        key = key * 10 + quint32(t[i] - '0');
    }
    return key + 1;
}

}  // namespace

void DayMarks::add(qint64 row, QByteArrayView date, QByteArrayView style) {
    // A row without a style is not entered at all, so its date gets no mark that is empty.
    if (style.isEmpty()) return;
    const std::string_view set(style.data(), size_t(style.size()));
    const quint32 key = storedDayKey(date);
    // marks_.size() stands for "no mark yet": each branch either finds an existing index or leaves
    // this value for the push_back below.
    size_t at = marks_.size();
    if (key && key == lastKey_) {
        // Rows read from the index of dates come a day at a time.
        at = lastAt_;
    } else if (key) {
        at = storedIndex(key);
        lastKey_ = key;
        lastAt_ = at;
    } else {
        const std::string_view text(date.data(), size_t(date.size()));
        if (const auto it = otherIndex_.find(text); it != otherIndex_.end())
            at = it->second;
        else
            otherIndex_.emplace(std::string(text), at);
    }
    if (at == marks_.size()) {
        marks_.push_back(
            {key, key ? std::string() : std::string(date.data(), size_t(date.size())), std::string(set), row});
        return;
    }
    Mark &m = marks_[at];
    // A lower row than the one that last set the mark is passed over, so the highest row wins
    // whatever the arrival order.
    if (row < m.lastRow) return;
    if (m.style != set) m.style.assign(set);
    m.lastRow = row;
}

void DayMarks::forEach(const std::function<void(const QDate &, const QString &)> &mark) {
    std::sort(marks_.begin(), marks_.end(), [](const Mark &a, const Mark &b) { return a.lastRow < b.lastRow; });
    QString style;
    const std::string *styleOf = nullptr;  // the text `style` was made from
    for (const Mark &m : marks_) {
        // Undoes the +1. For key 20310117, k is 20310116, which gives 2031, 1, 16. Two other-form
        // texts naming one day make two marks, and the later one in row order is called last.
        const quint32 k = m.key - 1;
        const QDate day = m.key ? QDate(int(k / 10000), int(k / 100 % 100), int(k % 100))
                                : appoint::DayOf(QString::fromUtf8(m.date.data(), qsizetype(m.date.size())));
        if (!day.isValid()) continue;
        if (!styleOf || *styleOf != m.style) {
            style = QString::fromUtf8(m.style.data(), qsizetype(m.style.size()));
            styleOf = &m.style;
        }
        mark(day, style);
    }
}

size_t DayMarks::storedIndex(quint32 key) {
    // Grows when one more key would fill more than half the slots. The size doubles and is at
    // least 4096, so it is always a power of two, which the masks need.
    if ((storedCount_ + 1) * 2 > stored_.size()) {
        std::vector<std::pair<quint32, quint32>> old(std::max<size_t>(stored_.size() * 2, 4096));
        old.swap(stored_);
        storedCount_ = 0;
        for (const auto &[k, i] : old)
            if (k) place(k, i);
    }
    const size_t mask = stored_.size() - 1;
    // Linear probing ends, because at most half the slots are full. A key of 0 marks an empty
    // slot.
    for (size_t i = slotOf(key);; i = (i + 1) & mask) {
        if (stored_[i].first == key) return stored_[i].second;
        if (!stored_[i].first) {
            // The index handed out is the one add's push_back gives next.
            stored_[i] = {key, quint32(marks_.size())};
            ++storedCount_;
            return marks_.size();
        }
    }
}

size_t DayMarks::slotOf(quint32 key) const {
    // Multiplies by a fixed 64-bit constant, keeps the bits above 32, and masks them to the table
    // size.
    return size_t((quint64(key) * 0x9E3779B97F4A7C15ull) >> 32) & (stored_.size() - 1);
}

void DayMarks::place(quint32 key, quint32 index) {
    const size_t mask = stored_.size() - 1;
    size_t i = slotOf(key);
    while (stored_[i].first) i = (i + 1) & mask;
    stored_[i] = {key, index};
    ++storedCount_;
}

}  // namespace planner
