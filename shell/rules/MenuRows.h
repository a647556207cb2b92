/*
 * Defines the main window's whole menu as one X-macro table of rows, together with the row type
 * and kind enum that an expansion of it fills. Each user defines its own X and expands the table,
 * so every expansion sees the same rows in the same order. Rows are tied to one another only by
 * text: an item's menu column repeats the control name of an earlier Popup or Menu row, and rows
 * on the bar itself leave that column blank. Because item identifiers are positions, inserting,
 * removing or moving any row, even a separator, renumbers every row after it.
 */
#pragma once
// The main window's menu structure, one row an action. A menu row
// gives its kind, the menu it sits in, its control name, caption, shortcut (as
// Qt writes it, "Ctrl+N"; "" for none), status-bar hint ("" for none) and help
// topic (0 for none); its handler is the control's `<control>_Click`. Rows stand
// in the order the menu structure is defined: a row's position from 1 is the
// item identifier the menu-selection message carries, titles and separators
// counted.
#include <cstdint>
#include <span>

// X(kind, menu, control, caption, shortcut, hint, helpTopic)
// kinds: Popup (a menu never on the bar), Menu (a menu on the bar), BarCommand (a
// command on the bar itself), Item, Check (an item whose handler flips its mark),
// Separator.
#define DORVANE_MAIN_MENU_ROWS(X)                                                                                      \
    X(Popup, "", Chmenu, "CH", "", "", 0)                                                                              \
    X(Item, "Chmenu", schedmnu, "&Schedule Meeting", "", "", 12)                                                       \
    X(Item, "Chmenu", meetmnu, "&Meeting", "", "", 12)                                                                 \
    X(Item, "Chmenu", Callmnu, "&Call", "", "", 12)                                                                    \
    X(Item, "Chmenu", lunchmnu, "&Lunch With", "", "", 12)                                                             \
    X(Item, "Chmenu", dinmnu, "&Dinner With", "", "", 12)                                                              \
    X(Item, "Chmenu", aptmnu, "&Appointment With", "", "", 12)                                                         \
    X(Item, "Chmenu", vismnu, "&Visit", "", "", 12)                                                                    \
    X(Item, "Chmenu", gomnu, "&Go With", "", "", 12)                                                                   \
    X(Item, "Chmenu", othmnu, "&Other (you specify)", "", "", 12)                                                      \
    X(Menu, "", filmnu, "&File", "", "", 5)                                                                            \
    X(Item, "filmnu", newmnu, "&New VirOda", "Ctrl+N", "Create a new VirOda document.", 10)                            \
    X(Item, "filmnu", openmnu, "&Open Text File", "F2", "Open a text file for editing.", 10)                           \
    X(Item, "filmnu", savmnu, "&Save As VirOda", "F3", "Save a VirOda document as text.", 10)                          \
    X(Separator, "filmnu", da3, "-", "", "", 0)                                                                        \
    X(Item, "filmnu", printmnu, "&Print VirOda", "F4", "Print the VirOda document.", 10)                               \
    X(Item, "filmnu", mergeprntmnu, "&Merge Print VirOda", "Ctrl+M", "Merge Print the current VirOda document.", 10)   \
    X(Item, "filmnu", prints, "Printer &Setup...", "F5", "Printer Setup and Configuration.", 5)                        \
    X(Separator, "filmnu", da2, "-", "", "", 0)                                                                        \
    X(Item, "filmnu", runmnu, "&Run...", "", "Run other programs.", 16)                                                \
    X(Separator, "filmnu", da1, "-", "", "", 0)                                                                        \
    X(Check, "filmnu", twentyfourhr, "&24 Hour Clock", "Ctrl+H", "Change clock to 24-hour format.", 5)                 \
    X(Separator, "filmnu", da4, "-", "", "", 0)                                                                        \
    X(Item, "filmnu", viewmnu, "&View Phone Log", "Shift+F9", "View the Phone Log.", 5)                                \
    X(Separator, "filmnu", damnu2, "-", "", "", 0)                                                                     \
    X(Item, "filmnu", backupmnu, "&Backup Data on Floppy", "", "Backup phonebook data onto floppy.", 0)                \
    X(Item, "filmnu", exitmnu, "E&xit", "", "Exit this program.", 0)                                                   \
    X(Menu, "", edtimnu, "&Edit", "", "", 0)                                                                           \
    X(Item, "edtimnu", EditCut, "&Cut", "", "Delete the selected text.", 5)                                            \
    X(Item, "edtimnu", EditCopy, "&Copy", "", "Copy the selected text.", 5)                                            \
    X(Item, "edtimnu", EditPaste, "&Paste", "", "Paste the selected text.", 5)                                         \
    X(Item, "edtimnu", searchtxtmnu, "&Search", "F9", "Search VirOda document...", 10)                                 \
    X(Separator, "edtimnu", editspemnu, "-", "", "", 0)                                                                \
    X(Item, "edtimnu", Setupmnu, "Setup &Preferences...", "", "Setup program preferences...", 6)                       \
    X(Menu, "", fntmnu, "F&ont", "", "", 0)                                                                            \
    X(Item, "fntmnu", ChfontD, "&Choose Font- VirOda", "Ctrl+D", "Choose a font for the VirOda document.", 10)         \
    X(Item, "fntmnu", chsfntcal, "Choose &Font- Planner", "Ctrl+F", "Choose a font for the Planner text.", 12)         \
    X(Item, "fntmnu", chsfntkiv, "Cho&ose Font- Phonebook List", "Ctrl+S", "Choose a font for the Phonebook list.", 7) \
    X(Menu, "", planmnu, "&Planner", "", "", 12)                                                                       \
    X(Item, "planmnu", prntcal, "Print Events of &the Day", "Ctrl+P", "Print events for the current day.", 12)         \
    X(Item, "planmnu", evmnu, "&Marivex", "Shift+F2", "Shows the Marivex (tm)...", 14)                                 \
    X(Item, "planmnu", totoday, "&Go To Today", "Ctrl+T", "Sets the Planner and Calendar to Today's Date.", 0)         \
    X(Item, "planmnu", weekat, "&Week at a Glance...", "Ctrl+W", "Shows the Week at a Glance Screen...", 0)            \
    X(Separator, "planmnu", da99amnu, "-", "", "", 0)                                                                  \
    X(Item, "planmnu", importplanner, "&Import Version 6.x and Earlier Planner Data", "",                              \
      "Allows Importation of Planner v6.x and Earlier Data...", 0)                                                     \
    X(Menu, "", kivmnu, "P&honebook", "", "", 7)                                                                       \
    X(Item, "kivmnu", prntentry, "Print C&urrent Entry", "Ctrl+Y", "Print the current entry's information.", 7)        \
    X(Item, "kivmnu", plprint, "Print Telecommunications &Listing", "Ctrl+L", "Print a telecommunications listing.",   \
      7)                                                                                                               \
    X(Item, "kivmnu", repprnt, "Print &Report", "Ctrl+R", "Print a complete report for all entries.", 7)               \
    X(Item, "kivmnu", dialp, "&Dial Phone Number", "Ctrl+F5", "Dial the entry's phone number.", 7)                     \
    X(Item, "kivmnu", dialwn, "Dial &Work Number", "Ctrl+F6", "Dial the entry's work number.", 7)                      \
    X(Item, "kivmnu", DialoOtherMnu, "Dial &Other Number", "Ctrl+F7", "Dial the entry's other number.", 0)             \
    X(Item, "kivmnu", faxmnu, "&Fax Entry", "Ctrl+F8", "Fax the entry.", 7)                                            \
    X(Item, "kivmnu", emailmnu, "Send Entr&y E-Mail", "Ctrl+F9", "Send e-mail to the entry.", 0)                       \
    X(Item, "kivmnu", webmnu, "&Go to Entry's Web Page", "Ctrl+F11", "Go to the entry's web page.", 0)                 \
    X(Item, "kivmnu", addmnu, "&Add Entry...", "Ctrl+A", "Add an entry to the phonebook.", 1)                          \
    X(Item, "kivmnu", chngmnu, "&Change Entry...", "Ctrl+G", "Change the selected entry.", 1)                          \
    X(Item, "kivmnu", Importmnu, "&Import Data Into Phonebooks", "Ctrl+I",                                             \
      "Import data from an Access or Text Database.", 18)                                                              \
    X(Item, "kivmnu", exportmnu, "E&xport Data", "Shift+F3", "Export data from phonebooks to text files.", 7)          \
    X(Item, "kivmnu", searchi, "&Search Database", "Ctrl+Z", "Search the phonebook.", 7)                               \
    X(Item, "kivmnu", envmnu, "&Envelope...", "Ctrl+E", "Create an envelope.", 4)                                      \
    X(BarCommand, "", dialmnu, "&Dialer", "", "Activate the Dialer.", 8)                                               \
    X(BarCommand, "", calcmnu, "&Calculator", "", "Activate KivCalc calculator.", 3)                                   \
    X(Menu, "", almnu, "&Alarm", "", "", 2)                                                                            \
    X(Item, "almnu", alset, "View and Set...", "F6", "View or Set Alarms.", 2)                                         \
    X(Menu, "", TaskList, "&Task List", "", "", 13)                                                                    \
    X(Item, "TaskList", taskmanager, "&Task Manager", "Shift+F5", "View the General Task List.", 0)                    \
    X(Item, "TaskList", reptmnu, "&Weekly Tasks", "Shift+F6", "View or Set Repetitive Weekly Tasks.", 0)               \
    X(Item, "TaskList", monthlytasks, "&Monthly Tasks", "Shift+F7", "View or Set Repetitive Monthly Tasks.", 0)        \
    X(Menu, "", hlpmnu, "&Help", "", "", 5)                                                                            \
    X(Item, "hlpmnu", helpme, "Help &Contents", "F7", "Show Help Contents.", 5)                                        \
    X(Separator, "hlpmnu", da99mnu, "-", "", "", 0)                                                                    \
    X(Item, "hlpmnu", abtmnu, "&About", "", "About...", 0)

