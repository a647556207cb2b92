// The main window's command surface: the menu tree, the contact pop-up menu and
// the toolbars, each item reaching its command.
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>
#include <span>
#include <utility>

#include "common/HandOff.h"
#include "common/WindowKit.h"
#include "shell/Calendar.h"
#include "shell/MenuBarKeys.h"
#include "shell/MenuHintFilter.h"
#include "shell/rules/MenuHints.h"
#include "shell/rules/MenuRows.h"

using namespace Vesk;

namespace shell {

// Builds one item of a menu. A caption of "-" makes a separator, anything else an action. The help
// topic is set only when it is not zero, the shortcut only when it is not empty, and the trigger
// is connected only when a command is given. Every item, separators included, is stored in
// menuItems_ under controlName, so menuItem() finds it later. A second item with the same name
// replaces the first in the hash.
QAction *Calendar::addMenuItem(QMenu *menu, const QString &controlName, const QString &caption,
                               const QKeySequence &shortcut, int helpTopic, Command command) {
    QAction *a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(controlName);
    a->setProperty("menuId", MenuItemId(controlName));
    if (helpTopic) a->setProperty("helpTopic", helpTopic);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    // The trigger goes through runCommand, not the member pointer directly, so a runner a test
    // installs sees which command the item reached.
    if (command) connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    menuItems_.insert(controlName, a);
    return a;
}

namespace {

// A single runner shared by every Calendar, built empty on first use. Empty means commands run
// themselves.
Calendar::CommandRunner &Runner() {
    static Calendar::CommandRunner runner;
    return runner;
}

}  // namespace

// std::exchange stores the new runner and returns the old one, so a test can put the previous
// runner back by passing in what it got.
Calendar::CommandRunner Calendar::SetCommandRunner(CommandRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

// With a runner installed, the runner gets this window and the command and decides what happens;
// otherwise the member pointer is called on this window.
void Calendar::runCommand(Command command) {
    if (Runner())
        Runner()(*this, command);
    else
        (this->*command)();
}

namespace {

// Each menu row's handler, in the rows' order: the control's `_Click`; none for
// titles and separators.
#define DORVANE_ROW_COMMAND_Popup(control) nullptr
#define DORVANE_ROW_COMMAND_Menu(control) nullptr
#define DORVANE_ROW_COMMAND_Separator(control) nullptr
// BarCommand, Item and Check rows get their control's `_Click`. A control newmnu becomes
// &Calendar::newmnu_Click, so a row whose control has no such member does not compile.
#define DORVANE_ROW_COMMAND_BarCommand(control) &Calendar::control##_Click
#define DORVANE_ROW_COMMAND_Item(control) &Calendar::control##_Click
#define DORVANE_ROW_COMMAND_Check(control) &Calendar::control##_Click
// Expands every row of DORVANE_MAIN_MENU_ROWS into exactly one element. buildMenus reads
// kRowCommands[i] for MainMenuRows()[i], so both must list the same rows in the same order.
#define DORVANE_MENU_ROW_COMMAND(kind, menu, control, caption, shortcut, hint, topic) \
    DORVANE_ROW_COMMAND_##kind(control),
const Calendar::Command kRowCommands[] = {DORVANE_MAIN_MENU_ROWS(DORVANE_MENU_ROW_COMMAND)};
#undef DORVANE_MENU_ROW_COMMAND

// A toolbar button: its key, tooltip, themed icon and command; a row without a
// key is a separator.
struct ToolbarRow {
    // A null key marks a separator. The key is also the string handed to the toolbar's click
    // handler and looked up in ToolbarCommand.
    const char *key, *tip, *icon;
    Calendar::Command command;
};

// Buttons appear left to right in this order; the all-null rows become separators between groups.
const ToolbarRow kMainToolbar[] = {
    {"Save", "Save VirOda Document", "document-save", &Calendar::SaveVirOda},
    {"Open", "Open VirOda Document", "document-open", &Calendar::OpenTextFile},
    {"New", "New VirOda Document", "document-new", &Calendar::NewVirOda},
    {"PrintD", "Print VirOda Document", "document-print", &Calendar::PrintVirOda},
    {"FontD", "Change VirOda Font", "preferences-desktop-font", &Calendar::ChooseVirOdaFont},
    {"SearchD", "Search VirOda Document", "edit-find", &Calendar::ShowVirOdaSearch},
    {nullptr, nullptr, nullptr, nullptr},
    {"Run", "Run...", "system-run", &Calendar::ShowRunDialog},
    {"Event", "Marivex", "starred", &Calendar::ShowMarivex},
    {"Task", "Task Manager", "view-list", &Calendar::ShowTaskManager},
    {"Alarm", "Alarms...", "alarm", &Calendar::ShowAlarmWindow},
    {nullptr, nullptr, nullptr, nullptr},
    {"Explorer", "Windows Explorer", "system-file-manager", &Calendar::RunExplorer},
    {"KivCalc", "KivCalc", "accessories-calculator", &Calendar::ShowCalculator},
    {"About", "About", "help-about", &Calendar::ShowAbout},
    {nullptr, nullptr, nullptr, nullptr},
    {"Planner", "Switch to Planner", "x-office-calendar", &Calendar::SwitchToPlanner},
    {"Phonebook", "Switch to Phonebook", "x-office-address-book", &Calendar::SwitchToPhonebook},
    {"Dialer", "Switch to Dialer", "phone", &Calendar::SwitchToDialer},
    {"EMail", "Run E-Mail Program", "mail-unread", &Calendar::TButtonEMail_Click},
    {"WebPage", "Run Web Browser", "web-browser", &Calendar::TButtonWebPage_Click},
    {nullptr, nullptr, nullptr, nullptr},
    {"Preferences", "Preferences...", "preferences-system", &Calendar::ShowPreferences},
    {nullptr, nullptr, nullptr, nullptr},
    {"FontP", "Change Planner Font", "font-x-generic", &Calendar::ChoosePlannerOrListFont},
    {"PrintP", "Print...", "printer", &Calendar::PrintPlannerOrList},
    {nullptr, nullptr, nullptr, nullptr},
    {"Exit", "Exit", "application-exit", &Calendar::ExitProgram},
};

// The contact toolbar's buttons; buildToolbars puts them on the phonebook pane's KivToolbar.
const ToolbarRow kContactToolbar[] = {
    {"New", "Add a Contact", "contact-new", &Calendar::AddEntry},
    {"Edit", "Edit a Contact", "document-edit", &Calendar::EditEntry},
    {"Delete", "Remove a Contact", "edit-delete", &Calendar::DeleteEntry},
    {nullptr, nullptr, nullptr, nullptr},
    {"PrintT", "Print Telecommunications Listing...", "printer", &Calendar::ShowListingPrint},
    {"Insert1", "Insert Full Data", "insert-text", &Calendar::InsertFullEntryData},
    {"Insert2", "Create Business Letter", "x-office-document", &Calendar::CreateBusinessLetter},
    {"PrintE", "Print Entry Data", "document-print", &Calendar::PrintCurrentEntry},
    {"Env", "Create Envelope", "mail-message-new", &Calendar::CreateEnvelope},
    {nullptr, nullptr, nullptr, nullptr},
    {"Phone1", "Dial Phone 1", "call-start", &Calendar::DialPhoneNumber},
    {"Phone2", "Dial Phone 2", "phone", &Calendar::DialWorkNumber},
    {"Phone3", "Dial Phone 3", "call-outgoing", &Calendar::DialOtherNumber},
    {"Fax", "Fax Entry", "printer-network", &Calendar::FaxEntry},
    {nullptr, nullptr, nullptr, nullptr},
    {"Search", "Search for an Entry...", "system-search", &Calendar::SearchEntries},
};

// The command of the button `key`; keys compare exactly, case included.
template <size_t N>
Calendar::Command ToolbarCommand(const ToolbarRow (&rows)[N], const QString &key) {
    // A linear scan that returns the first row whose key matches, skipping separator rows by their
    // null key. "print" matches neither "PrintD" nor "PrintP", and "New" is looked up only in the
    // table that was passed.
    for (const ToolbarRow &row : rows)
        if (row.key && key == QLatin1String(row.key)) return row.command;
    return nullptr;
}

}  // namespace

// Dereferences menuFilter_, so the hint filter must exist before this runs. Three passes follow:
// menus and bar commands, then items, then check-item wiring.
void Calendar::buildMenus() {
    QMenuBar *bar = menuBar();
    menuFilter_->watchBar(bar);
    QHash<QString, QMenu *> menus;
    const std::span<const MenuRow> rows = MainMenuRows();
    // Gives a menu its name and menu id and puts it under the hint filter, the same for the bar's
    // menus and the pop-up.
    const auto menuTitle = [this](QMenu *m, const QString &name) {
        m->setObjectName(name);
        m->menuAction()->setProperty("menuId", MenuItemId(name));
        menuFilter_->watch(m);
    };

    // The menus and the bar's commands first, from left to right, then the items.
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow &row = rows[i];
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromLatin1(row.caption);
        QAction *a;
        switch (row.kind) {
            // The pop-up is a menu kept off the bar. It goes into `menus` so its items can be
            // added in the next pass, but it is not stored in menuItems_. If several Popup rows
            // existed, Chmenu would hold the last.
            case MenuRowKind::Popup:
                Chmenu = new QMenu(caption, this);
                menuTitle(Chmenu, name);
                menus.insert(name, Chmenu);
                continue;
            case MenuRowKind::Menu: {
                QMenu *m = bar->addMenu(caption);
                menuTitle(m, name);
                menus.insert(name, m);
                a = m->menuAction();
                break;
            }
            // A command placed straight on the bar with no menu under it, running the row's
            // command through runCommand.
            case MenuRowKind::BarCommand: {
                a = bar->addAction(caption);
                const Command command = kRowCommands[i];
                connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
                break;
            }
            // Items, checks and separators wait for the second pass.
            default:
                continue;
        }
        a->setObjectName(name);
        a->setProperty("menuId", MenuItemId(name));
        if (row.helpTopic) a->setProperty("helpTopic", row.helpTopic);
        menuItems_.insert(name, a);
    }
    // Items are added only after every menu exists, so an item finds its menu by name wherever the
    // menu's row stands.
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow &row = rows[i];
        switch (row.kind) {
            case MenuRowKind::Item:
            case MenuRowKind::Check:
            case MenuRowKind::Separator:
                addMenuItem(menus.value(QString::fromLatin1(row.menu)), QString::fromLatin1(row.name),
                            QString::fromLatin1(row.caption),
                            QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText), row.helpTopic,
                            row.kind == MenuRowKind::Item ? kRowCommands[i] : nullptr);
                break;
            default:
                break;
        }
    }

    // A check item's handler flips the mark itself, so the flip the menu has
    // already made is undone first.
    for (size_t i = 0; i < rows.size(); ++i) {
        // Turns each check row into a checkable item that starts checked.
        if (rows[i].kind != MenuRowKind::Check) continue;
        QAction *item = menuItem(QString::fromLatin1(rows[i].name));
        item->setCheckable(true);
        item->setChecked(true);
        // Clicking a checked item delivers checked=false; the lambda sets it back to true and then
        // calls the handler, which decides the mark. The handler is called directly, so a command
        // runner does not see check items.
        connect(item, &QAction::triggered, this, [this, item, command = kRowCommands[i]](bool checked) {
            item->setChecked(!checked);
            (this->*command)();
        });
    }
    // The menu titles run nothing of their own beyond the two pane switches.
    connect(menus.value(QStringLiteral("planmnu")), &QMenu::aboutToShow, this, [this] { Picture1_Click(0); });
    // Opening the Planner menu brings the planner pane forward (index 0), and opening this one the
    // phonebook (index 1).
    connect(menus.value(QStringLiteral("kivmnu")), &QMenu::aboutToShow, this, [this] { Picture1_Click(1); });
    // Made last, once the bar holds all its menus and commands.
    new MenuBarKeys(bar);
}

