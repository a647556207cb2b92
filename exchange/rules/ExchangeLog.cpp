/*
 * Defines the exchange log category; by default only critical messages pass.
 */
#include "exchange/rules/ExchangeLog.h"

namespace exchange {

Q_LOGGING_CATEGORY(lcExchange, "dorvane.exchange", QtCriticalMsg)

}  // namespace exchange
