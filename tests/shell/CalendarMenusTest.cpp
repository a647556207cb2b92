// The command surface: menu items, shortcuts, toolbar buttons, hints, clock, help
// and the notification-area message.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "CalendarHarness.h"
#include "common/StatusHint.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/clock/Clock.h"
#include "printing/Form6.h"
#include "shell/MenuHintFilter.h"
#include "shell/rules/MenuHints.h"
#include "shell/rules/MenuRows.h"
#include "tests/testsupport/TestSupport.h"

using harness::CalendarHarness;
using shell::Calendar;

namespace {

// Gives one expected menu item: its object name, its caption and its shortcut in portable text,
// the handler it must reach, and its help topic, where 0 means none.
struct MenuRow {
    const char *control, *caption, *shortcut;
    Calendar::Command command;
    int topic;
};

// Every command item of the menus: each runs the handler named after its control.
const MenuRow kMenuRows[] = {
    {"newmnu", "&New VirOda", "Ctrl+N", &Calendar::newmnu_Click, 10},
    {"openmnu", "&Open Text File", "F2", &Calendar::openmnu_Click, 10},
    {"savmnu", "&Save As VirOda", "F3", &Calendar::savmnu_Click, 10},
    {"printmnu", "&Print VirOda", "F4", &Calendar::printmnu_Click, 10},
    {"mergeprntmnu", "&Merge Print VirOda", "Ctrl+M", &Calendar::mergeprntmnu_Click, 10},
    {"prints", "Printer &Setup...", "F5", &Calendar::prints_Click, 5},
    {"runmnu", "&Run...", "", &Calendar::runmnu_Click, 16},
    {"viewmnu", "&View Phone Log", "Shift+F9", &Calendar::viewmnu_Click, 5},
    {"backupmnu", "&Backup Data on Floppy", "", &Calendar::backupmnu_Click, 0},
    {"EditCut", "&Cut", "", &Calendar::EditCut_Click, 5},
    {"EditCopy", "&Copy", "", &Calendar::EditCopy_Click, 5},
    {"EditPaste", "&Paste", "", &Calendar::EditPaste_Click, 5},
    {"searchtxtmnu", "&Search", "F9", &Calendar::searchtxtmnu_Click, 10},
    {"Setupmnu", "Setup &Preferences...", "", &Calendar::Setupmnu_Click, 6},
    {"ChfontD", "&Choose Font- VirOda", "Ctrl+D", &Calendar::ChfontD_Click, 10},
    {"chsfntcal", "Choose &Font- Planner", "Ctrl+F", &Calendar::chsfntcal_Click, 12},
    {"chsfntkiv", "Cho&ose Font- Phonebook List", "Ctrl+S", &Calendar::chsfntkiv_Click, 7},
    {"prntcal", "Print Events of &the Day", "Ctrl+P", &Calendar::prntcal_Click, 12},
    {"evmnu", "&Marivex", "Shift+F2", &Calendar::evmnu_Click, 14},
    {"totoday", "&Go To Today", "Ctrl+T", &Calendar::totoday_Click, 0},
    {"weekat", "&Week at a Glance...", "Ctrl+W", &Calendar::weekat_Click, 0},
    {"importplanner", "&Import Version 6.x and Earlier Planner Data", "", &Calendar::importplanner_Click, 0},
    {"prntentry", "Print C&urrent Entry", "Ctrl+Y", &Calendar::prntentry_Click, 7},
    {"plprint", "Print Telecommunications &Listing", "Ctrl+L", &Calendar::plprint_Click, 7},
    {"repprnt", "Print &Report", "Ctrl+R", &Calendar::repprnt_Click, 7},
    {"dialp", "&Dial Phone Number", "Ctrl+F5", &Calendar::dialp_Click, 7},
    {"dialwn", "Dial &Work Number", "Ctrl+F6", &Calendar::dialwn_Click, 7},
    {"DialoOtherMnu", "Dial &Other Number", "Ctrl+F7", &Calendar::DialoOtherMnu_Click, 0},
    {"faxmnu", "&Fax Entry", "Ctrl+F8", &Calendar::faxmnu_Click, 7},
    {"emailmnu", "Send Entr&y E-Mail", "Ctrl+F9", &Calendar::emailmnu_Click, 0},
    {"webmnu", "&Go to Entry's Web Page", "Ctrl+F11", &Calendar::webmnu_Click, 0},
    {"addmnu", "&Add Entry...", "Ctrl+A", &Calendar::addmnu_Click, 1},
    {"chngmnu", "&Change Entry...", "Ctrl+G", &Calendar::chngmnu_Click, 1},
    {"Importmnu", "&Import Data Into Phonebooks", "Ctrl+I", &Calendar::Importmnu_Click, 18},
    {"exportmnu", "E&xport Data", "Shift+F3", &Calendar::exportmnu_Click, 7},
    {"searchi", "&Search Database", "Ctrl+Z", &Calendar::searchi_Click, 7},
    {"envmnu", "&Envelope...", "Ctrl+E", &Calendar::envmnu_Click, 4},
    {"calcmnu", "&Calculator", "", &Calendar::calcmnu_Click, 3},
    {"alset", "View and Set...", "F6", &Calendar::alset_Click, 2},
    {"taskmanager", "&Task Manager", "Shift+F5", &Calendar::taskmanager_Click, 0},
    {"reptmnu", "&Weekly Tasks", "Shift+F6", &Calendar::reptmnu_Click, 0},
    {"monthlytasks", "&Monthly Tasks", "Shift+F7", &Calendar::monthlytasks_Click, 0},
    {"abtmnu", "&About", "", &Calendar::abtmnu_Click, 0},
    {"schedmnu", "&Schedule Meeting", "", &Calendar::schedmnu_Click, 12},
    {"meetmnu", "&Meeting", "", &Calendar::meetmnu_Click, 12},
    {"Callmnu", "&Call", "", &Calendar::Callmnu_Click, 12},
    {"lunchmnu", "&Lunch With", "", &Calendar::lunchmnu_Click, 12},
    {"dinmnu", "&Dinner With", "", &Calendar::dinmnu_Click, 12},
    {"aptmnu", "&Appointment With", "", &Calendar::aptmnu_Click, 12},
    {"vismnu", "&Visit", "", &Calendar::vismnu_Click, 12},
    {"gomnu", "&Go With", "", &Calendar::gomnu_Click, 12},
    {"othmnu", "&Other (you specify)", "", &Calendar::othmnu_Click, 12},
};

// The recorder is installed after the start-up, so commands that the start-up runs are not
// counted. Triggered items then reach the recorder instead of their handlers, and nothing opens.
TEST(Menus, EveryItemHasItsCaptionShortcutTopicAndCommand) {
    CalendarHarness h;
    Calendar &w = h.start();
    harness::RecordedCommands recorded;
    for (const MenuRow &row : kMenuRows) {
        SCOPED_TRACE(row.control);
        QAction *a = w.menuItem(QString::fromLatin1(row.control));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(row.caption));
        // An item without a shortcut gives an empty string, which matches the rows that have "".
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(row.shortcut));
        EXPECT_EQ(a->property("helpTopic").toInt(), row.topic);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        // `reached` looks only at the last recorded command, so each row is checked right after
        // its own trigger.
        EXPECT_TRUE(recorded.reached(row.command));
    }
}

