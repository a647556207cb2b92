#include "shell/PhonebookPane.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <tuple>

#include "books/EntryActions.h"
#include "books/Other.h"
#include "books/rules/EntryDelete.h"
#include "books/rules/EntrySummary.h"
#include "common/ControlEvents.h"
#include "common/LineLists.h"
#include "common/MainWindowHost.h"
#include "common/StatusHint.h"
#include "common/WindowKit.h"
#include "platform/waits/Waits.h"
#include "telephony/DialerPane.h"

using namespace Vesk;

namespace shell {

namespace {

// A line of the contact list with the entry it shows: its line, the record it
// was made from and its names, which the line gives as its row (Vesk::RowOf).
// The list is ordered by the lines, and whatever asks for the selected entry is
// given the entry, never the line read back. The entry is kept as it is, not in
// a QVariant: a letter tab lists tens of thousands of lines.
class ContactItem : public QListWidgetItem {
public:
    static constexpr int Type = QListWidgetItem::UserType + 1;
    explicit ContactItem(const books::ContactEntry &entry)
        : QListWidgetItem(entry.line, nullptr, Type), entry_(entry) {}
    QVariant data(int role) const override {
        return role == Vesk::RowRole ? QVariant::fromValue(entry_) : QListWidgetItem::data(role);
    }
    // The entry of a line of the contact list; an empty one for a line that shows none.
    static books::ContactEntry EntryOf(const QListWidgetItem *item) {
        return item && item->type() == Type ? static_cast<const ContactItem *>(item)->entry_ : books::ContactEntry();
    }
    static QString KeyOf(const QListWidgetItem *item) {
        return item && item->type() == Type ? static_cast<const ContactItem *>(item)->entry_.line : QString();
    }
    bool operator<(const QListWidgetItem &other) const override {
        return books::ContactLineLess(entry_.line, KeyOf(&other));
    }

private:
    books::ContactEntry entry_;
};

}  // namespace

// ---------------------------------------------------------------------------
// The contact list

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
    return selectedEntry().line;
}

books::ContactEntry ContactListWidget::selectedEntry() const {
    const QListWidgetItem *item = currentItem();
    return item && item->isSelected() ? ContactItem::EntryOf(item) : books::ContactEntry();
}

void ContactListWidget::appendSorted(const std::vector<books::ContactEntry> &entries) {
    if (entries.empty()) return;
    pendingLoad_ = nullptr;
    setSortingEnabled(false);
    if (count() == 0) {
        // An empty list takes the lines in its order, each line's key made once.
        std::vector<books::ContactEntry> sorted = entries;
        books::SortContactLines(sorted);
        for (const books::ContactEntry &e : sorted) addItem(new ContactItem(e));
        setSortingEnabled(true);
        return;
    }
    // Sorting once after the lines are in is far cheaper than a sorted insert of
    // each; the order is the same.
    for (const books::ContactEntry &e : entries) addItem(new ContactItem(e));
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
    return selectedEntry().record;
}

QStringList ContactListWidget::lines() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << item(i)->text();
    return out;
}

QStringList ContactListWidget::mimeTypes() const {
    return {QString::fromLatin1(books::ContactMimeType)};
}

QMimeData *ContactListWidget::mimeData(const QList<QListWidgetItem *> &) const {
    auto *m = new QMimeData;
    // A drag from the list always carries the list's own value, selected line or not.
    // No plain text: the editor box must not paste the line where a drop there means
    // a letter heading.
    m->setData(QString::fromLatin1(books::ContactMimeType), text().toUtf8());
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
    const waits::Waiting mark(QStringLiteral("a drag of a contact line"));
    drag->exec(Qt::CopyAction);
}

// ---------------------------------------------------------------------------
// The pane

