#pragma once
// The log of the printer: a job that could not be opened, drawn or finished, a
// job abandoned, and where a job goes when no printer takes it; off unless
// QT_LOGGING_RULES turns "dorvane.printer" on.
#include <QLoggingCategory>

namespace printer {

Q_DECLARE_LOGGING_CATEGORY(lcPrinter)

}  // namespace printer
