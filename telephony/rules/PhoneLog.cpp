/*
 * Writes one line per call to the phone log in the program folder. PhoneLogLine builds the text,
 * AppendPhoneLog encodes it as Windows-1252 and appends it in one call, and on failure hands back
 * a reason. TellPhoneLogNotWritten then shows that reason in the kind of box that suits an
 * incoming or an outgoing call.
 */
#include "telephony/rules/PhoneLog.h"

#include "books/rules/BookFile.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/DurableFile.h"
#include "platform/files/Paths.h"
#include "platform/text/Windows1252.h"
#include "telephony/rules/Modem.h"
#include "telephony/rules/TelephonyLog.h"

namespace telephony {

QString PhoneLogFile() {
    return paths::JoinName(books::ProgramFolder(), QString::fromLatin1(PhoneLogName));
}

QString PhoneLogLine(const QDateTime &dateRead, const QDateTime &timeRead, const QString &direction,
                     const QString &number) {
    return clk::Format(dateRead, QStringLiteral("Medium Date")) + QLatin1Char('\t') +
           clk::Format(timeRead, QStringLiteral("Medium Time")) + QLatin1Char('\t') + direction + QLatin1Char('\t') +
           PrintableNumber(number) + QStringLiteral("\r\n");
}

bool AppendPhoneLog(const QString &direction, const QString &number, QString *error) {
    const QDateTime dateRead = clk::Now();
    const QDateTime timeRead = clk::Now();
    const QString path = PhoneLogFile();
    // The whole line is encoded before the file is touched, so a single append either adds all of
    // it or nothing.
    const QByteArray bytes = cp1252::encode(PhoneLogLine(dateRead, timeRead, direction, number));
    // A line that cannot be written whole leaves the log as it was.
    if (const files::WriteResult written = files::AppendToFile(path, bytes); !written.ok) {
        const QString why = QStringLiteral("The phone log %1 could not be written: %2")
                                .arg(path, files::NotWrittenBecause(written.reason, written.fileKept));
        // The telephony category is off by default, so this line only reaches a developer; the
        // user learns of the failure through the returned text.
        qCWarning(lcTelephony).noquote() << why;
        // The reason is optional: with a null pointer the caller gets only false.
        if (error) *error = why;
        return false;
    }
    return true;
}

void TellPhoneLogNotWritten(const QString &error, bool incoming) {
    // The incoming path uses the box that does not wait for an answer, the outgoing one a box that
    // does.
    if (incoming)
        dialogs::MsgBoxUnasked(error, dialogs::vbOKOnly | dialogs::vbExclamation);
    else
        dialogs::MsgBox(error, dialogs::vbOKOnly | dialogs::vbExclamation);
}

}  // namespace telephony
