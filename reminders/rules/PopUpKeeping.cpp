/*
 * Keeps each running copy's pop-up text in numbered slots and rewrites the whole list in every
 * change. readAll loads every slot, the caller edits that list in memory, and writeAll writes it
 * back numbered from 1, deleting the slots left over beyond its new length. KeepPopUp, ForgetPopUp
 * and TakeOverLeftPopUps each do all of this inside one ChangeReminders call. A copy's entry is
 * found by its sys::ThisCopy name, and KeepPopUp replaces that entry when there is one rather than
 * adding another.
 */
#include "reminders/rules/PopUpKeeping.h"

#include <QList>

#include "platform/system/RunningCopy.h"
#include "reminders/rules/ReminderStore.h"

namespace reminders {

namespace {

const QString kCountKey = QStringLiteral("AlarmPopUps");

// Slot 2's keys are "AlarmPopUps\2C" for the copy and "AlarmPopUps\2M" for the text.
QString copyKey(int n) {
    return kCountKey + QLatin1Char('\\') + QString::number(n) + QLatin1Char('C');
}
QString textKey(int n) {
    return kCountKey + QLatin1Char('\\') + QString::number(n) + QLatin1Char('M');
}

struct KeptPopUp {
    QString copy;
    QString text;
};

// Inside a change: the pop-ups kept, in the order they were first kept.
QList<KeptPopUp> readAll() {
    QList<KeptPopUp> all;
    const int count = ReadCount(kCountKey);
    for (int n = 1; n <= count; ++n) all.append({ReadReminderSetting(copyKey(n)), ReadReminderSetting(textKey(n))});
    return all;
}

// Inside a change: writes `all` in place of the `before` pop-ups kept; a store
// that keeps none holds none of these keys.
void writeAll(const QList<KeptPopUp> &all, qsizetype before) {
    // Rewriting from slot 1 closes the gap that a removed entry leaves.
    for (qsizetype i = 0; i < all.size(); ++i) {
        WriteReminderSetting(copyKey(int(i + 1)), all[i].copy);
        WriteReminderSetting(textKey(int(i + 1)), all[i].text);
    }
    // `before` is the old count: from 3 entries down to 2, the keys of slot 3 are deleted.
    for (qsizetype i = all.size(); i < before; ++i) {
        DeleteReminderSetting(copyKey(int(i + 1)));
        DeleteReminderSetting(textKey(int(i + 1)));
    }
    if (all.isEmpty())
        DeleteReminderSetting(kCountKey);
    else
        WriteCount(kCountKey, int(all.size()));
}

// The first entry under this copy's name, or -1 when it keeps none.
qsizetype ownIndex(const QList<KeptPopUp> &all) {
    const QString me = sys::ThisCopy();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].copy == me) return i;
    return -1;
}

}  // namespace

QString PopUpTextWith(const QString &message, const std::optional<QString> &shown) {
    // The new message goes first: message "B" on a shown "A" gives "B", CR LF, "A".
    return shown ? message + QStringLiteral("\r\n") + *shown : message;
}

bool KeepPopUp(const QString &text) {
    return ChangeReminders([&] {
               QList<KeptPopUp> all = readAll();
               const qsizetype before = all.size();
               const qsizetype own = ownIndex(all);
               // A first pop-up goes at the end, so entries stay in the order they were first
               // kept.
               if (own < 0)
                   all.append({sys::ThisCopy(), text});
               else
                   all[own].text = text;
               writeAll(all, before);
               return true;
           }) == ListChange::Done;
}

bool ForgetPopUp() {
    return ChangeReminders([&] {
               QList<KeptPopUp> all = readAll();
               const qsizetype before = all.size();
               const qsizetype own = ownIndex(all);
               if (own < 0) return false;
               // Removing the entry makes writeAll shift the later entries down one slot.
               all.removeAt(own);
               writeAll(all, before);
               return true;
           }) != ListChange::NotKept;
}

std::optional<QString> TakeOverLeftPopUps() {
    std::optional<QString> taken;
    const ListChange done = ChangeReminders([&] {
        taken.reset();
        QList<KeptPopUp> all = readAll();
        const qsizetype before = all.size();
        QList<KeptPopUp> kept;
        for (const KeptPopUp &p : all) {
            // Entries of other copies that still run are kept as they are. This copy's own entry
            // is skipped here and written again below. Each entry of a copy that no longer runs is
            // folded into `taken` on top of the earlier ones: "A" in slot 1 and "B" in slot 2 give
            // "B", CR LF, "A".
            if (p.copy != sys::ThisCopy() && sys::CopyRuns(p.copy)) {
                kept.append(p);
                continue;
            }
            if (p.copy == sys::ThisCopy()) continue;
            taken = PopUpTextWith(p.text, taken);
        }
        // With nothing left behind, the body returns false before writeAll, so no key is
        // rewritten.
        if (!taken) return false;
        const qsizetype own = ownIndex(all);
        // The texts taken over go on top of this copy's own text, and all of it becomes this
        // copy's single entry, placed last.
        const QString text = own < 0 ? *taken : PopUpTextWith(*taken, all[own].text);
        kept.append({sys::ThisCopy(), text});
        writeAll(kept, before);
        return true;
    });
    // The texts are handed back only when the change was kept; otherwise they stay in the store
    // for a later start.
    if (done != ListChange::Done) return std::nullopt;
    return taken;
}

}  // namespace reminders
