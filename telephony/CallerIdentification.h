#pragma once
// What the main window does when the telephony line announces a caller: the
// status text, the phone log, and the scan of both books for entries that carry
// the number, listed in the "Incoming Call Report" window.
#include <QString>

namespace telephony {

// Handles one announced call. A call that arrives while an earlier one is still
// being looked up waits until that scan ends; none is dropped.
void CallerIdentified(const QString &callerIdNumber);

}  // namespace telephony
