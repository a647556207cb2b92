#include "reminders/Form3.h"

#include <QApplication>
#include <QDrag>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"
#include "reminders/Form10.h"
#include "reminders/Monthly.h"
#include "reminders/ReminderWidgets.h"
#include "reminders/rules/ReminderLists.h"
#include "reminders/rules/ReminderPrints.h"

using namespace Vesk;

namespace reminders {

namespace {
QPointer<Form3> g_form3;
// Shared by every TaskListWidget; while it is empty, startDrag runs a real QDrag.
std::function<void(QMimeData *)> g_dragRunner;
}  // namespace

// ---------------------------------------------------------------------------
// The draggable list

TaskListWidget::TaskListWidget(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    // The list only gives drags and accepts no drops.
    setDragDropMode(QAbstractItemView::DragOnly);
}

QString TaskListWidget::text() const {
    // Gives an empty string when no line is selected. Trimming matches the trimmed rows refill
    // puts in.
    return vb::Trim(SelectedRow<QString>(this).value_or(QString()));
}

void TaskListWidget::setDragRunner(std::function<void(QMimeData *)> runner) {
    g_dragRunner = std::move(runner);
}

QStringList TaskListWidget::mimeTypes() const {
    // Only the custom type is offered, with no plain text.
    return {QString::fromLatin1(TodoTaskMimeType)};
}

// The items Qt passes are ignored; the payload is always the current selection's trimmed text as
// UTF-8.
QMimeData *TaskListWidget::mimeData(const QList<QListWidgetItem *> &) const {
    auto *m = new QMimeData;
    m->setData(QString::fromLatin1(TodoTaskMimeType), text().toUtf8());
    return m;
}

void TaskListWidget::mousePressEvent(QMouseEvent *event) {
    pressPos_ = event->position().toPoint();
    pressed_ = true;
    // The base class still handles the press, so the line under the button is selected before any
    // drag.
    QListWidget::mousePressEvent(event);
}

void TaskListWidget::mouseMoveEvent(QMouseEvent *event) {
    // A move with no button down clears a press whose release was not seen; release is not
    // overridden here.
    if (event->buttons() == Qt::NoButton) pressed_ = false;
    // The distance is a Manhattan length: with a drag distance of 10, moving 6 right and 4 down
    // starts the drag.
    if (pressed_ && (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // One press gives at most one drag, and only of a chosen line.
        pressed_ = false;
        if (!text().isEmpty()) startDrag(Qt::CopyAction);
        // The view's state is reset after the drag so that later moves are not taken as a
        // continuing press.
        setState(NoState);
        return;
    }
    // Moving with the button held drags; it never sweeps the selection along.
    if (event->buttons() != Qt::NoButton) return;
    QListWidget::mouseMoveEvent(event);
}

void TaskListWidget::startDrag(Qt::DropActions) {
    // An empty item list is enough because mimeData reads the selection itself.
    QMimeData *data = mimeData({});
    if (g_dragRunner) {
        g_dragRunner(data);
        // The runner does not own the payload; it is deleted as soon as the runner returns, so a
        // runner must not keep the pointer.
        delete data;
        return;
    }
    auto *drag = new QDrag(this);
    // QDrag takes ownership of the mime data.
    drag->setMimeData(data);
    drag->setPixmap(QIcon::fromTheme(QStringLiteral("text-x-generic")).pixmap(32, 32));
    // The wait mark lives until exec returns, and exec blocks until the drag is dropped or
    // cancelled.
    const waits::Waiting mark(QStringLiteral("a drag of a task line"));
    drag->exec(Qt::CopyAction);
}

// ---------------------------------------------------------------------------
// The window

Form3 *Form3::Existing() {
    return g_form3.data();
}

Form3 *Form3::Open() {
    return Vesk::OpenOnce(g_form3, [] { return Vesk::Loaded(new Form3); });
}

Form3::Form3() : QWidget(nullptr, Qt::Window) {
    SetupToolWindow(this, QStringLiteral("Form3"), QStringLiteral("Task Manager - To Do"), 9570, 2625);

    List1 = Make<TaskListWidget>(this, "List1", {120, 120, 7815, 1740});
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(8.25);
    List1->setFont(listFont);
    Command2 = MakeButton(this, "Command2", {8040, 120, 1455, 255}, QStringLiteral("&Remove Task"));
    Command3 = MakeButton(this, "Command3", {8040, 480, 1455, 255}, QStringLiteral("&Print Tasks"));
    Command4 = MakeButton(this, "Command4", {8040, 840, 1455, 255}, QStringLiteral("&Close"));
    Command6 = MakeButton(this, "Command6", {8040, 1320, 1455, 255}, QStringLiteral("&Weekly"), LightYellow);
    Command5 = MakeButton(this, "Command5", {8040, 1560, 1455, 255}, QStringLiteral("&Monthly"), LightYellow);
    Label1 = MakeLabel(this, "Label1", {120, 2040, 2415, 255}, QStringLiteral("Enter new task below:"));
    Text1 = MakeTextBox(this, "Text1", {120, 2280, 7815, 285});
    Command1 = MakeButton(this, "Command1", {8040, 2340, 1455, 255}, QStringLiteral("&Add Task"));

    SetTabChain({List1, Command1, Command2, Command3, Command4, Text1, Command5, Command6});
    SetCancelButton(this, Command6);

    OnListClick(List1, this, filling_, &Form3::List1_Click);
    OnClick(Command1, this, &Form3::Command1_Click);
    OnClick(Command2, this, &Form3::Command2_Click);
    OnClick(Command3, this, &Form3::Command3_Click);
    OnClick(Command4, this, &Form3::Command4_Click);
    OnClick(Command5, this, &Form3::Command5_Click);
    OnClick(Command6, this, &Form3::Command6_Click);
}

void Form3::refill() {
    filling_ = true;
    // Each stored text is trimmed for display, so List1->text() can be looked up again with
    // FindListText.
    FillRows(List1, ReadListTexts(TodoFamily()), vb::Trim);
    filling_ = false;
}

void Form3::Form_Load() {
    CentreOnScreen(this);
    refill();
    // The entry box starts with the current date and time in "General Date" form, followed by " -
    // New Task".
    Text1->setText(clk::Format(clk::Now(), QStringLiteral("General Date")) + QStringLiteral(" - New Task"));
}

void Form3::List1_Click() {
    const QString s = List1->text();
    if (s.isEmpty()) return;
    const SlotFamily f = TodoFamily();
    // A zero from FindListText leaves the entry box empty.
    const int n = FindListText(f, s);
    Text1->setText(n ? ReadListText(f, n) : QString());
}

void Form3::Command1_Click() {
    // Text made only of spaces trims to empty, shows the message and stores nothing.
    const QString t = vb::Trim(Text1->text());
    if (t.isEmpty()) {
        dialogs::MsgBox(QStringLiteral("No task specified."), dialogs::vbOKOnly | dialogs::vbExclamation);
        return;
    }
    if (AppendSlot(TodoFamily(), t) == 0) TellReminderNotKept(QStringLiteral("The task cannot be added."));
    refill();
}

void Form3::Command2_Click() {
    const QString s = List1->text();
    if (s.isEmpty()) return;
    // The entry box is cleared whether or not the removal works.
    Text1->clear();
    const SlotFamily f = TodoFamily();
    // A line no slot holds any longer (another copy changed the store) removes nothing.
    if (RemoveFoundSlot(f, [&] { return FindListText(f, s); }) == ListChange::NotKept)
        TellReminderNotKept(QStringLiteral("The task cannot be removed."));
    refill();
}

void Form3::Command3_Click() {
    QStringList lines;
    // The lines are printed as the list shows them, in list order, in the list's font family.
    for (int i = 0; i < List1->count(); ++i) lines << List1->item(i)->text();
    PrintTodoList(List1->font().family(), lines, clk::Today());
}

void Form3::Command4_Click() {
    close();
}

void Form3::Command5_Click() {
    // The other window is opened before this one closes.
    Monthly::Open();
    close();
}

void Form3::Command6_Click() {
    Form10::Open();
    close();
}

}  // namespace reminders
