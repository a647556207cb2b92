#pragma once
// The marks of the days that hold appointments: a day's mark is the style set of
// its last row (by row id) that has one. Rows are gathered in any order, as a
// read of the table or of one of its indexes hands them over, and the marks come
// out in the order of those last rows, so that setting them one after another
// gives what setting every row's in row order gives.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace planner {

class DayMarks {
public:
    // One row's date and style set as stored (UTF-8 text); a row without a
    // style set marks nothing.
    void add(qint64 row, QByteArrayView date, QByteArrayView style);
    // Each marked day with its style set, in the order of the rows that mark
    // them; a date that names no day is passed over.
    void forEach(const std::function<void(const QDate &day, const QString &style)> &mark);

private:
    struct Mark {
        quint32 key = 0;   // storedDayKey of the date, or 0 with the date in `date`
        std::string date;  // a date text of another form
        std::string style;
        qint64 lastRow = 0;
    };
    // The index into marks_ of a stored-form date's mark; marks_.size() when
    // the key is new (it is then entered with that index).
    size_t storedIndex(quint32 key);
    size_t slotOf(quint32 key) const;
    void place(quint32 key, quint32 index);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The marks of stored-form dates: an open-addressed table of key and index
    // into marks_, at most half full.
    std::vector<std::pair<quint32, quint32>> stored_;
    size_t storedCount_ = 0;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> otherIndex_;
    std::vector<Mark> marks_;
    quint32 lastKey_ = 0;
    size_t lastAt_ = 0;
};

}  // namespace planner
