#pragma once
// The Preferences window: the options of the whole program on five pages, read
// from the settings store when the window is made and written back by "&Apply".
// The window exists once and is modeless; "&Apply", "Cancel" and the close box
// destroy it, so every opening reads the store afresh.
#include <QDialog>
#include <array>
#include <functional>

#include "platform/commondialog/CommonDialog.h"
#include "shell/ApplyPreferences.h"
#include "shell/YesNoPreferences.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class QTreeView;

namespace shell {

class Setup : public QDialog {
    Q_OBJECT
public:
    // Creates the window and runs its Load on first use; otherwise brings the
    // open one to the front.
    static Setup *Open();
    static Setup *Existing();

    // Where "&Apply" finds the running program's planner and caller-ID line. By
    // default the main window's; tests install their own. nullptr restores it.
    static void SetTargetsProvider(std::function<PreferenceTargets()> provider);

    // The height of a one-line tick box or option button on the pages, in twips.
    static constexpr int CheckHeight = 285;

    // ---- handlers ---------------------------------------------------------
    void Form_Load();
    void TabStrip1_Click();
    void VScroll1_Change();
    void VScroll2_Change();
    void VScroll3_Change();
    void Drive1_Change();
    void Command4_Click();   // Set White Pages Path
    void Command7_Click();   // Set Yellow Pages Path
    void Command16_Click();  // Set Calendar Path
    void Command9_Click();   // Clear White
    void Command10_Click();  // Clear Yellow
    void Command15_Click();  // Clear Calendar
    void Command11_Click();  // alarm sound file
    void Command8_Click();   // browser
    void Command13_Click();  // e-mail reader
    void Command14_Click();  // external dialer
    void Command12_Click();  // Play Now
    void Check3_Click() {}
    void Check6_Click();
    void Command3_Click();  // Help
    void Command2_Click();  // Cancel
    void Command1_Click();  // Apply

    // The choices as the controls hold them.
    PreferenceValues values() const;

    // The folder open in the directory list, and a way to open one (as a click
    // in the list would).
    QString Dir1Path() const { return dir1Path_; }
    void openDir1(const QString &folder);

    // ---- controls -----------------------------------------------------------
    // The tick boxes of the yes/no preferences (CheckN) and their notes are
    // made from their rows (shell/YesNoPreferences.h).
    QTabBar *TabStrip1 = nullptr;
    std::array<QFrame *, 5> Pages{};  // Picture1 .. Picture5
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    commondialog::CommonDialog CommonDialog1;

    // Page 1, "Phone/Modem Settings".
    QLabel *Label13 = nullptr;
    std::array<QRadioButton *, 8> ComOptions{};  // Option1 .. Option8
    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option9 = nullptr;
    QRadioButton *Option10 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *Text5 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label19 = nullptr;
    QLineEdit *Text9 = nullptr;
    QLabel *Label25 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *Check5 = nullptr;
    QLabel *Label24 = nullptr;
    QLineEdit *Text14 = nullptr;
    QPushButton *Command14 = nullptr;

    // Page 2, "Network Settings".
    QLabel *Label18 = nullptr;
    QLabel *Label15 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLabel *Label16 = nullptr;
    QLineEdit *Text7 = nullptr;
    QLabel *Label26 = nullptr;
    QLineEdit *Text15 = nullptr;
    QComboBox *Drive1 = nullptr;
    QTreeView *Dir1 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command16 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command10 = nullptr;
    QPushButton *Command15 = nullptr;

    // Page 3, "Planner Settings".
    QGroupBox *Frame8 = nullptr;
    QLabel *Label29 = nullptr;
    QLabel *Label30 = nullptr;
    QLabel *Label27 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QLabel *Label31 = nullptr;
    QLabel *Label28 = nullptr;
    QScrollBar *VScroll2 = nullptr;
    QGroupBox *Frame7 = nullptr;
    QLabel *Label20 = nullptr;
    QLineEdit *Text10 = nullptr;
    QPushButton *Command11 = nullptr;
    QPushButton *Command12 = nullptr;
    QGroupBox *Frame6 = nullptr;
    QCheckBox *Check8 = nullptr;
    QGroupBox *Frame5 = nullptr;
    QCheckBox *Check2 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QScrollBar *VScroll3 = nullptr;
    QGroupBox *Frame4 = nullptr;
    QCheckBox *Check10 = nullptr;
    QCheckBox *Check7 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label3 = nullptr;
    QRadioButton *Option11 = nullptr;
    QRadioButton *Option12 = nullptr;
    QRadioButton *Option13 = nullptr;
    QCheckBox *Check9 = nullptr;

    // Page 4, "Phonebook Settings".
    QLabel *Label12 = nullptr;
    QLabel *Label21 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLabel *Label23 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *Text6 = nullptr;
    QCheckBox *Check4 = nullptr;
    QCheckBox *Check1 = nullptr;

    // Page 5, "Internet".
    QCheckBox *Check6 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Text8 = nullptr;
    QPushButton *Command8 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Text11 = nullptr;
    QPushButton *Command13 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *Text12 = nullptr;
    QLineEdit *Text13 = nullptr;
    QLabel *Label17 = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit Setup(QWidget *parent = nullptr);
    void buildPhonePage(QWidget *page);
    void buildNetworkPage(QWidget *page);
    void buildPlannerPage(QWidget *page);
    void buildPhonebookPage(QWidget *page);
    void buildInternetPage(QWidget *page);
    // Makes the tick boxes of the yes/no preferences that lie on `holder` and
    // are not made yet, each with its note, top to bottom and left to right;
    // there they are reached with Tab after the controls made before.
    void makeYesNoBoxes(QWidget *holder);
    // Sets up the common dialog as a file-open dialog; the chosen file replaces
    // the box's text, a cancelled one leaves it.
    void pickFile(QLineEdit *box, const QString &title, const QString &defaultExt, const QString &filter);

    QFileSystemModel *dirModel_ = nullptr;
    QString dir1Path_;
};

}  // namespace shell
