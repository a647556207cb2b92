#include "telephony/CallerIdentification.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QStringList>

#include "books/rules/BookFile.h"
#include "common/Options.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "platform/dialogs/KeysWhileNew.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"
#include "telephony/CallID.h"
#include "telephony/rules/CallerId.h"
#include "telephony/rules/Modem.h"
#include "telephony/rules/PhoneLog.h"

namespace telephony {

namespace {

bool g_scanning = false;
QStringList g_waiting;

// Reads one book through its own path, so whatever runs while the scan lets
// events through works on the book the main window shows.
void scanBook(const QString &bookFileName, QChar tag, const std::array<QString, 5> &forms) {
    auto book = books::BookFile::Open(books::BookFilePath(bookFileName), books::BookFile::Mode::Read, nullptr, true);
    if (!book) return;
    book->forEach([&](int, books::RecordView r) {
        if (RecordHoldsCaller(r, forms)) {
            // The window may have been closed meanwhile: later lines go to a new one.
            CallID *window = CallID::Instance();
            window->List1->setEnabled(false);
            window->addReportLine(ReportEntryOf(tag, r));
        }
        QCoreApplication::processEvents();
        return true;
    });
}

void handleCall(const QString &callerIdNumber) {
    if (!OptionIsOn(Vesk::CallerIDOption)) return;
    const QString n = vb::Trim(callerIdNumber);
    Vesk::ShowHint(QStringLiteral("Incoming Phone Call from: ") + PrintableNumber(n) + QLatin1Char('.'));
    // The call is logged before the look-up; a line the log did not take is
    // told once the callers are listed.
    QString logError;
    const bool logged =
        !OptionIsOnStrictly(Vesk::LogPhoneOption) || AppendPhoneLog(QStringLiteral("Incoming"), n, &logError);

    // The report comes up while the user may be typing elsewhere: what they
    // type goes on where they type it.
    CallID *window = CallID::Instance();
    if (!window->isVisible()) dialogs::ShowUnasked(window);
    window->List1->setEnabled(false);
    window->List1->clear();
    const std::array<QString, 5> forms = CallerNumberForms(n);
    scanBook(books::YellowBookFile, QLatin1Char('Y'), forms);
    scanBook(books::WhiteBookFile, QLatin1Char('W'), forms);

    window = CallID::Instance();
    window->List1->setEnabled(true);
    if (window->List1->count() > 0) {
        if (window->isVisible())
            window->raise();
        else
            dialogs::ShowUnasked(window);
    } else {
        Vesk::ShowHint(QStringLiteral("No matching entries to incoming call found."));
    }
    if (!logged) TellPhoneLogNotWritten(logError, true);
}

}  // namespace

void CallerIdentified(const QString &callerIdNumber) {
    g_waiting << callerIdNumber;
    if (g_scanning) return;
    g_scanning = true;
    const waits::Waiting mark(QStringLiteral("the caller's identification reading the books"));
    while (!g_waiting.isEmpty()) handleCall(g_waiting.takeFirst());
    g_scanning = false;
}

}  // namespace telephony