// The titles are compared with their '&' mnemonic markers. The contact menu exists with its nine
// actions, but no title on the bar leads to it.
TEST(Menus, MenuBarHoldsTheTitlesInOrderAndTheContactMenuIsNotOnIt) {
    CalendarHarness h;
    Calendar &w = h.start();
    QStringList titles;
    for (QAction *a : w.menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "F&ont", "&Planner", "P&honebook", "&Dialer", "&Calculator",
                                   "&Alarm", "&Task List", "&Help"}));
    EXPECT_EQ(w.Chmenu->title(), QStringLiteral("CH"));
    EXPECT_EQ(w.Chmenu->actions().size(), 9);
    // Separators sit where the menus define them and count as items.
    for (const char *sep : {"da3", "da2", "da1", "da4", "damnu2", "editspemnu", "da99amnu", "da99mnu"}) {
        SCOPED_TRACE(sep);
        ASSERT_NE(w.menuItem(QString::fromLatin1(sep)), nullptr);
        EXPECT_TRUE(w.menuItem(QString::fromLatin1(sep))->isSeparator());
    }
}

// No recorder here, so the commands really run. Each common dialog is cancelled in advance so that
// the test never waits on one.
TEST(Menus, ToolCommandsOfTheShellDoTheirOwnPreparation) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.phonebook().List1->appendSorted({books::ContactEntryOfKey(QStringLiteral("Adams, Al"))});
    h.commonDialogs.cancelNext();  // the import wizard asks for its file first
    w.menuItem(QStringLiteral("Importmnu"))->trigger();
    ASSERT_FALSE(h.commonDialogs.shown().empty());
    EXPECT_EQ(h.commonDialogs.shown().back().file.title, QStringLiteral("Please select a file for import:"));
    // The entry added above is gone although the file dialog was cancelled: the import clears the
    // list before it asks for the file.
    EXPECT_EQ(w.phonebook().List1->count(), 0);

    w.menuItem(QStringLiteral("mergeprntmnu"))->trigger();
    // Merge printing opens the print dialog raised for the merge job. It is deleted at once, so it
    // is not still open when the font commands run.
    ASSERT_NE(printing::Form6::Existing(), nullptr);
    EXPECT_TRUE(printing::Form6::Existing()->raised(printing::PrintJob::Merge));
    delete printing::Form6::Existing();

    // The font items switch pane first, then ask for the font.
    h.commonDialogs.cancelNext();
    // Cancelling the font dialog does not undo the switch: the pane chosen before the dialog stays
    // shown.
    w.menuItem(QStringLiteral("chsfntkiv"))->trigger();
    EXPECT_FALSE(w.phonebook().List1->isHidden());
    h.commonDialogs.cancelNext();
    w.menuItem(QStringLiteral("chsfntcal"))->trigger();
    EXPECT_FALSE(w.planner().SSDay1->isHidden());
}

