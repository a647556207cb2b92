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
#include <cmath>

#include "common/HelpTopics.h"
#include "common/Options.h"
#include "common/ToolWindow.h"
#include "common/Vesk.h"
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

QPointer<Setup> g_setup;
std::function<PreferenceTargets()> g_targets;

// The main window's planner and caller-ID line, when there is a main window.
PreferenceTargets MainWindowTargets() {
    PreferenceTargets t;
    Calendar *main = Calendar::instance();
    if (!main) return t;
    t.planner = &main->planner();
    QPointer<telephony::TelephonyLine> line = main->dialer().etLine1;
    t.setDeviceActive = [line](bool on) {
        if (line) line->setDeviceActive(on);
    };
    t.closeWeekWindow = [] { planner::WeekataGlance::UnloadExisting(); };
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
    void paintEvent(QPaintEvent *) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        QStyleOptionButton indicator = opt;
        indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        indicator.rect.moveTop(2);
        p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
        QRect text = rect();
        text.setLeft(indicator.rect.right() + 5);
        text.setTop(indicator.rect.top());
        p.drawItemText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                       isEnabled(), caption, QPalette::WindowText);
    }
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w = 0, int h = 0) {
    auto *l = new QLabel(text, parent);
    if (w > 0) {
        l->setGeometry(x, y, w, h > 0 ? h : 16);
        l->setWordWrap(h > 16);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        l->move(x, y);
        l->adjustSize();
    }
    return l;
}

