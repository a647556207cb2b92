#pragma once
// The per-user settings store: one text value per (application, section, key).
// Keys compare without regard to case and a backslash is an ordinary character.
// Nothing is cached: every read goes to the file, so a write by another running
// copy is seen at once, and two copies never lose each other's writes.
//
// A store that cannot be read or written (a file that is not a settings store, a
// full disk) is reported to the user once per store file, with the reason; a file
// that is not a settings store is never written.
#include <QString>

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

// The last failure's words, for a caller that wants to show them.
QString LastError();

}  // namespace settings
