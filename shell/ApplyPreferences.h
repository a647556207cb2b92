#pragma once
// Storing the options of the Preferences window and putting those that act on
// the running program into effect: the caller-ID device, the planner database
// and the hours of the day view.
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "common/Options.h"
#include "planner/PlannerPane.h"

namespace shell {

// The choices as the Preferences window's controls hold them.
struct PreferenceValues {
    QString browser;        // Text8, as shown
    QString email;          // Text11
    QString emailSettings;  // Text12
    // The yes/no preferences (shell/YesNoPreferences.h), by their option's key; one
    // not given holds its option's default.
    std::map<QString, bool> ticked;
    bool isOn(const Vesk::YesNoOption &option) const;
    void set(const Vesk::YesNoOption &option, bool on);
    int comPort = 1;  // 1 to 8 for "COM 1" to "COM 8"; 0 when none is selected
    int comType = 1;  // 1 tone, 2 pulse, 0 neither
    QString comPrefix;
    QString comInit;
    QString defaultSal;
    QString dialer;
    QString localAreaCode;
    QString custom1;
    QString custom2;
    int envelope = 2;  // 0 left, 1 right, 2 centre
    QString eventDaysLabel = QStringLiteral("03");
    QString plannerStartLabel = QStringLiteral("00");
    QString plannerEndLabel = QStringLiteral("23");
    QString white;
    QString yellow;
    QString calendar;  // the planner folder; "" is the program folder
    QString alarmSound;
};

// What "Apply" acts on in the running program. Any part may be missing.
struct PreferenceTargets {
    planner::PlannerPane *planner = nullptr;
    // The caller-ID line's DeviceActive.
    std::function<void(bool on)> setDeviceActive;
    // Closes the week window when it is open.
    std::function<void()> closeWeekWindow;
    // Fills the contact list again, from the books' folders as now stored.
    std::function<void()> showBooksAgain;
};

// What became of the planner database.
enum class DatabaseMove {
    ProgramFolder,  // the box was empty: the program folder's database is used
    Copied,         // the folder had none; the user's choice was put there
    UsedExisting,   // the folder's own database is used as it is
    CopyFailed,     // nothing changed; the user was told why
    Kept,           // the user kept the planner in use and the stored folder
};

struct ApplyOutcome {
    DatabaseMove database = DatabaseMove::ProgramFolder;
    QString databasePath;  // the database the planner names afterwards
    bool hoursCorrected = false;
    QString plannerStartStored;
    QString plannerEndStored;
};

// The end hour that replaces one that lies before the start hour; none when
// the hours are in order (equal hours are in order).
std::optional<int> CorrectedEndHour(const QString &startLabel, const QString &endLabel);

// Stores every option and puts them into effect, in the order the rest of the
// program relies on. A folder of a book, or of the planner, that holds none
// (for the planner: none with appointments, the program's folder too when the
// box was cleared) is taken only after the user chose to copy the one in use
// there or to start an empty one (FolderQuestion); Cancel, or a copy that
// failed (told), keeps the stored folder and the one in use. The planner in use
// is asked about only when it holds appointments. `endHourCorrected` tells the
// window the end hour it must now show.
ApplyOutcome ApplyPreferences(PreferenceValues values, const PreferenceTargets &targets,
                              const std::function<void(int endHour)> &endHourCorrected = {});

// What a folder setting names: one of the books or the planner.
struct FolderData {
    QString name;       // "White Pages", "Yellow Pages", "planner"
    QString file;       // the name of its file, e.g. "DATAW.RUQ"
    QString rows;       // what it shows: "entries", "appointments"
    const char *title;  // the title of the boxes about it
};

// The question asked before the folder of `data` becomes `folder`, which holds
// none of it (with `emptyThere`, one without rows) while the one in use lies
// in `current`: Yes copies the one in use there, No starts an empty one there
// (uses the empty one there), Cancel keeps the one in use.
QString FolderQuestion(const FolderData &data, const QString &folder, const QString &current, bool emptyThere);
inline constexpr const char *BookFolderTitle = "Book Folder";
inline constexpr const char *PlannerFolderTitle = "Planner Folder";

// The message shown after a planner folder was applied.
inline constexpr const char *NetworkSettingsMessage =
    "If you have changed your network settings, you should exit the program and then run it again for best "
    "results.";

}  // namespace shell
