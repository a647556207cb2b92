/*
 * Builds the calculator window: a grey readout in a sunken frame, a keypad of digit, operator,
 * percent and clear buttons, and a close button, all placed in twips. Each button click, and each
 * single-character key typed anywhere in the window, goes to a handler that passes it to the
 * CalculatorEngine and then copies the engine's display to the readout. Open hands creation to
 * Vesk::OpenOnce along with the guarded global pointer. The window deletes itself on close, so its
 * engine state goes with it. Keys are caught by an event filter on every child and on the window.
 * A remembered event keeps a key that a child passes up from being counted twice.
 */
#include "shell/Calculator.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/dialogs/MessageBox.h"

namespace shell {

namespace {

// QPointer becomes null once the window is deleted on close, so Existing then returns null and
// Open has to build a new window.
QPointer<Calculator> g_calculator;

// The close button's picture: a small door-like cross, drawn so no file is needed.
QIcon CloseIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 0, 0), 2.5));
    p.drawLine(4, 4, 12, 12);
    p.drawLine(12, 4, 4, 12);
    return QIcon(pm);
}

}  // namespace

Calculator *Calculator::Existing() { return g_calculator.data(); }

Calculator *Calculator::Open() {
    return Vesk::OpenOnce(g_calculator, [] { return new Calculator; });
}

Calculator::Calculator(QWidget *parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("KivCalc"));
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    // Deleting on close throws away engine_, which is why a reopened calculator starts from its
    // default state.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Vesk::TwipsRect(0, 0, 2295, 2580).size());

    using namespace Vesk;
    Readout = MakeLineLabel(this, "Readout", {120, 240, 2055, 255}, QStringLiteral("0."));
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setAutoFillBackground(true);
    QPalette pal = Readout->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::WindowText, Qt::black);
    Readout->setPalette(pal);
    Readout->setContentsMargins(0, 0, 2, 0);

    // The sunken frame one pixel around the display: grey above and left, white below and right.
    const QColor shadow(0x80, 0x80, 0x80);
    MakeLine(this, "Line1", {105, 225, 2085, 15}, shadow);
    MakeLine(this, "Line2", {105, 225, 15, 285}, shadow);
    MakeLine(this, "Line3", {105, 495, 2085, 15}, Qt::white);
    MakeLine(this, "Line4", {2175, 225, 15, 285}, Qt::white);

    const int rows[] = {600, 960, 1320, 1680};
    const int cols[] = {120, 480, 840, 1440, 1800};
    // Each entry holds {row, column} indexes into rows and cols. For example, digit 7 is {0,0},
    // placed at 120,600. Digit 0 is {3,0} and is made 735 twips wide so it spans two columns.
    const int digitPlace[10][2] = {{3, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}};
    for (int n = 0; n < 10; ++n) {
        Number[n] =
            MakeButton(this, QStringLiteral("Number_%1").arg(n),
                       {cols[digitPlace[n][1]], rows[digitPlace[n][0]], n == 0 ? 735 : 375, 375}, QString::number(n));
        connect(Number[n], &QPushButton::clicked, this, [this, n] { Number_Click(n); });
    }
    Decimal = MakeButton(this, "Decimal", {cols[2], rows[3], 375, 375}, QStringLiteral("."));
    OnClick(Decimal, this, &Calculator::Decimal_Click);
    const char *opCaptions[5] = {"/", "+", "X", "-", "="};
    // Entries are matched to opCaptions by index. Form_KeyPress depends on this order: 0 '/', 1
    // '+', 2 'X', 3 '-', 4 '='.
    const int opPlace[5][2] = {{2, 4}, {1, 3}, {2, 3}, {1, 4}, {3, 3}};
    for (int i = 0; i < 5; ++i) {
        Operator[i] =
            MakeButton(this, QStringLiteral("Operator_%1").arg(i), {cols[opPlace[i][1]], rows[opPlace[i][0]], 375, 375},
                       QString::fromLatin1(opCaptions[i]));
        connect(Operator[i], &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
    }
    Percent = MakeButton(this, "Percent", {cols[4], rows[3], 375, 375}, QStringLiteral("%"));
    OnClick(Percent, this, &Calculator::Percent_Click);
    Cancel = MakeButton(this, "Cancel", {cols[3], rows[0], 375, 375}, QStringLiteral("C"));
    OnClick(Cancel, this, &Calculator::Cancel_Click);
    CancelEntry = MakeButton(this, "CancelEntry", {cols[4], rows[0], 375, 375}, QStringLiteral("CE"));
    OnClick(CancelEntry, this, &Calculator::CancelEntry_Click);
    Command1 = MakeButton(this, "Command1", {1800, 2160, 375, 375}, QString());
    Command1->setIcon(CloseIcon());
    Command1->setToolTip(QStringLiteral("Close"));
    OnClick(Command1, this, &Calculator::Command1_Click);

    // This runs after every control has been made; a child added later would not be filtered and
    // its keys would not reach Form_KeyPress.
    for (QWidget *child : findChildren<QWidget *>()) child->installEventFilter(this);
    installEventFilter(this);
    Form_Load();
}

