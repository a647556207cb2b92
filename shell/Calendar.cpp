#include "shell/Calendar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "books/EntryActions.h"
#include "books/Other.h"
#include "books/rules/BookContext.h"
#include "books/rules/BookFile.h"
#include "books/rules/EntryDelete.h"
#include "books/rules/EntrySummary.h"
#include "common/ControlEvents.h"
#include "common/HelpTopics.h"
#include "common/LineLists.h"
#include "common/ToolWindow.h"
#include "common/Options.h"
#include "common/PrinterIcon.h"
#include "common/ShellState.h"
#include "common/StatusHint.h"
#include "common/TextBoxes.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "planner/rules/AppointTable.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/clock/Clock.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/fonts/Colors.h"
#include "platform/help/Help.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/VbText.h"
#include "reminders/Form3.h"
#include "shell/MenuHintFilter.h"
#include "shell/OverflowIconStyle.h"
#include "shell/StartupRules.h"
#include "shell/rules/MenuHints.h"
#include "shell/rules/PaneTable.h"
#include "telephony/TelephonyLine.h"
#include "viroda/ViroDaPane.h"
#include "viroda/rules/ViroDaDocument.h"

using namespace Vesk;

namespace shell {

namespace {

QPointer<Calendar> g_instance;

// Some platforms (a bare X server, the offscreen one) name no theme and search no
// system folder; the program still wants the desktop's standard pictures. A
// platform without a theme of its own names none or only the fallback theme,
// which holds no standard pictures: it is not searched (reading that theme's
// large index costs the start more than all the pictures it draws).
void EnsureIconTheme() {
    const QString named = QIcon::themeName();
    if (!named.isEmpty() && named != QIcon::fallbackThemeName() &&
        !QIcon::fromTheme(QStringLiteral("document-save-symbolic")).isNull())
        return;
    QStringList searchPaths = QIcon::themeSearchPaths();
    QStringList iconDirs = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                     QStandardPaths::LocateDirectory);
    iconDirs << QStringLiteral("/usr/share/icons");
    for (const QString &dir : iconDirs)
        if (!searchPaths.contains(dir)) searchPaths << dir;
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QFrame *MakePanel(QWidget *parent, const QString &name) {
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    return f;
}

bool CarriesContactLine(const QMimeData &data) {
    return data.hasFormat(QString::fromLatin1(ContactMimeType));
}

// The value of the dragged control: the contact list's selected line, "" when none.
QString DraggedContactLine(const QMimeData &data) {
    return QString::fromUtf8(data.data(QString::fromLatin1(ContactMimeType)));
}

// A line of the contact list with the entry it shows: the entry's key and the
// record it was made from. The list is ordered by the keys, and whatever asks
// for the selected entry is given its key, never the line read back.
class ContactItem : public QListWidgetItem {
public:
    static constexpr int Type = QListWidgetItem::UserType + 1;
    explicit ContactItem(const books::ContactLine &entry) : QListWidgetItem(entry.line, nullptr, Type), key_(entry.line) {
        if (entry.record > 0) setData(Qt::UserRole, entry.record);
    }
    // The key of a line of the contact list; "" for a line that shows no entry.
    static QString KeyOf(const QListWidgetItem *item) {
        return item && item->type() == Type ? static_cast<const ContactItem *>(item)->key_ : QString();
    }
    bool operator<(const QListWidgetItem &other) const override {
        return books::ContactLineLess(key_, KeyOf(&other));
    }

private:
    QString key_;
};

}  // namespace

QIcon ThemeIcon(const QString &name) {
    QIcon icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    if (icon.isNull()) icon = QIcon::fromTheme(name);
    return icon;
}

// ---------------------------------------------------------------------------
// Contact list widget

ContactListWidget::ContactListWidget(QWidget *parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("List1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSortingEnabled(true);
    // A letter tab of a large book lists tens of thousands of lines.
    Vesk::LayOutLinesByWidest(this);
}

QString ContactListWidget::text() const {
    const QListWidgetItem *item = currentItem();
    return item && item->isSelected() ? ContactItem::KeyOf(item) : QString();
}

void ContactListWidget::appendSorted(const QStringList &lines) {
    if (lines.isEmpty()) return;
    std::vector<books::ContactLine> entries;
    entries.reserve(size_t(lines.size()));
    for (const QString &line : lines) entries.push_back({line, 0});
    appendSorted(entries);
}

void ContactListWidget::appendSorted(const std::vector<books::ContactLine> &entries) {
    if (entries.empty()) return;
    pendingLoad_ = nullptr;
    setSortingEnabled(false);
    if (count() == 0) {
        // An empty list takes the lines in its order, each line's key made once.
        std::vector<books::ContactLine> sorted = entries;
        books::SortContactLines(sorted);
        for (const books::ContactLine &e : sorted) addItem(new ContactItem(e));
        setSortingEnabled(true);
        return;
    }
    // Sorting once after the lines are in is far cheaper than a sorted insert of
    // each; the order is the same.
    for (const books::ContactLine &e : entries) addItem(new ContactItem(e));
    setSortingEnabled(true);
    sortItems(Qt::AscendingOrder);
}

void ContactListWidget::loadWhenShown(std::function<void()> load) {
    pendingLoad_ = nullptr;
    if (isVisible()) {
        load();
        return;
    }
    pendingLoad_ = std::move(load);
}

void ContactListWidget::showEvent(QShowEvent *event) {
    if (pendingLoad_) {
        const std::function<void()> load = std::move(pendingLoad_);
        pendingLoad_ = nullptr;
        load();
    }
    QListWidget::showEvent(event);
}

int ContactListWidget::selectedRecord() const {
    const QListWidgetItem *item = currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

QStringList ContactListWidget::lines() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << item(i)->text();
    return out;
}

QStringList ContactListWidget::mimeTypes() const {
    return {QString::fromLatin1(ContactMimeType)};
}

QMimeData *ContactListWidget::mimeData(const QList<QListWidgetItem *> &) const {
    auto *m = new QMimeData;
    // A drag from the list always carries the list's own value, selected line or not.
    // No plain text: the editor box must not paste the line where a drop there means
    // a letter heading.
    m->setData(QString::fromLatin1(ContactMimeType), text().toUtf8());
    return m;
}

void ContactListWidget::Drag() {
    pressTaken_ = true;
    startDrag(Qt::CopyAction);
}

void ContactListWidget::mousePressEvent(QMouseEvent *event) {
    pressTaken_ = false;
    QListWidget::mousePressEvent(event);
    emit MouseDown(event->button(), event->modifiers(), event->position());
}

void ContactListWidget::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() == Qt::NoButton) pressTaken_ = false;
    if (pressTaken_) return;
    emit MouseMove(event->buttons(), event->modifiers(), event->position());
    if (pressTaken_) {
        // The drag swallowed the release; the view must not think a drag is still
        // pending, or the next pointer move would start another.
        setState(NoState);
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void ContactListWidget::mouseReleaseEvent(QMouseEvent *event) {
    QListWidget::mouseReleaseEvent(event);
    emit MouseUp(event->button(), event->modifiers(), event->position());
}

void ContactListWidget::startDrag(Qt::DropActions) {
    auto *drag = new QDrag(this);
    drag->setMimeData(mimeData({}));
    drag->setPixmap(ThemeIcon(QStringLiteral("x-office-address-book")).pixmap(32, 32));
    drag->exec(Qt::CopyAction);
}

// ---------------------------------------------------------------------------
// Construction

Calendar::Calendar(QWidget *parent) : QMainWindow(parent) {
    g_instance = this;
    Vesk::AllowPrinting();
    EnsureIconTheme();
    InstallOverflowIconStyle();
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(QStringLiteral("Ruq Tavrel & Kivorama"));
    setWindowIcon(ThemeIcon(QStringLiteral("x-office-calendar")));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSizeF(8.25);
    setFont(designFont);

    programEnd_ = [this] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this) w->hide();
        QCoreApplication::exit(0);
    };

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CalendarClient"));
    central->setFixedSize(TwipsToPixels(9720), TwipsToPixels(6000));
    setCentralWidget(central);

