#pragma once
// "Task Manager - To Do": the undated to-do list. Add Task appends the entry
// box's text, Remove Task takes the chosen line away, Print Tasks prints the
// list; Monthly and Weekly open those task windows in its place. A line dragged
// out of the list carries its task text for the VirOda editor.
#include <QListWidget>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;

namespace reminders {

// What a dragged to-do line carries: the task text, trimmed, as UTF-8. No plain
// text, so a drop means the editor's own to-do route and never a paste.
inline constexpr const char *TodoTaskMimeType = "application/x-dorvane-todo-task";

// The to-do list: pressing a button on a line selects it, moving with the button
// held drags the selected line.
class TaskListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit TaskListWidget(QWidget *parent = nullptr);
    // The selected line's task, trimmed as the line shows it; "" when none.
    QString text() const;
    // Runs each drag in place of QDrag (tests); null restores QDrag.
    static void setDragRunner(std::function<void(QMimeData *)> runner);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint pressPos_;
    bool pressed_ = false;
};

class Form3 : public QWidget {
    Q_OBJECT
public:
    // Shows the window, loading it first when it is not loaded.
    static Form3 *Open();
    static Form3 *Existing();

    void Form_Load();
    void List1_Click();
    void Command1_Click();  // "&Add Task"
    void Command2_Click();  // "&Remove Task"
    void Command3_Click();  // "&Print Tasks"
    void Command4_Click();  // "&Close"
    void Command5_Click();  // "&Monthly"
    void Command6_Click();  // "&Weekly"

    TaskListWidget *List1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command6;
    QPushButton *Command5;
    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *Command1;

private:
    Form3();
    void refill();
    bool filling_ = false;
};

}  // namespace reminders