// `aboutToShow` is emitted directly, without popping up the menu, so only the pane switch tied to
// the signal is tested. "dialmnu" is a command on the bar itself and is triggered rather than
// shown.
TEST(Menus, OpeningThePlannerAndPhonebookMenusSwitchesPane) {
    CalendarHarness h;
    Calendar &w = h.start();
    auto *book = w.findChild<QMenu *>(QStringLiteral("kivmnu"));
    emit book->aboutToShow();
    EXPECT_FALSE(w.phonebook().List1->isHidden());
    auto *planner = w.findChild<QMenu *>(QStringLiteral("planmnu"));
    emit planner->aboutToShow();
    EXPECT_TRUE(w.phonebook().List1->isHidden());
    w.menuItem(QStringLiteral("dialmnu"))->trigger();
    EXPECT_FALSE(w.dialer().Label16->isHidden());
}

// Gives one expected toolbar button. A null command marks a button whose effect is not a recorded
// command; the test checks those on its own.
struct ButtonRow {
    const char *key, *tooltip;
    Calendar::Command command;
};

// Splits the bar's actions into separators, which are only counted, and buttons, which are matched
// to `rows` by position. The dispatch function is then fed the first key in lower case (for
// example "save" for "Save") and an empty key. Neither may record a command, so the key match is
// case-sensitive and an empty key does nothing.
void CheckToolbar(QToolBar *bar, const std::vector<ButtonRow> &rows, int separators,
                  const std::function<void(const QString &)> &dispatch) {
    harness::RecordedCommands recorded;
    int seps = 0;
    std::vector<QAction *> buttons;
    for (QAction *a : bar->actions()) {
        if (a->isSeparator())
            ++seps;
        else
            buttons.push_back(a);
    }
    EXPECT_EQ(seps, separators);
    ASSERT_EQ(buttons.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        QAction *a = buttons[i];
        EXPECT_EQ(a->property("key").toString(), QString::fromLatin1(rows[i].key));
        EXPECT_EQ(a->toolTip(), QString::fromLatin1(rows[i].tooltip));
        // No blank buttons: the theme's picture loads.
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull());
        // Buttons without a command would switch panes, launch a program or end the program. The
        // recorder cannot see those, so they are not triggered here.
        if (!rows[i].command) continue;
        a->trigger();
        EXPECT_TRUE(recorded.reached(rows[i].command));
    }
    // The count is taken after all triggers, so the two dispatch calls below are measured on their
    // own.
    const size_t before = recorded.commands.size();
    dispatch(QString::fromLatin1(rows.front().key).toLower());
    dispatch(QString());
    EXPECT_EQ(recorded.commands.size(), before);
}

// The bar has 22 buttons and 6 separators. The first button is "Save", so the lower-case probe
// sends "save".
TEST(Toolbars, MainToolbarButtonsReachTheirCommands) {
    CalendarHarness h;
    Calendar &w = h.start();
    CheckToolbar(w.MainToolbar,
                 {{"Save", "Save VirOda Document", &Calendar::SaveVirOda},
                  {"Open", "Open VirOda Document", &Calendar::OpenTextFile},
                  {"New", "New VirOda Document", &Calendar::NewVirOda},
                  {"PrintD", "Print VirOda Document", &Calendar::PrintVirOda},
                  {"FontD", "Change VirOda Font", &Calendar::ChooseVirOdaFont},
                  {"SearchD", "Search VirOda Document", &Calendar::ShowVirOdaSearch},
                  {"Run", "Run...", &Calendar::ShowRunDialog},
                  {"Event", "Marivex", &Calendar::ShowMarivex},
                  {"Task", "Task Manager", &Calendar::ShowTaskManager},
                  {"Alarm", "Alarms...", &Calendar::ShowAlarmWindow},
                  {"Explorer", "Windows Explorer", nullptr},
                  {"KivCalc", "KivCalc", &Calendar::ShowCalculator},
                  {"About", "About", &Calendar::ShowAbout},
                  {"Planner", "Switch to Planner", nullptr},
                  {"Phonebook", "Switch to Phonebook", nullptr},
                  {"Dialer", "Switch to Dialer", nullptr},
                  {"EMail", "Run E-Mail Program", &Calendar::TButtonEMail_Click},
                  {"WebPage", "Run Web Browser", &Calendar::TButtonWebPage_Click},
                  {"Preferences", "Preferences...", &Calendar::ShowPreferences},
                  {"FontP", "Change Planner Font", &Calendar::ChoosePlannerOrListFont},
                  {"PrintP", "Print...", &Calendar::PrintPlannerOrList},
                  {"Exit", "Exit", nullptr}},
                 6, [&w](const QString &key) { w.MainToolbar_ButtonClick(key); });
    // The file manager is started through the launcher, on the home folder.
    h.launches.clear();
    // The launch goes to the recording launcher, so no file manager starts. The single call must
    // carry a local-file URL.
    w.MainToolbar_ButtonClick(QStringLiteral("Explorer"));
    ASSERT_EQ(h.launches.calls().size(), 1u);
    EXPECT_TRUE(h.launches.calls().front().url.isLocalFile());
    // A file manager the desktop cannot start is told, with the folder and the reason.
    h.launches.failAll(true);
    h.boxes.answer(dialogs::vbOK);
    w.MainToolbar_ButtonClick(QStringLiteral("Explorer"));
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_TRUE(h.boxes.shown().back().text.startsWith(QStringLiteral("Could not open the folder \"")));
    EXPECT_TRUE(h.boxes.shown().back().text.endsWith(QStringLiteral("The desktop refused it.")));
    h.launches.failAll(false);
    w.MainToolbar_ButtonClick(QStringLiteral("Phonebook"));
    EXPECT_FALSE(w.phonebook().List1->isHidden());
    w.MainToolbar_ButtonClick(QStringLiteral("Dialer"));
    EXPECT_FALSE(w.dialer().Label16->isHidden());
    w.MainToolbar_ButtonClick(QStringLiteral("Planner"));
    EXPECT_FALSE(w.planner().SSDay1->isHidden());
    // Exit only counts through the program-end hook that the harness installed, so the test
    // process keeps running.
    w.MainToolbar_ButtonClick(QStringLiteral("Exit"));
    EXPECT_EQ(h.programEnds, 1);
}

