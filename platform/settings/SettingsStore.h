#pragma once
// The per-user settings store: one text value per (application, section, key).
// Keys compare without regard to case and a backslash is an ordinary character.
// A read answers from the value last read only while the file has not changed
// since (SQLite's data version, which every commit of another connection moves,
// is asked first), and inside a transaction every read goes to the file: a
// write by another running copy is seen at once, and two copies never lose each
// other's writes.
//
// A store that cannot be read or written (a file that is not a settings store, a
// full disk) is reported to the user with the reason, once until a write goes
// through again; a file that is not a settings store is never written. A store
// that can be read but not written (a read-only file or folder, a full disk) is
// read: the options, reminders and alarms it holds are used, and only changes fail.
//
// A change is on the disk when Set, Remove or Transact reports it kept: a power
// cut after that does not take it back.
#include <QString>
#include <functional>

namespace settings {

// The store's file: settings.sqlite in the config folder, as it stands now
// (tests point XDG_CONFIG_HOME elsewhere between cases).
QString StorePath();

// The value, or "" when the key is missing. `ok` (when given) is false when the
// store could not be read.
QString Get(const QString &app, const QString &section, const QString &key, bool *ok = nullptr);

// Creates or replaces the value. Returns false when the store could not be written.
bool Set(const QString &app, const QString &section, const QString &key, const QString &value);

// Removes exactly this key (never others that begin with the same text).
bool Remove(const QString &app, const QString &section, const QString &key);

// How a transaction ended.
enum class Outcome {
    Kept,      // every write of it is in the store
    GivenUp,   // its work asked to keep nothing; the store is as before
    NotKept,   // the store refused a step or the commit; the store is as before
};

// Runs `work` as one transaction of the store, begun holding the write lock (a
// second running copy that holds it is waited for, up to 15 seconds by the
// clock), so what
// `work` reads stays true until its writes are kept. Every Get, Set and Remove
// inside `work` belongs to the transaction. `work` returns false to keep
// nothing. Either all its writes are kept or none: a failing step, a failing
// commit or the program killed anywhere leaves the store as it was before.
// A failure inside is not shown to the user: the caller tells it, with LastError().
// A transaction begun inside another joins it.
Outcome Transact(const std::function<bool()> &work);

// True when the store is being read but cannot be written.
bool IsReadOnly();

// The last failure's words, for a caller that wants to show them.
QString LastError();

// The clock and the pause of the wait for another copy's lock. Tests replace
// them to stand for a busy machine; the program keeps the system's own.
struct LockWaitCalls {
    std::function<qint64()> elapsedMs;  // a clock that never goes back, in milliseconds
    std::function<void(int ms)> pause;
};
LockWaitCalls &LockWaitCallsInUse();
void ResetLockWaitCalls();

}  // namespace settings
