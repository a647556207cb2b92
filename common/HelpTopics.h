#pragma once
// The help page that answers each help-topic number of the menus.
#include <QString>

namespace Vesk {

// "index.html" for a topic the pages do not cover.
inline QString HelpPageForTopic(int topic) {
    switch (topic) {
        case 1:   // adding and changing entries
        case 4:   // envelopes
        case 7:   // phonebook
        case 18:  // import
            return QStringLiteral("phonebook.html");
        case 8:   // dialer
        case 12:  // planner
            return QStringLiteral("panes.html");
        case 2:   // alarms
        case 3:   // calculator
        case 6:   // preferences
            return QStringLiteral("preferences.html");
        case 5:   // file menu, clock
        case 10:  // VirOda commands
        case 13:  // task list
        case 14:  // yearly events
        case 16:  // run
            return QStringLiteral("menus.html");
        default:
            return QStringLiteral("index.html");
    }
}

}  // namespace Vesk
