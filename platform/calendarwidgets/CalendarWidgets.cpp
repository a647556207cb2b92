#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
