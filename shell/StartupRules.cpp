/*
 * Turns stored settings text into the values the program starts with: planner hour labels, a
 * window position, a colour number and one StartupOptions bundle. The full ReadStartupOptions
 * reads every setting through a caller-given lookup and file check, so it needs no store of its
 * own. The overload without arguments binds these to the HKEY_LOCAL_MACHINE settings store, the
 * file system and the program folder.
 */
#include "shell/StartupRules.h"

#include <cmath>

#include "books/rules/BookFile.h"
#include "common/Options.h"
#include "common/Vesk.h"
#include "planner/PlannerPane.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

using namespace Vesk;

namespace shell {

QString PlannerHourText(const QString &stored, const QString &zeroText) {
    // The stored text is read as a number and written back, so "08", " 8" and
    // "8.0" all mean 8.
    const double value = vb::Val(stored);
    const long long hour = std::llround(value);
    // Zero is caught before the wrap to 24 hours, so "24" gives "12:00 AM", not zeroText.
    if (hour == 0) return zeroText;
    // Wraps into 0..23, negatives included: -1 gives 23 and 25 gives 1.
    const long long h24 = ((hour % 24) + 24) % 24;
    // With 13, h24 is 13 and h12 is 1, giving "1:00 PM"; 0 and 12 both give 12.
    const long long h12 = h24 % 12 == 0 ? 12 : h24 % 12;
    return QStringLiteral("%1:00 %2").arg(h12).arg(h24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QPoint CentredTopLeft(QSize screenTwips, QSize windowTwips) {
    // Centres the window, then raises it by 170 twips. A 15360 by 11520 screen and a 9000 by 6000
    // window give (3180, 2590). A window larger than the screen gives negative values.
    return QPoint((screenTwips.width() - windowTwips.width()) / 2,
                  (screenTwips.height() - windowTwips.height()) / 2 - 170);
}

std::optional<unsigned int> StoredColour(const QString &text) {
    bool ok = false;
    // Only a text that is wholly an integer after trimming counts; "" and "12a" give no colour.
    const long long v = vb::Trim(text).toLongLong(&ok);
    if (!ok) return std::nullopt;
    // Negative numbers wrap, so -1 gives 4294967295.
    return static_cast<unsigned int>(v);
}

namespace {
QString key(const TextOption &option) {
    return QString::fromLatin1(option.key);
}
QString key(const YesNoOption &option) {
    return QString::fromLatin1(option.key);
}

FontTriple readFont(const std::function<QString(const QString &)> &query, const FontOption &font) {
    FontTriple f;
    const QString name = query(key(font.name));
    // An empty value leaves that part of the font at FontTriple's default.
    if (!name.isEmpty()) f.name = name;
    const QString size = query(key(font.size));
    if (!size.isEmpty()) f.size = vb::Val(size);
    const QString colour = query(key(font.colour));
    if (!colour.isEmpty()) f.colour = colour;
    return f;
}
}  // namespace

StartupOptions ReadStartupOptions(const std::function<QString(const QString &)> &query,
                                  const std::function<bool(const QString &)> &fileExists,
                                  const QString &programFolder) {
    StartupOptions o;
    o.plannerDatabase = planner::PlannerDatabaseIn(query(key(CalendarOption)), fileExists, programFolder);
    o.twentyFourHour = OptionIsOnStrictly(TwentyFourHourOption, query(key(TwentyFourHourOption)));
    o.docFont = readFont(query, DocFontOption);
    o.planFont = readFont(query, PlanFontOption);
    o.listFont = readFont(query, ListFontOption);
    o.lastNumber = query(key(LastNumberOption));
    o.callerId = OptionIsOnStrictly(CallerIDOption, query(key(CallerIDOption)));
    o.showEventsWindow = OptionIsOn(EventStartOption, query(key(EventStartOption)));
    o.plannerLastHour = PlannerEndText(query(key(PlannerEndOption)));
    o.plannerFirstHour = PlannerStartText(query(key(PlannerStartOption)));
    if (OptionIsOn(KeepDocOption, query(key(KeepDocOption)))) {
        const QString doc = query(key(DocOption));
        // The kept document is used only when the keep option is on, its path is not blank and the
        // file exists.
        if (!vb::Trim(doc).isEmpty() && fileExists(doc)) o.keptDocument = doc;
    }
    return o;
}

StartupOptions ReadStartupOptions() {
    return ReadStartupOptions([](const QString &key) { return QuerySettingValue(HKEY_LOCAL_MACHINE, key, QString()); },
                              [](const QString &path) { return FileExists(path); }, books::ProgramFolder());
}

}  // namespace shell
