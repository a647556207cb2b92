/*
 * Builds and runs the Preferences dialog: five pages laid out in twips, one shown at a time under
 * a tab strip, with a table of yes/no preferences (YesNoPreferences) that makeYesNoBoxes turns
 * into tick boxes, notes and click handlers in whichever page or frame the table names. Form_Load
 * fills every control from the stored options, and values() reads them back into PreferenceValues.
 * Apply hands those values to ApplyPreferences together with the targets it acts on, either from
 * the provider set by SetTargetsProvider or from the main window, and then closes the dialog.
 * Every path out of the dialog closes it, and closing deletes it, which clears the single instance
 * that Existing reports.
 */
#include "shell/Setup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/HelpTopics.h"
#include "common/Options.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "planner/WeekataGlance.h"
#include "platform/files/Paths.h"
#include "platform/help/Help.h"
#include "platform/sound/Sound.h"
#include "platform/system/System.h"
#include "platform/text/VbText.h"
#include "shell/Calendar.h"
#include "telephony/DialerPane.h"
#include "telephony/TelephonyLine.h"

using namespace Vesk;

namespace shell {

namespace {

// Becomes null once the dialog is deleted on close, so Existing gives null while no dialog is
// open.
QPointer<Setup> g_setup;
// Empty until SetTargetsProvider sets it; Command1_Click then falls back to MainWindowTargets.
std::function<PreferenceTargets()> g_targets;

// The main window's planner and caller-ID line, when there is a main window.
PreferenceTargets MainWindowTargets() {
    PreferenceTargets t;
    Calendar *main = Calendar::instance();
    // With no main window the targets stay as default-constructed.
    if (!main) return t;
    t.planner = &main->planner();
    QPointer<telephony::TelephonyLine> line = main->dialer().etLine1;
    // The line is held by a QPointer, so the callback does nothing if the line is gone by the time
    // preferences are applied.
    t.setDeviceActive = [line](bool on) {
        if (line) line->setDeviceActive(on);
    };
    t.closeWeekWindow = [] { planner::WeekataGlance::UnloadExisting(); };
    // The main window is looked up again when this runs, not captured, so the call does nothing if
    // the window has gone.
    t.showBooksAgain = [] {
        if (Calendar *main = Calendar::instance()) main->phonebook().refreshContactList();
    };
    return t;
}

// A check box whose caption wraps onto further lines within its width, for the
// long captions of the options.
class WrappingCheckBox : public QCheckBox {
public:
    WrappingCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent) {
        setProperty("wrapsCaption", true);
    }

protected:
    // Draws the indicator at the top instead of centred and lays the caption out word-wrapped to
    // the right of it. The option's text is emptied so the indicator is drawn from a copy that
    // carries no caption; the caption is drawn separately, starting 5 pixels right of the
    // indicator and level with its top.
    void paintEvent(QPaintEvent *) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        QStyleOptionButton indicator = opt;
        indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        // Two pixels from the top, the indicator sits beside the first line of a caption that runs
        // over several lines.
        indicator.rect.moveTop(2);
        p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
        QRect text = rect();
        text.setLeft(indicator.rect.right() + 5);
        text.setTop(indicator.rect.top());
        // TextShowMnemonic underlines the letter after an ampersand instead of printing the
        // ampersand.
        p.drawItemText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                       isEnabled(), caption, QPalette::WindowText);
    }
    // The whole box, wrapped caption lines included, takes a click, not only the default hit area.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// Used for boxes that only the "..." buttons fill: they cannot be typed in and show the given
// ground colour.
void greyBox(QLineEdit *box, const QColor &colour) {
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// Stored values compare without regard to blanks around them or letter case.
QString storedWord(const TextOption &option) {
    // For example, a stored " left " compares as "LEFT".
    return vb::UCase(vb::Trim(OptionText(option)));
}

// The stored number for a scroll bar (0, empty or unreadable text gives the
// option's default). A number the bar cannot show comes only from a store edited
// by other means and is brought into range.
void loadScrollBar(QScrollBar *bar, const TextOption &option) {
    // For example, a stored end hour of 30 on VScroll2, whose range is 1 to 23, loads as 23.
    bar->setValue(std::clamp(OptionNumber(option, StoredText(option)), bar->minimum(), bar->maximum()));
}

// The tick box of a yes/no preference.
QCheckBox *boxOf(const QWidget *window, const YesNoPreference &p) {
    // The box is found by object name, so the table's box name must match the one makeYesNoBoxes
    // gave it; debug builds stop with that name when it is missing.
    auto *box = window->findChild<QCheckBox *>(QString::fromLatin1(p.box));
    Q_ASSERT_X(box, "Setup", p.box);
    return box;
}

// The first word of a command line stored by the system: the program.
QString programOf(const QString &command) {
    // For example, "mail.exe /n %1" gives "mail.exe"; a command with no blank is returned whole.
    const qsizetype blank = command.indexOf(QLatin1Char(' '));
    return blank < 0 ? command : command.left(blank);
}

// The pages' place in twips.
constexpr int kPageLeft = 120;
constexpr int kPageWidth = 8400;
constexpr int kPageHeight = 5580;

// Text boxes and buttons of the pages are of one height each (tick boxes and
// option buttons: Setup::CheckHeight).
constexpr int kBoxHeight = 315;
constexpr int kButtonHeight = 345;

}  // namespace

