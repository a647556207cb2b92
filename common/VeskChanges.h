#pragma once
// Changes of several settings that belong together: the reminder lists' counts
// and numbered items are written this way.
#include <QString>
#include <functional>

#include "platform/settings/SettingsStore.h"

namespace Vesk {

// Runs `work` as one transaction of the settings store: what it reads stays true
// until its writes are kept, and either all of its writes are kept or none (a
// failure or a kill anywhere leaves the store as it was). `work` returns false to
// keep nothing. See settings::Transact.
using SettingsOutcome = settings::Outcome;
SettingsOutcome ChangeSettingsTogether(const std::function<bool()> &work);
// The words of the store's last failure, for a message.
QString SettingsFailure();

}  // namespace Vesk
