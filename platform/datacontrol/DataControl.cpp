#include "platform/datacontrol/DataControl.h"