Setup *Setup::Existing() {
    return g_setup.data();
}

// The second function shows the dialog raised and activates it so it also takes keyboard focus.
Setup *Setup::Open() {
    // Where the user left it, or where the window manager puts it at first.
    return Vesk::OpenOnce(
        g_setup, [] { return Vesk::Loaded(new Setup); },
        [](QWidget *w) {
            Vesk::ShowRaised(w);
            w->activateWindow();
        });
}

void Setup::SetTargetsProvider(std::function<PreferenceTargets()> provider) {
    // Every later Apply uses this provider; an empty function restores the main-window lookup.
    g_targets = std::move(provider);
}

Setup::Setup(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Preferences..."));
    // Closing by Apply, Cancel or Esc deletes the dialog, and g_setup goes null with it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());

    TabStrip1 = Make<QTabBar>(this, "TabStrip1", NotPlaced);
    TabStrip1->setDrawBase(false);
    // Tabs keep their natural widths instead of stretching across the strip.
    TabStrip1->setExpanding(false);
    for (const char *caption :
         {"Phone/Modem Settings", "Network Settings", "Planner Settings", "Phonebook Settings", "Internet"})
        TabStrip1->addTab(QString::fromLatin1(caption));
    // The strip is as wide and high as its tabs; the pages start below it.
    TabStrip1->setGeometry(QRect(TwipsRect(kPageLeft, 120, 0, 0).topLeft(), TabStrip1->sizeHint()));
    // The strip's pixel height is turned into twips: with 15 twips to a pixel, a 24-pixel strip
    // puts the pages' top at 120 + 360 = 480.
    const int pagesTop = 120 + PixelsToTwips(TabStrip1->height());

    // Fifteen twips above the pages and 30 taller, while the pages are inset 15 and made 30
    // narrower, so the border surrounds them by 15 on every side; lower() keeps it behind them.
    auto *border = Make<QFrame>(this, "PageBorder", {kPageLeft, pagesTop - 15, kPageWidth, kPageHeight + 30});
    border->setFrameShape(QFrame::StyledPanel);
    border->lower();
    for (int i = 0; i < 5; ++i) {
        Pages[i] = Make<QFrame>(this, QStringLiteral("Picture%1").arg(i + 1),
                                {kPageLeft + 15, pagesTop, kPageWidth - 30, kPageHeight});
        // Form_Load and TabStrip1_Click show the single page of the selected tab.
        Pages[i]->hide();
    }
    buildPhonePage(Pages[0]);
    buildNetworkPage(Pages[1]);
    buildPlannerPage(Pages[2]);
    buildPhonebookPage(Pages[3]);
    buildInternetPage(Pages[4]);
    // The boxes of a page or frame that makes none of its own come after all
    // its other controls.
    for (const YesNoPreference &p : YesNoPreferences()) {
        auto *holder = findChild<QWidget *>(QString::fromLatin1(p.in));
        Q_ASSERT_X(holder, "Setup", p.in);
        if (holder) makeYesNoBoxes(holder);
    }

    const int buttonsTop = pagesTop + kPageHeight + 150;
    const int right = kPageLeft + kPageWidth;
    // With the pages' right edge at 8520, the three 1200-wide buttons start 1320 apart at 4680,
    // 6000 and 7320, so Help ends flush with the pages and 120 twips separate each pair.
    Command1 = MakeButton(this, "Command1", {right - 3 * 1320 + 120, buttonsTop, 1200, 375}, QStringLiteral("&Apply"));
    Command2 = MakeButton(this, "Command2", {right - 2 * 1320 + 120, buttonsTop, 1200, 375}, QStringLiteral("Cancel"));
    Command3 = MakeButton(this, "Command3", {right - 1320 + 120, buttonsTop, 1200, 375}, QStringLiteral("&Help"));
    // The dialog is fixed at the pages' width plus a 120 margin each side, and its height ends 150
    // below the buttons.
    setFixedSize(TwipsToPixels(right + kPageLeft), TwipsToPixels(buttonsTop + 375 + 150));

    // currentChanged fires only when the index actually changes, so Form_Load also shows the first
    // page itself.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    OnClick(Command1, this, &Setup::Command1_Click);
    OnClick(Command2, this, &Setup::Command2_Click);
    OnClick(Command3, this, &Setup::Command3_Click);
}