    etLine1 = new telephony::TelephonyLine(this);
    etLine1->setObjectName(QStringLiteral("etLine1"));
    connect(etLine1, &telephony::TelephonyLine::OnCallerID, this, &Calendar::etLine1_OnCallerID);
    Data1 = new datacontrol::DataControl(planner::appoint::Shape(), this);
    Data1->setObjectName(QStringLiteral("Data1"));

    buildPanes(central);
    buildPhonebook(central);
    buildDialer(central);
    buildViroDa(central);

    Label8 = MakeLabel(central, QStringLiteral("Label8"), QString());
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(Label8, 8160, 5700, 1500, 255);
    OnLeftClick(Label8, this, &Calendar::Label8_Click);
    OnMouseMove(Label8, this, &Calendar::Label8_MouseMove);

    Check1 = new QCheckBox(QStringLiteral("Don't Delete -- Required"), central);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    connect(Check1, &QCheckBox::stateChanged, this, [this](int) { Check1_Click(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(TwipsToPixels(2400));
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2, 1);
    setStatusBar(StatusBar1);
    SetHintSink([panel = QPointer<QLabel>(StatusPanel2)](const QString &text) {
        if (panel) panel->setText(text);
    });

    menuFilter_ = new MenuHintFilter([this](uint32_t param) { Msghook1_Message(287, param, 0); }, this);
    menuFilter_->setHelpRequest([this](int topic) { ShowHelpTopic(topic); });
    help::SetPlacement(PlaceOverMainWindow);
    buildMenus();
    buildToolbars();

    Timer1 = new clk::MinuteTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &clk::MinuteTimer::timeout, this, &Calendar::Timer1_Timer);
    Timer1->start();
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(25000);
    connect(Timer3, &QTimer::timeout, this, &Calendar::Timer3_Timer);
    Timer3->start();

    // The phonebook pane's entry buttons act on the selected line of the book shown.
    connect(Command3, &QPushButton::clicked, this, &Calendar::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Calendar::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Calendar::Command5_Click);
    connect(Command26, &QPushButton::clicked, this, &Calendar::Command26_Click);
    // Closing the Other Associates window leaves no line selected and so no summary.
    books::Other::SetUnloadHook([list = QPointer<ContactListWidget>(List1), summary = QPointer<QLabel>(Label17)] {
        if (list) {
            list->clearSelection();
            list->setCurrentItem(nullptr);
        }
        if (summary) summary->clear();
    });
    connect(List1, &QListWidget::itemSelectionChanged, this, &Calendar::List1_Click);
    connect(List1, &ContactListWidget::MouseDown, this, &Calendar::List1_MouseDown);
    connect(List1, &ContactListWidget::MouseMove, this, &Calendar::List1_MouseMove);
    connect(List1, &ContactListWidget::MouseUp, this, &Calendar::List1_MouseUp);
    connect(TButtonMove, &QPushButton::clicked, this, &Calendar::TButtonMove_Click);
    OnDragDrop(
        Image2,
        [](const QMimeData &data) {
            return CarriesContactLine(data) || data.hasFormat(QString::fromLatin1(ViroDaHandleMimeType));
        },
        [this](const QMimeData &data) {
            TrashDrop drop = TrashDrop::Other;
            if (data.hasFormat(QString::fromLatin1(ViroDaHandleMimeType)))
                drop = TrashDrop::ViroDaHandle;
            else if (isContactDrag(DraggedContactLine(data)))
                drop = TrashDrop::ContactEntry;
            Image2_DragDrop(drop);
        });
    SetEntryHost(this);
    SetMainWindowHost(this);
    connectPlanner();
    OnLeftClick(Image8, this, &Calendar::Image8_Click);
    OnMouseMove(Image8, this, &Calendar::Image8_MouseMove);
    OnLeftClick(Picture5, this, &Calendar::Picture5_Click);
    InstallPrinterNotices(StatusBar1);
    SetPrinterBusySink([icon = QPointer<QLabel>(Image8), shape = QPointer<QFrame>(Shape10)](bool shown) {
        if (icon) icon->setVisible(shown);
        if (shape && !shown) shape->hide();
    });

    SetContactListView(this);
    // As designed: the planner pane's controls are the ones shown.
    for (const PaneControlState &s : PaneVisibility(PlannerPane, 1, false))
        if (QWidget *w = control(s.control)) w->setVisible(s.shown);
    highlightPane(PlannerPane);
    Timer1_Timer();
}

Calendar::~Calendar() {
    // Controls still signal while they are taken down (focus leaving a view, a
    // box losing its text); none of that may reach a window that is going away.
    for (QObject *child : findChildren<QObject *>()) child->disconnect(this);
    if (books::CurrentContactListView() == this) books::SetContactListView(nullptr);
    if (books::CurrentEntryHost() == this) books::SetEntryHost(nullptr);
    if (CurrentMainWindowHost() == this) SetMainWindowHost(nullptr);
    SetHintSink(nullptr);
    SetPrinterBusySink(nullptr);
    if (tray_) tray_->hide();
}

Calendar *Calendar::instance() {
    return g_instance.data();
}

planner::PlannerControls Calendar::plannerControls() const {
    planner::PlannerControls c;
    c.Data1 = Data1;
    c.SSDay1 = SSDay1;
    c.SSMonth1 = SSMonth1;
    c.SSYear1 = SSYear1;
    c.Label1 = Label1;
    c.Picture6 = Picture6;
    return c;
}

QWidget *Calendar::control(const QString &name) const {
    return findChild<QWidget *>(name);
}

void Calendar::buildPanes(QWidget *central) {
    // Pane buttons with their captions.
    const QString captions[3] = {QStringLiteral("Planner"), QStringLiteral("Phonebook"), QStringLiteral("Dialer")};
    const QString captionNames[3] = {QStringLiteral("Label9"), QStringLiteral("Label14"), QStringLiteral("Label13")};
    for (int i = 0; i < 3; ++i) {
        auto *button = MakeLabel(central, QStringLiteral("Picture1_%1").arg(i), QString());
        button->setFrameStyle(QFrame::Panel | QFrame::Raised);
        button->setLineWidth(2);
        button->setAutoFillBackground(true);
        QPalette p = button->palette();
        QLinearGradient g(0, 0, 0, TwipsToPixels(360));
        g.setColorAt(0, QColor(250, 250, 250));
        g.setColorAt(1, QColor(200, 208, 224));
        p.setBrush(QPalette::Window, g);
        button->setPalette(p);
        PlaceTwips(button, 90 + i * 1080, 60, 1080, 360);
        OnMouseMove(button, [this, i] { Picture1_MouseMove(i); });
        OnLeftClick(button, [this, i] { Picture1_Click(i); });
        OnDragDrop(button, CarriesContactLine,
                   [this, i](const QMimeData &data) { Picture1_DragDrop(i, DraggedContactLine(data)); });
        Picture1[static_cast<size_t>(i)] = button;

        auto *caption = MakeLabel(button, captionNames[i], captions[i]);
        caption->setAlignment(Qt::AlignCenter);
        // The caption covers its text only: around it the button itself takes a
        // dropped contact, which the phonebook and dialer captions refuse.
        QFont boldCaption = caption->font();
        boldCaption.setBold(true);
        const QFontMetrics fm(boldCaption);
        QRect text(0, 0, std::min(fm.horizontalAdvance(captions[i]) + 6, button->width() - 4), fm.height());
        text.moveCenter(button->rect().center());
        caption->setGeometry(text);
    }
    Label9 = findChild<QLabel *>(QStringLiteral("Label9"));
    Label14 = findChild<QLabel *>(QStringLiteral("Label14"));
    Label13 = findChild<QLabel *>(QStringLiteral("Label13"));
    OnMouseMove(Label9, this, &Calendar::Label9_MouseMove);
    OnMouseMove(Label14, this, &Calendar::Label14_MouseMove);
    OnMouseMove(Label13, this, &Calendar::Label13_MouseMove);
    OnLeftClick(Label9, this, &Calendar::Label9_Click);
    OnLeftClick(Label14, this, &Calendar::Label14_Click);
    OnLeftClick(Label13, this, &Calendar::Label13_Click);
    OnDragDrop(Label9, CarriesContactLine,
               [this](const QMimeData &data) { Label9_DragDrop(DraggedContactLine(data)); });
    // The phonebook and dialer captions take a dropped contact and do nothing
    // with it: it does not reach the button behind them.
    for (QLabel *caption : {Label14, Label13}) OnDragDrop(caption, CarriesContactLine, [](const QMimeData &) {});

    // Trash can and its two animation stages.
    const QPixmap trash = ThemeIcon(QStringLiteral("user-trash")).pixmap(32, 32);
    Image2 = MakeLabel(central, QStringLiteral("Image2"), QString());
    Image2->setPixmap(trash);
    Image2->setAlignment(Qt::AlignCenter);
    PlaceTwips(Image2, 3390, 0, 480, 480);
    Image2->setToolTip(QStringLiteral("Trash"));
    Image5 = MakeLabel(central, QStringLiteral("Image5"), QString());
    Image5->setPixmap(trash);
    Image5->setScaledContents(true);
    PlaceTwips(Image5, 3390, 0, 495, 495);
    Image5->hide();
    Image6 = MakeLabel(central, QStringLiteral("Image6"), QString());
    Image6->setPixmap(trash);
    Image6->setScaledContents(true);
    PlaceTwips(Image6, 3330, 0, 615, 615);
    Image6->hide();

    // Planner: month view, year button and panel, date caption, day view.
    SSMonth1 = new sscal::SSMonth(central);
    SSMonth1->setObjectName(QStringLiteral("SSMonth1"));
    PlaceTwips(SSMonth1, 90, 480, 3365, 2460);
    Command1 = MakeButton(central, QStringLiteral("Command1"), QStringLiteral("Yea&r"));
    PlaceTwips(Command1, 90, 3000, 900, 330);

    Label1 = MakeLabel(central, QStringLiteral("Label1"), QString());
    QFont dateFont(QStringLiteral("Arial"));
    dateFont.setPointSize(12);
    dateFont.setBold(true);
    Label1->setFont(dateFont);
    Label1->setStyleSheet(QStringLiteral("color: rgb(0,0,128)"));
    PlaceTwips(Label1, 3960, 60, 5300, 360);
    SSDay1 = new sscal::SSDay(central);
    SSDay1->setObjectName(QStringLiteral("SSDay1"));
    PlaceTwips(SSDay1, 3960, 480, 5700, 5145);

    Picture6 = MakePanel(central, QStringLiteral("Picture6"));
    Picture6->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PlaceTwips(Picture6, 3960, 60, 5700, 5565);
    SSYear1 = new sscal::SSYear(Picture6);
    SSYear1->setObjectName(QStringLiteral("SSYear1"));
    SSYear1->setGeometry(Picture6->rect().adjusted(2, 2, -2, -2));
    Picture6->hide();
}

void Calendar::buildPhonebook(QWidget *central) {
    // The entry panel: entry toolbar, e-mail and web buttons, book labels.
    Picture2 = MakePanel(central, QStringLiteral("Picture2"));
    PlaceTwips(Picture2, 3960, 60, 5700, 660);
    KivToolbar = new QToolBar(Picture2);
    KivToolbar->setObjectName(QStringLiteral("KivToolbar"));
    KivToolbar->setIconSize(QSize(16, 16));
    KivToolbar->setGeometry(0, 0, TwipsToPixels(5700), TwipsToPixels(360));
    Command3 = MakeButton(Picture2, QStringLiteral("Command3"), QStringLiteral("&E-Mail"));
    Command3->setToolTip(QStringLiteral("Send Entry E-Mail"));
    PlaceTwips(Command3, 60, 375, 840, 270);
    Command4 = MakeButton(Picture2, QStringLiteral("Command4"), QStringLiteral("&Web"));
    Command4->setToolTip(QStringLiteral("Go to Entry's Web Page"));
    PlaceTwips(Command4, 960, 375, 840, 270);
    QFont bold = font();
    bold.setBold(true);
    Label18 = MakeLabel(Picture2, QStringLiteral("Label18"), QStringLiteral("Yellow Pages"));
    Label18->setFont(bold);
    // Each book's colour as the label's ground, with dark text that stays readable on it.
    Label18->setStyleSheet(QStringLiteral("color: rgb(0,0,0); background: rgb(255,255,0)"));
    Label18->setAlignment(Qt::AlignCenter);
    PlaceTwips(Label18, 1920, 360, 1800, 285);
    Label19 = MakeLabel(Picture2, QStringLiteral("Label19"), QStringLiteral("White Pages"));
    Label19->setFont(bold);
    Label19->setStyleSheet(
        QStringLiteral("color: rgb(0,0,0); background: rgb(255,255,255); border: 1px solid rgb(128,128,128)"));
    Label19->setAlignment(Qt::AlignCenter);
    PlaceTwips(Label19, 1920, 360, 1800, 285);
    Label19->hide();
    Command25 = MakeButton(Picture2, QStringLiteral("Command25"), QStringLiteral("&Hang Up"));
    PlaceTwips(Command25, 3900, 335, 1095, 300);
    Command25->hide();

    // The letter-tab panel.
    Picture4 = MakePanel(central, QStringLiteral("Picture4"));
    Picture4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PlaceTwips(Picture4, 3960, 780, 870, 4845);
    for (int i = 0; i < books::TabCount; ++i) {
        auto *tab = MakeButton(Picture4, QStringLiteral("Command23_%1").arg(i), books::TabCaption(i));
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::TabFocus);
        if (i < 14)
            PlaceTwips(tab, 60, 360 + i * 240, 255, i == 13 ? 330 : 255);
        else
            PlaceTwips(tab, 330, 480 + (i - 14) * 240, 255, 255);
        connect(tab, &QPushButton::clicked, this, [this, i] { Command23_Click(i); });
        OnMouseMove(tab, [this, i] { Command23_MouseMove(i); });
        Command23[static_cast<size_t>(i)] = tab;
    }
    // The tab the list shows stands out, held down in dark blue. A style sheet
    // costs each of its controls work when the window is first shown; the tabs
    // start hidden behind the planner and take theirs when they first show.
    OnFirstShown(Picture4, [tabs = Command23] {
        for (QPushButton *tab : tabs)
            tab->setStyleSheet(
                QStringLiteral("QPushButton { padding: 0px }"
                               "QPushButton:checked { background: rgb(0,0,128); color: white;"
                               " font-weight: bold; border: 1px solid rgb(0,0,64) }"));
    });
    TButtonMove = MakeButton(Picture4, QStringLiteral("TButtonMove"), QStringLiteral("Move"));
    PlaceTwips(TButtonMove, 60, 3960, 585, 300);
    PhonebookToolbar = new QToolBar(Picture4);
    PhonebookToolbar->setObjectName(QStringLiteral("PhonebookToolbar"));
    PhonebookToolbar->setIconSize(QSize(16, 16));
    PhonebookToolbar->setGeometry(2, TwipsToPixels(4320), TwipsToPixels(870) - 4, TwipsToPixels(450));
    // Two buttons in a narrow panel: no room for the toolbar's usual margins.
    PhonebookToolbar->setStyleSheet(
        QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px }"
                       "QToolButton { padding: 1px; margin: 0px }"));
    for (auto [key, tip, icon] : {std::tuple{"Yellow", "Switch to Yellow Pages", "x-office-address-book"},
                                  std::tuple{"White", "Switch to White Pages", "system-users"}}) {
        QAction *a =
            addButton(PhonebookToolbar, QString::fromLatin1(key), QString::fromLatin1(tip), QString::fromLatin1(icon));
        connect(a, &QAction::triggered, this,
                [this, k = QString::fromLatin1(key)] { PhonebookToolbar_ButtonClick(k); });
    }

    List1 = new ContactListWidget(central);
    PlaceTwips(List1, 4890, 780, 3510, 2430);
    Command26 = MakeButton(central, QStringLiteral("Command26"), QStringLiteral("&Company"));
    PlaceTwips(Command26, 8490, 780, 1170, 375);
    Command5 = MakeButton(central, QStringLiteral("Command5"), QStringLiteral("Open &File"));
    PlaceTwips(Command5, 8490, 1230, 1170, 375);

    Label17 = MakeLabel(central, QStringLiteral("Label17"), QString());
    Label17->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: rgb(192,192,192)"));
    Label17->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label17->setWordWrap(true);
    PlaceTwips(Label17, 4890, 3300, 4770, 2235);
}

