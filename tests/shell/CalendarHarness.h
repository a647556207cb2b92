#pragma once
// A main window on a fresh home: its own settings store and data folder,
// scripted message boxes, recorded help, and a program end that only counts.
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/files/Paths.h"
#include "platform/help/Help.h"
#include "printing/Form6.h"
#include "reminders/Form8.h"
#include "shell/Calendar.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

namespace harness {

struct CalendarHarness {
    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    testsupport::RecordingLauncher launches;
    // A file, font or printer dialog nobody scripted fails the test instead of waiting.
    testsupport::ScriptedCommonDialog commonDialogs;
    help::Recorder *help = nullptr;
    std::unique_ptr<help::Backend> previousHelp;
    std::unique_ptr<shell::Calendar> window;
    int programEnds = 0;

    CalendarHarness() {
        paths::EnsureDataFolder();
        auto recorder = std::make_unique<help::Recorder>();
        help = recorder.get();
        previousHelp = help::SetBackend(std::move(recorder));
        // Hand-offs go to the desktop's handler (recorded), never ask for a program.
        set(QStringLiteral("IEEnhanced"), QStringLiteral("YES"));
    }
    ~CalendarHarness() {
        window.reset();
        // The print dialog the test opened goes with its main window: closed, it
        // waits for a turn of the event loop to be deleted, and the next test's
        // print command would take it up again and have it deleted under its job.
        delete printing::Form6::Existing();
        help::SetBackend(std::move(previousHelp));
    }

    static void set(const QString &key, const QString &value) {
        Vesk::SetSettingValue(key, QString(), value, Vesk::REG_SZ);
    }

    // Makes the window and, unless told otherwise, runs its start-up.
    // An "Events for Today:" window left by an earlier start is closed first.
    shell::Calendar &start(bool load = true) {
        delete reminders::Form8::Existing();
        window = std::make_unique<shell::Calendar>();
        window->setProgramEnd([this] { ++programEnds; });
        if (load) window->Form_Load();
        return *window;
    }

    QString yellowPath() const { return paths::DataFolder() + QStringLiteral("/DATAY.RUQ"); }
    QString whitePath() const { return paths::DataFolder() + QStringLiteral("/DATAW.RUQ"); }
};

// Records the commands that menu items, toolbar buttons and their keys reach,
// through the window's own wiring, instead of running them.
struct RecordedCommands {
    std::vector<shell::Calendar::Command> commands;
    shell::Calendar::CommandRunner previous;

    RecordedCommands() {
        previous = shell::Calendar::SetCommandRunner(
            [this](shell::Calendar &, shell::Calendar::Command c) { commands.push_back(c); });
    }
    ~RecordedCommands() { shell::Calendar::SetCommandRunner(std::move(previous)); }
    RecordedCommands(const RecordedCommands &) = delete;
    RecordedCommands &operator=(const RecordedCommands &) = delete;

    bool reached(shell::Calendar::Command c) const { return !commands.empty() && commands.back() == c; }
};

inline bool hidden(const shell::Calendar &w, const QString &name) {
    QWidget *c = w.control(name);
    return !c || c->isHidden();
}

}  // namespace harness
