#include "shell/StartupRules.h"

#include <cmath>

#include "books/rules/BookFile.h"
#include "common/Options.h"
#include "common/Vesk.h"
#include "planner/PlannerPane.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace Vesk {

QString PlannerHourText(const QString &stored, const QString &zeroText) {
    // The stored text is read as a number and written back, so "08", " 8" and
    // "8.0" all mean 8.
    const double value = vb::Val(stored);
    const long long hour = std::llround(value);
    if (hour == 0) return zeroText;
    const long long h24 = ((hour % 24) + 24) % 24;
    const long long h12 = h24 % 12 == 0 ? 12 : h24 % 12;
    return QStringLiteral("%1:00 %2").arg(h12).arg(h24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QPoint CentredTopLeft(QSize screenTwips, QSize windowTwips) {
    return QPoint((screenTwips.width() - windowTwips.width()) / 2,
                  (screenTwips.height() - windowTwips.height()) / 2 - 170);
}

std::optional<unsigned int> StoredColour(const QString &text) {
    bool ok = false;
    const long long v = vb::Trim(text).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return static_cast<unsigned int>(v);
}

namespace {
FontTriple readFont(const std::function<QString(const QString &)> &query, const QString &base) {
    FontTriple f;
    const QString name = query(base);
    if (!name.isEmpty()) f.name = name;
    const QString size = query(base + QStringLiteral("S"));
    if (!size.isEmpty()) f.size = vb::Val(size);
    const QString colour = query(base + QStringLiteral("C"));
    if (!colour.isEmpty()) f.colour = colour;
    return f;
}
}  // namespace

StartupOptions ReadStartupOptions(const std::function<QString(const QString &)> &query,
                                  const std::function<bool(const QString &)> &fileExists,
                                  const QString &programFolder) {
    StartupOptions o;
    o.plannerDatabase = PlannerDatabaseIn(query(QStringLiteral("Calendar")), fileExists, programFolder);
    o.twentyFourHour = vb::UCase(query(QStringLiteral("24hr"))) == QLatin1String("YES");
    o.docFont = readFont(query, QStringLiteral("DocFont"));
    o.planFont = readFont(query, QStringLiteral("PlanFont"));
    o.listFont = readFont(query, QStringLiteral("ListFont"));
    o.lastNumber = query(QStringLiteral("LastNumber"));
    o.callerId = query(QStringLiteral("CallerID")) == QLatin1String("ON");
    o.showEventsWindow = OptionIsOn(EventStartOption, query(QString::fromLatin1(EventStartOption.key)));
    o.plannerLastHour = PlannerEndText(query(QStringLiteral("PlannerEnd")));
    o.plannerFirstHour = PlannerStartText(query(QStringLiteral("PlannerStart")));
    if (OptionIsOn(KeepDocOption, query(QString::fromLatin1(KeepDocOption.key)))) {
        const QString doc = query(QStringLiteral("Doc"));
        if (!vb::Trim(doc).isEmpty() && fileExists(doc)) o.keptDocument = doc;
    }
    return o;
}

StartupOptions ReadStartupOptions() {
    return ReadStartupOptions([](const QString &key) { return QuerySettingValue(HKEY_LOCAL_MACHINE, key, QString()); },
                              [](const QString &path) { return FileExists(path); }, ProgramFolder());
}

}  // namespace Vesk