void Calendar::buildDialer(QWidget *central) {
    Label21 = MakeLabel(central, QStringLiteral("Label21"), QStringLiteral("Phone Dialer"));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(24);
    Label21->setFont(title);
    Label21->setStyleSheet(QStringLiteral("color: rgb(0,0,128)"));
    Label21->setAlignment(Qt::AlignCenter);
    PlaceTwips(Label21, 4875, 720, 2730, 615);

    Label16 = MakeLabel(central, QStringLiteral("Label16"), QString());
    QFont number(QStringLiteral("Arial"));
    number.setPointSize(12);
    number.setBold(true);
    Label16->setFont(number);
    Label16->setStyleSheet(QStringLiteral("color: rgb(255,0,0); background: rgb(192,192,192)"));
    Label16->setAlignment(Qt::AlignCenter);
    // Narrower and lower than the first design, which ran under "&Clear All" and the keypad.
    PlaceTwips(Label16, 4080, 1560, 3000, 345);

    Picture3 = MakePanel(central, QStringLiteral("Picture3"));
    PlaceTwips(Picture3, 5280, 1920, 1455, 1935);
    const char *keys[12] = {"&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9", "&*", "&0", ","};
    for (int k = 0; k < 12; ++k) {
        auto *b = MakeButton(Picture3, QStringLiteral("Command%1").arg(8 + k), QString::fromLatin1(keys[k]));
        // 480 twips apart; the keys are as wide as their spacing so that neighbours meet
        // rather than overlap by a pixel.
        PlaceTwips(b, (k % 3) * 480, (k / 3) * 480, 480, 480);
        Keypad[static_cast<size_t>(k)] = b;
    }
    Command21 = MakeButton(central, QStringLiteral("Command21"), QStringLiteral("&Clear All"));
    PlaceTwips(Command21, 7200, 1680, 1095, 375);
    Command20 = MakeButton(central, QStringLiteral("Command20"), QStringLiteral("&Back"));
    PlaceTwips(Command20, 7200, 2160, 1095, 345);
    Command24 = MakeButton(central, QStringLiteral("Command24"), QStringLiteral("&Send"));
    PlaceTwips(Command24, 7200, 2640, 1095, 375);
    Command22 = MakeButton(central, QStringLiteral("Command22"), QStringLiteral("&Hang Up"));
    PlaceTwips(Command22, 7200, 3120, 1095, 375);
    Command22->setEnabled(false);
    Command2 = MakeButton(central, QStringLiteral("Command2"), QStringLiteral("&External Dialer"));
    QFont small = font();
    small.setPointSize(7);
    Command2->setFont(small);
    PlaceTwips(Command2, 7200, 3600, 1095, 375);

    MSComm1 = new serial::SerialPort(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    MSComm2 = new serial::SerialPort(this);
    MSComm2->setObjectName(QStringLiteral("MSComm2"));
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(3000);
    connect(Timer4, &QTimer::timeout, this, &Calendar::Timer4_Timer);
    connect(MSComm2, &serial::SerialPort::received, this, [this] { MSComm2_OnComm(); });
    static constexpr void (Calendar::*keypad[12])() = {
        &Calendar::Command8_Click,  &Calendar::Command9_Click,  &Calendar::Command10_Click, &Calendar::Command11_Click,
        &Calendar::Command12_Click, &Calendar::Command13_Click, &Calendar::Command14_Click, &Calendar::Command15_Click,
        &Calendar::Command16_Click, &Calendar::Command17_Click, &Calendar::Command18_Click, &Calendar::Command19_Click};
    for (int k = 0; k < 12; ++k) connect(Keypad[static_cast<size_t>(k)], &QPushButton::clicked, this, keypad[k]);
    connect(Command20, &QPushButton::clicked, this, &Calendar::Command20_Click);
    connect(Command21, &QPushButton::clicked, this, &Calendar::Command21_Click);
    connect(Command24, &QPushButton::clicked, this, &Calendar::Command24_Click);
    connect(Command22, &QPushButton::clicked, this, &Calendar::Command22_Click);
    connect(Command25, &QPushButton::clicked, this, &Calendar::Command25_Click);
    connect(Command2, &QPushButton::clicked, this, &Calendar::Command2_Click);
    InstallKeyPreview(this, [this](QChar key) { Form_KeyPress(key); });
    GuardPasteIntoTextBoxes();
}

telephony::DialerControls Calendar::dialerControls() const {
    telephony::DialerControls c;
    c.Label16 = Label16;
    c.Picture3 = Picture3;
    c.Keypad = Keypad;
    c.Command24 = Command24;
    c.Command22 = Command22;
    c.Command25 = Command25;
    c.MSComm1 = MSComm1;
    return c;
}

void Calendar::buildViroDa(QWidget *central) {
    Image7 = MakeLabel(central, QStringLiteral("Image7"), QString());
    Image7->setPixmap(ThemeIcon(QStringLiteral("x-office-document")).pixmap(24, 24));
    Image7->setAlignment(Qt::AlignCenter);
    PlaceTwips(Image7, 2975, 2955, 480, 480);
    // The hint shows before a move that starts a drag.
    OnDragOut(Image7, [this] { dragViroDaHandle(); });
    OnMouseMove(Image7, this, &Calendar::Image7_MouseMove);

    Label4 = MakeLabel(central, QStringLiteral("Label4"), QStringLiteral("VirOda"));
    QFont bold = font();
    bold.setBold(true);
    Label4->setFont(bold);
    PlaceTwips(Label4, 120, 3450, 2925, 270);

    Text4 = new QPlainTextEdit(central);
    Text4->setObjectName(QStringLiteral("Text4"));
    QFont docFont(QStringLiteral("Arial"));
    docFont.setPointSizeF(8.25);
    docFont.setBold(true);
    Text4->setFont(docFont);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = Text4->palette();
    p.setColor(QPalette::Base, Qt::white);
    Text4->setPalette(p);
    PlaceTwips(Text4, 90, 3720, 3365, 1905);
    LeaveCommandKeysToShortcuts(Text4, [this](const QKeySequence &key) { return isMenuKey(key); });
    Text4->setAcceptDrops(true);
    // Drops land on the editor's viewport, not on the editor itself. A to-do line
    // carries its task text, and no plain text that the box would paste.
    auto toDoLine = [](const QMimeData &data) {
        return data.hasFormat(QString::fromLatin1(reminders::TodoTaskMimeType)) && !CarriesContactLine(data);
    };
    OnDragDrop(
        Text4->viewport(), [toDoLine](const QMimeData &data) { return CarriesContactLine(data) || toDoLine(data); },
        [this, toDoLine](const QMimeData &data) {
            if (!toDoLine(data)) {
                Text4_DragDrop(DraggedContactLine(data));
                return;
            }
            const QString line = QString::fromUtf8(data.data(QString::fromLatin1(reminders::TodoTaskMimeType)));
            Text4_DragDrop(line, line);
        });
    connect(Text4, &QPlainTextEdit::textChanged, this, &Calendar::Text4_Change);

    auto oneButtonBar = [this](QFrame *panel, const QString &barName, const QString &tip, const QString &icon,
                               void (Calendar::*command)()) {
        auto *bar = new QToolBar(panel);
        bar->setObjectName(barName);
        bar->setIconSize(QSize(12, 12));
        bar->setGeometry(panel->rect());
        bar->setStyleSheet(
            QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px }"
                           "QToolButton { padding: 0px; margin: 0px }"));
        QAction *a = bar->addAction(ThemeIcon(icon), QString());
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, command);
        return bar;
    };
    PictureMax = MakePanel(central, QStringLiteral("PictureMax"));
    PlaceTwips(PictureMax, 3200, 3450, 255, 255);
    Toolbar3 = oneButtonBar(PictureMax, QStringLiteral("Toolbar3"), QStringLiteral("Maximize VirOda"),
                            QStringLiteral("view-fullscreen"), &Calendar::Toolbar3_Click);
    OnMouseMove(Toolbar3, this, &Calendar::Toolbar3_MouseMove);
    PictureMin = MakePanel(central, QStringLiteral("PictureMin"));
    PlaceTwips(PictureMin, 9360, 130, 320, 265);
    Toolbar5 = oneButtonBar(PictureMin, QStringLiteral("Toolbar5"), QStringLiteral("Minimize VirOda"),
                            QStringLiteral("view-restore"), &Calendar::Toolbar5_ButtonClick);
    OnMouseMove(Toolbar5, this, &Calendar::Toolbar5_MouseMove);
    PictureMin->hide();

    Picture5 = MakePanel(central, QStringLiteral("Picture5"));
    PlaceTwips(Picture5, 3480, 5370, 290, 255);
    Image8 = MakeLabel(Picture5, QStringLiteral("Image8"), QString());
    Image8->setPixmap(ThemeIcon(QStringLiteral("printer")).pixmap(16, 16));
    Image8->setGeometry(0, 0, TwipsToPixels(270), TwipsToPixels(240));
    Image8->hide();
    Shape10 = MakePanel(central, QStringLiteral("Shape10"));
    Shape10->setFrameStyle(QFrame::Box);
    PlaceTwips(Shape10, 3480, 5100, 290, 255);
    Shape10->hide();
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void Calendar::Form_Load() {
    BookRequest = -1;
    // The menu filter stands in for the message hook (menu selection); the tray
    // icon's double click arrives as its callback message.
    InitTray();

    CurrentBook = 1;
    CurrentBookFile = books::YellowBookFile;
    // The contact list starts hidden behind the planner: its first tab is read
    // from the book when the list is first shown, so a large book holds up
    // nothing the window shows at start.
    clearSummary();
    clearContactList();
    CurrentTab = books::TabName(0);
    markCurrentTab();
    List1->loadWhenShown([] { books::LoadContactList(); });

    const StartupOptions o = ReadStartupOptions();
    // Work beside the program (the deep check of the planner file, the day marks
    // outside the month view) waits until the window has first been drawn.
    Data1->holdBesideWork(true);
    Data1->setDatabaseName(o.plannerDatabase);
    if (QAction *clock = menuItem(QStringLiteral("twentyfourhr"))) clock->setChecked(o.twentyFourHour);
    applyStartupFonts(o);
    Label16->setText(o.lastNumber);
    if (o.callerId) etLine1->setDeviceActive(true);
    Label1->setText(clk::Format(clk::Today(), QStringLiteral("dddd, mmmm dd, yyyy")));
    SSDay1->setLastHour(o.plannerLastHour);
    SSDay1->setFirstHour(o.plannerFirstHour);
    if (o.keptDocument) loadKeptDocument(*o.keptDocument);

    Label9->setStyleSheet(QStringLiteral("color: rgb(0,0,128)"));
    Label13->setStyleSheet(QStringLiteral("color: rgb(0,0,0)"));
    Label14->setStyleSheet(QStringLiteral("color: rgb(0,0,0)"));

    show();
    placeCentred();
    if (QWindow *window = windowHandle())
        OnFirstExposed(window, [this] { releaseBesideWork(); });
    else
        releaseBesideWork();
    // The digest places itself beside the main window where that now stands.
    ShowEventsForToday(o.showEventsWindow);
    FinishPlannerStartup(plannerControls());
    Timer1_Timer();
}

