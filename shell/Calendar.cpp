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
#include "books/rules/BookFile.h"
#include "books/rules/EntryDelete.h"
#include "books/rules/EntrySummary.h"
#include "common/ControlEvents.h"
#include "common/HelpTopics.h"
#include "common/LineLists.h"
#include "common/Options.h"
#include "common/PrinterIcon.h"
#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "common/TextBoxes.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "planner/rules/AppointStore.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/KeysWhileNew.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/fonts/Colors.h"
#include "platform/help/Help.h"
#include "platform/text/VbText.h"
#include "shell/MenuHintFilter.h"
#include "shell/OverflowIconStyle.h"
#include "shell/StartupRules.h"
#include "shell/rules/MenuHints.h"
#include "shell/rules/PaneTable.h"
#include "telephony/DialerPane.h"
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

}  // namespace

// ---------------------------------------------------------------------------
// Construction

Calendar::Calendar(QWidget *parent) : QMainWindow(parent) {
    g_instance = this;
    Vesk::AllowPrinting();
    EnsureIconTheme();
    InstallOverflowIconStyle();
    // A window the user closes hands the keyboard back to the one they were in.
    dialogs::KeepKeyboardWithUser();
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(Vesk::MainWindowTitle);
    setWindowIcon(ThemeIcon(QStringLiteral("x-office-calendar")));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSizeF(8.25);
    setFont(designFont);

    programEnd_ = [this] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this) w->hide();
        QCoreApplication::exit(0);
    };

    auto *central = Make<QWidget>(this, "CalendarClient", NotPlaced);
    central->setFixedSize(TwipsToPixels(9720), TwipsToPixels(6000));
    setCentralWidget(central);

    // The panes, each making its controls, in the order they stack.
    buildPanes(central);
    planner_ = std::make_unique<planner::PlannerPane>(central);
    phonebook_ = std::make_unique<PhonebookPane>(central, book_);
    dialer_ = std::make_unique<telephony::DialerPane>(central);
    dialer_->setPhonebookHangUp(phonebook_->Command25);
    phonebook_->setDialer(dialer_.get());
    planner_->setContactList(
        [list = QPointer<ContactListWidget>(phonebook_->List1)] { return list ? list->text() : QString(); },
        [list = QPointer<ContactListWidget>(phonebook_->List1)] { return list && !list->isHidden(); });
    // A contact dropped on a day of the month view opens the contact pop-up menu at the pointer.
    connect(planner_.get(), &planner::PlannerPane::contactDroppedOnDay, this,
            [this] { Chmenu->popup(QCursor::pos()); });
    InstallKeyPreview(this, [this](QChar key) { Form_KeyPress(key); });
    GuardPasteIntoTextBoxes();
    viroDa_ = std::make_unique<viroda::ViroDaPane>(this, central, CMDialog1, book_, printCancel_);
    viroDa_->setContactEntry([list = QPointer<ContactListWidget>(phonebook_->List1)] {
        return list ? list->selectedEntry() : books::ContactEntry();
    });
    connect(viroDa_.get(), &viroda::ViroDaPane::maximisedChanged, this, &Calendar::coverPanesWithViroDa);
    LeaveCommandKeysToShortcuts(viroDa_->Text4, [this](const QKeySequence &key) { return isMenuKey(key); });
    buildPrinterIcon(central);

    Label8 = MakeLineLabel(central, "Label8", {8160, 5700, 1500, 255}, QString(), Qt::AlignRight | Qt::AlignVCenter);
    OnLeftClick(Label8, this, &Calendar::Label8_Click);
    OnMouseMove(Label8, this, &Calendar::Label8_MouseMove);

    Check1 = MakeCheckBox(central, "Check1", NotPlaced, QStringLiteral("Don't Delete -- Required"));
    Check1->hide();
    connect(Check1, &QCheckBox::stateChanged, this, [this](int) { Check1_Click(); });

    StatusBar1 = Make<QStatusBar>(this, "StatusBar1", NotPlaced);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = MakeLineLabel(StatusBar1, "StatusPanel1", NotPlaced, QString());
    StatusPanel1->setMinimumWidth(TwipsToPixels(2400));
    StatusPanel2 = MakeLineLabel(StatusBar1, "StatusPanel2", NotPlaced, QString());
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

    SetMainWindowHost(this);
    if (planner_->SSDay1->editor())
        LeaveCommandKeysToShortcuts(planner_->SSDay1->editor(),
                                    [this](const QKeySequence &key) { return isMenuKey(key); });
    InstallPrinterNotices(StatusBar1);
    SetPrinterBusySink([icon = QPointer<QLabel>(Image8), shape = QPointer<QFrame>(Shape10)](bool shown) {
        if (icon) icon->setVisible(shown);
        if (shape && !shown) shape->hide();
    });

    // As designed: the planner pane's controls are the ones shown.
    for (const PaneControlState &s : PaneVisibility(PlannerIndex, 1, false))
        if (QWidget *w = control(s.control)) w->setVisible(s.shown);
    highlightPane(PlannerIndex);
    Timer1_Timer();
}

