#pragma once
// The program's titles, each as the place that shows it must read: the program
// goes by a different spelling of its name in each of these places.
#include <QString>

namespace Vesk {

// The main window's caption; VirOda's restore puts it back.
inline const QString MainWindowTitle = QStringLiteral("Ruq Tavrel & Kivorama");
// The title of a message box given none of its own, and the title VirOda's
// printout counts among its pages.
inline const QString ProgramTitle = QStringLiteral("Ruq Tavrel & K.I.V.");
// What the status panel shows once a long piece of work (a save, a print run,
// an export, an import) has ended.
inline const QString ProgramStatusTitle = QStringLiteral("Ruq Tavrel and K.I.V.");
// What the status panel shows while a print job runs, its pauses included.
inline const QString PrintingStatus = QStringLiteral("Please Wait While Printing...");
// The tip of the notification-area icon.
inline const QString TrayIconTitle = QStringLiteral("Ruq Tavrel and Kiv");
// The about box's title line.
inline const QString AboutTitle = QStringLiteral("Ruq Tavrel and Kivorama");

}  // namespace Vesk
