#pragma once
// The scheduling commands of the contact pop-up menu: each asks for a begin and
// end time in the "Schedule Event" picker, adds one appointment with the
// selected contact to the planner and stamps the contact's entry with the date
// and begin time. The nine commands differ only in the text that begins the
// appointment, and "Other" asks for that text first.
#include <QString>
#include <functional>

#include "books/rules/BookQuery.h"
#include "books/rules/ContactRecord.h"
#include "planner/PlannerPane.h"
#include "planner/rules/ScheduleRules.h"

class QWidget;

namespace books {
class BookFile;
}  // namespace books

namespace planner {

// What a command works on, read when the times have arrived so that a change of
// line, book or date made during the wait counts.
struct SchedulingContext {
    PlannerPane *planner = nullptr;
    std::function<void()> showPlannerPane;  // brings the planner pane to the front
    // The contact list's selected entry, an empty one for none.
    std::function<books::ContactEntry()> contactEntry;
    QWidget *window = nullptr;          // the picker's owner
    std::function<QString()> bookFile;  // the book the contact list shows: "\DATAY.RUQ" or "\DATAW.RUQ"
};

enum class ScheduleResult {
    Scheduled,        // row added and entry stamped
    Cancelled,        // the picker closed without an answer
    AlreadyWaiting,   // another command is waiting for its times
    ContactNotFound,  // nothing written
    BookFailed,       // the book could not be read; nothing written
    RowFailed,        // the appointment could not be added; entry not stamped
    StampFailed,      // the appointment was added, the entry could not be stamped
};

// Runs one command from the pane switch to the refreshed views. Waits for the
// picker in a nested event loop; only one command waits at a time, and the
// answers are cleared whatever the outcome.
ScheduleResult RunScheduleCommand(ScheduleCommand command, const SchedulingContext &context);

// True while a command waits for the picker.
bool ScheduleCommandWaiting();

}  // namespace planner
