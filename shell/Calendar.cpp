#include "shell/Calendar.h"

Calendar::Calendar(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(QStringLiteral("Ruq Tavrel & Kivorama"));
    resize(640, 480);
}
