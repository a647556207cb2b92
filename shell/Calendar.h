#pragma once
// The main window: it composes the planner, phonebook and dialer panes and the
// VirOda editor pane (each a class that makes and owns its controls), and keeps
// its own: the pane buttons, the trash can, the printer icon, the menus and
// toolbars, the status bar with its hint panel, the clock and the
// notification-area icon.
//
// Control and handler names follow the program's own naming: a control is a
// member named as the control, a handler `<Control>_<Event>`, a member of the
// class that owns the control. The commands that open the tool windows of the
// subsystems are in CalendarEntryPoints.cpp.
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "books/rules/BookContext.h"
#include "common/MainWindowHost.h"
#include "common/PrinterIcon.h"
#include "planner/PlannerPane.h"
#include "platform/commondialog/CommonDialog.h"
#include "shell/PhonebookPane.h"
#include "shell/TrashCan.h"
#include "telephony/DialerPane.h"
#include "viroda/ViroDaPane.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
namespace planner {
enum class ScheduleCommand;
}  // namespace planner

namespace clk {
class MinuteTimer;
}

class QString;

namespace shell {

struct StartupOptions;
class MenuHintFilter;

class Calendar : public QMainWindow, public TrashCanHost, public Vesk::MainWindowHost {
    Q_OBJECT
public:
    explicit Calendar(QWidget *parent = nullptr);
    ~Calendar() override;

    // The one main window of the program (null before it is made).
    static Calendar *instance();

    // ---- start-up and shutdown -------------------------------------------
    void Form_Load();
    void Form_QueryUnload(bool &cancel, int unloadMode);
    void Form_Unload(bool &cancel);
    // What ends the program once the main window is gone; tests replace it.
    void setProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }

    // ---- notification area and message hook ---------------------------------
    void InitTray();
    void DeleteIcon();
    bool trayIconShown() const;
    // The hooked messages: 1537 the icon's callback, 287 menu selection.
    void Msghook1_Message(int message, uint32_t wordParam, int32_t longParam);

    // ---- clock and help --------------------------------------------------
    void Timer1_Timer();
    // The alarm check, every 25 seconds from the window's creation.
    void Timer3_Timer();
    void twentyfourhr_Click();
    void Label8_Click();
    void Label8_MouseMove();
    void helpme_Click();
    // The help page of a help-topic number (F1 on a highlighted menu item).
    void ShowHelpTopic(int topic);

    // ---- panes -------------------------------------------------------------
    void Picture1_Click(int index);
    void Label9_Click() { Picture1_Click(0); }
    void Label14_Click() { Picture1_Click(1); }
    void Label13_Click() { Picture1_Click(2); }
    // A drop on a pane button: `value` is the dragged control's value.
    void Picture1_DragDrop(int index, const QString &value);
    void Label9_DragDrop(const QString &value);
    void Picture1_MouseMove(int index);
    void Label9_MouseMove();
    void Label14_MouseMove();
    void Label13_MouseMove();
    void SwitchToPlanner() { Picture1_Click(0); }
    void SwitchToPhonebook() { Picture1_Click(1); }
    void SwitchToDialer() { Picture1_Click(2); }

    // The request box: carries out the book and letter other windows asked for.
    void Check1_Click();
    // The key preview: each character typed anywhere in the window, before the
    // control with the focus gets it.
    void Form_KeyPress(QChar KeyAscii);

    // ---- toolbars ------------------------------------------------------------
    void MainToolbar_ButtonClick(const QString &key);
    void KivToolbar_ButtonClick(const QString &key);

    // ---- menu items: each runs its command (see CalendarMenus.cpp) -----------
    void newmnu_Click();
    void openmnu_Click();
    void savmnu_Click();
    void printmnu_Click();
    void runmnu_Click();
    void exitmnu_Click();
    void ChfontD_Click();
    void prntcal_Click();
    void evmnu_Click();
    void prntentry_Click();
    void plprint_Click();
    void repprnt_Click();
    void dialp_Click();
    void dialwn_Click();
    void DialoOtherMnu_Click();
    void faxmnu_Click();
    void addmnu_Click();
    void chngmnu_Click();
    void exportmnu_Click();
    void envmnu_Click();
    void dialmnu_Click();
    void calcmnu_Click();
    void alset_Click();
    void taskmanager_Click();