void Setup::buildPhonePage(QWidget *page) {
    Label13 = MakeAutoSizeLabel(page, "Label13", 180, 150, QStringLiteral("COM Port:"));
    // One button per port, 330 twips apart: COM 1 at 420 down to COM 8 at 2730.
    for (int i = 0; i < 8; ++i)
        ComOptions[i] = MakeOptionButton(page, QStringLiteral("Option%1").arg(i + 1),
                                         {270, 420 + 330 * i, 1350, CheckHeight}, QStringLiteral("COM %1").arg(i + 1));

    Frame1 = MakeFrame(page, "Frame1", {150, 3180, 1800, 1080}, QStringLiteral("Phone Type:"));
    Option9 = MakeOptionButton(Frame1, "Option9", {180, 330, 1500, CheckHeight}, QStringLiteral("&Tone"));
    Option10 = MakeOptionButton(Frame1, "Option10", {180, 660, 1500, CheckHeight}, QStringLiteral("&Pulse"));

    // The right column.
    const int x = 2250;
    const int w = 5850;
    Label6 = MakeAutoSizeLabel(page, "Label6", x, 150, QStringLiteral("Dialing Prefix:"));
    Text5 = MakeTextBox(page, "Text5", {x, 405, 1950, kBoxHeight});
    Label2 = MakeLabel(page, "Label2", {x, 870, w, 240},
                       QStringLiteral("Modem Initialization String (If Necessary) (Used to Reset the Modem):"));
    Text1 = MakeTextBox(page, "Text1", {x, 1125, w, kBoxHeight}, QStringLiteral("ATZ"));
    Label19 = MakeAutoSizeLabel(page, "Label19", x, 1650, QStringLiteral("Local Area Code:"));
    Text9 = MakeTextBox(page, "Text9", {x + 1500, 1605, 750, kBoxHeight});
    // The local area code takes at most three characters.
    Text9->setMaxLength(3);
    Label25 = MakeLabel(
        page, "Label25", {x, 2010, w, 420},
        QStringLiteral("Area codes in phone numbers will be removed prior to dialing if within the first 4 digits."));
    QFont small = Label25->font();
    small.setPointSizeF(6.75);
    Label25->setFont(small);

    // Made here, between the area code and the external dialer, so the page's tick boxes take that
    // place in the default tab order, which follows creation order.
    makeYesNoBoxes(page);
    Label24 = MakeAutoSizeLabel(page, "Label24", x, 3750, QStringLiteral("External Dialer:"));
    Text14 = MakeTextBox(page, "Text14", {x, 4005, w - 540, kBoxHeight});
    // The box is 540 shorter than the column and the 450-wide button sits at the column's right
    // edge, leaving 90 between them.
    Command14 = MakeButton(page, "Command14", {x + w - 450, 3990, 450, kButtonHeight}, QStringLiteral("..."));

    OnClick(Command14, this, &Setup::Command14_Click);
}