// Uses phonebook_ for the contact toolbar, so the panes must be built before this runs. The main
// toolbar can be neither moved nor floated and uses 16-pixel icons.
void Calendar::buildToolbars() {
    MainToolbar = addToolBar(QStringLiteral("MainToolbar"));
    MainToolbar->setObjectName(QStringLiteral("MainToolbar"));
    MainToolbar->setMovable(false);
    MainToolbar->setFloatable(false);
    MainToolbar->setIconSize(QSize(16, 16));
    // Each button's trigger calls the toolbar's click handler with the button's key instead of the
    // row's command, so a click goes through a key lookup just as a call from elsewhere would.
    const auto fill = [this](QToolBar *bar, std::span<const ToolbarRow> rows,
                             void (Calendar::*click)(const QString &)) {
        for (const ToolbarRow &row : rows) {
            if (!row.key) {
                bar->addSeparator();
                continue;
            }
            const QString key = QString::fromLatin1(row.key);
            QAction *a = AddToolButton(bar, key, QString::fromLatin1(row.tip), QString::fromLatin1(row.icon));
            connect(a, &QAction::triggered, this, [this, click, key] { (this->*click)(key); });
        }
    };
    fill(MainToolbar, kMainToolbar, &Calendar::MainToolbar_ButtonClick);
    fill(phonebook_->KivToolbar, kContactToolbar, &Calendar::KivToolbar_ButtonClick);
}

