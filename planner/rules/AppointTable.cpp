#include "planner/rules/AppointTable.h"

namespace planner {

namespace appoint {

const datacontrol::DataControl::TableShape &Shape() {
    static const datacontrol::DataControl::TableShape shape{
        QStringLiteral("Appoint"),
        {kTagVariant, kDate, kBeginTime, kEndTime, kDesc, kStyleSet},
        kTagVariant,
        // The day marks read the last styled row of each date from this index
        // alone.
        {{QStringLiteral("AppointMarks"), {kDate, kStyleSet}}},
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

datacontrol::DataControl::Condition WithTag(const QString &tag) {
    return {kTagVariant, tag};
}

QString DayText(const QDate &day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace appoint

}  // namespace planner
