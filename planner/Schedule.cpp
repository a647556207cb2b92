#include "planner/Schedule.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

namespace Vesk {

QString ScheduleBegin;
QString ScheduleEnd;

bool EndsAfterStart(int startHour, int startMinute, int endHour, int endMinute) {
    if (endHour != startHour) return endHour > startHour;
    return endMinute > startMinute;
}

}  // namespace Vesk

namespace {

QPointer<Schedule> g_schedule;

QScrollBar *makeBar(QWidget *parent, int maximum, int value) {
    auto *bar = new QScrollBar(Qt::Vertical, parent);
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(value);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QLabel *makeTimeLabel(QWidget *parent, const QString &text, bool digits) {
    auto *label = new QLabel(text, parent);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(24);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (digits) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(p);
    }
    return label;
}

}  // namespace

Schedule *Schedule::Existing() {
    return g_schedule.data();
}

Schedule *Schedule::Open(QWidget *parent) {
    return Vesk::OpenOnce(g_schedule, [&] { return Vesk::Loaded(new Schedule(parent)); });
}

Schedule::Schedule(QWidget *parent) : QWidget(parent, Qt::Dialog) {
    using Vesk::PlaceTwips;
    setObjectName(QStringLiteral("Schedule"));
    setWindowTitle(QStringLiteral("Schedule Event"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    setFixedSize(Vesk::TwipsToPixels(4680), Vesk::TwipsToPixels(2595));

    Question = new QLabel(QStringLiteral("At what time would you like to schedule this event?"), this);
    PlaceTwips(Question, 240, 240, 3855, 255);
    VScroll1 = makeBar(this, 23, 12);
    PlaceTwips(VScroll1, 240, 480, 255, 735);
    Label1 = makeTimeLabel(this, QStringLiteral("12"), true);
    PlaceTwips(Label1, 600, 600, 615, 615);
    Label3 = makeTimeLabel(this, QStringLiteral(":"), false);
    PlaceTwips(Label3, 1200, 555, 135, 615);
    VScroll2 = makeBar(this, 59, 30);
    PlaceTwips(VScroll2, 1440, 480, 255, 735);
    Label2 = makeTimeLabel(this, QStringLiteral("30"), true);
    PlaceTwips(Label2, 1800, 600, 735, 615);

    Question2 = new QLabel(QStringLiteral("When should this event end?"), this);
    PlaceTwips(Question2, 240, 1440, 2895, 255);
    VScroll4 = makeBar(this, 23, 12);
    PlaceTwips(VScroll4, 240, 1680, 255, 735);
    Label7 = makeTimeLabel(this, QStringLiteral("12"), true);
    PlaceTwips(Label7, 600, 1800, 615, 615);
    Label5 = makeTimeLabel(this, QStringLiteral(":"), false);
    PlaceTwips(Label5, 1200, 1755, 135, 615);
    VScroll3 = makeBar(this, 59, 30);
    PlaceTwips(VScroll3, 1440, 1680, 255, 735);
    Label6 = makeTimeLabel(this, QStringLiteral("30"), true);
    PlaceTwips(Label6, 1800, 1800, 735, 615);

    Command2 = new QPushButton(QStringLiteral("&Apply"), this);
    PlaceTwips(Command2, 3480, 720, 1095, 375);
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    PlaceTwips(Command1, 3480, 1200, 1095, 375);
    Command1->setAutoDefault(false);

    Question->setObjectName(QStringLiteral("Question"));
    Question2->setObjectName(QStringLiteral("Question2"));
    for (auto [w, name] : {std::pair<QWidget *, const char *>{VScroll1, "VScroll1"},
                           {VScroll2, "VScroll2"},
                           {VScroll3, "VScroll3"},
                           {VScroll4, "VScroll4"},
                           {Label1, "Label1"},
                           {Label2, "Label2"},
                           {Label3, "Label3"},
                           {Label5, "Label5"},
                           {Label6, "Label6"},
                           {Label7, "Label7"},
                           {Command1, "Command1"},
                           {Command2, "Command2"}})
        w->setObjectName(QString::fromLatin1(name));

    setTabOrder(VScroll2, VScroll1);
    setTabOrder(VScroll1, VScroll3);
    setTabOrder(VScroll3, VScroll4);
    setTabOrder(VScroll4, Command2);
    setTabOrder(Command2, Command1);

    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });
    connect(VScroll3, &QScrollBar::valueChanged, this, [this] { VScroll3_Change(); });
    connect(VScroll4, &QScrollBar::valueChanged, this, [this] { VScroll4_Change(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

Schedule::~Schedule() {
    // A window destroyed without a close (its parent went first) still ends the wait.
    if (!unloading_) emit unloaded();
}

void Schedule::Form_Load() {
    const QTime now = clk::Now().time();
    VScroll1->setValue(now.hour());
    VScroll2->setValue(now.minute());
    VScroll4->setValue((now.hour() + 1) % 24);
    VScroll3->setValue(now.minute());
    // setValue is silent when the bar already stands there; the labels must still follow.
    VScroll1_Change();
    VScroll2_Change();
    VScroll3_Change();
    VScroll4_Change();
    Vesk::ScheduleBegin.clear();
    Vesk::ScheduleEnd.clear();
}

void Schedule::VScroll1_Change() {
    Label1->setText(vb::TwoDigits(VScroll1->value()));
}
void Schedule::VScroll2_Change() {
    Label2->setText(vb::TwoDigits(VScroll2->value()));
}
void Schedule::VScroll3_Change() {
    Label6->setText(vb::TwoDigits(VScroll3->value()));
}
void Schedule::VScroll4_Change() {
    Label7->setText(vb::TwoDigits(VScroll4->value()));
}

void Schedule::Command2_Click() {
    const int startHour = int(vb::Val(Label1->text()));
    const int startMinute = int(vb::Val(Label2->text()));
    const int endHour = int(vb::Val(Label7->text()));
    const int endMinute = int(vb::Val(Label6->text()));
    if (!Vesk::EndsAfterStart(startHour, startMinute, endHour, endMinute)) {
        dialogs::MsgBox(QString::fromLatin1(Vesk::ScheduleRefusal), dialogs::vbOKOnly | dialogs::vbExclamation);
        return;
    }
    Vesk::ScheduleBegin = vb::Trim(Label1->text()) + u':' + vb::Trim(Label2->text());
    Vesk::ScheduleEnd = vb::Trim(Label7->text()) + u':' + vb::Trim(Label6->text());
    Unload();
}

void Schedule::Command1_Click() {
    Unload();
}

void Schedule::Unload() {
    if (unloading_) return;
    close();
}

void Schedule::closeEvent(QCloseEvent *event) {
    unloading_ = true;
    event->accept();
    hide();
    emit unloaded();
    // WA_DeleteOnClose destroys it; the pointer is already free for the next Open.
    if (g_schedule == this) g_schedule = nullptr;
}

void Schedule::keyPressEvent(QKeyEvent *event) {
    // Enter answers as the button with the focus, else as "&Apply"; Escape as "&Cancel".
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
                button->click();
            else
                Command2->click();
            return;
        case Qt::Key_Escape:
            Command1->click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}
