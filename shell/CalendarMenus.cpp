// The main window's command surface: the menu tree, the contact pop-up menu and
// the toolbars, each item reaching its command.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>
#include <utility>

#include "common/HandOff.h"
#include "common/ShellState.h"
#include "common/WindowKit.h"
#include "shell/Calendar.h"
#include "shell/MenuBarKeys.h"
#include "shell/MenuHintFilter.h"
#include "shell/rules/MenuHints.h"

using namespace Vesk;

namespace shell {

namespace {

QKeySequence Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

}  // namespace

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

void Calendar::buildMenus() {
    QMenuBar *bar = menuBar();
    menuFilter_->watchBar(bar);
    auto title = [this, bar](const QString &name, const QString &caption, int topic) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m->menuAction()->setProperty("menuId", MenuItemId(name));
        if (topic) m->menuAction()->setProperty("helpTopic", topic);
        menuFilter_->watch(m);
        return m;
    };
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;

    // The contact pop-up menu comes first in the menu structure but is never on the bar.
    Chmenu = new QMenu(QStringLiteral("CH"), this);
    Chmenu->setObjectName(QStringLiteral("Chmenu"));
    Chmenu->menuAction()->setProperty("menuId", MenuItemId(QStringLiteral("Chmenu")));
    menuFilter_->watch(Chmenu);
    addMenuItem(Chmenu, QStringLiteral("schedmnu"), QStringLiteral("&Schedule Meeting"), {}, 12,
                &Calendar::schedmnu_Click);
    addMenuItem(Chmenu, QStringLiteral("meetmnu"), QStringLiteral("&Meeting"), {}, 12, &Calendar::meetmnu_Click);
    addMenuItem(Chmenu, QStringLiteral("Callmnu"), QStringLiteral("&Call"), {}, 12, &Calendar::Callmnu_Click);
    addMenuItem(Chmenu, QStringLiteral("lunchmnu"), QStringLiteral("&Lunch With"), {}, 12, &Calendar::lunchmnu_Click);
    addMenuItem(Chmenu, QStringLiteral("dinmnu"), QStringLiteral("&Dinner With"), {}, 12, &Calendar::dinmnu_Click);
    addMenuItem(Chmenu, QStringLiteral("aptmnu"), QStringLiteral("&Appointment With"), {}, 12, &Calendar::aptmnu_Click);
    addMenuItem(Chmenu, QStringLiteral("vismnu"), QStringLiteral("&Visit"), {}, 12, &Calendar::vismnu_Click);
    addMenuItem(Chmenu, QStringLiteral("gomnu"), QStringLiteral("&Go With"), {}, 12, &Calendar::gomnu_Click);
    addMenuItem(Chmenu, QStringLiteral("othmnu"), QStringLiteral("&Other (you specify)"), {}, 12,
                &Calendar::othmnu_Click);

    QMenu *file = title(QStringLiteral("filmnu"), QStringLiteral("&File"), 5);
    addMenuItem(file, QStringLiteral("newmnu"), QStringLiteral("&New VirOda"), Key(Qt::Key_N, ctrl), 10,
                &Calendar::newmnu_Click);
    addMenuItem(file, QStringLiteral("openmnu"), QStringLiteral("&Open Text File"), Key(Qt::Key_F2), 10,
                &Calendar::openmnu_Click);
    addMenuItem(file, QStringLiteral("savmnu"), QStringLiteral("&Save As VirOda"), Key(Qt::Key_F3), 10,
                &Calendar::savmnu_Click);
    addMenuItem(file, QStringLiteral("da3"), QStringLiteral("-"), {}, 0, nullptr);
    addMenuItem(file, QStringLiteral("printmnu"), QStringLiteral("&Print VirOda"), Key(Qt::Key_F4), 10,
                &Calendar::printmnu_Click);
    addMenuItem(file, QStringLiteral("mergeprntmnu"), QStringLiteral("&Merge Print VirOda"), Key(Qt::Key_M, ctrl), 10,
                &Calendar::mergeprntmnu_Click);
    addMenuItem(file, QStringLiteral("prints"), QStringLiteral("Printer &Setup..."), Key(Qt::Key_F5), 5,
                &Calendar::prints_Click);
    addMenuItem(file, QStringLiteral("da2"), QStringLiteral("-"), {}, 0, nullptr);
    addMenuItem(file, QStringLiteral("runmnu"), QStringLiteral("&Run..."), {}, 16, &Calendar::runmnu_Click);
    addMenuItem(file, QStringLiteral("da1"), QStringLiteral("-"), {}, 0, nullptr);
    QAction *clock = addMenuItem(file, QStringLiteral("twentyfourhr"), QStringLiteral("&24 Hour Clock"),
                                 Key(Qt::Key_H, ctrl), 5, nullptr);
    clock->setCheckable(true);
    clock->setChecked(true);
    // The clock's command flips the mark itself, so the flip the menu has already
    // made is undone first.
    connect(clock, &QAction::triggered, this, [this, clock](bool checked) {
        clock->setChecked(!checked);
        twentyfourhr_Click();
    });
    addMenuItem(file, QStringLiteral("da4"), QStringLiteral("-"), {}, 0, nullptr);
    addMenuItem(file, QStringLiteral("viewmnu"), QStringLiteral("&View Phone Log"), Key(Qt::Key_F9, shift), 5,
                &Calendar::viewmnu_Click);
    addMenuItem(file, QStringLiteral("damnu2"), QStringLiteral("-"), {}, 0, nullptr);
    addMenuItem(file, QStringLiteral("backupmnu"), QStringLiteral("&Backup Data on Floppy"), {}, 0,
                &Calendar::backupmnu_Click);
    addMenuItem(file, QStringLiteral("exitmnu"), QStringLiteral("E&xit"), {}, 0, &Calendar::exitmnu_Click);

