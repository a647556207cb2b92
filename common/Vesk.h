#pragma once
// The shared module of the program: the settings helpers and the file test every
// part calls. Other parts add their public variables to this namespace.
#include <QString>
#include <cstdint>

namespace Vesk {

// The settings store's application name; fixed for every call.
inline constexpr const char *AppName = "Dorvane";
inline constexpr const char *SettingsSection = "Settings";

// The roots and value type callers pass; the store ignores them and is always the
// user's own.
inline constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t REG_SZ = 1;

// The stored value, or "" for a key never written or removed (and when the store
// cannot be read).
QString QuerySettingValue(int32_t rootKey, const QString &key, const QString &valueName);

void SetSettingValue(const QString &key, const QString &valueName, const QString &value, int32_t valueType);
void SetSettingValue(const QString &key, const QString &valueName, long long value, int32_t valueType);
inline void SetSettingValue(const QString &key, const QString &valueName, int value, int32_t valueType) {
    SetSettingValue(key, valueName, static_cast<long long>(value), valueType);
}
void SetSettingValue(const QString &key, const QString &valueName, const char *value, int32_t valueType);

// Removes exactly `key`; a missing key is no error.
void DeleteSettingValue(int32_t rootKey, const QString &key);

// Kept for the callers' create-then-set pattern; the store needs no step.
inline void CreateSettingKey(const QString &, int32_t) {}

// True only for an existing, ordinary, visible file. Never fails.
bool FileExists(const QString &path);

}  // namespace Vesk
