#include <QApplication>
#include <QTimer>

#include "common/ProgramTitles.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/fonts/Fonts.h"
#include "platform/printer/QtPrintBackend.h"
#include "shell/Calendar.h"

namespace {
constexpr int kPrintingLoadDelayMs = 2000;
}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    // The program ends when the main window closes, also while a help or tool
    // window is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    fonts::InstallSubstitutes();
    dialogs::SetProgramTitle(Vesk::ProgramTitle);

    const paths::SetupResult setup = paths::EnsureDataFolder();
    if (!setup.ok) dialogs::MsgBox(setup.message, dialogs::vbExclamation);

    shell::Calendar window;
    window.Form_Load();
    // The print support loads aside once the window is up: its load holds the
    // library loader's lock, which the start's own plugins and fonts need.
    QTimer::singleShot(kPrintingLoadDelayMs, [] { printer::LoadSystemPrintingAside(); });
    return app.exec();
}