void Calendar::applyStartupFonts(const StartupOptions &o) {
    auto apply = [](QWidget *w, const FontTriple &t, bool colourAsText, sscal::SSDay *day) {
        QFont f = w->font();
        if (t.name) f.setFamily(*t.name);
        if (t.size && *t.size > 0) f.setPointSizeF(*t.size);
        w->setFont(f);
        if (!t.colour) return;
        // A colour that is no number is skipped, as every failing step is.
        QColor c;
        if (const auto v = StoredColour(*t.colour))
            c = colors::FromBgr(*v);
        else if (colourAsText)
            c = QColor::fromString(*t.colour);
        if (!c.isValid()) return;
        if (day) {
            day->setForeColor(c);
            return;
        }
        QPalette p = w->palette();
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::WindowText, c);
        w->setPalette(p);
    };
    apply(Text4, o.docFont, false, nullptr);
    apply(SSDay1, o.planFont, true, SSDay1);
    apply(List1, o.listFont, false, nullptr);
}

void Calendar::loadKeptDocument(const QString &path) {
    viroda::LoadKeptVirOda(viroDaControls(), path);
}

void Calendar::placeCentred() {
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize screenTwips = screen->geometry().size() * TwipsPerPixel;
    const QSize windowTwips = frameGeometry().size() * TwipsPerPixel;
    const QPoint topLeft = CentredTopLeft(screenTwips, windowTwips);
    move(screen->geometry().topLeft() + QPoint(TwipsToPixels(topLeft.x()), TwipsToPixels(topLeft.y())));
}

