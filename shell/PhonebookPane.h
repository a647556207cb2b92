#pragma once
// The phonebook pane of the main window: the entry panel (its toolbar, E-Mail,
// Web, the book labels, the Hang Up of a dialled entry), the letter tabs with
// Move and the two book switches, the contact list, Company, Open File and the
// entry summary. The pane is the contact list the phonebook's routines fill
// (books::ContactListView) and the one the entry commands act on
// (books::EntryHost).
#include <QListWidget>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "books/ContactList.h"
#include "books/rules/Entries.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolBar;
class QWidget;

namespace telephony {
class DialerPane;
}  // namespace telephony

namespace shell {

// The contact list: sorted without regard to case whatever order lines come in;
// each line keeps the entry it shows (its key and record), and dragging a line
// carries the entry's key. The list passes its mouse events on as MouseDown,
// MouseMove and MouseUp; the pane's handlers decide when a drag begins.
class ContactListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ContactListWidget(QWidget *parent = nullptr);
    // The list's value: the key of the selected line's entry, as the line shows
    // it; "" when none is selected.
    QString text() const;
    // Entries, each kept by its line.
    void appendSorted(const std::vector<books::ContactEntry> &entries);
    // The entry of the selected line; an empty one when none is selected.
    books::ContactEntry selectedEntry() const;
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

class PhonebookPane : public QObject, public books::ContactListView, public books::EntryHost {
    Q_OBJECT
public:
    // Makes the pane's controls on `client`, the main window's client area, and
    // registers the pane as the contact list and the entry commands' host.
    // `book` is the main window's book context, which the pane shows and steers.
    PhonebookPane(QWidget *client, books::BookContext &book, QObject *parent = nullptr);
    ~PhonebookPane() override;

    // The dialer, which the entry panel's Hang Up ends a dialled call with.
    void setDialer(telephony::DialerPane *dialer) { dialer_ = dialer; }

    // Start-up: the first letter tab of "Yellow Pages", read from the book when
    // the list is first shown, so a large book holds up nothing shown at start.
    void StartOnFirstTab();
    // Holds down the letter tab whose entries the list shows.
    void markCurrentTab();

    // ---- handlers ------------------------------------------------------------------
    void Command23_Click(int index);
    void Command23_MouseMove(int index);
    // The entry buttons: E-Mail, Web, Open File, Company, each acting on the
    // selected line of the book shown.
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command26_Click();
    // "&Hang Up" of a dialled entry.
    void Command25_Click();
    void PhonebookToolbar_ButtonClick(const QString &key);
    void SwitchToYellowPages();
    void SwitchToWhitePages();
    void List1_Click();
    // Dragging an entry: a move with any button held, once the pointer has gone the
    // platform's drag distance from the press, drags the list; one press gives at
    // most one drag, and a release without such a move gives none.
    void List1_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void List1_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void List1_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, QPointF at);
    void TButtonMove_Click();

    // ---- ContactListView ---------------------------------------------------------
    void clearContactList() override;
    void appendContactEntries(const std::vector<books::ContactEntry> &entries) override;
    void clearSummary() override;
    void showBookLabel(int book) override;

    // ---- EntryHost -----------------------------------------------------------------
    int selectedIndex() const override;
    books::ContactEntry selectedEntry() const override;
    std::optional<books::FoundRecord> shownEntry() const override;
    bool contactListVisible() const override;
    QString currentBookFile() const override;
    void refreshContactList() override;
    void requestLetter(int letter) override;
    void showEntry(int letter, const QString &line, int record) override;

    // ---- controls ------------------------------------------------------------------
    QFrame *Picture2 = nullptr;
    QToolBar *KivToolbar = nullptr;  // its buttons run the main window's commands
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
    QPushButton *Command26 = nullptr;
    QPushButton *Command5 = nullptr;
    QLabel *Label17 = nullptr;

private:
    books::BookContext &book_;
    telephony::DialerPane *dialer_ = nullptr;
    std::optional<QPointF> list1Press_;
    // The entry the summary shows, read when its line was selected: the book, the
    // line and its record as the list holds them, and the record read.
    struct Shown {
        QString bookFile, line;
        int listed = 0;
        books::FoundRecord entry;
    };
    std::optional<Shown> shown_;
};

}  // namespace shell
