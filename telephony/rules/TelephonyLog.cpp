/*
 * Defines lcTelephony; by default only critical messages pass through.
 */
#include "telephony/rules/TelephonyLog.h"

namespace telephony {

Q_LOGGING_CATEGORY(lcTelephony, "dorvane.telephony", QtCriticalMsg)

}  // namespace telephony
