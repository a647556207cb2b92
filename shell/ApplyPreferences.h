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
    Copied,         // the folder had none; the program's database was copied there
    UsedExisting,   // the folder's own database is used as it is
    CopyFailed,     // nothing changed; the user was told why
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
// program relies on. A book folder that holds no file of the book is taken only
// after the user chose to copy the book in use there or to start an empty one
// (BookFolderQuestion); Cancel, or a copy that failed (told), keeps the stored
// folder. `endHourCorrected` tells the window the end hour it must
// now show. The folder of the planner database becomes the stored one only
// when the database is in place there.
ApplyOutcome ApplyPreferences(PreferenceValues values, const PreferenceTargets &targets,
                              const std::function<void(int endHour)> &endHourCorrected = {});

// The question asked before a book's folder becomes `folder`, which holds no
// file of the book (`bookFile`, e.g. "DATAW.RUQ") while the book in use lies in
// `current`: Yes copies it there, No starts an empty book there, Cancel keeps
// the book where it is. `book` is "White Pages" or "Yellow Pages".
QString BookFolderQuestion(const QString &book, const QString &bookFile, const QString &folder, const QString &current);
inline constexpr const char *BookFolderTitle = "Book Folder";

// The message shown after a planner folder was applied.
inline constexpr const char *NetworkSettingsMessage =
    "If you have changed your network settings, you should exit the program and then run it again for best "
    "results.";

}  // namespace shell
