#pragma once
// The planner database "ruq.mdb" and its one table `Appoint`: one row per
// appointment, `TagVariant` the moment it was added and its identity, `Date`
// the day (stored yyyy-MM-dd), `BeginTime`, `EndTime`, `Desc` and `StyleSet`.
// Every read and write of it goes through a DataControl made with this shape.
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

// The table's shape: its columns, the unique tag, the index of dates and
// style sets that the day marks read, the delivered empty database and the
// words of its messages.
const datacontrol::DataControl::TableShape &Shape();

// Every appointment.
datacontrol::DataControl::Condition All();
// The appointments of one day.
datacontrol::DataControl::Condition OnDay(const QDate &day);
// The appointment of one tag, as the day view keeps it.
datacontrol::DataControl::Condition WithTag(const QString &tag);

// The stored text of a day.
QString DayText(const QDate &day);

}  // namespace appoint

}  // namespace planner