    // ---- commands of this window ------------------------------------------
    void ExitProgram();
    void RunExplorer();
    void Importmnu_Click();
    void mergeprntmnu_Click();
    void chsfntcal_Click();
    void chsfntkiv_Click();

    // ---- entry points of the tool windows ------------------------------------
    void NewVirOda();
    void OpenTextFile();
    void SaveVirOda();
    void PrintVirOda();
    void ChooseVirOdaFont();
    void ShowVirOdaSearch();
    void InsertFullEntryData();
    void CreateBusinessLetter();
    void searchtxtmnu_Click();
    void viewmnu_Click();
    void prints_Click();
    void EditCut_Click();
    void EditCopy_Click();
    void EditPaste_Click();
    void Setupmnu_Click();
    void ChoosePlannerOrListFont();
    void PrintDayEvents();
    void ShowMarivex();
    void totoday_Click();
    void weekat_Click();
    void importplanner_Click();
    void PrintCurrentEntry();
    void ShowListingPrint();
    void ShowReportPrint();
    void DialPhoneNumber();
    void DialWorkNumber();
    void DialOtherNumber();
    void FaxEntry();
    void emailmnu_Click();
    void webmnu_Click();
    void AddEntry();
    void EditEntry();
    void DeleteEntry();
    void ExportAddressBook();
    // The menu item is element 0 of a menu-item array and passes its index.
    void searchi_Click(int index);
    void searchi_Click() { searchi_Click(0); }
    void SearchEntries();
    void CreateEnvelope();
    void ShowCalculator();
    void ShowAlarmWindow();
    void ShowTaskManager();
    void reptmnu_Click();
    void monthlytasks_Click();
    void ShowRunDialog();
    void backupmnu_Click();
    void abtmnu_Click();
    void ShowAbout();
    void ShowPreferences();
    void TButtonEMail_Click();
    void TButtonWebPage_Click();
    void PrintPlannerOrList();
    void ShowDataImport();
    void ShowMergePrint();
    void ShowEventsForToday(bool show);
    void ShowLeftAlarms();
    void schedmnu_Click();
    void meetmnu_Click();
    void Callmnu_Click();
    void lunchmnu_Click();
    void dinmnu_Click();
    void aptmnu_Click();
    void vismnu_Click();
    void gomnu_Click();
    void othmnu_Click();

    // ---- how menu items, toolbar buttons and their keys run commands ----------
    // A command of this window that a menu item or a toolbar button reaches.
    using Command = void (Calendar::*)();
    // What runs such a command: by default the command itself. Tests install one
    // that records which command the wiring reached. Returns the previous runner;
    // an empty runner restores the default.
    using CommandRunner = std::function<void(Calendar &, Command)>;
    static CommandRunner SetCommandRunner(CommandRunner runner);
    // Runs a command through the installed runner.
    void runCommand(Command command);

    // ---- MainWindowHost ------------------------------------------------------
    void flipRequestBox() override;

    // ---- TrashCanHost --------------------------------------------------------
    QString viroDaFileName() const override { return CMDialog1.FileName; }
    void clearViroDaText() override;
    void setViroDaCaption(const QString &caption) override;
    void setViroDaChanged(int value) override;
    void showTrashPictures(bool can, bool firstStage, bool secondStage) override;
    void processEvents() override;

