#pragma once
// The main window: the planner, phonebook and dialer panes beside the VirOda
// editor box, the menus and toolbars, the status bar with its hint panel, the
// clock and the notification-area icon.
//
// Control and handler names follow the program's own naming: a control is a
// member named as the control, a handler `<Control>_<Event>`. The commands that
// open the tool windows of the subsystems are in CalendarEntryPoints.cpp.
#include <QHash>
#include <QListWidget>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "books/ContactList.h"
#include "books/rules/Entries.h"
#include "common/MainWindowHost.h"
#include "planner/PlannerPane.h"
#include "platform/commondialog/CommonDialog.h"
#include "shell/TrashCan.h"
#include "telephony/DialerPane.h"

namespace datacontrol {
class DataControl;
}  // namespace datacontrol
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
namespace sscal {
class SSDay;
class SSMonth;
class SSYear;
}  // namespace sscal
namespace planner {
enum class ScheduleCommand;
}  // namespace planner
namespace telephony {
class TelephonyLine;
}  // namespace telephony
namespace viroda {
struct ViroDaControls;
}  // namespace viroda

namespace clk {
class MinuteTimer;
}

class QIcon;
class QString;

namespace shell {

struct StartupOptions;
class MenuHintFilter;

// A picture of the desktop's icon theme by its standard name, in its symbolic
// form when the theme has one (the Adwaita theme ships most only so).
QIcon ThemeIcon(const QString &name);

// The contact list: sorted without regard to case whatever order lines come in;
// each line keeps the entry it shows (its key and record), and dragging a line
// carries the entry's key. The list passes its mouse events on
// as MouseDown, MouseMove and MouseUp; the main window's handlers decide when a
// drag begins.
class ContactListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ContactListWidget(QWidget *parent = nullptr);
    // The list's value: the key of the selected line's entry, as the line shows
    // it; "" when none is selected.
    QString text() const;
    void appendSorted(const QStringList &lines);
    // Lines with the numbers of their records, kept as each line's item data.
    void appendSorted(const std::vector<books::ContactLine> &entries);
    // The number of the record the selected line was made from, 0 when none.
    int selectedRecord() const;
    QStringList lines() const;
    // Runs `load` when the list is next shown, or at once while it is visible.
    // Lines appended or a clear before then make it needless: it is dropped.
    void loadWhenShown(std::function<void()> load);
    void dropPendingLoad() { pendingLoad_ = nullptr; }
    bool loadPending() const { return bool(pendingLoad_); }
    // Drags the whole list: what it carries is the list's value, not the line
    // under the pointer. The drag takes the rest of the press, release included.
    void Drag();

signals:
    // Buttons held (for a press or release: the button concerned), the modifier
    // keys, and the pointer's place in the list.
    void MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A drag took the current press: the view sees none of its moves.
    bool pressTaken_ = false;
    std::function<void()> pendingLoad_;
};

inline constexpr const char *ContactMimeType = "application/x-dorvane-contact";
// What the VirOda handle carries when the whole document is dragged.
inline constexpr const char *ViroDaHandleMimeType = "application/x-dorvane-viroda-handle";