void Setup::buildNetworkPage(QWidget *page) {
    Label18 = MakeLabel(page, "Label18", {180, 150, 7950, 240},
                        QStringLiteral("Network Settings Only: Do Not Modify If This Product Will Not Be Networked."));
    QFont bold = Label18->font();
    bold.setBold(true);
    Label18->setFont(bold);

    // Each path: its caption, its box (filled only from the folder list) and its Clear button.
    struct PathRow {
        const char *label, *box, *clear, *caption;
        int top;
        // The references let the loop below fill the dialog's own members for each row.
        QLabel *&labelMember;
        QLineEdit *&boxMember;
        QPushButton *&clearMember;
    };
    for (const PathRow &row :
         {PathRow{"Label15", "Text4", "Command9", "White Pages Path", 570, Label15, Text4, Command9},
          PathRow{"Label16", "Text7", "Command10", "Yellow Pages Path", 1260, Label16, Text7, Command10},
          PathRow{"Label26", "Text15", "Command15", "Calendar Path", 1950, Label26, Text15, Command15}}) {
        row.labelMember = MakeAutoSizeLabel(page, row.label, 180, row.top, QString::fromLatin1(row.caption));
        row.boxMember = MakeTextBox(page, row.box, {180, row.top + 255, 5700, kBoxHeight});
        // Disabled so only the Set and Clear buttons change the path.
        row.boxMember->setEnabled(false);
        row.clearMember =
            MakeButton(page, row.clear, {5970, row.top + 240, 960, kButtonHeight}, QStringLiteral("&Clear"));
    }

    Drive1 = MakeComboBox(page, "Drive1", {180, 2730, 4500, 330});
    Drive1->addItems(sys::Drives());
    dirModel_ = new QFileSystemModel(this);
    // The tree only picks a folder: no key, edit or drop in it renames, moves or
    // deletes anything on the disk.
    dirModel_->setReadOnly(true);
    // Only folders and drives are listed, without files or the "." and ".." entries.
    dirModel_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel_->setRootPath(QDir::rootPath());
    Dir1 = Make<QTreeView>(page, "Dir1", {180, 3120, 4500, 2340});
    Dir1->setModel(dirModel_);
    Dir1->setHeaderHidden(true);
    // Every column but the name is hidden.
    for (int c = 1; c < dirModel_->columnCount(); ++c) Dir1->hideColumn(c);

    Command4 = MakeButton(page, "Command4", {4950, 3120, 2700, 390}, QStringLiteral("Set White Pages Path"));
    Command7 = MakeButton(page, "Command7", {4950, 3630, 2700, 390}, QStringLiteral("Set Yellow Pages Path"));
    Command16 = MakeButton(page, "Command16", {4950, 4140, 2700, 390}, QStringLiteral("Set Calendar Path"));

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // Each move of the tree's current folder is recorded with native separators.
        if (current.isValid()) dir1Path_ = QDir::toNativeSeparators(dirModel_->filePath(current));
    });
    OnClick(Command4, this, &Setup::Command4_Click);
    OnClick(Command7, this, &Setup::Command7_Click);
    OnClick(Command16, this, &Setup::Command16_Click);
    OnClick(Command9, this, &Setup::Command9_Click);
    OnClick(Command10, this, &Setup::Command10_Click);
    OnClick(Command15, this, &Setup::Command15_Click);

    // The lists open on the program's own folder, on the volume that holds it.
    const QString home = QDir(paths::DataFolder()).exists() ? paths::DataFolder() : QDir::homePath();
    const QString drive = sys::DriveOf(home);
    // A drive missing from the system's list is added so the combo box can show it.
    if (Drive1->findText(drive) < 0) Drive1->addItem(drive);
    {
        // Drive1_Change is kept from running while the drive is first set; the lines after set the
        // tree's root and folder themselves.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(Drive1->findText(drive));
    }
    Dir1->setRootIndex(dirModel_->index(drive));
    // openDir1 leaves the tree as it is when the model has no index for the folder.
    openDir1(home);
}