PhonebookPane::PhonebookPane(QWidget *central, books::BookContext &book, QObject *parent)
    : QObject(parent), book_(book) {
    // The entry panel: entry toolbar, e-mail and web buttons, book labels.
    Picture2 = MakePanel(central, "Picture2", {3960, 60, 5700, 660});
    KivToolbar = MakeToolBar(Picture2, "KivToolbar", {0, 0, 5700, 360}, 16);
    Command3 = MakeButton(Picture2, "Command3", {60, 375, 840, 270}, QStringLiteral("&E-Mail"));
    Command3->setToolTip(QStringLiteral("Send Entry E-Mail"));
    Command4 = MakeButton(Picture2, "Command4", {960, 375, 840, 270}, QStringLiteral("&Web"));
    Command4->setToolTip(QStringLiteral("Go to Entry's Web Page"));
    QFont bold = central->font();
    bold.setBold(true);
    Label18 =
        MakeLineLabel(Picture2, "Label18", {1920, 360, 1800, 285}, QStringLiteral("Yellow Pages"), Qt::AlignCenter);
    Label18->setFont(bold);
    // Each book's colour as the label's ground, with dark text that stays readable on it.
    Label18->setStyleSheet(QStringLiteral("color: rgb(0,0,0); background: rgb(255,255,0)"));
    Label19 =
        MakeLineLabel(Picture2, "Label19", {1920, 360, 1800, 285}, QStringLiteral("White Pages"), Qt::AlignCenter);
    Label19->setFont(bold);
    Label19->setStyleSheet(
        QStringLiteral("color: rgb(0,0,0); background: rgb(255,255,255); border: 1px solid rgb(128,128,128)"));
    Label19->hide();
    Command25 = MakeButton(Picture2, "Command25", {3900, 335, 1095, 300}, QStringLiteral("&Hang Up"));
    Command25->hide();
    // The phonebook pane's entry buttons act on the selected line of the book shown.
    OnClick(Command3, this, &PhonebookPane::Command3_Click);
    OnClick(Command4, this, &PhonebookPane::Command4_Click);
    OnClick(Command25, this, &PhonebookPane::Command25_Click);

    // The letter-tab panel.
    Picture4 = MakePanel(central, "Picture4", {3960, 780, 870, 4845}, QFrame::Panel | QFrame::Sunken);
    for (int i = 0; i < books::TabCount; ++i) {
        const TwipsBox at = i < 14 ? TwipsBox{60, 360 + i * 240, 255, i == 13 ? 330 : 255}
                                   : TwipsBox{330, 480 + (i - 14) * 240, 255, 255};
        QPushButton *tab = MakeButton(Picture4, QStringLiteral("Command23_%1").arg(i), at, books::TabCaption(i));
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::TabFocus);
        connect(tab, &QPushButton::clicked, this, [this, i] { Command23_Click(i); });
        OnMouseMove(tab, [pane = QPointer<PhonebookPane>(this), i] {
            if (pane) pane->Command23_MouseMove(i);
        });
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
    TButtonMove = MakeButton(Picture4, "TButtonMove", {60, 3960, 585, 300}, QStringLiteral("Move"));
    OnClick(TButtonMove, this, &PhonebookPane::TButtonMove_Click);
    // Two buttons in a narrow panel: no room for the toolbar's usual margins.
    PhonebookToolbar = MakeToolBar(Picture4, "PhonebookToolbar", {30, 4320, 810, 450}, 16);
    PhonebookToolbar->setStyleSheet(
        QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px }"
                       "QToolButton { padding: 1px; margin: 0px }"));
    for (auto [key, tip, icon] : {std::tuple{"Yellow", "Switch to Yellow Pages", "x-office-address-book"},
                                  std::tuple{"White", "Switch to White Pages", "system-users"}}) {
        QAction *a = AddToolButton(PhonebookToolbar, QString::fromLatin1(key), QString::fromLatin1(tip),
                                   QString::fromLatin1(icon));
        connect(a, &QAction::triggered, this,
                [this, k = QString::fromLatin1(key)] { PhonebookToolbar_ButtonClick(k); });
    }

    List1 = Make<ContactListWidget>(central, "List1", {4890, 780, 3510, 2430});
    connect(List1, &QListWidget::itemSelectionChanged, this, &PhonebookPane::List1_Click);
    connect(List1, &ContactListWidget::MouseDown, this, &PhonebookPane::List1_MouseDown);
    connect(List1, &ContactListWidget::MouseMove, this, &PhonebookPane::List1_MouseMove);
    connect(List1, &ContactListWidget::MouseUp, this, &PhonebookPane::List1_MouseUp);
    Command26 = MakeButton(central, "Command26", {8490, 780, 1170, 375}, QStringLiteral("&Company"));
    Command5 = MakeButton(central, "Command5", {8490, 1230, 1170, 375}, QStringLiteral("Open &File"));
    OnClick(Command26, this, &PhonebookPane::Command26_Click);
    OnClick(Command5, this, &PhonebookPane::Command5_Click);

    Label17 = MakeLabel(central, "Label17", {4890, 3300, 4770, 2235}, QString());
    Label17->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: rgb(192,192,192)"));

    // Closing the Other Associates window leaves no line selected and so no summary.
    books::Other::SetUnloadHook([list = QPointer<ContactListWidget>(List1), summary = QPointer<QLabel>(Label17)] {
        if (list) {
            list->clearSelection();
            list->setCurrentItem(nullptr);
        }
        if (summary) summary->clear();
    });
    books::SetEntryHost(this);
    books::SetContactListView(this);
}

PhonebookPane::~PhonebookPane() {
    if (books::CurrentContactListView() == this) books::SetContactListView(nullptr);
    if (books::CurrentEntryHost() == this) books::SetEntryHost(nullptr);
}

void PhonebookPane::StartOnFirstTab() {
    clearSummary();
    clearContactList();
    book_.CurrentTab = books::TabName(0);
    markCurrentTab();
    List1->loadWhenShown([this] { books::LoadContactList(book_); });
}

