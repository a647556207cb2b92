/*
 * Reads and writes rows of the appointment table through one DataControl. A day's rows come from
 * two sources. The first is a direct selection of rows whose date is in the stored form. The
 * second is a cached, sorted list of rows whose date uses another form, rebuilt only when the
 * file's change mark moves. add, change and remove run with errors made quiet. change and remove
 * first re-read the row and compare it with the copy the caller loaded. If it differs, they report
 * ChangedElsewhere instead of writing, and RemovedElsewhere if the row is gone. Errors from the
 * DataControl are relayed through the store's own Error signal.
 */
#include "planner/rules/AppointStore.h"

#include <QDateTime>
#include <algorithm>

#include "planner/rules/AppointTable.h"
#include "platform/clock/Clock.h"
#include "platform/datacontrol/DataControl.h"

namespace planner {

namespace {

using datacontrol::DataControl;

// Written by every add and every change, whatever style the row had before.
const QString kStoredStyle = QStringLiteral("Event");
// The columns of an appointment, in the order of its members.
const QStringList kColumns{appoint::kTagVariant, appoint::kDate, appoint::kBeginTime,
                           appoint::kEndTime,    appoint::kDesc, appoint::kStyleSet};

// The current row of `data` as an appointment.
Appointment currentAppointment(const DataControl &data) {
    const auto text = [&](const QString &column) { return data.field(column).toString(); };
    return {data.rowId(),
            text(appoint::kTagVariant),
            text(appoint::kDate),
            text(appoint::kBeginTime),
            text(appoint::kEndTime),
            text(appoint::kDesc),
            text(appoint::kStyleSet)};
}

// A block's tag read as text: the row's `TagVariant`.
QString tagText(const Appointment &a) {
    return a.tag;
}

}  // namespace

// The DataControl is parented to the store, which owns it through the data_ reference.
AppointStore::AppointStore(QObject *parent) : QObject(parent), data_(*new DataControl(appoint::Shape(), this)) {
    // Listeners see the error first. While quiet, their response is then overwritten with
    // continue.
    connect(&data_, &DataControl::Error, this, [this](int number, int &response) {
        emit Error(number, response);
        if (quiet_) response = DataControl::dataErrContinue;
    });
}

AppointStore::~AppointStore() = default;

QString AppointStore::file() const {
    return data_.databaseName();
}

void AppointStore::useFile(const QString &path) {
    data_.setDatabaseName(path);
}

void AppointStore::holdBesideWork(bool held) {
    data_.holdBesideWork(held);
}

void AppointStore::setQuiet(bool quiet) {
    quiet_ = quiet;
}

bool AppointStore::open() {
    return data_.OpenDatabase();
}

QString AppointStore::lastError() const {
    return data_.lastError();
}

bool AppointStore::readOtherForms() {
    // The file as the read just made found it.
    const qint64 mark = data_.ChangeMark();
    if (mark == 0) return false;
    if (mark == otherFormsMark_) return true;
    std::vector<std::pair<qint64, qint64>> found;
    data_.setSelection(appoint::OtherDateForms());
    // Rows whose date text gives no valid day are left out of the cache.
    const bool read = data_.ScanToEnd({appoint::kDate}, [&found](qint64 row, const QByteArrayView *v) {
        const QDate day = appoint::DayOf(QString::fromUtf8(v[0]));
        if (day.isValid()) found.emplace_back(day.toJulianDay(), row);
    });
    if (!read) return false;
    // Sorting by Julian day, then by row, lets equal_range find a day's rows in one search.
    std::sort(found.begin(), found.end());
    otherForms_ = std::move(found);
    otherFormsMark_ = mark;
    return true;
}

bool AppointStore::dayAppointments(const QDate &day, std::vector<Appointment> *out) {
    out->clear();
    // An invalid day returns false with out empty. On every failure below, out is also emptied,
    // never left partly filled.
    if (!day.isValid()) return false;
    const auto take = [out](qint64 row, const QByteArrayView *v) {
        out->push_back({row, QString::fromUtf8(v[0]), QString::fromUtf8(v[1]), QString::fromUtf8(v[2]),
                        QString::fromUtf8(v[3]), QString::fromUtf8(v[4]), QString::fromUtf8(v[5])});
    };
    // The rows of the stored form, found in the index of dates, read as text
    // in one statement.
    data_.setSelection(appoint::OnDay(day));
    if (!data_.ScanToEnd(kColumns, take) || !readOtherForms()) {
        out->clear();
        return false;
    }
    // The comparator looks only at the day, so every cached row of that day is in range. Entries
    // (2460000, 17) and (2460000, 42) are both found for day 2460000.
    const auto [first, last] =
        std::equal_range(otherForms_.begin(), otherForms_.end(), std::pair<qint64, qint64>(day.toJulianDay(), 0),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    if (first == last) return true;
    const size_t stored = out->size();
    for (auto it = first; it != last; ++it) {
        // Each other-form row is read by its own id.
        data_.setSelection(appoint::Row(it->second));
        if (!data_.ScanToEnd(kColumns, take)) {
            out->clear();
            return false;
        }
    }
    // A row this connection gave another date since is no longer the day's.
    out->erase(std::remove_if(out->begin() + std::ptrdiff_t(stored), out->end(),
                              [&day](const Appointment &a) { return appoint::DayOf(a.date) != day; }),
               out->end());
    // Sorting by row id merges the two sources into one order, as if read from the table together.
    std::sort(out->begin(), out->end(), [](const Appointment &a, const Appointment &b) { return a.row < b.row; });
    return true;
}

AppointStore::Outcome AppointStore::readRow(qint64 row, Appointment *now) {
    data_.setSelection(appoint::Row(row));
    if (!data_.Refresh()) return Outcome::Failed;
    // A row that has no match after a fresh read is one that has been deleted.
    if (data_.Eof()) return Outcome::RemovedElsewhere;
    *now = currentAppointment(data_);
    return Outcome::Done;
}

AppointStore::Result AppointStore::afterRefusal(qint64 row) {
    // Only a refusal because the data changed is told apart; it re-reads the row so the caller
    // gets its present values. If the row has gone since, the result is RemovedElsewhere.
    if (data_.lastErrorNumber() != DataControl::errDataChanged) return {Outcome::Failed, {}};
    Appointment now;
    const Outcome read = readRow(row, &now);
    return {read == Outcome::Done ? Outcome::ChangedElsewhere : read, now};
}

struct AppointStore::WriteScope {
    // Saves the previous flag and restores it on every return, so nested scopes and early exits
    // leave quiet_ as it was.
    explicit WriteScope(AppointStore &store) : store_(store), before_(store.quiet_) { store.quiet_ = true; }
    ~WriteScope() { store_.quiet_ = before_; }
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;
    AppointStore &store_;
    bool before_;
};

AppointStore::Result AppointStore::add(const QDate &day, const AppointmentValues &values) {
    const WriteScope writing(*this);
    data_.setSelection(appoint::All());
    bool stored = data_.Refresh() && data_.AddNew();
    if (stored) {
        stored = data_.setField(appoint::kTagVariant, NewTagVariant()) && data_.setField(appoint::kDate, day) &&
                 data_.setField(appoint::kBeginTime, values.begin) && data_.setField(appoint::kEndTime, values.end) &&
                 data_.setField(appoint::kDesc, values.desc) && data_.setField(appoint::kStyleSet, kStoredStyle) &&
                 data_.Update();
        // Discards the half-filled new row when any field or the Update fails.
        if (!stored) data_.CancelUpdate();
    }
    if (!stored) return {Outcome::Failed, {}};
    // The id and tag are taken from what was stored; the date is given as the day's text.
    return {Outcome::Done,
            {data_.storedRowId(), data_.storedField(appoint::kTagVariant).toString(), appoint::DayText(day),
             values.begin, values.end, values.desc, kStoredStyle}};
}

AppointStore::Result AppointStore::change(const Appointment &loaded, const AppointmentValues &values) {
    const WriteScope writing(*this);
    Appointment now;
    const Outcome read = readRow(loaded.row, &now);
    if (read != Outcome::Done) return {read, {}};
    // The write is refused when the row no longer equals what the caller loaded.
    if (!(now == loaded)) return {Outcome::ChangedElsewhere, now};
    // The connection's edit names the row by its id and by every value just
    // read, so a change another copy makes from here on is not overwritten.
    bool stored = data_.Edit();
    if (stored) {
        stored = data_.setField(appoint::kBeginTime, values.begin) && data_.setField(appoint::kEndTime, values.end) &&
                 data_.setField(appoint::kDesc, values.desc) && data_.setField(appoint::kStyleSet, kStoredStyle) &&
                 data_.Update();
        if (!stored) data_.CancelUpdate();
    }
    if (!stored) return afterRefusal(loaded.row);
    // The tag and date are not changed by an edit, so only these members are updated in the
    // result.
    now.begin = values.begin;
    now.end = values.end;
    now.desc = values.desc;
    now.style = kStoredStyle;
    return {Outcome::Done, now};
}

AppointStore::Result AppointStore::remove(const Appointment &loaded) {
    const WriteScope writing(*this);
    Appointment now;
    const Outcome read = readRow(loaded.row, &now);
    if (read != Outcome::Done) return {read, {}};
    // As in change, a row that differs from the loaded copy is not deleted.
    if (!(now == loaded)) return {Outcome::ChangedElsewhere, now};
    if (!data_.Delete()) return afterRefusal(loaded.row);
    return {Outcome::Done, now};
}

bool AppointStore::readMarks(DayMarks &marks) {
    data_.setSelection(appoint::All());
    return data_.ScanToEnd({appoint::kDate, appoint::kStyleSet},
                           [&marks](qint64 row, const QByteArrayView *v) { marks.add(row, v[0], v[1]); });
}

bool AppointStore::readMarksOfDays(const QDate &first, const QDate &last, DayMarks &marks) {
    data_.setSelection(appoint::All());
    // Passes the day range as day texts, in the same form add writes.
    return data_.LastRowOfEach(appoint::kDate, appoint::DayText(first), appoint::DayText(last), appoint::kStyleSet,
                               [&marks](qint64 row, const QByteArrayView *v) { marks.add(row, v[0], v[1]); });
}

bool AppointStore::readMarksBeside(std::shared_ptr<DayMarks> marks, std::function<void(bool read)> done) {
    data_.setSelection(appoint::All());
    // marks is a shared_ptr captured by the row callback, so it lives on while the scan runs
    // beside other work.
    return data_.ScanBeside(
        {appoint::kDate, appoint::kStyleSet},
        [marks](qint64 row, const QByteArrayView *v) { marks->add(row, v[0], v[1]); }, std::move(done));
}

void AppointStore::cancelMarksBeside() {
    data_.CancelScanBeside();
}

QVariant BlockTag(const Appointment &a) {
    // Registered once, through the static's initialisation, so an Appointment tag converts to
    // QString as its TagVariant text.
    static const bool readsAsTag = QMetaType::registerConverter<Appointment, QString>(tagText);
    Q_UNUSED(readsAsTag);
    return QVariant::fromValue(a);
}

Appointment AppointmentOfBlock(const QVariant &tag) {
    // A tag of any other type gives a default Appointment.
    return tag.metaType() == QMetaType::fromType<Appointment>() ? tag.value<Appointment>() : Appointment();
}

QString NewTagVariant() {
    // The clock's reading when the last tag was handed out, and that tag.
    static QDateTime lastRead, lastTag;
    const QDateTime now = clk::Now();
    QDateTime tag = now;
    // While the clock stands still or has not yet passed the last tag, each tag
    // is a millisecond after the last. A clock set back since starts over at the
    // present moment: a tag is its row's creation time, never one yet to come;
    // the store moves on a tag the table holds already.
    if (lastRead.isValid() && now >= lastRead && now <= lastTag) tag = lastTag.addMSecs(1);
    lastRead = now;
    lastTag = tag;
    return DataControl::CanonicalDateTime(tag);
}

}  // namespace planner