Calendar::~Calendar() {
    // Controls still signal while they are taken down (focus leaving a view, a
    // box losing its text); none of that may reach a window that is going away.
    for (QObject *child : findChildren<QObject *>()) child->disconnect(this);
    if (CurrentMainWindowHost() == this) SetMainWindowHost(nullptr);
    SetHintSink(nullptr);
    SetPrinterBusySink(nullptr);
    if (tray_) tray_->hide();
}

Calendar *Calendar::instance() {
    return g_instance.data();
}

QWidget *Calendar::control(const QString &name) const {
    return findChild<QWidget *>(name);
}

void Calendar::buildPanes(QWidget *central) {
    // Pane buttons with their captions.
    const QString captions[3] = {QStringLiteral("Planner"), QStringLiteral("Phonebook"), QStringLiteral("Dialer")};
    const char *const captionNames[3] = {"Label9", "Label14", "Label13"};
    for (int i = 0; i < 3; ++i) {
        QLabel *button =
            MakeLineLabel(central, QStringLiteral("Picture1_%1").arg(i), {90 + i * 1080, 60, 1080, 360}, QString());
        button->setFrameStyle(QFrame::Panel | QFrame::Raised);
        button->setLineWidth(2);
        button->setAutoFillBackground(true);
        QPalette p = button->palette();
        QLinearGradient g(0, 0, 0, TwipsToPixels(360));
        g.setColorAt(0, QColor(250, 250, 250));
        g.setColorAt(1, QColor(200, 208, 224));
        p.setBrush(QPalette::Window, g);
        button->setPalette(p);
        OnMouseMove(button, [this, i] { Picture1_MouseMove(i); });
        OnLeftClick(button, [this, i] { Picture1_Click(i); });
        OnDragDrop(button, books::CarriesContactLine,
                   [this, i](const QMimeData &data) { Picture1_DragDrop(i, books::DraggedContactLine(data)); });
        Picture1[static_cast<size_t>(i)] = button;

        // The caption covers its text only: around it the button itself takes a
        // dropped contact, which the phonebook and dialer captions refuse.
        QFont boldCaption = button->font();
        boldCaption.setBold(true);
        const QFontMetrics fm(boldCaption);
        QRect text(0, 0, std::min(fm.horizontalAdvance(captions[i]) + 6, button->width() - 4), fm.height());
        text.moveCenter(button->rect().center());
        MakeLineLabel(button, captionNames[i], NotPlaced, captions[i], Qt::AlignCenter)->setGeometry(text);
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
    OnDragDrop(Label9, books::CarriesContactLine,
               [this](const QMimeData &data) { Label9_DragDrop(books::DraggedContactLine(data)); });
    // The phonebook and dialer captions take a dropped contact and do nothing
    // with it: it does not reach the button behind them.
    for (QLabel *caption : {Label14, Label13}) OnDragDrop(caption, books::CarriesContactLine, [](const QMimeData &) {});

    // Trash can and its two animation stages.
    const QPixmap trash = ThemeIcon(QStringLiteral("user-trash")).pixmap(32, 32);
    Image2 = MakePicture(central, "Image2", {3390, 0, 480, 480}, trash);
    Image2->setToolTip(QStringLiteral("Trash"));
    Image5 = MakePicture(central, "Image5", {3390, 0, 495, 495}, trash);
    Image5->setScaledContents(true);
    Image5->hide();
    Image6 = MakePicture(central, "Image6", {3330, 0, 615, 615}, trash);
    Image6->setScaledContents(true);
    Image6->hide();
    OnDragDrop(
        Image2,
        [](const QMimeData &data) {
            return books::CarriesContactLine(data) || data.hasFormat(QString::fromLatin1(viroda::ViroDaHandleMimeType));
        },
        [this](const QMimeData &data) {
            TrashDrop drop = TrashDrop::Other;
            if (data.hasFormat(QString::fromLatin1(viroda::ViroDaHandleMimeType)))
                drop = TrashDrop::ViroDaHandle;
            else if (isContactDrag(books::DraggedContactLine(data)))
                drop = TrashDrop::ContactEntry;
            Image2_DragDrop(drop);
        });
}

void Calendar::buildPrinterIcon(QWidget *central) {
    Picture5 = MakePanel(central, "Picture5", {3480, 5370, 290, 255});
    Image8 = MakePicture(Picture5, "Image8", {0, 0, 270, 240}, ThemeIcon(QStringLiteral("printer")).pixmap(16, 16),
                         Qt::AlignLeft | Qt::AlignVCenter);
    Image8->hide();
    Shape10 = MakePanel(central, "Shape10", {3480, 5100, 290, 255}, QFrame::Box);
    Shape10->hide();
    OnLeftClick(Image8, this, &Calendar::Image8_Click);
    OnMouseMove(Image8, this, &Calendar::Image8_MouseMove);
    OnLeftClick(Picture5, this, &Calendar::Picture5_Click);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void Calendar::Form_Load() {
    book_.BookRequest = -1;
    // The menu filter stands in for the message hook (menu selection); the tray
    // icon's double click arrives as its callback message.
    InitTray();

    book_.CurrentBook = 1;
    book_.CurrentBookFile = books::YellowBookFile;
    // The contact list starts hidden behind the planner: its first tab is read
    // from the book when the list is first shown, so a large book holds up
    // nothing the window shows at start.
    phonebook_->StartOnFirstTab();

    const StartupOptions o = ReadStartupOptions();
    // Work beside the program (the deep check of the planner file, the day marks
    // outside the month view) waits until the window has first been drawn.
    planner_->store().holdBesideWork(true);
    planner_->store().useFile(o.plannerDatabase);
    if (QAction *clock = menuItem(QStringLiteral("twentyfourhr"))) clock->setChecked(o.twentyFourHour);
    applyStartupFonts(o);
    dialer_->Label16->setText(o.lastNumber);
    if (o.callerId) dialer_->etLine1->setDeviceActive(true);
    planner_->Label1->setText(clk::Format(clk::Today(), QStringLiteral("dddd, mmmm dd, yyyy")));
    planner_->SSDay1->setLastHour(o.plannerLastHour);
    planner_->SSDay1->setFirstHour(o.plannerFirstHour);
    if (o.keptDocument) viroDa_->LoadKeptVirOda(*o.keptDocument);

    Label9->setStyleSheet(QStringLiteral("color: rgb(0,0,128)"));
    Label13->setStyleSheet(QStringLiteral("color: rgb(0,0,0)"));
    Label14->setStyleSheet(QStringLiteral("color: rgb(0,0,0)"));

    show();
    placeCentred();
    // The digest, and then the alarms that a copy which no longer runs left
    // unanswered, come once the main window has drawn its first frame, so the
    // window the user started is what shows first; the digest places itself
    // beside the main window where that then stands. A window on the screen at
    // once (a platform without a window manager) is followed by them at once.
    QWindow *window = windowHandle();
    if (window && !window->isExposed()) {
        OnFirstExposed(window, [this, digest = o.showEventsWindow] {
            releaseBesideWork();
            // Queued behind the drawing of this exposure.
            QTimer::singleShot(0, this, [this, digest] {
                ShowEventsForToday(digest);
                ShowLeftAlarms();
            });
        });
    } else {
        releaseBesideWork();
        ShowEventsForToday(o.showEventsWindow);
        ShowLeftAlarms();
    }
    planner_->FinishPlannerStartup();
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
    apply(viroDa_->Text4, o.docFont, false, nullptr);
    apply(planner_->SSDay1, o.planFont, true, planner_->SSDay1);
    apply(phonebook_->List1, o.listFont, false, nullptr);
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
    dialer_->etLine1->setDeviceActive(false);
    if (viroDa_->VirOdaChanged == 1) {
        const int answer = dialogs::MsgBox(QStringLiteral("Save your VirOda changes?"),
                                           dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Save"));
        // A save that did not happen (its dialog cancelled, the file not written)
        // keeps the program open with the text.
        if (answer == dialogs::vbYes && !viroDa_->SaveVirOda()) {
            unloaded_ = false;
            cancel = true;
            return;
        }
        viroDa_->VirOdaChanged = 0;
    }
    // A print job running under this close ends with the program, its output
    // abandoned.
    Vesk::StopPrintingForExit(printCancel_);
    viroDa_->Label4->setText(viroda::UntitledCaption);
    DeleteIcon();
    Timer1->stop();
    Timer3->stop();
    if (programEnd_) programEnd_();
}

void Calendar::ExitProgram() {
    close();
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
    tray_->setToolTip(Vesk::TrayIconTitle);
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
    const bool maximized = PixelsToTwips(viroDa_->Text4->width()) >= ViroDaMaximizedTwips;
    for (const PaneControlState &s : PaneVisibility(index, book_.CurrentBook, maximized))
        if (QWidget *w = control(s.control)) w->setVisible(s.shown);
    highlightPane(index);
    if (index == PhonebookIndex) ShowHint(QStringLiteral("Click a letter on the virtual rolodex."));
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
    return value.isEmpty() || value == phonebook_->List1->text();
}

void Calendar::Picture1_DragDrop(int, const QString &value) {
    if (!isContactDrag(value)) return;
    Chmenu->popup(QCursor::pos());
}

void Calendar::Label9_DragDrop(const QString &value) {
    if (!isContactDrag(value)) return;
    Picture1_DragDrop(0, phonebook_->List1->text());
}

// ---------------------------------------------------------------------------
// Phonebook

void Calendar::Check1_Click() {
    books::HandlePhonebookRequests(book_);
}

void Calendar::flipRequestBox() {
    if (Check1->isChecked()) Check1->setChecked(false);
    if (!Check1->isChecked()) Check1->setChecked(true);
}

void Calendar::clearViroDaText() {
    viroDa_->Text4->clear();
}
void Calendar::setViroDaCaption(const QString &caption) {
    viroDa_->Label4->setText(caption);
}
void Calendar::setViroDaChanged(int value) {
    viroDa_->VirOdaChanged = value;
}
void Calendar::showTrashPictures(bool can, bool firstStage, bool secondStage) {
    Image2->setVisible(can);
    Image5->setVisible(firstStage);
    Image6->setVisible(secondStage);
}
void Calendar::processEvents() {
    QCoreApplication::processEvents();
}

void Calendar::Image2_DragDrop(TrashDrop drop) {
    DropOnTrashCan(drop, book_.CurrentBookFile, *phonebook_, *this);
}

// ---------------------------------------------------------------------------
// The dialer pane's part in the rest of the window.

void Calendar::Form_KeyPress(QChar KeyAscii) {
    dialer_->TypeOnKeypad(KeyAscii);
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

// ---------------------------------------------------------------------------
// The printer icon: a click on it, or on the panel behind it, abandons the job
// that is printing.
void Calendar::Image8_Click() {
    PrinterIconClick(Image8, printCancel_);
}
void Calendar::Picture5_Click() {
    Image8_Click();
}
void Calendar::Image8_MouseMove() {
    PrinterIconMouseMove(Image8);
}

// ---------------------------------------------------------------------------
// What the window's build wires to the controls' events beside their handlers.

void Calendar::releaseBesideWork() {
    QTimer::singleShot(BesideWorkDelayMs, this, [this] { planner_->store().holdBesideWork(false); });
}

// The menu items' keys act as commands even in the editor box and in the day
// view's text editor.
bool Calendar::isMenuKey(const QKeySequence &key) const {
    return std::any_of(menuItems_.cbegin(), menuItems_.cend(),
                       [&key](const QAction *a) { return !a->shortcut().isEmpty() && a->shortcut() == key; });
}

void Calendar::coverPanesWithViroDa(bool covered) {
    planner_->Command1->setVisible(!covered);
    if (phonebook_->List1->isHidden()) return;
    phonebook_->Command26->setVisible(!covered);
    phonebook_->Picture4->setVisible(!covered);
    phonebook_->Command5->setVisible(!covered);
}

}  // namespace shell
