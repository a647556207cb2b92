#include "shell/rules/MenuHints.h"

#include <QHash>
#include <array>

#include "common/StatusHint.h"

namespace shell {

namespace {

struct HintRow {
    uint32_t value;
    const char *hint;
};

constexpr std::array<HintRow, 54> kHints{{
    {0xA0900000, "System Menu"},
    {0xA083F120, "Restores the window to its previous size."},
    {0xA080F010, "Moves the window."},
    {0xA080F000, "Changes the size of the window."},
    {0xA080F020, "Minimizes the window."},
    {0xA080F060, "Closes the window and ends the program."},
    {0x20900000, "Switch to another application."},
    {0x8080000C, "Create a new VirOda document."},
    {0x8080000D, "Open a text file for editing."},
    {0x8080000E, "Save a VirOda document as text."},
    {0x80800010, "Print the VirOda document."},
    {0x80800011, "Merge Print the current VirOda document."},
    {0x80800012, "Printer Setup and Configuration."},
    {0x80800014, "Run other programs."},
    {0x80800016, "Change clock to 24-hour format."},
    {0x80800018, "View the Phone Log."},
    {0x8080001A, "Backup phonebook data onto floppy."},
    {0x8080001B, "Exit this program."},
    {0x8080001D, "Delete the selected text."},
    {0x8080001E, "Copy the selected text."},
    {0x8080001F, "Paste the selected text."},
    {0x80800020, "Search VirOda document..."},
    {0x80800022, "Setup program preferences..."},
    {0x80800024, "Choose a font for the VirOda document."},
    {0x80800025, "Choose a font for the Planner text."},
    {0x80800026, "Choose a font for the Phonebook list."},
    {0x80800028, "Print events for the current day."},
    {0x80800029, "Shows the Marivex (tm)..."},
    {0x8080002A, "Sets the Planner and Calendar to Today's Date."},
    {0x8080002B, "Shows the Week at a Glance Screen..."},
    {0x8080002D, "Allows Importation of Planner v6.x and Earlier Data..."},
    {0x8080002F, "Print the current entry's information."},
    {0x80800030, "Print a telecommunications listing."},
    {0x80800031, "Print a complete report for all entries."},
    {0x80800032, "Dial the entry's phone number."},
    {0x80800033, "Dial the entry's work number."},
    {0x80800034, "Dial the entry's other number."},
    {0x80800035, "Fax the entry."},
    {0x80800036, "Send e-mail to the entry."},
    {0x80800037, "Go to the entry's web page."},
    {0x80800038, "Add an entry to the phonebook."},
    {0x80800039, "Change the selected entry."},
    {0x8080003A, "Import data from an Access or Text Database."},
    {0x8080003B, "Export data from phonebooks to text files."},
    {0x8080003C, "Search the phonebook."},
    {0x8080003D, "Create an envelope."},
    {0x8080003E, "Activate the Dialer."},
    {0x8080003F, "Activate KivCalc calculator."},
    {0x80800041, "View or Set Alarms."},
    {0x80800043, "View the General Task List."},
    {0x80800044, "View or Set Repetitive Weekly Tasks."},
    {0x80800045, "View or Set Repetitive Monthly Tasks."},
    {0x80800047, "Show Help Contents."},
    {0x80800049, "About..."},
}};

const char *const kItemOrder[] = {
    "Chmenu",       "schedmnu",  "meetmnu",       "Callmnu",      "lunchmnu",   "dinmnu",       "aptmnu",
    "vismnu",       "gomnu",     "othmnu",        "filmnu",       "newmnu",     "openmnu",      "savmnu",
    "da3",          "printmnu",  "mergeprntmnu",  "prints",       "da2",        "runmnu",       "da1",
    "twentyfourhr", "da4",       "viewmnu",       "damnu2",       "backupmnu",  "exitmnu",      "edtimnu",
    "EditCut",      "EditCopy",  "EditPaste",     "searchtxtmnu", "editspemnu", "Setupmnu",     "fntmnu",
    "ChfontD",      "chsfntcal", "chsfntkiv",     "planmnu",      "prntcal",    "evmnu",        "totoday",
    "weekat",       "da99amnu",  "importplanner", "kivmnu",       "prntentry",  "plprint",      "repprnt",
    "dialp",        "dialwn",    "DialoOtherMnu", "faxmnu",       "emailmnu",   "webmnu",       "addmnu",
    "chngmnu",      "Importmnu", "exportmnu",     "searchi",      "envmnu",     "dialmnu",      "calcmnu",
    "almnu",        "alset",     "TaskList",      "taskmanager",  "reptmnu",    "monthlytasks", "hlpmnu",
    "helpme",       "da99mnu",   "abtmnu",
};

}  // namespace

QString MenuHintFor(uint32_t menuParam) {
    for (const HintRow &row : kHints)
        if (row.value == menuParam) return QString::fromLatin1(row.hint);
    return QString();
}

void ShowMenuHint(uint32_t menuParam) {
    const QString hint = MenuHintFor(menuParam);
    if (!hint.isEmpty()) Vesk::ShowHint(hint);
}

int MenuItemId(const QString &controlName) {
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> h;
        int n = 0;
        for (const char *name : kItemOrder) h.insert(QString::fromLatin1(name), ++n);
        return h;
    }();
    return ids.value(controlName, 0);
}

}  // namespace shell
