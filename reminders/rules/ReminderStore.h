#pragma once
// The numbered lists the reminders keep in the settings store: a count key and,
// per slot, one or two keys (a text, or a time and a text). Every list is read
// afresh from the store at each use; nothing is cached.
//
// Every change of a list (an add, a change, a removal) is one transaction of the
// store: it reads the count and the slots and writes them back holding the
// store's write lock, so a second running copy waits for it rather than losing
// it, and a failure or a kill anywhere leaves the list exactly as before.
#include <QString>
#include <QStringList>
#include <functional>

namespace reminders {

QString ReadReminderSetting(const QString &key);
void WriteReminderSetting(const QString &key, const QString &value);
void DeleteReminderSetting(const QString &key);

// A count is written as a blank and its digits (" 2") and read as the number at
// the start of the value, leading blanks skipped; anything unreadable is 0.
QString CountText(int count);
int ReadCount(const QString &countKey);
void WriteCount(const QString &countKey, int count);

// A stored time as it is compared and listed: read as a time of day and written
// "hh:mm" on the 24-hour clock ("7:05 PM" gives "19:05", "9:30" gives "09:30");
// a text that is no time comes back unchanged, "" stays "".
QString NormaliseTime(const QString &text);

// One list family: its count key and the keys of slot n. `timeKey` is null for
// lists of texts only; where it is set, a slot is an item while its time is not
// blank, else while its text is not blank.
struct SlotFamily {
    QString countKey;
    std::function<QString(int)> textKey;
    std::function<QString(int)> timeKey;
};

// How one change of a list ended.
enum class ListChange {
    Done,      // kept in the store
    NotFound,  // the item it was for is not (or no longer) in the list; nothing changed
    NotKept,   // the store refused it; the list is as it was before
};

// Runs `change` as one change of the lists: `change` returns false when it finds
// nothing to change. Changes made inside another join it.
ListChange ChangeReminders(const std::function<bool()> &change);

// Tells the user that a change was not kept: `what` ("The task cannot be
// removed."), the store's reason, and that the list is as it was before.
void TellReminderNotKept(const QString &what,
                         const QString &after = QStringLiteral("The list is as it was before; nothing of this change "
                                                               "is kept."));

// Appends an item after the last slot and returns its number, or 0 when the
// store refused it: the count is written first, then the time (when the family
// has one), then the text, all in one change.
int AppendSlot(const SlotFamily &family, const QString &text, const QString &time = QString());

// Removes slot n and closes the gap: the items after it move down by one, blank
// slots are dropped, the kept times and texts are written trimmed, the slots
// freed at the end are written empty and the count drops by one (its key stays,
// holding " 0", when the last item goes). A number outside 1..count changes
// nothing and returns false, as does a removal the store refused.
bool RemoveSlot(const SlotFamily &family, int n);

// Finds a slot with `find` (0 for none) and removes it, in one change, so the
// slot removed is the one found even with another copy changing the list.
ListChange RemoveFoundSlot(const SlotFamily &family, const std::function<int()> &find);

}  // namespace reminders
