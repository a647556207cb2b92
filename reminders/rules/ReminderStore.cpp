/*
 * Keeps numbered lists in the settings store under HKEY_LOCAL_MACHINE, with a SlotFamily giving
 * the count key and the key of each slot. Counts are read and written as text through ReadCount
 * and WriteCount, and times are brought to "hh:mm" by NormaliseTime before they are compared. Each
 * list edit runs as a lambda passed to ChangeReminders, which turns the store's outcome into a
 * ListChange and logs refusals. AppendSlot, RemoveSlot and RemoveFoundSlot are built this way, and
 * the last two share removeSlotNow so that a find and its removal sit in the same change.
 */
#include "reminders/rules/ReminderStore.h"

#include <QList>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/Vesk.h"
#include "common/VeskChanges.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

namespace reminders {

Q_LOGGING_CATEGORY(lcReminderStore, "dorvane.reminders", QtCriticalMsg)

QString ReadReminderSetting(const QString &key) {
    return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, key, QString());
}

void WriteReminderSetting(const QString &key, const QString &value) {
    Vesk::CreateSettingKey(key, Vesk::HKEY_LOCAL_MACHINE);
    Vesk::SetSettingValue(key, QString(), value, Vesk::REG_SZ);
}

void DeleteReminderSetting(const QString &key) {
    Vesk::DeleteSettingValue(Vesk::HKEY_LOCAL_MACHINE, key);
}

QString CountText(int count) {
    // A negative count gets no leading blank: 2 gives " 2", while -3 gives "-3".
    return (count < 0 ? QString() : QStringLiteral(" ")) + QString::number(count);
}

int ReadCount(const QString &countKey) {
    const double value = vb::Val(ReadReminderSetting(countKey));
    // A count is a whole number of slots; a stray sign or fraction counts no more.
    if (!(value >= 1)) return 0;
    // Fractions are dropped and anything above the int maximum is capped at 2147483647, so "2.7"
    // reads as 2; the negated test above also sends a NaN to 0.
    return static_cast<int>(std::min(std::floor(value), 2147483647.0));
}

void WriteCount(const QString &countKey, int count) {
    WriteReminderSetting(countKey, CountText(count));
}

QString NormaliseTime(const QString &text) {
    // A time of day: "7:05", "19:05:30", "7:05 PM", "7:05pm", blanks around it.
    static const QRegularExpression time(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(?:([AaPp])\\.?[Mm]\\.?)?\\s*$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch()) return text;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // Seconds are checked but never kept: "19:05:30" gives "19:05", and "7:60" comes back as
    // typed.
    if (minute > 59 || second > 59) return text;
    if (!m.captured(4).isEmpty()) {
        if (hour < 1 || hour > 12) return text;
        // 12 AM is midnight and 12 PM is noon: "12:30 am" gives hour 0, "12:05 PM" gives 12 and
        // "7:05 PM" gives 19.
        hour = hour % 12 + (m.captured(4).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0 ? 12 : 0);
    }
    // Without AM or PM any hour up to 23 passes, so "24:00" comes back unchanged.
    if (hour > 23) return text;
    return vb::TwoDigits(hour) + QLatin1Char(':') + vb::TwoDigits(minute);
}

ListChange ChangeReminders(const std::function<bool()> &change) {
    switch (Vesk::ChangeSettingsTogether(change)) {
        case Vesk::SettingsOutcome::Kept:
            return ListChange::Done;
        case Vesk::SettingsOutcome::GivenUp:
            qCInfo(lcReminderStore) << "a reminder change found its item gone and changed nothing";
            return ListChange::NotFound;
        case Vesk::SettingsOutcome::NotKept:
            // Only a refusal by the store falls out of the switch to the warning below.
            break;
    }
    qCWarning(lcReminderStore).noquote() << "a reminder change was not kept:" << Vesk::SettingsFailure();
    return ListChange::NotKept;
}

void TellReminderNotKept(const QString &what, const QString &after) {
    dialogs::MsgBox(what + QStringLiteral("\r\n\r\n") + Vesk::SettingsFailure() + QStringLiteral(".\r\n\r\n") + after,
                    dialogs::vbOKOnly | dialogs::vbExclamation);
}

int AppendSlot(const SlotFamily &family, const QString &text, const QString &time) {
    int n = 0;
    const ListChange done = ChangeReminders([&] {
        // The number is taken inside the change, from the count as stored at that moment, not from
        // an earlier read.
        n = ReadCount(family.countKey) + 1;
        WriteCount(family.countKey, n);
        if (family.timeKey) WriteReminderSetting(family.timeKey(n), time);
        WriteReminderSetting(family.textKey(n), text);
        return true;
    });
    // n is already set when the store refuses, so it is returned only for Done.
    return done == ListChange::Done ? n : 0;
}

namespace {
// The removal itself, inside a change.
bool removeSlotNow(const SlotFamily &family, int n) {
    const int count = ReadCount(family.countKey);
    // Slot numbers start at 1; 0 or a number past the count is rejected before anything is
    // deleted.
    if (n < 1 || n > count) return false;
    // Slot n's keys are deleted first, so the loop below reads them as empty and drops that slot
    // along with any other blank one.
    DeleteReminderSetting(family.textKey(n));
    if (family.timeKey) DeleteReminderSetting(family.timeKey(n));

    QList<std::pair<QString, QString>> kept;  // time, text
    for (int k = 1; k <= count; ++k) {
        const QString time = family.timeKey ? ReadReminderSetting(family.timeKey(k)) : QString();
        const QString text = ReadReminderSetting(family.textKey(k));
        // A timed family judges a slot by its time alone, so a slot with a text but a blank time
        // is dropped as well.
        const QString &itemMark = family.timeKey ? time : text;
        if (!vb::Trim(itemMark).isEmpty()) kept.append({vb::Trim(time), vb::Trim(text)});
        DeleteReminderSetting(family.textKey(k));
        if (family.timeKey) DeleteReminderSetting(family.timeKey(k));
    }
    // For example, slots A, B and C with slot 2 removed keep A and C, which are written to slots 1
    // and 2; slot 3's keys stay deleted and the count becomes " 2".
    for (int k = 1; k <= count - 1; ++k) {
        const bool has = k <= kept.size();
        if (family.timeKey) WriteReminderSetting(family.timeKey(k), has ? kept[k - 1].first : QString());
        WriteReminderSetting(family.textKey(k), has ? kept[k - 1].second : QString());
    }
    WriteCount(family.countKey, std::max(count - 1, 0));
    return true;
}
}  // namespace

bool RemoveSlot(const SlotFamily &family, int n) {
    return ChangeReminders([&] { return removeSlotNow(family, n); }) == ListChange::Done;
}

ListChange RemoveFoundSlot(const SlotFamily &family, const std::function<int()> &find) {
    return ChangeReminders([&] {
        const int n = find();
        // A find of 0, or a number no longer inside the list, makes the change return false, so
        // nothing is written.
        return n != 0 && removeSlotNow(family, n);
    });
}

}  // namespace reminders