// For example, key "Open" finds OpenTextFile in kMainToolbar and runs it through runCommand.
void Calendar::MainToolbar_ButtonClick(const QString &key) {
    // An unknown key does nothing.
    if (const Command command = ToolbarCommand(kMainToolbar, key)) runCommand(command);
}

void Calendar::KivToolbar_ButtonClick(const QString &key) {
    if (const Command command = ToolbarCommand(kContactToolbar, key)) runCommand(command);
}

// Menu items: each runs the command of its item.
void Calendar::newmnu_Click() {
    NewVirOda();
}
void Calendar::openmnu_Click() {
    OpenTextFile();
}
void Calendar::savmnu_Click() {
    SaveVirOda();
}
void Calendar::printmnu_Click() {
    PrintVirOda();
}
void Calendar::runmnu_Click() {
    ShowRunDialog();
}
void Calendar::exitmnu_Click() {
    ExitProgram();
}
void Calendar::ChfontD_Click() {
    ChooseVirOdaFont();
}
void Calendar::prntcal_Click() {
    PrintDayEvents();
}
void Calendar::evmnu_Click() {
    ShowMarivex();
}
void Calendar::prntentry_Click() {
    PrintCurrentEntry();
}
void Calendar::plprint_Click() {
    ShowListingPrint();
}
void Calendar::repprnt_Click() {
    ShowReportPrint();
}
void Calendar::dialp_Click() {
    DialPhoneNumber();
}
void Calendar::dialwn_Click() {
    DialWorkNumber();
}
void Calendar::DialoOtherMnu_Click() {
    DialOtherNumber();
}
void Calendar::faxmnu_Click() {
    FaxEntry();
}
void Calendar::addmnu_Click() {
    AddEntry();
}
void Calendar::chngmnu_Click() {
    EditEntry();
}
void Calendar::exportmnu_Click() {
    ExportAddressBook();
}
void Calendar::envmnu_Click() {
    CreateEnvelope();
}
void Calendar::dialmnu_Click() {
    SwitchToDialer();
}
void Calendar::calcmnu_Click() {
    ShowCalculator();
}
void Calendar::alset_Click() {
    ShowAlarmWindow();
}
void Calendar::taskmanager_Click() {
    ShowTaskManager();
}

void Calendar::RunExplorer() {
    // The desktop's file manager on the user's home folder.
    Vesk::OpenFolder(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}

// The contact list is emptied before the import window opens.
void Calendar::Importmnu_Click() {
    phonebook_->List1->clear();
    ShowDataImport();
}

void Calendar::mergeprntmnu_Click() {
    ShowMergePrint();
}

// Brings the planner pane forward first, so the font command runs with the planner in front.
void Calendar::chsfntcal_Click() {
    Picture1_Click(0);
    ChoosePlannerOrListFont();
}

// Brings the phonebook pane forward first, so the same font command runs with the contact list in
// front.
void Calendar::chsfntkiv_Click() {
    Picture1_Click(1);
    ChoosePlannerOrListFont();
}

}  // namespace shell
