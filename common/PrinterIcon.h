#pragma once
// The printer icon of the main window: shown while a print routine runs; a click
// on it (or on the panel it sits on) asks the routine to stop and abandons the
// printer's job. The main window's handlers forward here with the icon.
#include <QString>
#include <atomic>
#include <functional>

class QStatusBar;
class QWidget;

namespace Vesk {

// The user's request to stop printing. The icon's click raises it; the print
// routine that runs tests it where it lets events run, or on the thread that
// prints its pages, and lowers it when it stops. The main window keeps the one
// request and hands it to every print routine it starts.
class PrintCancel {
public:
    bool requested() const { return requested_.load(std::memory_order_relaxed); }
    void request() { requested_ = true; }
    void clear() { requested_ = false; }

private:
    std::atomic<bool> requested_{false};
};

// The icon's click: only while the icon is shown, raises `cancel`, abandons the
// printer's job and hides the icon. The panel's click does the same.
void PrinterIconClick(QWidget *icon, PrintCancel &cancel);

// The program is ending: the running print routine is asked to stop (as by the
// icon), the printer's job is abandoned, and no print routine starts again until
// a main window opens anew (AllowPrinting).
void StopPrintingForExit(PrintCancel &cancel);
void AllowPrinting();
bool PrintingStopped();

// The icon's hover hint, written to the status bar when the platform's version
// asks for it. The hint is the icon's: when the icon goes from under the pointer
// (its job ended, or its click stopped the job) the hint goes with it, and the
// status bar shows again what the hint replaced.
void PrinterIconMouseMove(QWidget *icon);

// The hint for a version word (major in the low byte, minor in the next), or ""
// when none is written: the number "minor.major" at most 3.2 shows it.
QString PrinterIconHint(unsigned version);

// The printer-busy icon of a running print routine: shown while it prints;
// hidden (with the shape beside it) at its end. The main window routes it to its
// icon.
void ShowPrinterBusy(bool shown);
void SetPrinterBusySink(std::function<void(bool shown)> sink);

// The printer's notice at the right of the main window's status bar, its widget
// named "PrintNotice": after a job or run written to files it names each file on
// a button that opens it ("PrintNoticeFile"), with a button that opens their
// folder ("PrintNoticeFolder"); after a job that failed it says why. It stays
// until the user closes it ("PrintNoticeClose") or the next job begins: the hint
// panel beside it changes with every step and could not keep it. A job that
// failed is told in a message box as well, in full, that does not wait.
void InstallPrinterNotices(QStatusBar *bar);

}  // namespace Vesk
