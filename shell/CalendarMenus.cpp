// The main window's command surface: the menu tree, the contact pop-up menu and
// the toolbars, each item reaching its command.
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>
#include <utility>

#include "common/HandOff.h"
#include "common/WindowKit.h"
#include "shell/Calendar.h"
#include "shell/MenuBarKeys.h"
#include "shell/MenuHintFilter.h"
#include "shell/rules/MenuHints.h"

using namespace Vesk;

namespace shell {

QAction *Calendar::addMenuItem(QMenu *menu, const QString &controlName, const QString &caption,
                               const QKeySequence &shortcut, int helpTopic, Command command) {
    QAction *a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(controlName);
    a->setProperty("menuId", MenuItemId(controlName));
    if (helpTopic) a->setProperty("helpTopic", helpTopic);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    if (command) connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    menuItems_.insert(controlName, a);
    return a;
}

namespace {

Calendar::CommandRunner &Runner() {
    static Calendar::CommandRunner runner;
    return runner;
}

}  // namespace

Calendar::CommandRunner Calendar::SetCommandRunner(CommandRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

void Calendar::runCommand(Command command) {
    if (Runner())
        Runner()(*this, command);
    else
        (this->*command)();
}

namespace {

// The menu bar from left to right: a menu, or a command on the bar itself.
struct BarEntry {
    const char *name, *caption;
    int helpTopic;
    Calendar::Command command;  // null for a menu
};
const BarEntry kMenuBar[] = {
    {"filmnu", "&File", 5, nullptr},
    {"edtimnu", "&Edit", 0, nullptr},
    {"fntmnu", "F&ont", 0, nullptr},
    {"planmnu", "&Planner", 12, nullptr},
    {"kivmnu", "P&honebook", 7, nullptr},
    {"dialmnu", "&Dialer", 8, &Calendar::dialmnu_Click},
    {"calcmnu", "&Calculator", 3, &Calendar::calcmnu_Click},
    {"almnu", "&Alarm", 2, nullptr},
    {"TaskList", "&Task List", 13, nullptr},
    {"hlpmnu", "&Help", 5, nullptr},
};

// Every item of the menus, each menu's in its order; a caption "-" is a
// separator. The shortcut is as Qt writes it ("Ctrl+N"), "" for none.
struct MenuItemRow {
    const char *menu, *name, *caption, *shortcut;
    int helpTopic;
    Calendar::Command command;
};
const MenuItemRow kMenuItems[] = {
    // The contact pop-up menu comes first in the menu structure but is never on the bar.
    {"Chmenu", "schedmnu", "&Schedule Meeting", "", 12, &Calendar::schedmnu_Click},
    {"Chmenu", "meetmnu", "&Meeting", "", 12, &Calendar::meetmnu_Click},
    {"Chmenu", "Callmnu", "&Call", "", 12, &Calendar::Callmnu_Click},
    {"Chmenu", "lunchmnu", "&Lunch With", "", 12, &Calendar::lunchmnu_Click},
    {"Chmenu", "dinmnu", "&Dinner With", "", 12, &Calendar::dinmnu_Click},
    {"Chmenu", "aptmnu", "&Appointment With", "", 12, &Calendar::aptmnu_Click},
    {"Chmenu", "vismnu", "&Visit", "", 12, &Calendar::vismnu_Click},
    {"Chmenu", "gomnu", "&Go With", "", 12, &Calendar::gomnu_Click},
    {"Chmenu", "othmnu", "&Other (you specify)", "", 12, &Calendar::othmnu_Click},

    {"filmnu", "newmnu", "&New VirOda", "Ctrl+N", 10, &Calendar::newmnu_Click},
    {"filmnu", "openmnu", "&Open Text File", "F2", 10, &Calendar::openmnu_Click},
    {"filmnu", "savmnu", "&Save As VirOda", "F3", 10, &Calendar::savmnu_Click},
    {"filmnu", "da3", "-", "", 0, nullptr},
    {"filmnu", "printmnu", "&Print VirOda", "F4", 10, &Calendar::printmnu_Click},
    {"filmnu", "mergeprntmnu", "&Merge Print VirOda", "Ctrl+M", 10, &Calendar::mergeprntmnu_Click},
    {"filmnu", "prints", "Printer &Setup...", "F5", 5, &Calendar::prints_Click},
    {"filmnu", "da2", "-", "", 0, nullptr},
    {"filmnu", "runmnu", "&Run...", "", 16, &Calendar::runmnu_Click},
    {"filmnu", "da1", "-", "", 0, nullptr},
    // Its command is wired below: the item is a check mark the command flips.
    {"filmnu", "twentyfourhr", "&24 Hour Clock", "Ctrl+H", 5, nullptr},
    {"filmnu", "da4", "-", "", 0, nullptr},
    {"filmnu", "viewmnu", "&View Phone Log", "Shift+F9", 5, &Calendar::viewmnu_Click},
    {"filmnu", "damnu2", "-", "", 0, nullptr},
    {"filmnu", "backupmnu", "&Backup Data on Floppy", "", 0, &Calendar::backupmnu_Click},
    {"filmnu", "exitmnu", "E&xit", "", 0, &Calendar::exitmnu_Click},

    {"edtimnu", "EditCut", "&Cut", "", 5, &Calendar::EditCut_Click},
    {"edtimnu", "EditCopy", "&Copy", "", 5, &Calendar::EditCopy_Click},
    {"edtimnu", "EditPaste", "&Paste", "", 5, &Calendar::EditPaste_Click},
    {"edtimnu", "searchtxtmnu", "&Search", "F9", 10, &Calendar::searchtxtmnu_Click},
    {"edtimnu", "editspemnu", "-", "", 0, nullptr},
    {"edtimnu", "Setupmnu", "Setup &Preferences...", "", 6, &Calendar::Setupmnu_Click},

    {"fntmnu", "ChfontD", "&Choose Font- VirOda", "Ctrl+D", 10, &Calendar::ChfontD_Click},
    {"fntmnu", "chsfntcal", "Choose &Font- Planner", "Ctrl+F", 12, &Calendar::chsfntcal_Click},
    {"fntmnu", "chsfntkiv", "Cho&ose Font- Phonebook List", "Ctrl+S", 7, &Calendar::chsfntkiv_Click},

    {"planmnu", "prntcal", "Print Events of &the Day", "Ctrl+P", 12, &Calendar::prntcal_Click},
    {"planmnu", "evmnu", "&Marivex", "Shift+F2", 14, &Calendar::evmnu_Click},
    {"planmnu", "totoday", "&Go To Today", "Ctrl+T", 0, &Calendar::totoday_Click},
    {"planmnu", "weekat", "&Week at a Glance...", "Ctrl+W", 0, &Calendar::weekat_Click},
    {"planmnu", "da99amnu", "-", "", 0, nullptr},
    {"planmnu", "importplanner", "&Import Version 6.x and Earlier Planner Data", "", 0, &Calendar::importplanner_Click},

    {"kivmnu", "prntentry", "Print C&urrent Entry", "Ctrl+Y", 7, &Calendar::prntentry_Click},
    {"kivmnu", "plprint", "Print Telecommunications &Listing", "Ctrl+L", 7, &Calendar::plprint_Click},
    {"kivmnu", "repprnt", "Print &Report", "Ctrl+R", 7, &Calendar::repprnt_Click},
    {"kivmnu", "dialp", "&Dial Phone Number", "Ctrl+F5", 7, &Calendar::dialp_Click},
    {"kivmnu", "dialwn", "Dial &Work Number", "Ctrl+F6", 7, &Calendar::dialwn_Click},
    {"kivmnu", "DialoOtherMnu", "Dial &Other Number", "Ctrl+F7", 0, &Calendar::DialoOtherMnu_Click},
    {"kivmnu", "faxmnu", "&Fax Entry", "Ctrl+F8", 7, &Calendar::faxmnu_Click},
    {"kivmnu", "emailmnu", "Send Entr&y E-Mail", "Ctrl+F9", 0, &Calendar::emailmnu_Click},
    {"kivmnu", "webmnu", "&Go to Entry's Web Page", "Ctrl+F11", 0, &Calendar::webmnu_Click},
    {"kivmnu", "addmnu", "&Add Entry...", "Ctrl+A", 1, &Calendar::addmnu_Click},
    {"kivmnu", "chngmnu", "&Change Entry...", "Ctrl+G", 1, &Calendar::chngmnu_Click},
    {"kivmnu", "Importmnu", "&Import Data Into Phonebooks", "Ctrl+I", 18, &Calendar::Importmnu_Click},
    {"kivmnu", "exportmnu", "E&xport Data", "Shift+F3", 7, &Calendar::exportmnu_Click},
    {"kivmnu", "searchi", "&Search Database", "Ctrl+Z", 7, &Calendar::searchi_Click},
    {"kivmnu", "envmnu", "&Envelope...", "Ctrl+E", 4, &Calendar::envmnu_Click},

    {"almnu", "alset", "View and Set...", "F6", 2, &Calendar::alset_Click},

    {"TaskList", "taskmanager", "&Task Manager", "Shift+F5", 0, &Calendar::taskmanager_Click},
    {"TaskList", "reptmnu", "&Weekly Tasks", "Shift+F6", 0, &Calendar::reptmnu_Click},
    {"TaskList", "monthlytasks", "&Monthly Tasks", "Shift+F7", 0, &Calendar::monthlytasks_Click},

    {"hlpmnu", "helpme", "Help &Contents", "F7", 5, &Calendar::helpme_Click},
    {"hlpmnu", "da99mnu", "-", "", 0, nullptr},
    {"hlpmnu", "abtmnu", "&About", "", 0, &Calendar::abtmnu_Click},
};

}  // namespace

void Calendar::buildMenus() {
    QMenuBar *bar = menuBar();
    menuFilter_->watchBar(bar);
    QHash<QString, QMenu *> menus;
    const auto menuTitle = [this](QMenu *m, const QString &name) {
        m->setObjectName(name);
        m->menuAction()->setProperty("menuId", MenuItemId(name));
        menuFilter_->watch(m);
    };

    Chmenu = new QMenu(QStringLiteral("CH"), this);
    menuTitle(Chmenu, QStringLiteral("Chmenu"));
    menus.insert(QStringLiteral("Chmenu"), Chmenu);
    for (const BarEntry &e : kMenuBar) {
        const QString name = QString::fromLatin1(e.name);
        QAction *a;
        if (e.command) {
            a = bar->addAction(QString::fromLatin1(e.caption));
            const Command command = e.command;
            connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        } else {
            QMenu *m = bar->addMenu(QString::fromLatin1(e.caption));
            menuTitle(m, name);
            menus.insert(name, m);
            a = m->menuAction();
        }
        a->setObjectName(name);
        a->setProperty("menuId", MenuItemId(name));
        if (e.command || e.helpTopic) a->setProperty("helpTopic", e.helpTopic);
        menuItems_.insert(name, a);
    }
    for (const MenuItemRow &row : kMenuItems)
        addMenuItem(
            menus.value(QString::fromLatin1(row.menu)), QString::fromLatin1(row.name), QString::fromLatin1(row.caption),
            QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText), row.helpTopic, row.command);

    QAction *clock = menuItem(QStringLiteral("twentyfourhr"));
    clock->setCheckable(true);
    clock->setChecked(true);
    // The clock's command flips the mark itself, so the flip the menu has already
    // made is undone first.
    connect(clock, &QAction::triggered, this, [this, clock](bool checked) {
        clock->setChecked(!checked);
        twentyfourhr_Click();
    });
    // The menu titles run nothing of their own beyond the two pane switches.
    connect(menus.value(QStringLiteral("planmnu")), &QMenu::aboutToShow, this, [this] { Picture1_Click(0); });
    connect(menus.value(QStringLiteral("kivmnu")), &QMenu::aboutToShow, this, [this] { Picture1_Click(1); });
    new MenuBarKeys(bar);
}

void Calendar::buildToolbars() {
    MainToolbar = addToolBar(QStringLiteral("MainToolbar"));
    MainToolbar->setObjectName(QStringLiteral("MainToolbar"));
    MainToolbar->setMovable(false);
    MainToolbar->setFloatable(false);
    MainToolbar->setIconSize(QSize(16, 16));
    struct Button {
        const char *key, *tip, *icon;
    };
    const Button main[] = {
        {"Save", "Save VirOda Document", "document-save"},
        {"Open", "Open VirOda Document", "document-open"},
        {"New", "New VirOda Document", "document-new"},
        {"PrintD", "Print VirOda Document", "document-print"},
        {"FontD", "Change VirOda Font", "preferences-desktop-font"},
        {"SearchD", "Search VirOda Document", "edit-find"},
        {nullptr, nullptr, nullptr},
        {"Run", "Run...", "system-run"},
        {"Event", "Marivex", "starred"},
        {"Task", "Task Manager", "view-list"},
        {"Alarm", "Alarms...", "alarm"},
        {nullptr, nullptr, nullptr},
        {"Explorer", "Windows Explorer", "system-file-manager"},
        {"KivCalc", "KivCalc", "accessories-calculator"},
        {"About", "About", "help-about"},
        {nullptr, nullptr, nullptr},
        {"Planner", "Switch to Planner", "x-office-calendar"},
        {"Phonebook", "Switch to Phonebook", "x-office-address-book"},
        {"Dialer", "Switch to Dialer", "phone"},
        {"EMail", "Run E-Mail Program", "mail-unread"},
        {"WebPage", "Run Web Browser", "web-browser"},
        {nullptr, nullptr, nullptr},
        {"Preferences", "Preferences...", "preferences-system"},
        {nullptr, nullptr, nullptr},
        {"FontP", "Change Planner Font", "font-x-generic"},
        {"PrintP", "Print...", "printer"},
        {nullptr, nullptr, nullptr},
        {"Exit", "Exit", "application-exit"},
    };
    for (const Button &b : main) {
        if (!b.key) {
            MainToolbar->addSeparator();
            continue;
        }
        QAction *a = AddToolButton(MainToolbar, QString::fromLatin1(b.key), QString::fromLatin1(b.tip),
                                   QString::fromLatin1(b.icon));
        connect(a, &QAction::triggered, this, [this, k = QString::fromLatin1(b.key)] { MainToolbar_ButtonClick(k); });
    }

    const Button kiv[] = {
        {"New", "Add a Contact", "contact-new"},
        {"Edit", "Edit a Contact", "document-edit"},
        {"Delete", "Remove a Contact", "edit-delete"},
        {nullptr, nullptr, nullptr},
        {"PrintT", "Print Telecommunications Listing...", "printer"},
        {"Insert1", "Insert Full Data", "insert-text"},
        {"Insert2", "Create Business Letter", "x-office-document"},
        {"PrintE", "Print Entry Data", "document-print"},
        {"Env", "Create Envelope", "mail-message-new"},
        {nullptr, nullptr, nullptr},
        {"Phone1", "Dial Phone 1", "call-start"},
        {"Phone2", "Dial Phone 2", "phone"},
        {"Phone3", "Dial Phone 3", "call-outgoing"},
        {"Fax", "Fax Entry", "printer-network"},
        {nullptr, nullptr, nullptr},
        {"Search", "Search for an Entry...", "system-search"},
    };
    for (const Button &b : kiv) {
        if (!b.key) {
            phonebook_->KivToolbar->addSeparator();
            continue;
        }
        QAction *a = AddToolButton(phonebook_->KivToolbar, QString::fromLatin1(b.key), QString::fromLatin1(b.tip),
                                   QString::fromLatin1(b.icon));
        connect(a, &QAction::triggered, this, [this, k = QString::fromLatin1(b.key)] { KivToolbar_ButtonClick(k); });
    }
}

void Calendar::MainToolbar_ButtonClick(const QString &key) {
    // Keys compare exactly, case included; an unknown key does nothing.
    static const std::pair<const char *, void (Calendar::*)()> table[] = {
        {"Save", &Calendar::SaveVirOda},
        {"Open", &Calendar::OpenTextFile},
        {"New", &Calendar::NewVirOda},
        {"PrintD", &Calendar::PrintVirOda},
        {"FontD", &Calendar::ChooseVirOdaFont},
        {"SearchD", &Calendar::ShowVirOdaSearch},
        {"Run", &Calendar::ShowRunDialog},
        {"Event", &Calendar::ShowMarivex},
        {"Task", &Calendar::ShowTaskManager},
        {"Alarm", &Calendar::ShowAlarmWindow},
        {"Explorer", &Calendar::RunExplorer},
        {"KivCalc", &Calendar::ShowCalculator},
        {"About", &Calendar::ShowAbout},
        {"Planner", &Calendar::SwitchToPlanner},
        {"Phonebook", &Calendar::SwitchToPhonebook},
        {"Dialer", &Calendar::SwitchToDialer},
        {"EMail", &Calendar::TButtonEMail_Click},
        {"WebPage", &Calendar::TButtonWebPage_Click},
        {"Preferences", &Calendar::ShowPreferences},
        {"FontP", &Calendar::ChoosePlannerOrListFont},
        {"PrintP", &Calendar::PrintPlannerOrList},
        {"Exit", &Calendar::ExitProgram},
    };
    for (const auto &[k, command] : table)
        if (key == QLatin1String(k)) runCommand(command);
}

void Calendar::KivToolbar_ButtonClick(const QString &key) {
    static const std::pair<const char *, void (Calendar::*)()> table[] = {
        {"New", &Calendar::AddEntry},
        {"Edit", &Calendar::EditEntry},
        {"Delete", &Calendar::DeleteEntry},
        {"PrintT", &Calendar::ShowListingPrint},
        {"Insert1", &Calendar::InsertFullEntryData},
        {"Insert2", &Calendar::CreateBusinessLetter},
        {"PrintE", &Calendar::PrintCurrentEntry},
        {"Env", &Calendar::CreateEnvelope},
        {"Phone1", &Calendar::DialPhoneNumber},
        {"Phone2", &Calendar::DialWorkNumber},
        {"Phone3", &Calendar::DialOtherNumber},
        {"Fax", &Calendar::FaxEntry},
        {"Search", &Calendar::SearchEntries},
    };
    for (const auto &[k, command] : table)
        if (key == QLatin1String(k)) runCommand(command);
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

void Calendar::Importmnu_Click() {
    phonebook_->List1->clear();
    ShowDataImport();
}

void Calendar::mergeprntmnu_Click() {
    ShowMergePrint();
}

void Calendar::chsfntcal_Click() {
    Picture1_Click(0);
    ChoosePlannerOrListFont();
}

void Calendar::chsfntkiv_Click() {
    Picture1_Click(1);
    ChoosePlannerOrListFont();
}

}  // namespace shell
