#pragma once
// The planner database "ruq.mdb" and its one table `Appoint`: one row per
// appointment, `TagVariant` the moment it was added, `Date` the day (stored
// yyyy-MM-dd), `BeginTime`, `EndTime`, `Desc` and `StyleSet`. A row's identity
// is its row id in the file: rows that another tool or an older file wrote may
// share a `TagVariant` or have none, and may store their date in another form.
// Every read and write of it goes through a DataControl made with this shape,
// by way of the planner's store (`planner/rules/AppointStore`).
#include <QDate>
#include <QString>

#include "platform/datacontrol/DataControl.h"

namespace planner {

namespace appoint {

inline const QString kTagVariant = QStringLiteral("TagVariant");
inline const QString kDate = QStringLiteral("Date");
inline const QString kBeginTime = QStringLiteral("BeginTime");
inline const QString kEndTime = QStringLiteral("EndTime");
inline const QString kDesc = QStringLiteral("Desc");
inline const QString kStyleSet = QStringLiteral("StyleSet");
// The index of the rows whose date is not in the stored form.
inline const QString kOtherDatesIndex = QStringLiteral("AppointOtherDates");

// The table's shape: its columns, the unique tag, the index of dates and
// style sets that the day marks read, the index of dates in other forms, the
// delivered empty database and the words of its messages.
const datacontrol::DataControl::TableShape &Shape();

// Every appointment.
datacontrol::DataControl::Condition All();
// The appointments of one day whose date is in the stored form.
datacontrol::DataControl::Condition OnDay(const QDate &day);
// The appointments whose date is in any other form, read through their index.
datacontrol::DataControl::Condition OtherDateForms();
// One appointment, by its row id.
datacontrol::DataControl::Condition Row(qint64 rowId);

// The stored text of a day.
QString DayText(const QDate &day);
// The day a stored date names: the stored form, or any other form the calendars
// read (M/d/yy, M/d/yyyy, yyyy-M-d, each perhaps followed by a time, or a long
// form such as "December 13, 2026"). An invalid QDate when it names none. The
// day view and the day marks both go by it.
QDate DayOf(const QString &stored);

}  // namespace appoint

}  // namespace planner