// The contact bar has 13 buttons and 3 separators. The page-switch bar has two buttons that are
// not commands, so its probe only checks that "yellow" and an empty key record nothing.
TEST(Toolbars, ContactToolbarButtonsReachTheirCommands) {
    CalendarHarness h;
    Calendar &w = h.start();
    CheckToolbar(w.phonebook().KivToolbar,
                 {{"New", "Add a Contact", &Calendar::AddEntry},
                  {"Edit", "Edit a Contact", &Calendar::EditEntry},
                  {"Delete", "Remove a Contact", &Calendar::DeleteEntry},
                  {"PrintT", "Print Telecommunications Listing...", &Calendar::ShowListingPrint},
                  {"Insert1", "Insert Full Data", &Calendar::InsertFullEntryData},
                  {"Insert2", "Create Business Letter", &Calendar::CreateBusinessLetter},
                  {"PrintE", "Print Entry Data", &Calendar::PrintCurrentEntry},
                  {"Env", "Create Envelope", &Calendar::CreateEnvelope},
                  {"Phone1", "Dial Phone 1", &Calendar::DialPhoneNumber},
                  {"Phone2", "Dial Phone 2", &Calendar::DialWorkNumber},
                  {"Phone3", "Dial Phone 3", &Calendar::DialOtherNumber},
                  {"Fax", "Fax Entry", &Calendar::FaxEntry},
                  {"Search", "Search for an Entry...", &Calendar::SearchEntries}},
                 3, [&w](const QString &key) { w.KivToolbar_ButtonClick(key); });
    CheckToolbar(w.phonebook().PhonebookToolbar,
                 {{"Yellow", "Switch to Yellow Pages", nullptr}, {"White", "Switch to White Pages", nullptr}}, 0,
                 [&w](const QString &key) { w.phonebook().PhonebookToolbar_ButtonClick(key); });
    // Each of the editor box's size bars carries exactly one button, whose picture must load at
    // 12×12.
    for (QToolBar *bar : {w.viroDa().Toolbar3, w.viroDa().Toolbar5}) {
        ASSERT_EQ(bar->actions().size(), 1);
        EXPECT_FALSE(bar->actions().front()->icon().pixmap(12, 12).isNull());
    }
    EXPECT_EQ(w.viroDa().Toolbar3->actions().front()->toolTip(), QStringLiteral("Maximize VirOda"));
    EXPECT_EQ(w.viroDa().Toolbar5->actions().front()->toolTip(), QStringLiteral("Minimize VirOda"));
}

// The two one-button bars of the editor box: a hint as the pointer comes over
// each, and a click maximizes or restores the box.
TEST(Toolbars, EditorBoxSizeBarsHintAndRun) {
    // The window is shown so that `isVisible` on the editor box's pictures reflects the real
    // state. The hint is reset to "before" so that each check sees text written by the Enter event
    // itself.
    CalendarHarness h;
    Calendar &w = h.start();
    w.show();
    struct Case {
        QToolBar *bar;
        const char *hint;
        bool maximized;
    } cases[] = {{w.viroDa().Toolbar3, "Maximizes VirOda.", true},
                 {w.viroDa().Toolbar5, "Restores VirOda to Normal Size.", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint);
        Vesk::ShowHint(QStringLiteral("before"));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(c.bar, &enter);
        EXPECT_EQ(w.StatusPanel2->text(), QString::fromLatin1(c.hint));
        // Maximizing shows PictureMin and hides PictureMax; restoring does the reverse.
        c.bar->actions().front()->trigger();
        EXPECT_EQ(w.viroDa().PictureMin->isVisible(), c.maximized);
        EXPECT_EQ(w.viroDa().PictureMax->isVisible(), !c.maximized);
    }
}