// Called once, from the end of the constructor, to start the engine in its default state.
void Calculator::Form_Load() { engine_ = CalculatorEngine(); }

void Calculator::ShowReadout() {
    // Every handler ends here, so the readout always shows the engine's current display text.
    Readout->setText(engine_.display());
    // A long entry keeps its last digits in view; the whole of it is in the tip.
    Readout->setToolTip(engine_.display());
}

void Calculator::Number_Click(int index) {
    engine_.Digit(index);
    ShowReadout();
}

void Calculator::Decimal_Click() {
    engine_.Point();
    ShowReadout();
}

void Calculator::Operator_Click(int index) {
    // The engine receives the button's caption, not its index. Changing a caption therefore
    // changes what the engine is asked to do. A divide-by-zero notice shows its message before the
    // readout is refreshed.
    const auto notice = engine_.Operator(Operator[index]->text());
    if (notice == CalculatorEngine::Notice::DivideByZero)
        dialogs::MsgBox(QStringLiteral("Can't divide by zero."), dialogs::vbOKOnly | dialogs::vbExclamation,
                        QStringLiteral("KivCalc"));
    ShowReadout();
}

void Calculator::Percent_Click() {
    engine_.Percent();
    ShowReadout();
}

void Calculator::Cancel_Click() {
    engine_.Cancel();
    ShowReadout();
}

void Calculator::CancelEntry_Click() {
    engine_.CancelEntry();
    ShowReadout();
}

// Because WA_DeleteOnClose is set, closing also deletes the window.
void Calculator::Command1_Click() { close(); }

void Calculator::Form_KeyPress(QChar key) {
    switch (key.unicode()) {
    case '.': Decimal_Click(); break;
    case '=': Operator_Click(4); break;
    case '+': Operator_Click(1); break;
    case '-': Operator_Click(3); break;
    case '/': Operator_Click(0); break;
    case 'x': case 'X': Operator_Click(2); break;
    case '%': Percent_Click(); break;
    case 'c': case 'C': Cancel_Click(); break;
    case 'e': case 'E': CancelEntry_Click(); break;
    default:
        // A digit key becomes its index by subtracting '0'; for example, '7' gives 7. Any other
        // key is ignored.
        if (key >= u'0' && key <= u'9') Number_Click(key.unicode() - '0');
        break;
    }
}

bool Calculator::eventFilter(QObject *watched, QEvent *event) {
    // A press reaches the window, if at all, before its release: any release ends
    // the press that was routed.
    if (event->type() == QEvent::KeyRelease) routed_ = nullptr;
    // Presses aimed at the window itself are left to keyPressEvent. Keys whose text is not exactly
    // one character, such as arrows or shift, are not routed.
    if (event->type() == QEvent::KeyPress && watched != this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().size() == 1) {
            routed_ = event;
            Form_KeyPress(key->text().front());
        }
    }
    // Never consumed: the focused control still gets the key.
    return QWidget::eventFilter(watched, event);
}

void Calculator::keyPressEvent(QKeyEvent *event) {
    // When a child ignores a routed key, the same event object propagates up to the window.
    // Matching it against routed_ stops it being handled twice. Clearing routed_ afterwards stops
    // a later event from matching the old pointer.
    const bool seen = routed_ == event;
    routed_ = nullptr;
    if (!seen && event->text().size() == 1) Form_KeyPress(event->text().front());
    QWidget::keyPressEvent(event);
}

}  // namespace shell
