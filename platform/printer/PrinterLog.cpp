/*
 * Defines the printer logging category declared in the header; only critical messages are on by
 * default.
 */
#include "platform/printer/PrinterLog.h"

namespace printer {

Q_LOGGING_CATEGORY(lcPrinter, "dorvane.printer", QtCriticalMsg)

}  // namespace printer