    // ---- trash can and printer icon handlers -------------------------------------
    // A drop on the trash can: a contact line or the VirOda handle.
    void Image2_DragDrop(TrashDrop drop);
    void Image8_Click();
    void Picture5_Click();
    void Image8_MouseMove();
    // The user's request to stop the print routine that runs: the printer icon
    // raises it, and every print routine this window starts is handed it.
    Vesk::PrintCancel &printCancel() { return printCancel_; }
    // Which book and letter tab the phonebook pane shows, and the requests other
    // windows leave for it: this window keeps them and hands them on.
    books::BookContext &bookContext() { return book_; }

    // ---- panes and controls ------------------------------------------------------
    planner::PlannerPane &planner() const { return *planner_; }
    PhonebookPane &phonebook() const { return *phonebook_; }
    telephony::DialerPane &dialer() const { return *dialer_; }
    viroda::ViroDaPane &viroDa() const { return *viroDa_; }
    QAction *menuItem(const QString &controlName) const { return menuItems_.value(controlName); }
    QWidget *control(const QString &name) const;

    // Pane buttons and their captions.
    std::array<QLabel *, 3> Picture1{};
    QLabel *Label9 = nullptr;
    QLabel *Label14 = nullptr;
    QLabel *Label13 = nullptr;
    // Trash can, printer icon.
    QLabel *Image2 = nullptr;
    QLabel *Image5 = nullptr;
    QLabel *Image6 = nullptr;
    QFrame *Picture5 = nullptr;
    QLabel *Image8 = nullptr;
    QFrame *Shape10 = nullptr;
    // The request box.
    QCheckBox *Check1 = nullptr;
    // The one common dialog of the main window: the VirOda document's file name,
    // and the font and colour carried from one font command to the next.
    commondialog::CommonDialog CMDialog1;
    // Frame.
    QToolBar *MainToolbar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    QLabel *Label8 = nullptr;
    clk::MinuteTimer *Timer1 = nullptr;  // the clock's: wakes as its text's minute turns
    QTimer *Timer3 = nullptr;
    QMenu *Chmenu = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The moment the clock's texts were last read, the mode they were read in,
    // and the turn of the minute after it, when they may change.
    qint64 clockTextsRead_ = 0, clockTextsUntil_ = 0;
    bool clockTextsOf24_ = false;
    void buildPanes(QWidget *central);
    void buildPrinterIcon(QWidget *central);
    void buildMenus();
    void buildToolbars();
    void applyStartupFonts(const StartupOptions &o);
    void placeCentred();
    // Lets the planner's work beside the program start BesideWorkDelayMs after
    // the window has first been drawn: the start's own turns (the digest, the
    // first input) go first. Nothing waits for that work meanwhile: a store
    // starts the deep check at once, and a calendar about to show unmarked days
    // marks them at once.
    void releaseBesideWork();
    static constexpr int BesideWorkDelayMs = 500;
    void highlightPane(int index);
    bool isContactDrag(const QString &value) const;
    // The key of one of the menu items, which acts as the item even in an editor.
    bool isMenuKey(const QKeySequence &key) const;
    // The maximised VirOda box covers the planner's year button and the
    // phonebook's controls beside the list.
    void coverPanesWithViroDa(bool covered);
    void runScheduleCommand(planner::ScheduleCommand command);
    QAction *addMenuItem(QMenu *menu, const QString &controlName, const QString &caption, const QKeySequence &shortcut,
                         int helpTopic, Command command);

    QHash<QString, QAction *> menuItems_;
    // The panes, taken down before the controls they own.
    std::unique_ptr<planner::PlannerPane> planner_;
    std::unique_ptr<PhonebookPane> phonebook_;
    std::unique_ptr<telephony::DialerPane> dialer_;
    std::unique_ptr<viroda::ViroDaPane> viroDa_;

    QSystemTrayIcon *tray_ = nullptr;
    MenuHintFilter *menuFilter_ = nullptr;
    std::function<void()> programEnd_;
    bool unloaded_ = false;
    // Where the find window's Find Next goes on from in the VirOda box: kept for
    // the whole run, also while no find window is open.
    int findPosition_ = 0;
    Vesk::PrintCancel printCancel_;
    books::BookContext book_;
};

}  // namespace shell
