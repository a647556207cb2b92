#include "telephony/rules/TelephonyLog.h"

namespace Vesk {

Q_LOGGING_CATEGORY(lcTelephony, "dorvane.telephony", QtCriticalMsg)

}  // namespace Vesk
