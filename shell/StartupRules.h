#pragma once
// What start-up makes of the stored options, apart from any window, and the
// arithmetic that places the main window.
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace shell {

// The day view's hour text for a stored "PlannerStart"/"PlannerEnd": the numeric
// value of the text; 0 (also empty or unreadable) gives `zeroText`, otherwise the
// hour formatted "h:NN AM/PM" (8 gives "8:00 AM", 17 "5:00 PM", 23 "11:00 PM").
QString PlannerHourText(const QString &stored, const QString &zeroText);
inline QString PlannerStartText(const QString &stored) {
    return PlannerHourText(stored, QStringLiteral("12:00 AM"));
}
inline QString PlannerEndText(const QString &stored) {
    return PlannerHourText(stored, QStringLiteral("11:00 PM"));
}

// The top-left corner, in twips, that centres a window horizontally and lifts it
// 170 twips above the vertical centre.
QPoint CentredTopLeft(QSize screenTwips, QSize windowTwips);

struct FontTriple {
    std::optional<QString> name;
    std::optional<double> size;
    std::optional<QString> colour;  // as stored; the control decides how to read it
};

struct StartupOptions {
    QString plannerDatabase;  // full path of "ruq.mdb"
    bool twentyFourHour = false;
    FontTriple docFont, planFont, listFont;
    QString lastNumber;
    bool callerId = false;
    bool showEventsWindow = true;
    QString plannerFirstHour = QStringLiteral("12:00 AM");
    QString plannerLastHour = QStringLiteral("11:00 PM");
    std::optional<QString> keptDocument;  // the path of "Doc" when "KeepDoc" asks for it
};

// Reads the options as start-up does. `query` gives a stored value ("" when
// missing), `fileExists` tests a path, `programFolder` is the folder of the
// default database.
StartupOptions ReadStartupOptions(const std::function<QString(const QString &)> &query,
                                  const std::function<bool(const QString &)> &fileExists, const QString &programFolder);
// The same, from the settings store.
StartupOptions ReadStartupOptions();

// A colour stored as a 32-bit integer 0x00BBGGRR; nothing when the text is no number.
std::optional<unsigned int> StoredColour(const QString &text);

}  // namespace shell