void Setup::buildPlannerPage(QWidget *page) {
    const int left = 120;
    const int right = 4230;
    const int w = 4020;
    const QString figures = DialogFont().family();

    Frame8 = MakeFrame(page, "Frame8", {left, 60, w, 1350}, QStringLiteral("Planner Options"));
    Label29 = MakeAutoSizeLabel(Frame8, "Label29", 150, 300, QStringLiteral("Planner Hours Shown:"));
    Label30 = MakeAutoSizeLabel(Frame8, "Label30", 150, 810, QStringLiteral("Start:"));
    Label27 = MakeBigLabel(Frame8, "Label27", {690, 720, 450, 360}, QStringLiteral("00"), figures, 13.5);
    // Start runs 0 to 22 and end 1 to 23; their first values match the labels made above, "00" and
    // "23".
    VScroll1 = MakeScrollBar(Frame8, "VScroll1", {1200, 660, 255, 480}, 0, 22, 0);
    Label31 = MakeAutoSizeLabel(Frame8, "Label31", 1920, 810, QStringLiteral("End:"));
    Label28 = MakeBigLabel(Frame8, "Label28", {2400, 720, 450, 360}, QStringLiteral("23"), figures, 13.5);
    VScroll2 = MakeScrollBar(Frame8, "VScroll2", {2910, 660, 255, 480}, 1, 23, 23);

    Frame7 = MakeFrame(page, "Frame7", {left, 1470, w, 1470}, QStringLiteral("Alarm Options"));
    Label20 = MakeAutoSizeLabel(Frame7, "Label20", 150, 300, QStringLiteral("Play Sound on Alarm:"));
    Text10 = MakeTextBox(Frame7, "Text10", {150, 570, w - 840, kBoxHeight});
    Command11 = MakeButton(Frame7, "Command11", {w - 600, 555, 450, kButtonHeight}, QStringLiteral("..."));
    Command12 = MakeButton(Frame7, "Command12", {150, 990, 1350, kButtonHeight}, QStringLiteral("&Play Now"));

    Frame6 = MakeFrame(page, "Frame6", {left, 3000, w, 750}, QStringLiteral("VirOda Options"));
    makeYesNoBoxes(Frame6);

    Frame2 = MakeFrame(page, "Frame2", {left, 3810, w, 1680}, QStringLiteral("Envelope Printing:"));
    Label3 = MakeAutoSizeLabel(Frame2, "Label3", 150, 330, QStringLiteral("Print the Envelope:"));
    Option11 = MakeOptionButton(Frame2, "Option11", {150, 630, 1050, CheckHeight}, QStringLiteral("&Left"));
    Option12 = MakeOptionButton(Frame2, "Option12", {1260, 630, 1050, CheckHeight}, QStringLiteral("&Right"));
    Option13 = MakeOptionButton(Frame2, "Option13", {2370, 630, 1200, CheckHeight}, QStringLiteral("&Center"));
    // Center is the choice when nothing stored picks another.
    Option13->setChecked(true);
    makeYesNoBoxes(Frame2);

    Frame5 = MakeFrame(page, "Frame5", {right, 60, w, 1950}, QStringLiteral("Marivex Options"));
    makeYesNoBoxes(Frame5);
    Label10 = MakeLabel(Frame5, "Label10", {150, 810, 2700, 720},
                        QStringLiteral("Number of days before event you should be reminded:"));
    Label11 = MakeBigLabel(Frame5, "Label11", {2940, 990, 450, 360}, QStringLiteral("01"), figures, 13.5);
    // The reminder runs 1 to 20 days and starts at 1, matching the label's "01".
    VScroll3 = MakeScrollBar(Frame5, "VScroll3", {3450, 930, 255, 480}, 1, 20, 1);

    Frame4 = MakeFrame(page, "Frame4", {right, 2070, w, 1680}, QStringLiteral("VirOda Printing:"));
    makeYesNoBoxes(Frame4);

    // A click beside the thumb moves ten steps. Tab stops on each bar, whose
    // arrows then change its number: without a mouse the hours and the
    // reminder days are set with the keyboard.
    for (QScrollBar *bar : {VScroll1, VScroll2, VScroll3}) bar->setPageStep(10);
    OnChange(VScroll1, this, &Setup::VScroll1_Change);
    OnChange(VScroll2, this, &Setup::VScroll2_Change);
    OnChange(VScroll3, this, &Setup::VScroll3_Change);
    OnClick(Command11, this, &Setup::Command11_Click);
    OnClick(Command12, this, &Setup::Command12_Click);
}

void Setup::buildPhonebookPage(QWidget *page) {
    Label12 = MakeAutoSizeLabel(page, "Label12", 180, 180, QStringLiteral("Names of custom phonebook fields:"));
    Label21 = MakeAutoSizeLabel(page, "Label21", 330, 540, QStringLiteral("1"));
    Text3 = MakeTextBox(page, "Text3", {600, 495, 3600, kBoxHeight});
    Label23 = MakeAutoSizeLabel(page, "Label23", 330, 960, QStringLiteral("2"));
    Text2 = MakeTextBox(page, "Text2", {600, 915, 3600, kBoxHeight});
    Label7 = MakeAutoSizeLabel(page, "Label7", 180, 1530, QStringLiteral("Default Salutation:"));
    Text6 = MakeTextBox(page, "Text6", {180, 1785, 4020, kBoxHeight});
    makeYesNoBoxes(page);
}

