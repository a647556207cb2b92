#pragma once
// The help page that answers each help-topic number of the menus: a page of the
// help folder, with the anchor of the section about the topic where the page
// covers more than it.
#include <QString>
#include <array>

namespace Vesk {

struct HelpTopicPage {
    int topic;
    const char *page;  // "page.html" or "page.html#anchor"
};

inline constexpr std::array<HelpTopicPage, 14> HelpTopicPages{{
    {1, "phonebook.html#entries"},  // adding and changing entries
    {2, "reminders.html#alarms"},   // alarms
    {3, "tools.html#calculator"},   // calculator
    {4, "printing.html#envelopes"}, // envelopes
    {5, "menus.html#menus"},        // the File, Edit and Help menus, the clock
    {6, "preferences.html"},        // preferences
    {7, "phonebook.html"},          // the phonebook and its commands
    {8, "telephony.html#dialer"},   // dialer
    {10, "viroda.html"},            // VirOda commands
    {12, "planner.html"},           // planner and scheduling
    {13, "reminders.html#tasks"},   // task list
    {14, "reminders.html#yearly"},  // yearly events
    {16, "tools.html#run"},         // run
    {18, "exchange.html#import"},   // import
}};

// "index.html" for a topic the pages do not cover.
inline QString HelpPageForTopic(int topic) {
    for (const HelpTopicPage &t : HelpTopicPages)
        if (t.topic == topic) return QString::fromLatin1(t.page);
    return QStringLiteral("index.html");
}

}  // namespace Vesk
