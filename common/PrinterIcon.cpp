#include "common/PrinterIcon.h"

#include <QWidget>

#include "common/StatusHint.h"
#include "platform/printer/Printer.h"
#include "platform/system/System.h"
#include "platform/text/VbText.h"

namespace Vesk {

int PrintCancel = 0;

namespace {
bool g_stopped = false;

std::function<void(bool)> &busySink() {
    static std::function<void(bool)> sink;
    return sink;
}
}  // namespace

void ShowPrinterBusy(bool shown) {
    if (busySink()) busySink()(shown);
}

void SetPrinterBusySink(std::function<void(bool shown)> sink) {
    busySink() = std::move(sink);
}

void PrinterIconClick(QWidget *icon) {
    if (!icon || icon->isHidden()) return;
    PrintCancel = 1;
    printer::Printer().KillDoc();
    icon->hide();
}

void StopPrintingForExit() {
    g_stopped = true;
    PrintCancel = 1;
    printer::Printer().KillDoc();
}

void AllowPrinting() {
    g_stopped = false;
}

bool PrintingStopped() {
    return g_stopped;
}

QString PrinterIconHint(unsigned version) {
    const unsigned major = version & 0xFF;
    const unsigned minor = (version >> 8) & 0xFF;
    // Minor first: 5.1 reads as 1.5, 4.10 as 10.4.
    const double number = vb::Val(QStringLiteral("%1.%2").arg(minor).arg(major));
    return number <= 3.2 ? QStringLiteral("Click This Printer Icon to Cancel Print Job.") : QString();
}

void PrinterIconMouseMove() {
    const QString hint = PrinterIconHint(sys::GetVersion());
    if (!hint.isEmpty()) ShowHint(hint);
}

void InstallPrinterNotices() {
    printer::SetNoticeSink([](const QString &message) { ShowHint(message); });
}

}  // namespace Vesk
