#pragma once
// What an open alarm pop-up shows, kept in the settings store beside the alarms
// from the moment an alarm rings into it until the user answers it (OK, a
// snooze, its close box): the alarms left the store when they rang, and a
// program that ends, is killed or loses its power meanwhile shows them again at
// its next start. Each running copy keeps the text of its own pop-up under its
// name (sys::ThisCopy): count "AlarmPopUps", and for pop-up n its copy under
// "AlarmPopUps\" + n + "C" and its text, messages newest first separated by
// CR LF, under "AlarmPopUps\" + n + "M". Each step is one change of the store,
// or joins the change under way (an alarm's removal as it rings, a snooze's new
// alarm), so a kill or a power cut leaves the alarm in one place or the other.
#include <QString>
#include <optional>

namespace reminders {

// The text this copy's pop-up shows once `message` rang into it: the message on
// top of the text it shows, or alone when it is closed.
QString PopUpTextWith(const QString &message, const std::optional<QString> &shown);

// Keeps `text` as this copy's pop-up; false when the store refused it.
bool KeepPopUp(const QString &text);

// The user answered this copy's pop-up: it is kept no longer. False when the
// store refused that.
bool ForgetPopUp();

// Takes over, as this copy's own, the pop-ups kept by copies that no longer run,
// in one change, so that of two copies starting together only one shows them:
// their texts, the one kept last on top, above the text of this copy's own
// pop-up where it keeps one. Nothing when no pop-up was left (or the store
// refused the change: they are left for the next start).
std::optional<QString> TakeOverLeftPopUps();

}  // namespace reminders