// ---------------------------------------------------------------------------
// Handlers

void PhonebookPane::Command23_Click(int index) {
    books::ShowLetterTab(book_, index);
    markCurrentTab();
}
void PhonebookPane::Command23_MouseMove(int) {
    ShowHint(QStringLiteral("Click a letter."));
}
void PhonebookPane::SwitchToYellowPages() {
    books::SwitchToYellowPages(book_);
}
void PhonebookPane::SwitchToWhitePages() {
    books::SwitchToWhitePages(book_);
}
void PhonebookPane::PhonebookToolbar_ButtonClick(const QString &key) {
    books::SwitchBookByKey(book_, key);
}

void PhonebookPane::Command3_Click() {
    books::SendEntryEMail(book_.CurrentBookFile, List1->selectedEntry());
}
void PhonebookPane::Command4_Click() {
    books::OpenEntryWebPage(book_.CurrentBookFile, List1->selectedEntry());
}
void PhonebookPane::Command5_Click() {
    books::OpenEntryFile(book_.CurrentBookFile, List1->selectedEntry());
}
void PhonebookPane::Command26_Click() {
    books::ShowOtherAssociates(book_.CurrentBookFile, List1->selectedEntry(), List1);
}
void PhonebookPane::Command25_Click() {
    if (dialer_) dialer_->HangUpPhonebook();
}

void PhonebookPane::List1_Click() {
    std::optional<books::FoundRecord> read;
    const books::ContactEntry entry = List1->selectedEntry();
    Label17->setText(books::EntrySummary(book_.CurrentBookFile, entry, &read));
    shown_.reset();
    if (read) shown_ = Shown{book_.CurrentBookFile, entry.line, entry.record, *read};
}
void PhonebookPane::List1_MouseDown(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at) {
    list1Press_ = at;
}
void PhonebookPane::List1_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers, QPointF at) {
    if (Button == Qt::NoButton || !list1Press_) {
        list1Press_.reset();
        return;
    }
    if ((at - *list1Press_).manhattanLength() < QApplication::startDragDistance()) return;
    list1Press_.reset();
    List1->Drag();
}
void PhonebookPane::List1_MouseUp(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF) {
    list1Press_.reset();
}
void PhonebookPane::TButtonMove_Click() {
    MoveEntry(book_.CurrentBookFile, List1->selectedEntry(), *this);
}

// ---------------------------------------------------------------------------
// The contact list the phonebook's routines fill

void PhonebookPane::clearContactList() {
    List1->dropPendingLoad();
    List1->clear();
}
void PhonebookPane::appendContactEntries(const std::vector<books::ContactEntry> &entries) {
    List1->appendSorted(entries);
    markCurrentTab();
}
void PhonebookPane::markCurrentTab() {
    const int current = books::TabIndexOf(book_.CurrentTab);
    for (int i = 0; i < books::TabCount; ++i)
        if (QPushButton *tab = Command23[static_cast<size_t>(i)]) tab->setChecked(i == current);
}
void PhonebookPane::clearSummary() {
    Label17->clear();
}
void PhonebookPane::showBookLabel(int book) {
    Label18->setVisible(book == 1);
    Label19->setVisible(book == 2);
}

// ---------------------------------------------------------------------------
// The entry commands' view of the pane

int PhonebookPane::selectedIndex() const {
    const QListWidgetItem *item = List1->currentItem();
    return item && item->isSelected() ? List1->row(item) : -1;
}
books::ContactEntry PhonebookPane::selectedEntry() const {
    return List1->selectedEntry();
}
std::optional<books::FoundRecord> PhonebookPane::shownEntry() const {
    if (!shown_ || shown_->bookFile != book_.CurrentBookFile || shown_->line != List1->text() ||
        shown_->listed != List1->selectedRecord())
        return std::nullopt;
    return shown_->entry;
}
bool PhonebookPane::contactListVisible() const {
    return !List1->isHidden();
}
QString PhonebookPane::currentBookFile() const {
    return book_.CurrentBookFile;
}

void PhonebookPane::refreshContactList() {
    List1->clear();
    books::LoadContactList(book_);
    Label17->clear();
}

void PhonebookPane::requestLetter(int letter) {
    book_.LetterRequest = letter;
    book_.BookRequest = -1;
    if (MainWindowHost *host = CurrentMainWindowHost()) host->flipRequestBox();
}

void PhonebookPane::showEntry(int letter, const QString &line, int record) {
    requestLetter(letter);
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem *item = List1->item(i);
        const books::ContactEntry entry = ContactItem::EntryOf(item);
        if (entry.line == line && entry.record == record) {
            List1->setCurrentItem(item);
            List1->scrollToItem(item);
            return;
        }
    }
}

}  // namespace shell
