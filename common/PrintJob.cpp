#include "common/PrintJob.h"

#include <QString>

#include "platform/dialogs/MessageBox.h"
#include "platform/printer/Printer.h"

namespace Vesk {

namespace {
bool g_running = false;
}

// A job the printer hands over (a run's file written after its last job) still
// holds the printer, and so does a job of any print routine while a print call
// lets the events run.
bool PrintJobRunning() {
    return g_running || printer::Printer().HandingOver() || printer::AnsweringEvents();
}

PrintJobGuard::PrintJobGuard(std::function<void()> atEnd) {
    if (PrintJobRunning()) {
        RefuseWhilePrinting();
        return;
    }
    g_running = true;
    acquired_ = true;
    atEnd_ = std::move(atEnd);
    mark_.emplace(QStringLiteral("a print job"));
}

PrintJobGuard::~PrintJobGuard() {
    if (!acquired_) return;
    if (atEnd_) atEnd_();
    g_running = false;
}

// The box does not wait: a command refused from the events a job processes
// would otherwise hold that job until the box is closed. It answers the
// command at once and takes the keys typed after it.
void RefuseWhilePrinting() {
    dialogs::MsgBoxModeless(
        QStringLiteral("A print job is still printing. Please wait until it has finished, or cancel it "
                       "with the printer icon."),
        dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Print"));
}

}  // namespace Vesk