QLineEdit *textBox(QWidget *parent, int x, int y, int w, const QString &text = QString()) {
    auto *t = new QLineEdit(text, parent);
    t->setGeometry(x, y, w, 21);
    return t;
}

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h = 23) {
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

template <class Box>
Box *checkable(QWidget *parent, const QString &caption, int x, int y, int w, int h = 19) {
    auto *b = new Box(caption, parent);
    b->setGeometry(x, y, w, h);
    return b;
}

QGroupBox *frame(QWidget *parent, const QString &caption, int x, int y, int w, int h) {
    auto *f = new QGroupBox(caption, parent);
    f->setGeometry(x, y, w, h);
    return f;
}

QScrollBar *scrollBar(QWidget *parent, int min, int max, int value, int x, int y) {
    auto *s = new QScrollBar(Qt::Vertical, parent);
    s->setRange(min, max);
    s->setValue(value);
    s->setGeometry(x, y, 17, 32);
    return s;
}

QLabel *numberLabel(QWidget *parent, const QString &text, int x, int y) {
    QLabel *l = label(parent, text, x, y, 30, 24);
    QFont f = l->font();
    f.setPointSizeF(13.5);
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(false);
    return l;
}

void greyBox(QLineEdit *box, const QColor &colour) {
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// Stored values compare without regard to blanks around them or letter case.
QString storedWord(const TextOption &option) {
    return vb::UCase(vb::Trim(OptionText(option)));
}

// The stored number for a scroll bar (0, empty or unreadable text gives the
// option's default). A number the bar cannot show comes only from a store edited
// by other means and is brought into range.
void loadScrollBar(QScrollBar *bar, const TextOption &option) {
    bar->setValue(std::clamp(OptionNumber(option, StoredText(option)), bar->minimum(), bar->maximum()));
}

// "" gives the default state, "1" ticks, "0" clears; anything else leaves the box as designed.
void loadCheck(QCheckBox *box, const YesNoOption &option) {
    box->setChecked(OptionIsOn(option));
}

// The first word of a command line stored by the system: the program.
QString programOf(const QString &command) {
    const qsizetype blank = command.indexOf(QLatin1Char(' '));
    return blank < 0 ? command : command.left(blank);
}

constexpr int kPageLeft = 8;
constexpr int kPageWidth = 560;
constexpr int kPageHeight = 372;

}  // namespace

Setup *Setup::Existing() {
    return g_setup.data();
}

Setup *Setup::Open() {
    if (!g_setup) {
        g_setup = new Setup;
        g_setup->Form_Load();
    }
    g_setup->show();
    g_setup->raise();
    g_setup->activateWindow();
    return g_setup;
}

void Setup::SetTargetsProvider(std::function<PreferenceTargets()> provider) {
    g_targets = std::move(provider);
}

Setup::Setup(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Preferences..."));
    setAttribute(Qt::WA_DeleteOnClose);
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());

    TabStrip1 = new QTabBar(this);
    TabStrip1->setDrawBase(false);
    TabStrip1->setExpanding(false);
    for (const char *caption :
         {"Phone/Modem Settings", "Network Settings", "Planner Settings", "Phonebook Settings", "Internet"})
        TabStrip1->addTab(QString::fromLatin1(caption));
    TabStrip1->move(kPageLeft, 8);
    TabStrip1->resize(TabStrip1->sizeHint());
    const int pagesTop = 8 + TabStrip1->height();

    auto *strip = new QFrame(this);
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setGeometry(kPageLeft, pagesTop - 1, kPageWidth, kPageHeight + 2);
    strip->lower();
    for (int i = 0; i < 5; ++i) {
        Pages[i] = new QFrame(this);
        Pages[i]->setObjectName(QStringLiteral("Picture%1").arg(i + 1));
        Pages[i]->setGeometry(kPageLeft + 1, pagesTop, kPageWidth - 2, kPageHeight);
        Pages[i]->hide();
    }
    buildPhonePage(Pages[0]);
    buildNetworkPage(Pages[1]);
    buildPlannerPage(Pages[2]);
    buildPhonebookPage(Pages[3]);
    buildInternetPage(Pages[4]);

    const int buttonsTop = pagesTop + kPageHeight + 10;
    const int right = kPageLeft + kPageWidth;
    Command1 = button(this, QStringLiteral("&Apply"), right - 3 * 88 + 8, buttonsTop, 80, 25);
    Command2 = button(this, QStringLiteral("Cancel"), right - 2 * 88 + 8, buttonsTop, 80, 25);
    Command3 = button(this, QStringLiteral("&Help"), right - 88 + 8, buttonsTop, 80, 25);
    setFixedSize(right + kPageLeft, buttonsTop + 25 + 10);

    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void Setup::buildPhonePage(QWidget *page) {
    Label13 = label(page, QStringLiteral("COM Port:"), 12, 10);
    for (int i = 0; i < 8; ++i)
        ComOptions[i] = checkable<QRadioButton>(page, QStringLiteral("COM %1").arg(i + 1), 18, 28 + i * 22, 90);

    Frame1 = frame(page, QStringLiteral("Phone Type:"), 10, 212, 120, 72);
    Option9 = checkable<QRadioButton>(Frame1, QStringLiteral("&Tone"), 12, 22, 100);
    Option10 = checkable<QRadioButton>(Frame1, QStringLiteral("&Pulse"), 12, 44, 100);

    const int x = 150;
    const int w = 390;
    Label6 = label(page, QStringLiteral("Dialing Prefix:"), x, 10);
    Text5 = textBox(page, x, 27, 130);
    Label2 =
        label(page, QStringLiteral("Modem Initialization String (If Necessary) (Used to Reset the Modem):"), x, 58, w);
    Text1 = textBox(page, x, 75, w, QStringLiteral("ATZ"));
    Label19 = label(page, QStringLiteral("Local Area Code:"), x, 110);
    Text9 = textBox(page, x + 100, 107, 50);
    Text9->setMaxLength(3);
    Label25 = label(page,
                    QStringLiteral("Area codes in phone numbers will be removed prior to dialing if within the first 4 "
                                   "digits."),
                    x, 134, w, 28);
    QFont small = Label25->font();
    small.setPointSizeF(6.75);
    Label25->setFont(small);

    Check3 = checkable<QCheckBox>(page, QStringLiteral("&Log Phone Calls"), x, 170, 200);
    Label1 = label(page, QStringLiteral("in PHONELOG.TXT."), x + 19, 189);
    Check5 = checkable<QCheckBox>(page, QStringLiteral("&Use Caller ID"), x, 216, 200);
    Label24 = label(page, QStringLiteral("External Dialer:"), x, 250);
    Text14 = textBox(page, x, 267, w - 36);
    Command14 = button(page, QStringLiteral("..."), x + w - 30, 266, 30);

    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
}

void Setup::buildNetworkPage(QWidget *page) {
    Label18 = label(page, QStringLiteral("Network Settings Only: Do Not Modify If This Product Will Not Be Networked."),
                    12, 10, 530, 16);
    QFont bold = Label18->font();
    bold.setBold(true);
    Label18->setFont(bold);

    const int boxWidth = 380;
    auto pathRow = [&](const char *caption, int y, QLabel *&lab, QLineEdit *&box, QPushButton *&clear) {
        lab = label(page, QString::fromLatin1(caption), 12, y);
        box = textBox(page, 12, y + 17, boxWidth);
        box->setEnabled(false);
        clear = button(page, QStringLiteral("&Clear"), 12 + boxWidth + 6, y + 16, 64);
    };
    pathRow("White Pages Path", 38, Label15, Text4, Command9);
    pathRow("Yellow Pages Path", 84, Label16, Text7, Command10);
    pathRow("Calendar Path", 130, Label26, Text15, Command15);

    Drive1 = new QComboBox(page);
    Drive1->setGeometry(12, 182, 300, 22);
    Drive1->addItems(sys::Drives());
    dirModel_ = new QFileSystemModel(this);
    // The tree only picks a folder: no key, edit or drop in it renames, moves or
    // deletes anything on the disk.
    dirModel_->setReadOnly(true);
    dirModel_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel_->setRootPath(QDir::rootPath());
    Dir1 = new QTreeView(page);
    Dir1->setGeometry(12, 208, 300, 156);
    Dir1->setModel(dirModel_);
    Dir1->setHeaderHidden(true);
    for (int c = 1; c < dirModel_->columnCount(); ++c) Dir1->hideColumn(c);

    Command4 = button(page, QStringLiteral("Set White Pages Path"), 330, 208, 180, 26);
    Command7 = button(page, QStringLiteral("Set Yellow Pages Path"), 330, 242, 180, 26);
    Command16 = button(page, QStringLiteral("Set Calendar Path"), 330, 276, 180, 26);

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid()) dir1Path_ = QDir::toNativeSeparators(dirModel_->filePath(current));
    });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });

    // The lists open on the program's own folder, on the volume that holds it.
    const QString home = QDir(paths::DataFolder()).exists() ? paths::DataFolder() : QDir::homePath();
    const QString drive = sys::DriveOf(home);
    if (Drive1->findText(drive) < 0) Drive1->addItem(drive);
    {
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(Drive1->findText(drive));
    }
    Dir1->setRootIndex(dirModel_->index(drive));
    openDir1(home);
}