void Calendar::closeEvent(QCloseEvent *event) {
    bool cancel = false;
    Form_QueryUnload(cancel, 0);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void Calendar::Form_QueryUnload(bool &cancel, int) {
    // Closing stops only for a VirOda text the user asked to save and did not.
    cancel = false;
    Form_Unload(cancel);
}

void Calendar::Form_Unload(bool &cancel) {
    cancel = false;
    if (unloaded_) return;
    unloaded_ = true;
    etLine1->setDeviceActive(false);
    if (VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(QStringLiteral("Save your VirOda changes?"),
                                           dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Save"));
        // A save that did not happen (its dialog cancelled, the file not written)
        // keeps the program open with the text.
        if (answer == dialogs::vbYes && !viroda::SaveVirOda(viroDaControls())) {
            unloaded_ = false;
            cancel = true;
            return;
        }
        VirOdaChanged = 0;
    }
    // A print job running under this close ends with the program, its output
    // abandoned.
    Vesk::StopPrintingForExit();
    Label4->setText(viroda::UntitledCaption);
    DeleteIcon();
    Timer1->stop();
    Timer3->stop();
    if (programEnd_) programEnd_();
}

void Calendar::ExitProgram() {
    close();
}

void Calendar::Text4_Change() {
    VirOdaChanged = 1;
}

// ---------------------------------------------------------------------------
// Notification-area icon and the hooked messages

void Calendar::InitTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    if (!tray_) {
        tray_ = new QSystemTrayIcon(windowIcon(), this);
        tray_->setObjectName(QStringLiteral("TrayIcon"));
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick) Msghook1_Message(1537, 0, 515);
        });
    }
    tray_->setToolTip(QStringLiteral("Ruq Tavrel and Kiv"));
    tray_->show();
}