void Setup::buildInternetPage(QWidget *page) {
    makeYesNoBoxes(page);

    // The frame starts at 930, leaving room above it for the tick boxes made just before.
    Frame3 = MakeFrame(page, "Frame3", {150, 930, 8040, 4350}, QStringLiteral("Non Internet Explorer Options"));
    Label9 = MakeAutoSizeLabel(Frame3, "Label9", 180, 360,
                               QStringLiteral("Click the button to the right of each box to select..."));
    Label4 = MakeAutoSizeLabel(Frame3, "Label4", 180, 810, QStringLiteral("Your Web Browser:"));
    Text8 = MakeTextBox(Frame3, "Text8", {180, 1065, 7050, kBoxHeight});
    // The browser and e-mail reader boxes are filled only through their "..." buttons.
    greyBox(Text8, QColor(0xC0, 0xC0, 0xC0));
    Command8 = MakeButton(Frame3, "Command8", {7350, 1050, 450, kButtonHeight}, QStringLiteral("..."));
    Label5 = MakeAutoSizeLabel(Frame3, "Label5", 180, 1590, QStringLiteral("Your E-Mail Reader"));
    Text11 = MakeTextBox(Frame3, "Text11", {180, 1845, 7050, kBoxHeight});
    greyBox(Text11, QColor(0xC0, 0xC0, 0xC0));
    Command13 = MakeButton(Frame3, "Command13", {7350, 1830, 450, kButtonHeight}, QStringLiteral("..."));
    Label8 = MakeAutoSizeLabel(Frame3, "Label8", 180, 2430,
                               QStringLiteral("Command Line Options for E-mail Reader to create new messages:"));
    Text12 = MakeTextBox(Frame3, "Text12", {180, 2685, 3300, kBoxHeight}, QStringLiteral("/n"));
    Text13 = MakeTextBox(Frame3, "Text13", {3540, 2685, 2400, kBoxHeight}, QStringLiteral("+ recipient you click"));
    greyBox(Text13, QColor(0xE0, 0xE0, 0xE0));
    // Text13 only shows what follows the options typed beside it; it cannot be edited or take
    // focus.
    Text13->setFocusPolicy(Qt::NoFocus);
    Label17 = MakeAutoSizeLabel(Frame3, "Label17", 180, 3150, QStringLiteral("Not needed for Eudora or Exchange"));

    OnClick(Command8, this, &Setup::Command8_Click);
    OnClick(Command13, this, &Setup::Command13_Click);
}

void Setup::makeYesNoBoxes(QWidget *holder) {
    // Only the table's rows for this holder whose box does not exist yet are made, so a second
    // call on the same holder makes nothing.
    std::vector<const YesNoPreference *> rows;
    for (const YesNoPreference &p : YesNoPreferences())
        if (holder->objectName() == QLatin1String(p.in) && !holder->findChild<QCheckBox *>(QString::fromLatin1(p.box)))
            rows.push_back(&p);
    // Sorting by top, then left, makes the boxes, and so the default tab order, run down the
    // holder and then across; the stable sort keeps table order for boxes at one place. For
    // example, boxes at (300, 150), (600, 150) and (300, 2000) as (top, left) are made in the
    // order first, third, second.
    std::ranges::stable_sort(rows, {}, [](const YesNoPreference *p) { return std::pair(p->at.top, p->at.left); });
    for (const YesNoPreference *p : rows) {
        const QString caption = QString::fromUtf8(p->caption);
        QCheckBox *box = p->wraps ? Make<WrappingCheckBox>(holder, p->box, p->at, caption)
                                  : MakeCheckBox(holder, p->box, p->at, caption);
        // A row with a member pointer stores its box in that member of the dialog.
        if (p->control) this->*p->control = box;
        // The handler runs on every change of the tick, Load's included.
        if (p->click) connect(box, &QCheckBox::toggled, this, [this, click = p->click] { (this->*click)(); });
        const YesNoNote &note = p->note;
        // A row with no note name gets no label.
        if (!note.name) continue;
        const QString text = QString::fromUtf8(note.text);
        // A negative width makes a label sized to its text at the given place; any other width
        // gives a label of the given box.
        if (note.at.width < 0)
            MakeAutoSizeLabel(holder, note.name, note.at.left, note.at.top, text);
        else
            MakeLabel(holder, note.name, note.at, text);
    }
}

