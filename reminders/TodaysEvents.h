#pragma once

namespace reminders {

// The opener of "Events for Today:" (Form8) for the windows it opens in turn:
// the events editor shows the digest through this declaration alone, so the two
// windows' sources do not include each other.

// Shows "Events for Today:", loading it first when it is not loaded.
void ShowTodaysEvents();

}  // namespace reminders