void Calendar::DeleteIcon() {
    if (!tray_) return;
    tray_->setToolTip(QString());
    tray_->hide();
}

bool Calendar::trayIconShown() const {
    return tray_ && tray_->isVisible();
}

void Calendar::Msghook1_Message(int message, uint32_t wordParam, int32_t longParam) {
    if (message == 287) {
        ShowMenuHint(wordParam);
        return;
    }
    if (message == 1537 && (longParam == 515 || longParam == 518)) {
        // Lifted above other programs' windows without staying on top.
        showNormal();
        raise();
        activateWindow();
    }
}

// ---------------------------------------------------------------------------
// Clock and help

void Calendar::Timer1_Timer() {
    const QAction *clock = menuItem(QStringLiteral("twentyfourhr"));
    const bool h24 = clock && clock->isChecked();
    // Both texts change only when a minute turns (every time zone's offset is
    // a whole number of minutes) or the mode changes: a tick between, with the
    // clock not set back, has nothing to compare and reads no time zone.
    const qint64 now = clk::NowMSecsSinceEpoch();
    if (h24 == clockTextsOf24_ && now >= clockTextsRead_ && now < clockTextsUntil_) return;
    clockTextsOf24_ = h24;
    clockTextsRead_ = now;
    clockTextsUntil_ = (now / 60000 + 1) * 60000;
    const QString text = clk::Format(clk::Now(), h24 ? QStringLiteral("Short Time") : QStringLiteral("Medium Time"));
    if (Label8->text() != text) Label8->setText(text);
    const QString date = clk::Format(clk::Today(), QStringLiteral("dddd, mmmm dd, yyyy"));
    if (StatusPanel1->text() != date) StatusPanel1->setText(date);
}

void Calendar::twentyfourhr_Click() {
    QAction *clock = menuItem(QStringLiteral("twentyfourhr"));
    clock->setChecked(!clock->isChecked());
    StoreOption(TwentyFourHourOption, clock->isChecked());
    Timer1_Timer();
}

void Calendar::Label8_Click() {
    twentyfourhr_Click();
}

void Calendar::ShowHelpTopic(int topic) {
    help::ShowHelpContents(paths::JoinName(paths::ShareFolder(), QStringLiteral("\\help\\") + HelpPageForTopic(topic)));
}

void Calendar::helpme_Click() {
    help::ShowHelpContents(paths::JoinName(paths::ShareFolder(), QStringLiteral("\\help\\index.html")));
}