void Setup::Form_Load() {
    TabStrip1->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i) Pages[i]->setVisible(i == 0);

    Vesk::CentreOnScreen(this);

    // setChecked signals only on a change, so a box whose stored state matches its starting state
    // does not run its handler here.
    for (const YesNoPreference &p : YesNoPreferences()) boxOf(this, p)->setChecked(OptionIsOn(*p.option));

    Text8->setText(StoredText(BrowserOption));
    Text11->setText(StoredText(EMailOption));
    Text12->setText(OptionText(EMailSettingsOption));
    // A blank browser or e-mail reader falls back to the program named in the system's stored
    // handler command.
    if (vb::Trim(Text8->text()).isEmpty()) Text8->setText(programOf(StoredText(WebHandlerOption)));
    if (vb::Trim(Text11->text()).isEmpty()) Text11->setText(programOf(StoredText(MailHandlerOption)));

    Text10->setText(StoredText(AlarmSoundOption));

    // setValue signals only on a change, and the labels start showing each bar's first value, so
    // each label ends up showing its bar's value either way.
    loadScrollBar(VScroll3, EventDaysOption);
    loadScrollBar(VScroll1, PlannerStartOption);
    loadScrollBar(VScroll2, PlannerEndOption);

    const QString envelope = storedWord(EnvelopePrintingOption);
    // Anything but LEFT or RIGHT, an empty store included, picks Center.
    if (envelope == QLatin1String("LEFT"))
        Option11->setChecked(true);
    else if (envelope == QLatin1String("RIGHT"))
        Option12->setChecked(true);
    else
        Option13->setChecked(true);

    Text4->setText(StoredText(WhiteOption));
    Text7->setText(StoredText(YellowOption));
    Text15->setText(StoredText(CalendarOption));

    // For example, a stored " com3 " compares as "COM3" and checks ComOptions[2]; a value that
    // matches no port checks none, and values() then gives port 0.
    const QString port = storedWord(ComPortOption);
    for (int i = 0; i < 8; ++i)
        if (port == QStringLiteral("COM%1").arg(i + 1)) ComOptions[i]->setChecked(true);

    // A type that is neither TONE nor PULSE leaves both buttons as they are.
    const QString type = storedWord(ComTypeOption);
    if (type == QLatin1String("TONE")) Option9->setChecked(true);
    if (type == QLatin1String("PULSE")) Option10->setChecked(true);

    Text5->setText(StoredText(ComPrefixOption));
    Text1->setText(StoredText(ComInitOption));
    Text9->setText(StoredText(LocalAreaCodeOption));

    Text6->setText(StoredText(DefaultSalOption));

    const QString dialer = vb::Trim(StoredText(DialerOption));
    // A blank stored dialer gives "dialer.exe" in the Windows folder.
    Text14->setText(!dialer.isEmpty() ? dialer
                                      : paths::JoinName(sys::WindowsDirectory(), QStringLiteral("\\dialer.exe")));

    Text3->setText(StoredText(Custom1Option));
    Text2->setText(StoredText(Custom2Option));
}

void Setup::TabStrip1_Click() {
    const int selected = TabStrip1->currentIndex();
    for (int i = 0; i < 5; ++i) Pages[i]->setVisible(i == selected);
}

void Setup::VScroll1_Change() {
    // values() reads these labels, not the bars, so each label must follow its bar's changes.
    Label27->setText(vb::TwoDigits(VScroll1->value()));
}
void Setup::VScroll2_Change() {
    Label28->setText(vb::TwoDigits(VScroll2->value()));
}
void Setup::VScroll3_Change() {
    Label11->setText(vb::TwoDigits(VScroll3->value()));
}

void Setup::Drive1_Change() {
    const QString drive = Drive1->currentText();
    // A drive that is not there cannot be shown; the list keeps its folder.
    if (!QDir(drive).exists()) return;
    Dir1->setRootIndex(dirModel_->index(drive));
    // The tree loses its current folder, and the Set buttons take the drive itself until a folder
    // is chosen.
    Dir1->setCurrentIndex(QModelIndex());
    dir1Path_ = QDir::toNativeSeparators(drive);
}

void Setup::openDir1(const QString &folder) {
    const QModelIndex index = dirModel_->index(folder);
    // A folder the model cannot index leaves the tree and the recorded path unchanged.
    if (!index.isValid()) return;
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    dir1Path_ = QDir::toNativeSeparators(dirModel_->filePath(index));
}

void Setup::Command4_Click() {
    Text4->setText(Dir1Path());
}
void Setup::Command7_Click() {
    Text7->setText(Dir1Path());
}
void Setup::Command16_Click() {
    Text15->setText(Dir1Path());
}
void Setup::Command9_Click() {
    Text4->clear();
}
void Setup::Command10_Click() {
    Text7->clear();
}
void Setup::Command15_Click() {
    Text15->clear();
}