// The window must be active, or its shortcuts would not fire. The text is set before typing, so
// the cursor sits at the start and "d" gives "dabc".
TEST(Shortcuts, MenuKeysWinOverTheEditorBox) {
    CalendarHarness h;
    Calendar &w = h.start();
    harness::RecordedCommands recorded;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
    w.viroDa().Text4->setFocus();
    w.viroDa().Text4->setPlainText(QStringLiteral("abc"));
    QTest::keyClicks(w.viroDa().Text4, QStringLiteral("d"));
    ASSERT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("dabc"));

    // Ctrl+Z would undo in the editor. Here it reaches the search command, and the typed "d"
    // stays.
    QTest::keyClick(w.viroDa().Text4, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(recorded.reached(&Calendar::searchi_Click));
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("dabc"));  // no undo

    // Ctrl+A would select all in the editor. Here it reaches the add-entry command, and nothing is
    // selected.
    QTest::keyClick(w.viroDa().Text4, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(recorded.reached(&Calendar::addmnu_Click));
    EXPECT_FALSE(w.viroDa().Text4->textCursor().hasSelection());

    const bool before = w.menuItem(QStringLiteral("twentyfourhr"))->isChecked();
    // The 24-hour item still toggles with the recorder installed, so its key changes the check
    // state without going through the command runner.
    QTest::keyClick(w.viroDa().Text4, Qt::Key_H, Qt::ControlModifier);
    EXPECT_NE(w.menuItem(QStringLiteral("twentyfourhr"))->isChecked(), before);

    // The editor's own keys stay its own.
    w.viroDa().Text4->selectAll();
    // Ctrl+X is not a menu shortcut, so the editor keeps it and cuts the selected text.
    QTest::keyClick(w.viroDa().Text4, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
}

// An empty expected hint means the parameter must give no text. The trace prints the parameter in
// decimal.
TEST(MenuHints, TableValues) {
    struct Case {
        uint32_t param;
        const char *hint;
    } cases[] = {
        {0x8080000C, "Create a new VirOda document."},
        {0x80800016, "Change clock to 24-hour format."},
        {0x80800049, "About..."},
        {0xA083F120, "Restores the window to its previous size."},
        {0x20900000, "Switch to another application."},
        {0x0080000C, ""},  // reached from the keyboard
        {0x8088000C, ""},  // checked
        {0x8081000C, ""},  // greyed
        {0xA080F120, ""},  // Restore, not greyed
        {0x80800001, ""},  // contact menu
        {0x8080000F, ""},  // separator
        {0xFFFF0000, ""},  // menu closed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.param);
        EXPECT_EQ(shell::MenuHintFor(c.param), QString::fromLatin1(c.hint));
    }
}

// Identifiers are positions in the main menu rows. The last test checks this row by row.
TEST(MenuHints, ItemIdentifiersFollowTheMenuStructure) {
    EXPECT_EQ(shell::MenuItemId(QStringLiteral("Chmenu")), 1);
    EXPECT_EQ(shell::MenuItemId(QStringLiteral("newmnu")), 12);
    EXPECT_EQ(shell::MenuItemId(QStringLiteral("da3")), 15);
    EXPECT_EQ(shell::MenuItemId(QStringLiteral("searchi")), 60);
    EXPECT_EQ(shell::MenuItemId(QStringLiteral("abtmnu")), 73);
}

// Highlights `action` in its menu as the mouse or the keyboard would.
void Highlight(QMenu *menu, QAction *action, bool withMouse) {
    // A mouse highlight is sent as a move to the middle of the item. A keyboard highlight sends
    // Down first, so that the following `setActiveAction` happens while the menu is walked by key.
    if (withMouse) {
        // The move is sent, not made: on an X server a real pointer warp comes back
        // later as the server's own motion and would highlight whatever lies there.
        QMouseEvent move(QEvent::MouseMove, menu->actionGeometry(action).center(),
                         menu->mapToGlobal(menu->actionGeometry(action).center()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &move);
    } else {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
        menu->setActiveAction(action);
    }
}

// The File menu has to be on screen before highlights reach its filter. A keyboard highlight must
// leave the "before" hint alone.
TEST(MenuHints, HighlightedItemsWriteTheirHintThroughTheMenuFilter) {
    CalendarHarness h;
    Calendar &w = h.start();
    auto *file = w.findChild<QMenu *>(QStringLiteral("filmnu"));
    file->popup(w.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file, testsupport::kHangMs));

    Vesk::ShowHint(QStringLiteral("before"));
    Highlight(file, w.menuItem(QStringLiteral("newmnu")), false);
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("before"));
    Highlight(file, w.menuItem(QStringLiteral("newmnu")), true);
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Create a new VirOda document."));

    // The clock item has a hint only while unchecked.
    QAction *clock = w.menuItem(QStringLiteral("twentyfourhr"));
    clock->setChecked(true);
    Vesk::ShowHint(QStringLiteral("before"));
    Highlight(file, clock, true);
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("before"));
    clock->setChecked(false);
    // The Exit item is highlighted first, so moving back to the clock item is a change of
    // highlight and passes through the filter again.
    Highlight(file, w.menuItem(QStringLiteral("exitmnu")), true);
    Highlight(file, clock, true);
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Change clock to 24-hour format."));

    // A separator shows nothing; the last hint stays.
    EXPECT_EQ(shell::MenuHintFilter::ParamFor(w.menuItem(QStringLiteral("da3")), true), 0x8080000Fu);
    // The separator's parameter is compared directly, and `MenuHintFor` gives no text for it.
    // Closing the menu then leaves the last hint on the panel.
    file->hide();
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Change clock to 24-hour format."));

    // The contact menu's items have identifiers but no hints.
    EXPECT_EQ(shell::MenuHintFilter::ParamFor(w.menuItem(QStringLiteral("meetmnu")), true), 0x80800003u);
}

