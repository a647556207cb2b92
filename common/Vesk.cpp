/*
 * Forwards the shared settings helpers to the settings store under one fixed application name and
 * section. Root key, value name and value type are ignored, and numbers and C strings are turned
 * into text before they are written.
 */
#include "common/Vesk.h"
#include "common/VeskChanges.h"

#include "platform/files/Paths.h"
#include "platform/settings/SettingsStore.h"

namespace Vesk {
namespace {
// These are function-local statics, so each one is built from its Latin-1 constant once, on first
// use, and shared by every call.
const QString &app() {
    static const QString a = QString::fromLatin1(AppName);
    return a;
}
const QString &section() {
    static const QString s = QString::fromLatin1(SettingsSection);
    return s;
}
}  // namespace

// Only the key picks the value; the root key and the value name play no part.
QString QuerySettingValue(int32_t, const QString &key, const QString &) {
    return settings::Get(app(), section(), key);
}

void SetSettingValue(const QString &key, const QString &, const QString &value, int32_t) {
    settings::Set(app(), section(), key, value);
}

// The number is stored as decimal text, so 42 is written as "42".
void SetSettingValue(const QString &key, const QString &valueName, long long value, int32_t valueType) {
    SetSettingValue(key, valueName, QString::number(value), valueType);
}

void SetSettingValue(const QString &key, const QString &valueName, const char *value, int32_t valueType) {
    SetSettingValue(key, valueName, QString::fromUtf8(value), valueType);
}

void DeleteSettingValue(int32_t, const QString &key) { settings::Remove(app(), section(), key); }

SettingsOutcome ChangeSettingsTogether(const std::function<bool()> &work) { return settings::Transact(work); }

QString SettingsFailure() { return settings::LastError(); }

bool FileExists(const QString &path) { return paths::IsOrdinaryFile(path); }

}  // namespace Vesk