void Setup::pickFile(QLineEdit *box, const QString &title, const QString &defaultExt, const QString &filter) {
    CommonDialog1.DialogTitle = title;
    CommonDialog1.DefaultExt = defaultExt;
    CommonDialog1.Filter = filter;
    CommonDialog1.Flags = commondialog::cdlOFNFileMustExist | commondialog::cdlOFNPathMustExist |
                          commondialog::cdlOFNNoChangeDir | commondialog::cdlOFNHideReadOnly |
                          commondialog::cdlOFNOverwritePrompt;
    // The box changes only when the dialog is accepted with a file name; a cancelled or empty pick
    // keeps its text.
    if (CommonDialog1.ShowOpen() && !CommonDialog1.FileName.isEmpty()) box->setText(CommonDialog1.FileName);
}

void Setup::Command11_Click() {
    pickFile(Text10, QStringLiteral("Select Sound File"), QStringLiteral(".wav"),
             QStringLiteral("Wave Files (*.wav)|*.wav|All Files (*.*)|*.*"));
}
void Setup::Command8_Click() {
    pickFile(Text8, QStringLiteral("Select Program File"), QStringLiteral(".exe"),
             QStringLiteral("Programs (*.exe)|*.exe|All Files (*.*)|*.*"));
}
void Setup::Command13_Click() {
    pickFile(Text11, QStringLiteral("Select Program File"), QStringLiteral(".exe"),
             QStringLiteral("Programs (*.exe)|*.exe|All Files (*.*)|*.*"));
}
void Setup::Command14_Click() {
    pickFile(Text14, QStringLiteral("Select Dialer Program"), QStringLiteral(".exe"),
             QStringLiteral("Program Files (*.exe)|*.exe|All Files (*.*)|*.*"));
}

void Setup::Command12_Click() {
    // A sound path that names no existing file plays nothing.
    if (FileExists(Text10->text())) sound::PlayWave(Text10->text());
}

void Setup::Check6_Click() {
    // A ticked Check6 disables the browser and e-mail reader buttons and the reader's options box;
    // unticking enables them again.
    const bool own = !Check6->isChecked();
    Command8->setEnabled(own);
    Command13->setEnabled(own);
    Text12->setEnabled(own);
}

void Setup::Command3_Click() {
    help::ShowHelpContents(paths::JoinName(paths::ShareFolder(), QStringLiteral("\\help\\") + HelpPageForTopic(6)));
}

void Setup::Command2_Click() {
    close();
}

PreferenceValues Setup::values() const {
    PreferenceValues v;
    v.browser = Text8->text();
    v.email = Text11->text();
    v.emailSettings = Text12->text();
    for (const YesNoPreference &p : YesNoPreferences()) v.set(*p.option, boxOf(this, p)->isChecked());
    // No port ticked gives 0; otherwise the number is the ticked button's index plus one.
    v.comPort = 0;
    for (int i = 0; i < 8; ++i)
        if (ComOptions[i]->isChecked()) v.comPort = i + 1;
    // Tone gives 1, Pulse 2, neither 0.
    v.comType = Option9->isChecked() ? 1 : Option10->isChecked() ? 2 : 0;
    v.comPrefix = Text5->text();
    v.comInit = Text1->text();
    v.defaultSal = Text6->text();
    v.dialer = Text14->text();
    v.localAreaCode = Text9->text();
    v.custom1 = Text3->text();
    v.custom2 = Text2->text();
    // Left gives 0, Right 1, anything else 2.
    v.envelope = Option11->isChecked() ? 0 : Option12->isChecked() ? 1 : 2;
    // The three numbers go over as the labels' text.
    v.eventDaysLabel = Label11->text();
    v.plannerStartLabel = Label27->text();
    v.plannerEndLabel = Label28->text();
    v.white = Text4->text();
    v.yellow = Text7->text();
    v.calendar = Text15->text();
    v.alarmSound = Text10->text();
    return v;
}

void Setup::Command1_Click() {
    // A provider set by SetTargetsProvider takes precedence; otherwise the main window's planner
    // and line are used.
    const PreferenceTargets targets = g_targets ? g_targets() : MainWindowTargets();
    // ApplyPreferences may set the end-hour bar through this callback, which updates Label28
    // through VScroll2_Change; it runs while the dialog still exists, since close() comes after.
    ApplyPreferences(values(), targets, [this](int endHour) { VScroll2->setValue(endHour); });
    close();
}

// Esc presses Cancel.
void Setup::reject() {
    // Esc then closes the dialog, and so deletes it, just as Cancel does.
    Command2_Click();
}

void Setup::closeEvent(QCloseEvent *event) {
    // Every close is accepted; nothing asks to keep unapplied changes.
    event->accept();
}

}  // namespace shell
