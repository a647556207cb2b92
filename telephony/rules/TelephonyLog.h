#pragma once
// The log of the modem's work: dials that failed, the caller-ID line's lost
// device and its tries to listen again, off unless QT_LOGGING_RULES turns
// "dorvane.telephony" on. The serial port's own failures are in "dorvane.serial".
#include <QLoggingCategory>

namespace telephony {

Q_DECLARE_LOGGING_CATEGORY(lcTelephony)

}  // namespace telephony