// Each case first hovers the Alarm title and resets the hint. Hovering the item is then a fresh
// move whose effect alone is checked: commands on the bar write their hint, while titles with
// menus leave "before".
TEST(MenuHints, CommandsOnTheMenuBarShowTheirHintsTitlesShowNone) {
    CalendarHarness h;
    Calendar &w = h.start();
    QMenuBar *bar = w.menuBar();
    auto hover = [bar](QAction *a) {
        const QPoint at = bar->actionGeometry(a).center();
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    };
    struct Case {
        const char *item, *hint;
    } cases[] = {
        {"dialmnu", "Activate the Dialer."},
        {"calcmnu", "Activate KivCalc calculator."},
        {"filmnu", "before"},
        {"kivmnu", "before"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        Vesk::ShowHint(QStringLiteral("before"));
        hover(w.menuItem(QStringLiteral("almnu")));  // away from the item first
        Vesk::ShowHint(QStringLiteral("before"));
        hover(w.menuItem(QString::fromLatin1(c.item)));
        EXPECT_EQ(w.StatusPanel2->text(), QString::fromLatin1(c.hint));
    }
    // Closes any menu the hovers left open before the window goes.
    for (QMenu *m : w.findChildren<QMenu *>()) m->hide();
}

// The day view's line editor is shown and focused by hand, and its text is typed, so that its undo
// and select-all would have something to act on.
TEST(Shortcuts, MenuKeysWinOverTheDayViewsTextEditor) {
    CalendarHarness h;
    Calendar &w = h.start();
    harness::RecordedCommands recorded;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
    QLineEdit *editor = w.planner().SSDay1->editor();
    ASSERT_NE(editor, nullptr);
    editor->show();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("lunch"));
    ASSERT_EQ(editor->text(), QStringLiteral("lunch"));

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(recorded.reached(&Calendar::searchi_Click));
    EXPECT_EQ(editor->text(), QStringLiteral("lunch"));  // no undo
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(recorded.reached(&Calendar::addmnu_Click));
    EXPECT_FALSE(editor->hasSelectedText());
    editor->hide();

    // The other controls that take the focus leave the keys to the menus as well.
    w.Picture1_Click(1);
    for (QWidget *target :
         {static_cast<QWidget *>(w.phonebook().List1), static_cast<QWidget *>(w.planner().SSMonth1)}) {
        SCOPED_TRACE(target->objectName().toStdString());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(recorded.reached(&Calendar::searchi_Click));
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        EXPECT_TRUE(recorded.reached(&Calendar::addmnu_Click));
    }
}

// The clock is fixed at 17:07, so the 12-hour text is "05:07 PM". The "24hr" setting starts empty
// on the fresh home.
TEST(Clock, TwelveAndTwentyFourHourTextsAndToggling) {
    CalendarHarness h;
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(17, 7)));
    Calendar &w = h.start();
    EXPECT_EQ(w.Label8->text(), QStringLiteral("05:07 PM"));
    EXPECT_EQ(Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QStringLiteral("24hr"), QString()), QString());

    // Clicking the clock toggles the mode, but the text changes only on the next tick, so
    // `Timer1_Timer` is called by hand. The choice is stored as "YES", and as "NO" once the menu
    // item toggles it back.
    QTest::mouseClick(w.Label8, Qt::LeftButton);
    EXPECT_TRUE(w.menuItem(QStringLiteral("twentyfourhr"))->isChecked());
    w.Timer1_Timer();
    EXPECT_EQ(w.Label8->text(), QStringLiteral("17:07"));
    EXPECT_EQ(Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QStringLiteral("24hr"), QString()),
              QStringLiteral("YES"));

    w.menuItem(QStringLiteral("twentyfourhr"))->trigger();
    EXPECT_FALSE(w.menuItem(QStringLiteral("twentyfourhr"))->isChecked());
    w.Timer1_Timer();
    EXPECT_EQ(w.Label8->text(), QStringLiteral("05:07 PM"));
    EXPECT_EQ(Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QStringLiteral("24hr"), QString()),
              QStringLiteral("NO"));
    // The clock's timer sleeps until the minute turns.
    EXPECT_TRUE(w.Timer1->isActive());
    // The next firing time is a whole number of minutes, so the clock changes exactly as the
    // minute turns.
    EXPECT_EQ(w.Timer1->nextTurn() % 60000, 0);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w.Label8, &enter);
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Clock"));
}

// The start is 23:58:59.600. Adding 300 ms gives 23:58:59.900, the same minute. Adding 500 ms
// gives 23:59:00.100, a new minute. Adding 60500 ms gives 00:00:00.100 on Monday. Subtracting
// 3540000 ms, that is 59 minutes, gives 22:59:59.600, shown as "10:59 PM".
TEST(Clock, TextsFollowEachTurnOfTheMinuteTheDayAndAClockSetBack) {
    CalendarHarness h;
    const QDateTime start(QDate(2026, 12, 13), QTime(23, 58, 59, 600));
    testsupport::FixedClock clock(start);
    Calendar &w = h.start();
    EXPECT_EQ(w.Label8->text(), QStringLiteral("11:58 PM"));
    EXPECT_EQ(w.StatusPanel1->text(), QStringLiteral("Sunday, December 13, 2026"));

    struct Step {
        qint64 msecsFromStart;
        const char *clockText, *dateText;
    } steps[] = {
        {300, "11:58 PM", "Sunday, December 13, 2026"},    // the same minute
        {500, "11:59 PM", "Sunday, December 13, 2026"},    // the minute turned
        {60500, "12:00 AM", "Monday, December 14, 2026"},  // and the day
        {60900, "12:00 AM", "Monday, December 14, 2026"},
        {-3540000, "10:59 PM", "Sunday, December 13, 2026"},  // the clock set back
        {-3539800, "10:59 PM", "Sunday, December 13, 2026"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.msecsFromStart);
        clk::SetFixed(start.addMSecs(step.msecsFromStart));
        w.Timer1_Timer();
        EXPECT_EQ(w.Label8->text(), QString::fromLatin1(step.clockText));
        EXPECT_EQ(w.StatusPanel1->text(), QString::fromLatin1(step.dateText));
    }

    // The mode shows at once, whatever the minute.
    w.twentyfourhr_Click();
    EXPECT_EQ(w.Label8->text(), QStringLiteral("22:59"));

    // The window's own timer shows the next minute.
    clk::SetFixed(start.addMSecs(-3480000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Label8->text() == QStringLiteral("23:00"); }, testsupport::kHangMs));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("23:00"));
}

