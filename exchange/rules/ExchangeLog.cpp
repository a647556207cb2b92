#include "exchange/rules/ExchangeLog.h"

namespace DATAIMP {

Q_LOGGING_CATEGORY(lcExchange, "dorvane.exchange", QtCriticalMsg)

}  // namespace DATAIMP
