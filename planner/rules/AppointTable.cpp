#include "planner/rules/AppointTable.h"

#include "platform/calendarwidgets/CalendarText.h"

namespace planner {

namespace appoint {

const datacontrol::DataControl::TableShape &Shape() {
    static const datacontrol::DataControl::TableShape shape{
        QStringLiteral("Appoint"),
        {kTagVariant, kDate, kBeginTime, kEndTime, kDesc, kStyleSet},
        kTagVariant,
        // The day marks read the last styled row of each date from this index
        // alone.
        {{QStringLiteral("AppointMarks"), {kDate, kStyleSet}},
         // The rows whose date is in another form than the stored one, read
         // through this index without a look at the others. The same
         // condition is in the delivered database's schema.
         {kOtherDatesIndex,
          {kDate},
          QStringLiteral("NOT (\"Date\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')")}},
        QStringLiteral("ruq.mdb"),
        QStringLiteral("planner database"),
        QStringLiteral("Appointments"),
        QStringLiteral("appointment"),
    };
    return shape;
}

datacontrol::DataControl::Condition All() {
    return {};
}

datacontrol::DataControl::Condition OnDay(const QDate &day) {
    return {kDate, DayText(day)};
}

datacontrol::DataControl::Condition OtherDateForms() {
    return {{}, {}, 0, kOtherDatesIndex};
}

datacontrol::DataControl::Condition Row(qint64 rowId) {
    return {{}, {}, rowId, {}};
}

QString DayText(const QDate &day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate DayOf(const QString &stored) {
    return sscal::ParseDate(stored);
}

}  // namespace appoint

}  // namespace planner