TEST(Clock, TwentyFourHourChoiceSurvivesARestart) {
    CalendarHarness h;
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 5)));
    // The second start replaces the first window in the same temporary home. The stored choice is
    // read back on start-up, so the new window is checked and shows "09:05".
    h.start().twentyfourhr_Click();
    Calendar &again = h.start();
    EXPECT_TRUE(again.menuItem(QStringLiteral("twentyfourhr"))->isChecked());
    EXPECT_EQ(again.Label8->text(), QStringLiteral("09:05"));
}

// The contents open even while the window is minimized. The recorded path must point to an
// existing file.
TEST(Help, HelpContentsOpensOurPages) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.showMinimized();
    w.menuItem(QStringLiteral("helpme"))->trigger();
    ASSERT_EQ(h.help->opened.size(), 1u);
    EXPECT_TRUE(h.help->opened.front().endsWith(QStringLiteral("/help/index.html")));
    EXPECT_TRUE(QFile::exists(h.help->opened.front()));
}

TEST(Tray, DoubleClickMessageRestoresTheWindowOtherMessagesDoNothing) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.showMinimized();
    // With message 1537, these five values leave the window minimized, while 518 and 515 restore
    // it. Restoring must not leave the window on top of others.
    for (int32_t ignored : {513, 514, 516, 517, 512}) {
        w.Msghook1_Message(1537, 0, ignored);
        EXPECT_TRUE(w.isMinimized()) << ignored;
    }
    w.Msghook1_Message(1537, 0, 518);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    w.showMinimized();
    w.Msghook1_Message(1537, 0, 515);
    EXPECT_FALSE(w.isMinimized());
}

}  // namespace

namespace {

// F1 is sent to the open menu while "addmnu" is highlighted. `SplitLocation` separates the page
// from "#entries", so the existence check is made on the file itself.
TEST(Help, F1OnAHighlightedItemOpensItsTopic) {
    CalendarHarness h;
    Calendar &w = h.start();
    auto *book = w.findChild<QMenu *>(QStringLiteral("kivmnu"));
    book->popup(w.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(book, testsupport::kHangMs));
    book->setActiveAction(w.menuItem(QStringLiteral("addmnu")));
    QTest::keyClick(book, Qt::Key_F1);
    ASSERT_EQ(h.help->opened.size(), 1u);
    EXPECT_TRUE(h.help->opened.front().endsWith(QStringLiteral("/help/phonebook.html#entries")));
    EXPECT_TRUE(QFile::exists(help::SplitLocation(h.help->opened.front()).page));
    // An item without a topic asks for nothing.
    book->setActiveAction(w.menuItem(QStringLiteral("emailmnu")));
    QTest::keyClick(book, Qt::Key_F1);
    EXPECT_EQ(h.help->opened.size(), 1u);
    book->hide();
}

}  // namespace

// Every help page is reachable from the contents, and leads back to them.
TEST(HelpPages, TheContentsLinkEveryPageAndEveryPageLinksBack) {
    // `read` gives an empty string for a file that cannot be opened, so a missing contents page
    // fails the first assertion. Links must match exactly, as href="name.html".
    const QDir dir(paths::ShareFolder() + QStringLiteral("/help"));
    const auto read = [&dir](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString contents = read(QStringLiteral("index.html"));
    ASSERT_FALSE(contents.isEmpty());
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    EXPECT_TRUE(pages.contains(QStringLiteral("howto.html")));
    for (const QString &page : pages) {
        if (page == QLatin1String("index.html")) continue;
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(page)));
        EXPECT_TRUE(read(page).contains(QStringLiteral("href=\"index.html\"")));
    }
}