class Calendar : public QMainWindow,
                 public books::ContactListView,
                 public books::EntryHost,
                 public TrashCanHost,
                 public Vesk::MainWindowHost {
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

    // ---- phonebook ---------------------------------------------------------
    void Command23_Click(int index);
    void Command23_MouseMove(int index);
    // The entry buttons: E-Mail, Web, Open File, Company.
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command26_Click();
    void SwitchToYellowPages();
    void SwitchToWhitePages();
    void PhonebookToolbar_ButtonClick(const QString &key);
    void Check1_Click();

    // ---- dialer and caller identification (see telephony/DialerPane.h) -----
    telephony::DialerControls dialerControls() const;
    // The keypad keys 1..9, *, 0, #.
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();
    void Command19_Click();
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();
    void Command24_Click();
    void Command25_Click();
    void Command2_Click();
    // The key preview: each character typed anywhere in the window, before the
    // control with the focus gets it.
    void Form_KeyPress(QChar KeyAscii);
    void InitCallerID();
    void MSComm2_OnComm();
    void Timer4_Timer();
    void etLine1_OnCallerID();

    // ---- planner (see planner/PlannerPane.h) ----------------------------------
    void SSDay1_MarkNewTask(int reserved, bool existing);
    void SSDay1_SaveTask(int index, int reserved, bool noRedraw, bool store);
    void SSDay1_DeleteTask(int reserved1, int reserved2);
    void SSDay1_MouseMove();
    void SSMonth1_SelChange(const QString &newDateText);
    void SSMonth1_DragDrop(const QString &value, const QPoint &pos);
    void SSMonth1_GotFocus();
    void SSMonth1_LostFocus();
    void SSYear1_SelChange(const QString &newDateText);
    void SSYear1_DateDblClick();
    void SSYear1_CaptionClick();
    void Command1_Click();
    void Data1_Error(int dataErr, int &response);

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
    void Text4_Change();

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
    void MaximizeVirOda();
    void RestoreVirOda();
    void Toolbar3_Click();
    void Toolbar5_ButtonClick();
    void Toolbar3_MouseMove();
    void Toolbar5_MouseMove();
    void Image7_MouseMove();
    // A drop on the editor box of a control whose value is `value`: a contact line
    // appends its letter heading, a line equal to `toDoLine` (the to-do list's
    // selected line) is appended on a line of its own.
    void Text4_DragDrop(const QString &value, const QString &toDoLine = QString());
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

    // ---- ContactListView ---------------------------------------------------
    void clearContactList() override;
    void appendContactLines(const QStringList &lines) override;
    void appendContactEntries(const std::vector<books::ContactLine> &entries) override;
    // Holds down the letter tab whose entries the list shows.
    void markCurrentTab();
    void clearSummary() override;
    void showBookLabel(int book) override;

    // ---- EntryHost -----------------------------------------------------------
    int selectedIndex() const override;
    QString selectedLine() const override;
    int selectedRecord() const override;
    bool contactListVisible() const override;
    QString currentBookFile() const override;
    void refreshContactList() override;
    void requestLetter(int letter) override;

    // ---- MainWindowHost ------------------------------------------------------
    void flipRequestBox() override;

    // ---- TrashCanHost --------------------------------------------------------
    QString viroDaFileName() const override { return CMDialog1.FileName; }
    void clearViroDaText() override;
    void setViroDaCaption(const QString &caption) override;
    void setViroDaChanged(int value) override;
    void showTrashPictures(bool can, bool firstStage, bool secondStage) override;
    void processEvents() override;

    // ---- phonebook and trash handlers ------------------------------------------
    void List1_Click();
    // Dragging an entry: a move with any button held, once the pointer has gone the
    // platform's drag distance from the press, drags the list; one press gives at
    // most one drag, and a release without such a move gives none.
    void List1_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void List1_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void List1_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void TButtonMove_Click();
    // A drop on the trash can: a contact line or the VirOda handle.
    void Image2_DragDrop(TrashDrop drop);
    void Image8_Click();
    void Picture5_Click();
    void Image8_MouseMove();

    // ---- controls ------------------------------------------------------------
    planner::PlannerControls plannerControls() const;
    viroda::ViroDaControls viroDaControls();
    QAction *menuItem(const QString &controlName) const { return menuItems_.value(controlName); }
    QWidget *control(const QString &name) const;

    // Planner pane.
    datacontrol::DataControl *Data1 = nullptr;
    QLabel *Label1 = nullptr;
    sscal::SSDay *SSDay1 = nullptr;
    sscal::SSMonth *SSMonth1 = nullptr;
    QPushButton *Command1 = nullptr;
    QFrame *Picture6 = nullptr;
    sscal::SSYear *SSYear1 = nullptr;
    // Pane buttons and their captions.
    std::array<QLabel *, 3> Picture1{};
    QLabel *Label9 = nullptr;
    QLabel *Label14 = nullptr;
    QLabel *Label13 = nullptr;
    // Trash can, VirOda handle, printer icon.
    QLabel *Image2 = nullptr;
    QLabel *Image5 = nullptr;
    QLabel *Image6 = nullptr;
    QLabel *Image7 = nullptr;
    QFrame *Picture5 = nullptr;
    QLabel *Image8 = nullptr;
    QFrame *Shape10 = nullptr;
    // Phonebook pane.
    QFrame *Picture2 = nullptr;
    QToolBar *KivToolbar = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command25 = nullptr;
    QLabel *Label18 = nullptr;
    QLabel *Label19 = nullptr;
    QFrame *Picture4 = nullptr;
    std::array<QPushButton *, books::TabCount> Command23{};
    QPushButton *TButtonMove = nullptr;
    QToolBar *PhonebookToolbar = nullptr;
    ContactListWidget *List1 = nullptr;
    QLabel *Label17 = nullptr;
    QPushButton *Command26 = nullptr;
    QPushButton *Command5 = nullptr;
    QCheckBox *Check1 = nullptr;
    // Dialer pane.
    QLabel *Label21 = nullptr;
    QLabel *Label16 = nullptr;
    QFrame *Picture3 = nullptr;
    std::array<QPushButton *, 12> Keypad{};  // Command8..Command19
    QPushButton *Command21 = nullptr;
    QPushButton *Command20 = nullptr;
    QPushButton *Command24 = nullptr;
    QPushButton *Command22 = nullptr;
    QPushButton *Command2 = nullptr;
    telephony::TelephonyLine *etLine1 = nullptr;
    serial::SerialPort *MSComm1 = nullptr;  // the dialling port
    serial::SerialPort *MSComm2 = nullptr;  // the caller-ID set-up port
    QTimer *Timer4 = nullptr;               // its poll timer, 3000 ms
    // VirOda.
    QLabel *Label4 = nullptr;
    QPlainTextEdit *Text4 = nullptr;
    QFrame *PictureMax = nullptr;
    QToolBar *Toolbar3 = nullptr;
    QFrame *PictureMin = nullptr;
    QToolBar *Toolbar5 = nullptr;
    // The file name the VirOda file dialog holds: the document's path.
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
    void buildPhonebook(QWidget *central);
    void buildDialer(QWidget *central);
    void buildViroDa(QWidget *central);
    void connectPlanner();
    void buildMenus();
    void buildToolbars();
    void applyStartupFonts(const StartupOptions &o);
    void loadKeptDocument(const QString &path);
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
    // Drags the whole VirOda document by its handle.
    void dragViroDaHandle();
    void runScheduleCommand(planner::ScheduleCommand command);
    QAction *addMenuItem(QMenu *menu, const QString &controlName, const QString &caption, const QKeySequence &shortcut,
                         int helpTopic, Command command);
    QAction *addButton(QToolBar *bar, const QString &key, const QString &tooltip, const QString &icon);

    QHash<QString, QAction *> menuItems_;

    QSystemTrayIcon *tray_ = nullptr;
    MenuHintFilter *menuFilter_ = nullptr;
    std::function<void()> programEnd_;
    bool unloaded_ = false;
    std::optional<QPointF> list1Press_;
};

}  // namespace shell
