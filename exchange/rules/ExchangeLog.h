#pragma once
// The log of the import and the export: failures and the decisions around them,
// off unless QT_LOGGING_RULES turns "dorvane.exchange" on.
#include <QLoggingCategory>

namespace exchange {

Q_DECLARE_LOGGING_CATEGORY(lcExchange)

}  // namespace exchange
