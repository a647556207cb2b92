#pragma once
// The phone log "phonelog.txt" in the program folder: one line per call, only
// ever appended. A line is the date ("Medium Date"), the time ("Medium Time"),
// the direction and the number, separated by tabs and ended by CR LF.
#include <QDateTime>
#include <QString>

namespace telephony {

inline constexpr const char *PhoneLogName = "\\phonelog.txt";

QString PhoneLogFile();

// The number's control characters become blanks, so a line stays one line of
// four fields whatever a caller-ID source delivers.
QString PhoneLogLine(const QDateTime &dateRead, const QDateTime &timeRead, const QString &direction,
                     const QString &number);

// Appends one line for a call now ("Outgoing" or "Incoming"), reading the clock
// once for the date and once for the time. False with the reason when the file
// cannot be opened or written.
bool AppendPhoneLog(const QString &direction, const QString &number, QString *error = nullptr);

// Tells the user that a call's line could not be written to the phone log,
// with the reason AppendPhoneLog gave. A call that came in is told in a box the
// program shows by itself (dialogs::MsgBoxUnasked), as the user may be typing
// elsewhere; a call the user dialled, in a box that waits for its OK.
void TellPhoneLogNotWritten(const QString &error, bool incoming);

}  // namespace telephony
