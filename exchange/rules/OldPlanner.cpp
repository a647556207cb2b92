/*
 * Reads the older planner's index, finds and reads each day's file, and cleans its text, reading
 * both files through ProfileFile.
 */
#include "exchange/rules/OldPlanner.h"

#include <QFileInfo>

#include "exchange/rules/ProfileFile.h"
#include "platform/clock/Clock.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace exchange {

std::vector<OldPlannerDay> ReadOldPlannerIndex(const QString &indexPath, bool *ok) {
    std::vector<OldPlannerDay> days;
    bool read = false;
    const QStringList lines = ReadTextLines(indexPath, &read);
    if (ok) *ok = read;
    if (!read) return days;
    // The index is read twice: its raw lines give the day sections in order, and the parsed
    // profile gives their values. The first section of a name, regardless of case, answers for
    // every line of that name.
    const ProfileFile index = ProfileFile::Read(indexPath);
    for (const QString &line : lines) {
        if (!line.startsWith(u'[')) continue;
        // The name is the line less its first and last character.
        const QString name = line.size() >= 2 ? line.mid(1, line.size() - 2) : QString();
        if (!name.contains(u',')) continue;
        days.push_back({vb::Trim(name), vb::Trim(index.value(name, QStringLiteral("File"), QString(), 255))});
    }
    return days;
}

QDate OldPlannerDate(const QString &dayName) {
    const qsizetype comma = dayName.indexOf(u',');
    if (comma < 0) return {};
    // For "Monday, 1/2/99" the text parsed is "1/2/99".
    return clk::ParseNumericDate(vb::Trim(dayName.mid(comma + 1)));
}

QString FindOldPlannerDayFile(const QString &fileValue, const QString &indexPath) {
    if (fileValue.isEmpty()) return {};
    if (QFileInfo(fileValue).isFile()) return fileValue;
    QString name = fileValue;
    name.replace(u'\\', u'/');
    // Backslashes become slashes so the last component is found either way: "C:\PLANNER\D1.DAT"
    // gives "D1.DAT", and a value ending in a separator gives no file.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name.isEmpty()) return {};
    return paths::JoinName(QFileInfo(indexPath).absolutePath(), name);
}

QString OldPlannerDayText(const QString &dayFile) {
    const QString fallback = QStringLiteral("Events of the Day");
    if (dayFile.isEmpty()) return fallback;
    return ProfileFile::Read(dayFile).value(QStringLiteral("Text"), QStringLiteral("Text"), fallback, 32000);
}

QString ReplaceLineMarks(QString text) {
    const QString mark = QStringLiteral("Chr$(13)");
    for (;;) {
        const qsizetype at = text.indexOf(mark);
        if (at < 0) return text;
        // Each pass searches from the start again, so "aChr$(13)xb" becomes "a    b".
        text = text.left(at) + QStringLiteral("    ") + text.mid(at + mark.size() + 1);
    }
}

bool IsEmptyDayMark(const QString &text) {
    return text == QLatin1String("`") || text == QString(QChar(23));
}

}  // namespace exchange