// ---------------------------------------------------------------------------
// Panes

void Calendar::Picture1_Click(int index) {
    if (index < 0 || index > 2) return;
    const bool maximized = PixelsToTwips(Text4->width()) >= ViroDaMaximizedTwips;
    for (const PaneControlState &s : PaneVisibility(index, CurrentBook, maximized))
        if (QWidget *w = control(s.control)) w->setVisible(s.shown);
    highlightPane(index);
    if (index == PhonebookPane) ShowHint(QStringLiteral("Click a letter on the virtual rolodex."));
}

void Calendar::highlightPane(int index) {
    QLabel *captions[3] = {Label9, Label14, Label13};
    for (int i = 0; i < 3; ++i) {
        QFont f = captions[i]->font();
        f.setBold(i == index);
        captions[i]->setFont(f);
        const QColor c = i == index ? PaneCaptionActive : PaneCaptionInactive;
        captions[i]->setStyleSheet(QStringLiteral("color: %1").arg(c.name()));
    }
}

bool Calendar::isContactDrag(const QString &value) const {
    return value.isEmpty() || value == List1->text();
}

void Calendar::Picture1_DragDrop(int, const QString &value) {
    if (!isContactDrag(value)) return;
    Chmenu->popup(QCursor::pos());
}

void Calendar::Label9_DragDrop(const QString &value) {
    if (!isContactDrag(value)) return;
    Picture1_DragDrop(0, List1->text());
}

// ---------------------------------------------------------------------------
// Phonebook

void Calendar::Command23_Click(int index) {
    books::ShowLetterTab(index);
    markCurrentTab();
}
void Calendar::SwitchToYellowPages() {
    books::SwitchToYellowPages();
}
void Calendar::SwitchToWhitePages() {
    books::SwitchToWhitePages();
}
void Calendar::PhonebookToolbar_ButtonClick(const QString &key) {
    books::SwitchBookByKey(key);
}
void Calendar::Check1_Click() {
    books::HandlePhonebookRequests();
}

void Calendar::clearContactList() {
    List1->dropPendingLoad();
    List1->clear();
}
void Calendar::appendContactLines(const QStringList &lines) {
    List1->appendSorted(lines);
}
void Calendar::appendContactEntries(const std::vector<books::ContactLine> &entries) {
    List1->appendSorted(entries);
    markCurrentTab();
}
void Calendar::markCurrentTab() {
    const int current = books::TabIndexOf(CurrentTab);
    for (int i = 0; i < books::TabCount; ++i)
        if (QPushButton *tab = Command23[static_cast<size_t>(i)]) tab->setChecked(i == current);
}
void Calendar::clearSummary() {
    Label17->clear();
}
void Calendar::showBookLabel(int book) {
    Label18->setVisible(book == 1);
    Label19->setVisible(book == 2);
}

// ---------------------------------------------------------------------------
// The entry commands' and the trash can's view of the window

int Calendar::selectedIndex() const {
    const QListWidgetItem *item = List1->currentItem();
    return item && item->isSelected() ? List1->row(item) : -1;
}
QString Calendar::selectedLine() const {
    return List1->text();
}
int Calendar::selectedRecord() const {
    return List1->selectedRecord();
}
bool Calendar::contactListVisible() const {
    return !List1->isHidden();
}
QString Calendar::currentBookFile() const {
    return CurrentBookFile;
}

void Calendar::refreshContactList() {
    List1->clear();
    books::LoadContactList();
    Label17->clear();
}

void Calendar::requestLetter(int letter) {
    LetterRequest = letter;
    BookRequest = -1;
    flipRequestBox();
}

void Calendar::flipRequestBox() {
    if (Check1->isChecked()) Check1->setChecked(false);
    if (!Check1->isChecked()) Check1->setChecked(true);
}

void Calendar::clearViroDaText() {
    Text4->clear();
}
void Calendar::setViroDaCaption(const QString &caption) {
    Label4->setText(caption);
}
void Calendar::setViroDaChanged(int value) {
    VirOdaChanged = value;
}
void Calendar::showTrashPictures(bool can, bool firstStage, bool secondStage) {
    Image2->setVisible(can);
    Image5->setVisible(firstStage);
    Image6->setVisible(secondStage);
}
void Calendar::processEvents() {
    QCoreApplication::processEvents();
}

void Calendar::List1_Click() {
    Label17->setText(books::EntrySummary(CurrentBookFile, List1->text(), List1->selectedRecord()));
}
void Calendar::List1_MouseDown(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at) {
    list1Press_ = at;
}
void Calendar::List1_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers, QPointF at) {
    if (Button == Qt::NoButton || !list1Press_) {
        list1Press_.reset();
        return;
    }
    if ((at - *list1Press_).manhattanLength() < QApplication::startDragDistance()) return;
    list1Press_.reset();
    List1->Drag();
}
void Calendar::List1_MouseUp(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF) {
    list1Press_.reset();
}
void Calendar::TButtonMove_Click() {
    MoveEntry(CurrentBookFile, List1->text(), *this);
}
void Calendar::Image2_DragDrop(TrashDrop drop) {
    DropOnTrashCan(drop, CurrentBookFile, *this, *this);
}

// ---------------------------------------------------------------------------
// The planner's controls forward their events to the planner pane.

void Calendar::connectPlanner() {
    connect(SSDay1, &sscal::SSDay::MarkNewTask, this, &Calendar::SSDay1_MarkNewTask);
    connect(SSDay1, &sscal::SSDay::SaveTask, this, &Calendar::SSDay1_SaveTask);
    connect(SSDay1, &sscal::SSDay::DeleteTask, this, &Calendar::SSDay1_DeleteTask);
    connect(SSDay1, &sscal::SSDay::MouseMove, this, [this](int, int, int, int) { SSDay1_MouseMove(); });
    connect(SSMonth1, &sscal::SSMonth::SelChange, this,
            [this](const QString &newDate, const QString &) { SSMonth1_SelChange(newDate); });
    connect(SSMonth1, &sscal::SSMonth::GotFocus, this, &Calendar::SSMonth1_GotFocus);
    connect(SSMonth1, &sscal::SSMonth::LostFocus, this, &Calendar::SSMonth1_LostFocus);
    connect(SSMonth1, &sscal::SSMonth::DragDrop, this,
            [this](QObject *, const QString &value, const QPoint &pos) { SSMonth1_DragDrop(value, pos); });
    connect(SSYear1, &sscal::SSYear::SelChange, this,
            [this](const QString &newDate, const QString &) { SSYear1_SelChange(newDate); });
    connect(SSYear1, &sscal::SSYear::DateDblClick, this, &Calendar::SSYear1_DateDblClick);
    connect(SSYear1, &sscal::SSYear::CaptionClick, this, &Calendar::SSYear1_CaptionClick);
    connect(Command1, &QPushButton::clicked, this, &Calendar::Command1_Click);
    connect(Data1, &datacontrol::DataControl::Error, this, &Calendar::Data1_Error);
    if (SSDay1->editor())
        LeaveCommandKeysToShortcuts(SSDay1->editor(), [this](const QKeySequence &key) { return isMenuKey(key); });
}