    QMenu *edit = title(QStringLiteral("edtimnu"), QStringLiteral("&Edit"), 0);
    addMenuItem(edit, QStringLiteral("EditCut"), QStringLiteral("&Cut"), {}, 5, &Calendar::EditCut_Click);
    addMenuItem(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), {}, 5, &Calendar::EditCopy_Click);
    addMenuItem(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), {}, 5, &Calendar::EditPaste_Click);
    addMenuItem(edit, QStringLiteral("searchtxtmnu"), QStringLiteral("&Search"), Key(Qt::Key_F9), 10,
                &Calendar::searchtxtmnu_Click);
    addMenuItem(edit, QStringLiteral("editspemnu"), QStringLiteral("-"), {}, 0, nullptr);
    addMenuItem(edit, QStringLiteral("Setupmnu"), QStringLiteral("Setup &Preferences..."), {}, 6,
                &Calendar::Setupmnu_Click);

    QMenu *fonts = title(QStringLiteral("fntmnu"), QStringLiteral("F&ont"), 0);
    addMenuItem(fonts, QStringLiteral("ChfontD"), QStringLiteral("&Choose Font- VirOda"), Key(Qt::Key_D, ctrl), 10,
                &Calendar::ChfontD_Click);
    addMenuItem(fonts, QStringLiteral("chsfntcal"), QStringLiteral("Choose &Font- Planner"), Key(Qt::Key_F, ctrl), 12,
                &Calendar::chsfntcal_Click);
    addMenuItem(fonts, QStringLiteral("chsfntkiv"), QStringLiteral("Cho&ose Font- Phonebook List"),
                Key(Qt::Key_S, ctrl), 7, &Calendar::chsfntkiv_Click);

    QMenu *planner = title(QStringLiteral("planmnu"), QStringLiteral("&Planner"), 12);
    connect(planner, &QMenu::aboutToShow, this, [this] { Picture1_Click(0); });
    addMenuItem(planner, QStringLiteral("prntcal"), QStringLiteral("Print Events of &the Day"), Key(Qt::Key_P, ctrl),
                12, &Calendar::prntcal_Click);
    addMenuItem(planner, QStringLiteral("evmnu"), QStringLiteral("&Marivex"), Key(Qt::Key_F2, shift), 14,
                &Calendar::evmnu_Click);
    addMenuItem(planner, QStringLiteral("totoday"), QStringLiteral("&Go To Today"), Key(Qt::Key_T, ctrl), 0,
                &Calendar::totoday_Click);
    addMenuItem(planner, QStringLiteral("weekat"), QStringLiteral("&Week at a Glance..."), Key(Qt::Key_W, ctrl), 0,
                &Calendar::weekat_Click);
    addMenuItem(planner, QStringLiteral("da99amnu"), QStringLiteral("-"), {}, 0, nullptr);
    addMenuItem(planner, QStringLiteral("importplanner"),
                QStringLiteral("&Import Version 6.x and Earlier Planner Data"), {}, 0, &Calendar::importplanner_Click);

    QMenu *book = title(QStringLiteral("kivmnu"), QStringLiteral("P&honebook"), 7);
    connect(book, &QMenu::aboutToShow, this, [this] { Picture1_Click(1); });
    addMenuItem(book, QStringLiteral("prntentry"), QStringLiteral("Print C&urrent Entry"), Key(Qt::Key_Y, ctrl), 7,
                &Calendar::prntentry_Click);
    addMenuItem(book, QStringLiteral("plprint"), QStringLiteral("Print Telecommunications &Listing"),
                Key(Qt::Key_L, ctrl), 7, &Calendar::plprint_Click);
    addMenuItem(book, QStringLiteral("repprnt"), QStringLiteral("Print &Report"), Key(Qt::Key_R, ctrl), 7,
                &Calendar::repprnt_Click);
    addMenuItem(book, QStringLiteral("dialp"), QStringLiteral("&Dial Phone Number"), Key(Qt::Key_F5, ctrl), 7,
                &Calendar::dialp_Click);
    addMenuItem(book, QStringLiteral("dialwn"), QStringLiteral("Dial &Work Number"), Key(Qt::Key_F6, ctrl), 7,
                &Calendar::dialwn_Click);
    addMenuItem(book, QStringLiteral("DialoOtherMnu"), QStringLiteral("Dial &Other Number"), Key(Qt::Key_F7, ctrl), 0,
                &Calendar::DialoOtherMnu_Click);
    addMenuItem(book, QStringLiteral("faxmnu"), QStringLiteral("&Fax Entry"), Key(Qt::Key_F8, ctrl), 7,
                &Calendar::faxmnu_Click);
    addMenuItem(book, QStringLiteral("emailmnu"), QStringLiteral("Send Entr&y E-Mail"), Key(Qt::Key_F9, ctrl), 0,
                &Calendar::emailmnu_Click);
    addMenuItem(book, QStringLiteral("webmnu"), QStringLiteral("&Go to Entry's Web Page"), Key(Qt::Key_F11, ctrl), 0,
                &Calendar::webmnu_Click);
    addMenuItem(book, QStringLiteral("addmnu"), QStringLiteral("&Add Entry..."), Key(Qt::Key_A, ctrl), 1,
                &Calendar::addmnu_Click);
    addMenuItem(book, QStringLiteral("chngmnu"), QStringLiteral("&Change Entry..."), Key(Qt::Key_G, ctrl), 1,
                &Calendar::chngmnu_Click);
    addMenuItem(book, QStringLiteral("Importmnu"), QStringLiteral("&Import Data Into Phonebooks"), Key(Qt::Key_I, ctrl),
                18, &Calendar::Importmnu_Click);
    addMenuItem(book, QStringLiteral("exportmnu"), QStringLiteral("E&xport Data"), Key(Qt::Key_F3, shift), 7,
                &Calendar::exportmnu_Click);
    addMenuItem(book, QStringLiteral("searchi"), QStringLiteral("&Search Database"), Key(Qt::Key_Z, ctrl), 7,
                &Calendar::searchi_Click);
    addMenuItem(book, QStringLiteral("envmnu"), QStringLiteral("&Envelope..."), Key(Qt::Key_E, ctrl), 4,
                &Calendar::envmnu_Click);

    // Two commands sit on the bar itself.
    auto barCommand = [this, bar](const QString &name, const QString &caption, int topic, Command command) {
        QAction *a = bar->addAction(caption);
        a->setObjectName(name);
        a->setProperty("menuId", MenuItemId(name));
        a->setProperty("helpTopic", topic);
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        menuItems_.insert(name, a);
    };
    barCommand(QStringLiteral("dialmnu"), QStringLiteral("&Dialer"), 8, &Calendar::dialmnu_Click);
    barCommand(QStringLiteral("calcmnu"), QStringLiteral("&Calculator"), 3, &Calendar::calcmnu_Click);

    QMenu *alarm = title(QStringLiteral("almnu"), QStringLiteral("&Alarm"), 2);
    addMenuItem(alarm, QStringLiteral("alset"), QStringLiteral("View and Set..."), Key(Qt::Key_F6), 2,
                &Calendar::alset_Click);

    QMenu *tasks = title(QStringLiteral("TaskList"), QStringLiteral("&Task List"), 13);
    addMenuItem(tasks, QStringLiteral("taskmanager"), QStringLiteral("&Task Manager"), Key(Qt::Key_F5, shift), 0,
                &Calendar::taskmanager_Click);
    addMenuItem(tasks, QStringLiteral("reptmnu"), QStringLiteral("&Weekly Tasks"), Key(Qt::Key_F6, shift), 0,
                &Calendar::reptmnu_Click);
    addMenuItem(tasks, QStringLiteral("monthlytasks"), QStringLiteral("&Monthly Tasks"), Key(Qt::Key_F7, shift), 0,
                &Calendar::monthlytasks_Click);

    QMenu *helpMenu = title(QStringLiteral("hlpmnu"), QStringLiteral("&Help"), 5);
    addMenuItem(helpMenu, QStringLiteral("helpme"), QStringLiteral("Help &Contents"), Key(Qt::Key_F7), 5,
                &Calendar::helpme_Click);
    addMenuItem(helpMenu, QStringLiteral("da99mnu"), QStringLiteral("-"), {}, 0, nullptr);
    addMenuItem(helpMenu, QStringLiteral("abtmnu"), QStringLiteral("&About"), {}, 0, &Calendar::abtmnu_Click);

    // The menu titles run nothing of their own beyond the two pane switches.
    for (const char *name : {"filmnu", "edtimnu", "fntmnu", "planmnu", "kivmnu", "almnu", "TaskList", "hlpmnu"})
        menuItems_.insert(QString::fromLatin1(name), findChild<QMenu *>(QString::fromLatin1(name))->menuAction());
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
    ImportStep = 0;
    phonebook_->List1->clear();
    ShowDataImport();
}

void Calendar::mergeprntmnu_Click() {
    MergeFlag = 1;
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
