/*
 * Maps a pane index to the show-or-hide state of each main-window control that the panes switch,
 * and gives each pane button its hint text.
 */
#include "shell/rules/PaneTable.h"

namespace shell {

std::vector<PaneControlState> PaneVisibility(int pane, int currentBook, bool viroDaMaximized) {
    // Any index outside 0..2 yields no entries, so applying the list changes nothing.
    if (pane < 0 || pane > 2) return {};
    const bool planner = pane == PlannerIndex;
    const bool phonebook = pane == PhonebookIndex;
    const bool dialer = pane == DialerIndex;
    // Every pane gets the same full list, so showing one pane hides the other panes' controls. For
    // example, pane 1 with currentBook 2 and viroDaMaximized true shows List1, Label17, Picture2
    // and Label19, but hides Label18, Picture4, Command26 and Command5.
    return {
        {QStringLiteral("Label1"), planner},
        {QStringLiteral("SSDay1"), planner},
        {QStringLiteral("Picture4"), phonebook && !viroDaMaximized},
        {QStringLiteral("List1"), phonebook},
        {QStringLiteral("Label17"), phonebook},
        {QStringLiteral("Picture2"), phonebook},
        {QStringLiteral("Label18"), phonebook && currentBook == 1},
        {QStringLiteral("Label19"), phonebook && currentBook == 2},
        {QStringLiteral("Command26"), phonebook && !viroDaMaximized},
        {QStringLiteral("Command5"), phonebook && !viroDaMaximized},
        {QStringLiteral("Label21"), dialer},
        {QStringLiteral("Picture3"), dialer},
        {QStringLiteral("Label16"), dialer},
        {QStringLiteral("Command24"), dialer},
        {QStringLiteral("Command21"), dialer},
        {QStringLiteral("Command22"), dialer},
        {QStringLiteral("Command20"), dialer},
        {QStringLiteral("Command2"), dialer},
    };
}

QString PaneHint(int pane) {
    switch (pane) {
        case PlannerIndex:
            return QStringLiteral("Activates the Tavrel");
        case PhonebookIndex:
            return QStringLiteral("Activates the Phonebook.");
        case DialerIndex:
            return QStringLiteral("Activates the Telephone/Voice Mail Dialer.");
        // Any other index gets a null QString, which reads as empty.
        default:
            return QString();
    }
}

}  // namespace shell