// The arrow keys walk the bar from a menu over the two commands and on to the
// next menu; the keys never fall through to the calendar meanwhile.
TEST(Menus, ArrowKeysWalkOverTheBarCommandsLikeOverTheMenus) {
    // `press` sends each key where a real keyboard's key would go. The month view's date is kept,
    // to show afterwards that no arrow reached the calendar.
    CalendarHarness h;
    Calendar &w = h.start();
    QMenuBar *bar = w.menuBar();
    const QDate shown = w.planner().SSMonth1->date();
    // Where a keyboard's keys go: the open menu, else the focus.
    const auto press = [&w](Qt::Key key) {
        QWidget *to = QApplication::activePopupWidget();
        QTest::keyClick(to ? to : w.focusWidget(), key);
    };
    QAction *book = w.menuItem(QStringLiteral("kivmnu"));
    bar->setActiveAction(book);
    ASSERT_TRUE(book->menu()->isVisible());

    // Right from the Phonebook menu closes it and highlights the Dialer command. Right passes on
    // over the Calculator and opens the Alarm menu. Left walks back the same way and reopens the
    // Phonebook menu.
    press(Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), w.menuItem(QStringLiteral("dialmnu")));
    EXPECT_FALSE(book->menu()->isVisible());
    press(Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), w.menuItem(QStringLiteral("calcmnu")));
    press(Qt::Key_Right);
    QAction *alarm = w.menuItem(QStringLiteral("almnu"));
    EXPECT_EQ(bar->activeAction(), alarm);
    EXPECT_TRUE(alarm->menu()->isVisible());
    press(Qt::Key_Left);
    EXPECT_EQ(bar->activeAction(), w.menuItem(QStringLiteral("calcmnu")));
    press(Qt::Key_Left);
    EXPECT_EQ(bar->activeAction(), w.menuItem(QStringLiteral("dialmnu")));
    press(Qt::Key_Left);
    EXPECT_EQ(bar->activeAction(), book);
    EXPECT_TRUE(book->menu()->isVisible());
    press(Qt::Key_Right);
    // The last Right leaves the highlight on the Dialer command, as checked below. The month
    // view's date has not moved through all these keys.
    EXPECT_EQ(w.planner().SSMonth1->date(), shown);

    // Enter runs the command under the highlight and gives the keys back.
    EXPECT_EQ(bar->activeAction(), w.menuItem(QStringLiteral("dialmnu")));
    ASSERT_TRUE(w.dialer().Label16->isHidden());
    // Return runs the highlighted Dialer command, clears the bar's highlight and moves the focus
    // off the bar.
    press(Qt::Key_Return);
    EXPECT_FALSE(w.dialer().Label16->isHidden()) << "the dialer pane shows";
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_NE(w.focusWidget(), bar);
    EXPECT_EQ(w.planner().SSMonth1->date(), shown);
}

// Every item a person picks from the menus has its hint in the one table of rows,
// shown while the mouse highlights it, and every topic an item carries opens a
// page of the help; the pop-up menu of a contact has topics but no hints.
TEST(MenuHints, EveryItemHasItsHintAndItsTopicOpensAPage) {
    // `mouseHint` clears the checked flag, which sits at bit 16 and up, so that the clock item is
    // judged by its hint even while it is checked.
    CalendarHarness h;
    Calendar &w = h.start();
    const auto mouseHint = [](const QAction *a) {
        const uint32_t checked = shell::MenuFlags::Checked << 16;
        return shell::MenuHintFor(shell::MenuHintFilter::ParamFor(a, true) & ~checked);
    };
    int items = 0;
    // Titles with a menu must give no hint, and their non-separator items are collected. A title
    // without a menu is itself a command and is collected on its own.
    for (QAction *title : w.menuBar()->actions()) {
        std::vector<QAction *> picked;
        if (title->menu()) {
            EXPECT_TRUE(mouseHint(title).isEmpty()) << title->objectName().toStdString();
            for (QAction *a : title->menu()->actions())
                if (!a->isSeparator()) picked.push_back(a);
        } else {
            picked.push_back(title);  // a command on the bar itself
        }
        for (QAction *a : picked) {
            SCOPED_TRACE(a->objectName().toStdString());
            ++items;
            EXPECT_FALSE(mouseHint(a).isEmpty());
            // Reached from the keyboard, no hint shows.
            EXPECT_TRUE(shell::MenuHintFor(shell::MenuHintFilter::ParamFor(a, false)).isEmpty());
            const int topic = a->property("helpTopic").toInt();
            // Items with topic 0 are skipped. Every other topic must open exactly one page that
            // exists on disk.
            if (!topic) continue;
            h.help->opened.clear();
            w.ShowHelpTopic(topic);
            ASSERT_EQ(h.help->opened.size(), 1u);
            EXPECT_TRUE(QFile::exists(help::SplitLocation(h.help->opened.front()).page));
        }
    }
    // The collected items come to 47 in all.
    EXPECT_EQ(items, 47);
    // Every contact-menu item has no hint and carries topic 12.
    for (QAction *a : w.Chmenu->actions()) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(mouseHint(a).isEmpty());
        EXPECT_EQ(a->property("helpTopic").toInt(), 12);
    }
    // The rows and the identifiers the menus carry agree: each row's position.
    int position = 0;
    // Positions start at 1. A row of kind Popup stands for the contact menu itself, so its
    // identifier is read from the contact menu's own action.
    for (const shell::MenuRow &row : shell::MainMenuRows()) {
        ++position;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shell::MenuItemId(QString::fromLatin1(row.name)), position);
        const QAction *a =
            row.kind == shell::MenuRowKind::Popup ? w.Chmenu->menuAction() : w.menuItem(QString::fromLatin1(row.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->property("menuId").toInt(), position);
    }
    // The rows come to 73 in all, the same number `MenuItemId` gives "abtmnu" above.
    EXPECT_EQ(position, 73);
}
