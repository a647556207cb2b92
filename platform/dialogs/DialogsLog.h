#pragma once
// The log category of the boxes and of the keys a new window holds back.
#include <QLoggingCategory>

namespace dialogs {
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)
}