void Calendar::SSDay1_MarkNewTask(int, bool existing) {
    planner::SetNewTaskFlag(existing);
}
void Calendar::SSDay1_SaveTask(int index, int, bool noRedraw, bool store) {
    planner::SaveDayTask(plannerControls(), index, noRedraw, store);
}
void Calendar::SSDay1_DeleteTask(int, int) {
    planner::DeleteSelectedTask(plannerControls());
}
void Calendar::SSDay1_MouseMove() {
    planner::ShowDayViewHint();
}
void Calendar::SSMonth1_SelChange(const QString &newDateText) {
    planner::ShowDayChosenInMonth(plannerControls(), newDateText);
}
// A contact dropped on the month view opens the contact pop-up menu at the pointer.
void Calendar::SSMonth1_DragDrop(const QString &value, const QPoint &pos) {
    if (planner::DropOnMonthDay(plannerControls(), value, pos, List1->text(), !List1->isHidden()))
        Chmenu->popup(QCursor::pos());
}
void Calendar::SSMonth1_GotFocus() {
    planner::ShowMonthViewHint();
}
void Calendar::SSMonth1_LostFocus() {
    planner::ClearMonthViewHint();
}
void Calendar::SSYear1_SelChange(const QString &newDateText) {
    planner::NoteDayChosenInYear(plannerControls(), newDateText);
}
void Calendar::SSYear1_DateDblClick() {
    planner::CloseYearPanelOnDay(plannerControls());
}
void Calendar::SSYear1_CaptionClick() {
    planner::CloseYearPanel(plannerControls());
}
void Calendar::Command1_Click() {
    planner::OpenYearPanel(plannerControls());
}
void Calendar::Data1_Error(int dataErr, int &response) {
    planner::AnswerDataError(dataErr, response);
}

// ---------------------------------------------------------------------------
// The phonebook pane's entry buttons act on the selected line of the book shown.

void Calendar::Command3_Click() {
    books::SendEntryEMail(CurrentBookFile, List1->text(), List1->selectedRecord());
}
void Calendar::Command4_Click() {
    books::OpenEntryWebPage(CurrentBookFile, List1->text(), List1->selectedRecord());
}
void Calendar::Command5_Click() {
    books::OpenEntryFile(CurrentBookFile, List1->text(), List1->selectedRecord());
}
void Calendar::Command26_Click() {
    books::ShowOtherAssociates(CurrentBookFile, List1->text(), List1, List1->selectedRecord());
}
void Calendar::Command23_MouseMove(int) {
    ShowHint(QStringLiteral("Click a letter."));
}

// ---------------------------------------------------------------------------
// The dialer pane's keys (see telephony/DialerPane.h).

void Calendar::Command8_Click() {
    PressKeypadKey(dialerControls(), 0);
}
void Calendar::Command9_Click() {
    PressKeypadKey(dialerControls(), 1);
}
void Calendar::Command10_Click() {
    PressKeypadKey(dialerControls(), 2);
}
void Calendar::Command11_Click() {
    PressKeypadKey(dialerControls(), 3);
}
void Calendar::Command12_Click() {
    PressKeypadKey(dialerControls(), 4);
}
void Calendar::Command13_Click() {
    PressKeypadKey(dialerControls(), 5);
}
void Calendar::Command14_Click() {
    PressKeypadKey(dialerControls(), 6);
}
void Calendar::Command15_Click() {
    PressKeypadKey(dialerControls(), 7);
}
void Calendar::Command16_Click() {
    PressKeypadKey(dialerControls(), 8);
}
void Calendar::Command17_Click() {
    PressKeypadKey(dialerControls(), 9);
}
void Calendar::Command18_Click() {
    PressKeypadKey(dialerControls(), 10);
}
void Calendar::Command19_Click() {
    PressKeypadKey(dialerControls(), 11);
}
void Calendar::Command20_Click() {
    telephony::EraseLastDigit(dialerControls());
}
void Calendar::Command21_Click() {
    telephony::ClearNumber(dialerControls());
}
void Calendar::Command22_Click() {
    telephony::HangUpDialer(dialerControls());
}
void Calendar::Command24_Click() {
    telephony::SendNumber(dialerControls());
}
void Calendar::Command25_Click() {
    telephony::HangUpPhonebook(dialerControls());
}
void Calendar::Command2_Click() {
    telephony::StartExternalDialer(dialerControls());
}
void Calendar::Form_KeyPress(QChar KeyAscii) {
    telephony::TypeOnKeypad(dialerControls(), KeyAscii);
}

// ---------------------------------------------------------------------------
// Hover hints in the status bar.

void Calendar::Label8_MouseMove() {
    ShowHint(QStringLiteral("Clock"));
}
void Calendar::Picture1_MouseMove(int index) {
    ShowHint(PaneHint(index));
}
void Calendar::Label9_MouseMove() {
    ShowHint(PaneHint(0));
}
void Calendar::Label14_MouseMove() {
    ShowHint(PaneHint(1));
}
void Calendar::Label13_MouseMove() {
    ShowHint(PaneHint(2));
}
void Calendar::Image7_MouseMove() {
    ViroDaHandleMouseMove();
}
void Calendar::Toolbar3_MouseMove() {
    ShowHint(QStringLiteral("Maximizes VirOda."));
}
void Calendar::Toolbar5_MouseMove() {
    ShowHint(QStringLiteral("Restores VirOda to Normal Size."));
}

// ---------------------------------------------------------------------------
// The printer icon: a click on it, or on the panel behind it, abandons the job
// that is printing.
void Calendar::Image8_Click() {
    PrinterIconClick(Image8);
}
void Calendar::Picture5_Click() {
    Image8_Click();
}
void Calendar::Image8_MouseMove() {
    PrinterIconMouseMove();
}

// ---------------------------------------------------------------------------
// What the window's build wires to the controls' events beside their handlers.

void Calendar::releaseBesideWork() {
    QTimer::singleShot(BesideWorkDelayMs, this, [this] { Data1->holdBesideWork(false); });
}

// The menu items' keys act as commands even in the editor box and in the day
// view's text editor.
bool Calendar::isMenuKey(const QKeySequence &key) const {
    return std::any_of(menuItems_.cbegin(), menuItems_.cend(),
                       [&key](const QAction *a) { return !a->shortcut().isEmpty() && a->shortcut() == key; });
}

// The whole document is dragged by its handle; its value is a picture, never a
// contact line.
void Calendar::dragViroDaHandle() {
    auto *drag = new QDrag(Image7);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(ViroDaHandleMimeType), QByteArray("VirOda"));
    drag->setMimeData(data);
    drag->setPixmap(Image7->pixmap().isNull() ? QPixmap() : Image7->pixmap());
    drag->exec(Qt::MoveAction);
}

}  // namespace shell