void Setup::buildPlannerPage(QWidget *page) {
    const int left = 8;
    const int right = 282;
    const int w = 268;

    Frame8 = frame(page, QStringLiteral("Planner Options"), left, 4, w, 90);
    Label29 = label(Frame8, QStringLiteral("Planner Hours Shown:"), 10, 20);
    Label30 = label(Frame8, QStringLiteral("Start:"), 10, 54);
    Label27 = numberLabel(Frame8, QStringLiteral("00"), 46, 48);
    VScroll1 = scrollBar(Frame8, 0, 22, 0, 80, 44);
    Label31 = label(Frame8, QStringLiteral("End:"), 128, 54);
    Label28 = numberLabel(Frame8, QStringLiteral("23"), 160, 48);
    VScroll2 = scrollBar(Frame8, 1, 23, 23, 194, 44);

    Frame7 = frame(page, QStringLiteral("Alarm Options"), left, 98, w, 98);
    Label20 = label(Frame7, QStringLiteral("Play Sound on Alarm:"), 10, 20);
    Text10 = textBox(Frame7, 10, 38, w - 56);
    Command11 = button(Frame7, QStringLiteral("..."), w - 40, 37, 30);
    Command12 = button(Frame7, QStringLiteral("&Play Now"), 10, 66, 90);

    Frame6 = frame(page, QStringLiteral("VirOda Options"), left, 200, w, 50);
    Check8 = checkable<QCheckBox>(Frame6, QStringLiteral("&Keep Current VirOda Document Active"), 10, 22, w - 16);

    Frame2 = frame(page, QStringLiteral("Envelope Printing:"), left, 254, w, 112);
    Label3 = label(Frame2, QStringLiteral("Print the Envelope:"), 10, 22);
    Option11 = checkable<QRadioButton>(Frame2, QStringLiteral("&Left"), 10, 42, 70);
    Option12 = checkable<QRadioButton>(Frame2, QStringLiteral("&Right"), 84, 42, 70);
    Option13 = checkable<QRadioButton>(Frame2, QStringLiteral("&Center"), 158, 42, 80);
    Option13->setChecked(true);
    Check9 = checkable<QCheckBox>(Frame2, QStringLiteral("Top"), 10, 72, 80);

    Frame5 = frame(page, QStringLiteral("Marivex Options"), right, 4, w, 130);
    Check2 =
        checkable<WrappingCheckBox>(Frame5, QStringLiteral("&Show Events of The Day at Startup"), 10, 22, w - 16, 20);
    Label10 = label(Frame5, QStringLiteral("Number of days before event you should be reminded:"), 10, 54, 180, 48);
    Label11 = numberLabel(Frame5, QStringLiteral("01"), 196, 66);
    VScroll3 = scrollBar(Frame5, 1, 20, 1, 230, 62);

    Frame4 = frame(page, QStringLiteral("VirOda Printing:"), right, 138, w, 112);
    Check10 = checkable<QCheckBox>(Frame4, QStringLiteral("Print &Header"), 10, 22, w - 16);
    Check7 = checkable<WrappingCheckBox>(
        Frame4,
        QStringLiteral("&Auto WordWrap VirOda Print Jobs. (Adds carriage returns at set intervals to prevent printer "
                       "run off)."),
        10, 46, w - 16, 58);

    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });
    connect(VScroll3, &QScrollBar::valueChanged, this, [this] { VScroll3_Change(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
}

void Setup::buildPhonebookPage(QWidget *page) {
    Label12 = label(page, QStringLiteral("Names of custom phonebook fields:"), 12, 12);
    Label21 = label(page, QStringLiteral("1"), 22, 36);
    Text3 = textBox(page, 40, 33, 240);
    Label23 = label(page, QStringLiteral("2"), 22, 64);
    Text2 = textBox(page, 40, 61, 240);
    Label7 = label(page, QStringLiteral("Default Salutation:"), 12, 102);
    Text6 = textBox(page, 12, 119, 268);
    Check4 = checkable<QCheckBox>(page, QStringLiteral("&Tab Before Salutation"), 12, 156, 268);
    Check1 = checkable<QCheckBox>(page, QStringLiteral("Include &Phone Numbers and E-Mail"), 12, 188, 268);
    Label14 = label(page, QStringLiteral("With Reports."), 31, 207);
}

void Setup::buildInternetPage(QWidget *page) {
    Check6 = checkable<WrappingCheckBox>(
        page, QStringLiteral("&Use Internet Settings from Control Panel (Optimize for Internet Explorer)"), 12, 10, 530,
        20);
    Label22 = label(page,
                    QStringLiteral("By selecting this option you don't need to specify any of the other options "
                                   "listed below."),
                    31, 34, 510, 16);

    Frame3 = frame(page, QStringLiteral("Non Internet Explorer Options"), 10, 62, 536, 290);
    Label9 = label(Frame3, QStringLiteral("Click the button to the right of each box to select..."), 12, 24);
    Label4 = label(Frame3, QStringLiteral("Your Web Browser:"), 12, 54);
    Text8 = textBox(Frame3, 12, 71, 470);
    greyBox(Text8, QColor(0xC0, 0xC0, 0xC0));
    Command8 = button(Frame3, QStringLiteral("..."), 490, 70, 30);
    Label5 = label(Frame3, QStringLiteral("Your E-Mail Reader"), 12, 106);
    Text11 = textBox(Frame3, 12, 123, 470);
    greyBox(Text11, QColor(0xC0, 0xC0, 0xC0));
    Command13 = button(Frame3, QStringLiteral("..."), 490, 122, 30);
    Label8 = label(Frame3, QStringLiteral("Command Line Options for E-mail Reader to create new messages:"), 12, 162);
    Text12 = textBox(Frame3, 12, 179, 220, QStringLiteral("/n"));
    Text13 = textBox(Frame3, 236, 179, 160, QStringLiteral("+ recipient you click"));
    greyBox(Text13, QColor(0xE0, 0xE0, 0xE0));
    Text13->setFocusPolicy(Qt::NoFocus);
    Label17 = label(Frame3, QStringLiteral("Not needed for Eudora or Exchange"), 12, 210);

    connect(Check6, &QCheckBox::toggled, this, [this] { Check6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
}

void Setup::Form_Load() {
    TabStrip1->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i) Pages[i]->setVisible(i == 0);

    Vesk::CentreOnScreen(this);

    loadCheck(Check6, IEEnhancedOption);

    Text8->setText(StoredText(BrowserOption));
    Text11->setText(StoredText(EMailOption));
    Text12->setText(OptionText(EMailSettingsOption));
    if (vb::Trim(Text8->text()).isEmpty()) Text8->setText(programOf(StoredText(WebHandlerOption)));
    if (vb::Trim(Text11->text()).isEmpty()) Text11->setText(programOf(StoredText(MailHandlerOption)));

    Text10->setText(StoredText(AlarmSoundOption));

    loadCheck(Check2, EventStartOption);
    loadCheck(Check7, WordwrapOption);
    loadCheck(Check10, HeaderOption);
    loadCheck(Check8, KeepDocOption);

    loadScrollBar(VScroll3, EventDaysOption);
    loadScrollBar(VScroll1, PlannerStartOption);
    loadScrollBar(VScroll2, PlannerEndOption);

    const QString envelope = storedWord(EnvelopePrintingOption);
    if (envelope == QLatin1String("LEFT"))
        Option11->setChecked(true);
    else if (envelope == QLatin1String("RIGHT"))
        Option12->setChecked(true);
    else
        Option13->setChecked(true);

    loadCheck(Check9, EnvTopOption);

    Text4->setText(StoredText(WhiteOption));
    Text7->setText(StoredText(YellowOption));
    Text15->setText(StoredText(CalendarOption));

    const QString port = storedWord(ComPortOption);
    for (int i = 0; i < 8; ++i)
        if (port == QStringLiteral("COM%1").arg(i + 1)) ComOptions[i]->setChecked(true);

    const QString type = storedWord(ComTypeOption);
    if (type == QLatin1String("TONE")) Option9->setChecked(true);
    if (type == QLatin1String("PULSE")) Option10->setChecked(true);

    Text5->setText(StoredText(ComPrefixOption));
    Text1->setText(StoredText(ComInitOption));
    Text9->setText(StoredText(LocalAreaCodeOption));

    loadCheck(Check3, LogPhoneOption);
    loadCheck(Check5, CallerIDOption);
    loadCheck(Check1, LetterTelOption);
    loadCheck(Check4, LetterTabOption);

    Text6->setText(StoredText(DefaultSalOption));

    const QString dialer = vb::Trim(StoredText(DialerOption));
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
    Dir1->setCurrentIndex(QModelIndex());
    dir1Path_ = QDir::toNativeSeparators(drive);
}

void Setup::openDir1(const QString &folder) {
    const QModelIndex index = dirModel_->index(folder);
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
    if (FileExists(Text10->text())) sound::PlayWave(Text10->text());
}

void Setup::Check6_Click() {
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
    v.ieEnhanced = Check6->isChecked();
    v.comPort = 0;
    for (int i = 0; i < 8; ++i)
        if (ComOptions[i]->isChecked()) v.comPort = i + 1;
    v.comType = Option9->isChecked() ? 1 : Option10->isChecked() ? 2 : 0;
    v.comPrefix = Text5->text();
    v.comInit = Text1->text();
    v.letterTel = Check1->isChecked();
    v.logPhone = Check3->isChecked();
    v.letterTab = Check4->isChecked();
    v.defaultSal = Text6->text();
    v.dialer = Text14->text();
    v.localAreaCode = Text9->text();
    v.custom1 = Text3->text();
    v.custom2 = Text2->text();
    v.eventStart = Check2->isChecked();
    v.wordwrap = Check7->isChecked();
    v.header = Check10->isChecked();
    v.keepDoc = Check8->isChecked();
    v.envelope = Option11->isChecked() ? 0 : Option12->isChecked() ? 1 : 2;
    v.envTop = Check9->isChecked();
    v.callerId = Check5->isChecked();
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
    const PreferenceTargets targets = g_targets ? g_targets() : MainWindowTargets();
    ApplyPreferences(values(), targets, [this](int endHour) { VScroll2->setValue(endHour); });
    close();
}

// Esc presses Cancel.
void Setup::reject() {
    Command2_Click();
}

void Setup::closeEvent(QCloseEvent *event) {
    event->accept();
}

}  // namespace shell