namespace shell {

// The enumerators are spelt exactly as the words in the macro's kind column, so an expansion can
// write the kind as MenuRowKind::kind. In the table the only Popup row is Chmenu, the only Check
// row is twentyfourhr, and dialmnu and calcmnu are the two BarCommand rows. The uint8_t base keeps
// each row's kind to one byte.
enum class MenuRowKind : uint8_t { Popup, Menu, BarCommand, Item, Check, Separator };

// One expanded row, an aggregate whose fields follow the X parameters in order, so a brace list
// built from each X call fills it. Worked numbering: Chmenu is row 1 and its nine items take 2 to
// 10, so the File title filmnu is 11 and newmnu is 12. savmnu is 14, the separator da3 is 15 and
// printmnu is 16. While highlighted, newmnu's selection parameter is
// MenuSelectParam(MenuFlags::Highlighted, 12), which is 0x0080000C.
struct MenuRow {
    // In the table every Separator row has the caption "-", an empty hint and help topic 0. Every
    // Popup and Menu row has an empty hint, while both BarCommand rows carry one.
    MenuRowKind kind;
    // menu names the owning Popup or Menu row by its control name. Every Item, Check and Separator
    // row sets it, and it is "" for the popup and for rows on the bar. The macro gives the control
    // as a bare identifier, so an expansion has to turn it into text to fill name. Captions keep
    // the & before their mnemonic letter, as in "E&xit", and a row with an empty hint gives the
    // status bar nothing.
    const char *menu, *name, *caption, *shortcut, *hint;
    // A menu's topic need not match its items' topics. The File menu is 5 while most of its items
    // are 10, prints is 5 and runmnu is 16.
    int helpTopic;
};

// Every row of the menu structure, in its order.
std::span<const MenuRow> MainMenuRows();

}  // namespace shell
