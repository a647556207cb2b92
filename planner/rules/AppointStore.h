#pragma once
// The planner's appointments as the windows use them: a day's appointments, a
// block stored or removed, a new appointment added, the marks of the days. The
// store makes and owns its one connection to the planner file; a window names
// the file and asks for days, and never reaches the connection itself. Two
// stores on one file are two connections, as two running copies are.
//
// A row is addressed by what it is, its identity in the file (SQLite's row id),
// never by a value two rows can share: rows another tool or an older file wrote
// may repeat a `TagVariant` or have none. A change or a removal names the row
// and the values it was read with, and is refused when another copy changed or
// removed the row meanwhile, so that the caller can ask the user.
//
// A row belongs to the day its `Date` names, in whatever form it is stored:
// the form this program writes (yyyy-MM-dd) is looked up in the index of dates;
// the rows of any other form ("2031-01-16 00:00:00", "03/04/31", "2031-3-5") are
// read through an index of their own once, with the days they name, and again
// only after the file changed; a day's load then looks up only its own. The day
// marks read the dates by the same rule (`appoint::DayOf`), so a day is marked
// exactly when its view shows rows.
#include <QDate>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "planner/rules/DayMarks.h"

namespace datacontrol {
class DataControl;
}  // namespace datacontrol

namespace planner {

// One appointment as its row holds it: the row's identity in the file and its
// columns as text (a null QString for NULL).
struct Appointment {
    qint64 row = 0;  // 0: not stored
    QString tag, date, begin, end, desc, style;
    bool operator==(const Appointment &) const = default;
};

// What the user gives an appointment: its times and text. Every appointment
// this program stores gets the style set "Event".
struct AppointmentValues {
    QString begin, end, desc;
};

class AppointStore : public QObject {
    Q_OBJECT
public:
    // A store with a connection of its own, naming no file yet.
    explicit AppointStore(QObject *parent = nullptr);
    ~AppointStore() override;

    // The planner file in use; another file is opened on the next read. An
    // empty path closes the file in use, so that it can be copied.
    QString file() const;
    void useFile(const QString &path);
    // Work beside the program (the deep check of the file, the marks read
    // beside) waits while held and starts when released.
    void holdBesideWork(bool held);
    // While quiet, a failure is passed over without a message; otherwise the
    // connection tells the user, after the `Error` signal's handlers had
    // their say.
    void setQuiet(bool quiet);
    // Opens the file if it is not open yet. False when it cannot be opened
    // (reported once, as the connection does).
    bool open();
    // Why the last operation failed.
    QString lastError() const;

    // The appointments of a day, in the order they were added (row order).
    // False when the file cannot be read; `out` then holds none.
    bool dayAppointments(const QDate &day, std::vector<Appointment> *out);

    enum class Outcome {
        Done,              // stored (`row` holds what the row holds now) or removed
        ChangedElsewhere,  // another copy changed the row: `row` holds its values now
        RemovedElsewhere,  // another copy removed the row
        Failed,            // the file refused it: lastError() says why
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        Appointment row;
    };
    // Each write's failure, the file's failing to open among them, is its
    // caller's to tell (`lastError`): the connection shows none of its own
    // meanwhile.
    //
    // A new appointment on `day`, with the day in the stored form and a tag of
    // its own (`NewTagVariant`).
    Result add(const QDate &day, const AppointmentValues &values);
    // Stores `values` in the row `loaded` was read from, when the row still
    // holds every value it was read with; the row's tag and date stay as stored.
    Result change(const Appointment &loaded, const AppointmentValues &values);
    // Removes the row `loaded` was read from, when the row still holds every
    // value it was read with.
    Result remove(const Appointment &loaded);

    // The marks of every day, read at once.
    bool readMarks(DayMarks &marks);
    // The marks of the days from `first` to `last`, found in the index of dates
    // (rows whose date text sorts between theirs); the rest come from the reads
    // of every day.
    bool readMarksOfDays(const QDate &first, const QDate &last, DayMarks &marks);
    // The marks of every day, read beside the program (see
    // `DataControl::ScanBeside`); `done` runs here with whether all were read.
    bool readMarksBeside(std::shared_ptr<DayMarks> marks, std::function<void(bool read)> done);
    void cancelMarksBeside();

signals:
    // A failure about to be told: its number and the connection's response
    // (`datacontrol::DataControl::Response`), which a handler may change.
    void Error(int number, int &response);

private:
    // The rows of other date forms, with the days they name, read again when
    // the file changed since. False when they cannot be read.
    bool readOtherForms();
    // The row of `row` made current and read into `now`: Done, RemovedElsewhere
    // when there is none, or Failed.
    Outcome readRow(qint64 row, Appointment *now);
    // After a change or removal the connection refused: how the row stands.
    Result afterRefusal(qint64 row);
    // Quiet while a write runs (see `add`).
    struct WriteScope;

    datacontrol::DataControl &data_;  // the store's own, its child
    bool quiet_ = false;
    qint64 otherFormsMark_ = 0;                          // the connection's change mark they were read at; 0: not read
    std::vector<std::pair<qint64, qint64>> otherForms_;  // (Julian day, row), sorted
};

// The value a day view's block carries as its tag: the appointment it shows.
// Read as text, it gives the row's `TagVariant`.
QVariant BlockTag(const Appointment &a);
// The appointment a block's tag carries; row 0 when it carries none.
Appointment AppointmentOfBlock(const QVariant &tag);

// A new row's tag: the present moment as canonical text, later than the last tag
// this program handed out, so rows made within one millisecond differ; after the
// clock was set back, the present moment again.
QString NewTagVariant();

}  // namespace planner

Q_DECLARE_METATYPE(planner::Appointment)
