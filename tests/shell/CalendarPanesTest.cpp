// Pane switching: the visibility table, the caption highlight, the hints and a
// contact dropped on a pane button.
#include <gtest/gtest.h>

#include <QDrag>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "CalendarHarness.h"
#include "planner/Schedule.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "reminders/Form3.h"
#include "shell/rules/PaneTable.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/ListInk.h"

using harness::CalendarHarness;
using harness::hidden;
using shell::Calendar;

namespace {

const char *const kPlanner[] = {"Label1", "SSDay1"};
const char *const kPhonebook[] = {"Picture4", "List1", "Label17", "Picture2", "Command26", "Command5"};
const char *const kDialer[] = {"Label21",   "Picture3",  "Label16",   "Command24",
                               "Command21", "Command22", "Command20", "Command2"};

void ExpectShown(const Calendar &w, const char *const *names, size_t n, bool shown) {
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(!hidden(w, QString::fromLatin1(names[i])), shown);
    }
}

TEST(Panes, EachPaneShowsItsControlsAndHidesTheOthers) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.showMinimized();  // the flags hold whatever the screen shows
    for (int pane : {1, 2, 0, 2, 1, 1}) {
        SCOPED_TRACE(pane);
        w.Picture1_Click(pane);
        ExpectShown(w, kPlanner, std::size(kPlanner), pane == 0);
        ExpectShown(w, kPhonebook, std::size(kPhonebook), pane == 1);
        ExpectShown(w, kDialer, std::size(kDialer), pane == 2);
        EXPECT_EQ(!hidden(w, QStringLiteral("Label18")), pane == 1);
        EXPECT_TRUE(hidden(w, QStringLiteral("Label19")));
        // These stay in every pane.
        EXPECT_FALSE(hidden(w, QStringLiteral("SSMonth1")));
        EXPECT_FALSE(hidden(w, QStringLiteral("Command1")));
        EXPECT_FALSE(hidden(w, QStringLiteral("Text4")));
        EXPECT_FALSE(hidden(w, QStringLiteral("Image2")));
    }
}

// The commonest colour of a control as drawn: its ground.
QColor DrawnGround(QWidget *control) {
    return QColor(testsupport::CommonestColour(testsupport::DrawnColours(control)));
}

TEST(Panes, TheHeldLetterTabIsDrawnDarkBlueWhenThePhonebookFirstShows) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.Picture1_Click(1);
    ASSERT_FALSE(hidden(w, QStringLiteral("Picture4")));
    ASSERT_TRUE(w.phonebook().Command23[0]->isChecked());
    EXPECT_EQ(DrawnGround(w.phonebook().Command23[0]), QColor(0, 0, 128));
    EXPECT_NE(DrawnGround(w.phonebook().Command23[1]), QColor(0, 0, 128));
}

TEST(Panes, BookLabelFollowsTheCurrentBook) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.phonebook().SwitchToWhitePages();
    w.Picture1_Click(0);
    w.Picture1_Click(1);
    EXPECT_FALSE(hidden(w, QStringLiteral("Label19")));
    EXPECT_TRUE(hidden(w, QStringLiteral("Label18")));
}

TEST(Panes, MaximizedVirOdaKeepsTheLetterPanelAndTwoButtonsHidden) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.viroDa().Text4->resize(640, w.viroDa().Text4->height());  // 9600 twips
    w.Picture1_Click(1);
    EXPECT_FALSE(hidden(w, QStringLiteral("List1")));
    EXPECT_FALSE(hidden(w, QStringLiteral("Label17")));
    EXPECT_FALSE(hidden(w, QStringLiteral("Picture2")));
    EXPECT_TRUE(hidden(w, QStringLiteral("Picture4")));
    EXPECT_TRUE(hidden(w, QStringLiteral("Command26")));
    EXPECT_TRUE(hidden(w, QStringLiteral("Command5")));
    w.viroDa().Text4->resize(639, w.viroDa().Text4->height());
    w.Picture1_Click(1);
    EXPECT_FALSE(hidden(w, QStringLiteral("Picture4")));
    EXPECT_FALSE(hidden(w, QStringLiteral("Command5")));
}

TEST(Panes, TableGivesNothingForAnIndexOutsideThePanes) {
    EXPECT_TRUE(shell::PaneVisibility(3, 1, false).empty());
    EXPECT_TRUE(shell::PaneVisibility(-1, 1, false).empty());
    CalendarHarness h;
    Calendar &w = h.start();
    w.Picture1_Click(1);
    w.Picture1_Click(7);
    EXPECT_FALSE(hidden(w, QStringLiteral("List1")));
}

TEST(Panes, ActiveCaptionIsDarkBlueAndBold) {
    CalendarHarness h;
    Calendar &w = h.start();
    QLabel *captions[3] = {w.Label9, w.Label14, w.Label13};
    for (int pane : {2, 1, 0}) {
        SCOPED_TRACE(pane);
        w.Picture1_Click(pane);
        for (int i = 0; i < 3; ++i) {
            captions[i]->ensurePolished();
            EXPECT_EQ(captions[i]->font().bold(), i == pane);
            EXPECT_EQ(captions[i]->palette().color(QPalette::WindowText),
                      i == pane ? QColor(0, 0, 128) : QColor(0, 0, 0));
        }
    }
}

TEST(Panes, ClicksOnButtonsAndCaptionsSwitch) {
    CalendarHarness h;
    Calendar &w = h.start();
    QTest::mouseClick(w.Label14, Qt::LeftButton);
    EXPECT_FALSE(hidden(w, QStringLiteral("List1")));
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Click a letter on the virtual rolodex."));
    QTest::mouseClick(w.Picture1[2], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(hidden(w, QStringLiteral("Label21")));
    QTest::mouseClick(w.Label9, Qt::LeftButton);
    EXPECT_FALSE(hidden(w, QStringLiteral("SSDay1")));
}

TEST(Panes, HoverHintsOfButtonsAndCaptions) {
    CalendarHarness h;
    Calendar &w = h.start();
    struct Case {
        QWidget *target;
        const char *hint;
    } cases[] = {
        {w.Picture1[0], "Activates the Tavrel"},
        {w.Label9, "Activates the Tavrel"},
        {w.Picture1[1], "Activates the Phonebook."},
        {w.Label14, "Activates the Phonebook."},
        {w.Picture1[2], "Activates the Telephone/Voice Mail Dialer."},
        {w.Label13, "Activates the Telephone/Voice Mail Dialer."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint);
        Vesk::ShowHint(QString());
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.target, &move);
        EXPECT_EQ(w.StatusPanel2->text(), QString::fromLatin1(c.hint));
    }
}

// The pointer passing over a control: the window system's enter, hover and leave
// events, each of its own kind; none is a mouse event.
void PassOver(QWidget *target) {
    const QPointF at(2, 2);
    const QPointF global = target->mapToGlobal(at);
    QEnterEvent enter(at, target->mapTo(target->window(), at), global);
    QCoreApplication::sendEvent(target, &enter);
    for (const QEvent::Type type : {QEvent::HoverEnter, QEvent::HoverMove, QEvent::HoverLeave}) {
        QHoverEvent hover(type, at, global, at);
        QCoreApplication::sendEvent(target, &hover);
    }
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(target, &leave);
}

TEST(Panes, EnterHoverAndLeaveReachEveryControlSafely) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.show();
    // Entering the VirOda handle shows its hint, as a move over it does.
    Vesk::ShowHint(QString());
    PassOver(w.viroDa().Image7);
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Use this as a handle for the entire document."));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    for (QWidget *control : w.findChildren<QWidget *>()) {
        SCOPED_TRACE(control->objectName().toStdString());
        PassOver(control);
    }
    EXPECT_TRUE(w.isVisible());
}

// Drops `value` as a dragged contact list would on `target`.
void DropContact(QWidget *target, const QString &value) {
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(books::ContactMimeType), value.toUtf8());
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    delete data;
}

TEST(Panes, ContactDroppedOnAnyPaneButtonOpensTheSchedulingMenu) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);  // the phonebook pane
    w.phonebook().List1->setCurrentRow(0);
    struct Case {
        const char *name;
        QWidget *target;
        QString value;
        bool opens;
    } cases[] = {
        {"dialer button", w.Picture1[2], QStringLiteral("Adams, Al"), true},
        {"phonebook button", w.Picture1[1], QStringLiteral("Adams, Al"), true},
        {"planner button", w.Picture1[0], QStringLiteral("Adams, Al"), true},
        {"planner caption", w.Label9, QStringLiteral("Adams, Al"), true},
        {"dialer caption", w.Label13, QStringLiteral("Adams, Al"), false},
        {"phonebook caption", w.Label14, QStringLiteral("Adams, Al"), false},
        {"another value", w.Picture1[0], QStringLiteral("Baker, Bo"), false},
        {"empty value", w.Picture1[0], QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.Chmenu->hide();
        DropContact(c.target, c.value);
        EXPECT_EQ(w.Chmenu->isVisible(), c.opens);
    }
    w.Chmenu->hide();

    // The chosen item brings the planner to the front and schedules.
    w.Picture1_Click(1);
    // The command waits for the time picker; closing it ends the command unchanged.
    bool pickerShown = false;
    QTimer::singleShot(0, [&pickerShown] {
        if (planner::Schedule *picker = planner::Schedule::Existing()) {
            pickerShown = picker->isVisible();
            picker->close();
        }
    });
    w.menuItem(QStringLiteral("meetmnu"))->trigger();
    EXPECT_FALSE(hidden(w, QStringLiteral("SSDay1")));
    EXPECT_TRUE(pickerShown);
}

TEST(Panes, EachPaneButtonHasRoomForADropBesideItsCaption) {
    CalendarHarness h;
    Calendar &w = h.start();
    QLabel *captions[3] = {w.Label9, w.Label14, w.Label13};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QWidget *button = w.Picture1[static_cast<size_t>(i)];
        EXPECT_EQ(button->childAt(button->rect().center()), captions[i]);
        // Above and below the caption the button itself is under the pointer.
        EXPECT_EQ(button->childAt(QPoint(button->width() / 2, 2)), nullptr);
        EXPECT_EQ(button->childAt(QPoint(button->width() / 2, button->height() - 3)), nullptr);
        // The caption shows its whole text, also in bold.
        QFont bold = captions[i]->font();
        bold.setBold(true);
        EXPECT_GE(captions[i]->width(), QFontMetrics(bold).horizontalAdvance(captions[i]->text()));
    }
}

TEST(Panes, EmptyListSelectionStillCountsAsAContact) {
    CalendarHarness h;
    Calendar &w = h.start();
    EXPECT_EQ(w.phonebook().List1->text(), QString());
    w.Picture1_DragDrop(0, QString());
    EXPECT_TRUE(w.Chmenu->isVisible());
    w.Chmenu->hide();
}

TEST(Panes, ContactDroppedOnTheEditorBoxAsksForALetterHeading) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);  // the phonebook pane
    w.phonebook().List1->setCurrentRow(0);
    w.viroDa().Text4->setPlainText(QStringLiteral("Dear"));
    DropContact(w.viroDa().Text4->viewport(), QStringLiteral("Adams, Al"));
    // The line is not pasted as text: the entry's heading is appended at the end.
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("DearAl Adams\n\n\n"));
}

// The drags a control of the main window begins, and what the last one carries
// under `type`.
// On the offscreen platform a drag ends at once and its object lives until the
// event loop next runs; on an X server it runs its own event loop until the real
// button comes up, and the first turn of that loop notes it and cancels it. Either
// way a move returns at once and each drag is seen while it lives.
class DragWatch : public QObject {
public:
    explicit DragWatch(QWidget *source, const char *type = books::ContactMimeType) : source_(source), type_(type) {}
    int count = 0;
    QByteArray lastData;

    void moveOver(QWidget *viewport, QPoint to, Qt::MouseButtons held) {
        QTimer::singleShot(0, this, [this] {
            note();
            QDrag::cancel();
        });
        QMouseEvent e(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &e);
        note();
    }

private:
    void note() {
        for (QDrag *drag : source_->findChildren<QDrag *>(Qt::FindDirectChildrenOnly)) {
            if (std::any_of(seen_.cbegin(), seen_.cend(), [drag](const QPointer<QDrag> &d) { return d == drag; }))
                continue;
            seen_ << drag;
            ++count;
            if (drag->mimeData()) lastData = drag->mimeData()->data(QString::fromLatin1(type_));
        }
    }
    QWidget *source_;
    const char *type_;
    QList<QPointer<QDrag>> seen_;
};

TEST(Panes, DragStartsFromTheListsEmptyPartAndOnlyWhenThePointerMoves) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);
    QWidget *viewport = w.phonebook().List1->viewport();
    ASSERT_EQ(w.phonebook().List1->count(), 1);
    const QPoint empty(viewport->width() / 2, viewport->height() - 10);
    ASSERT_EQ(w.phonebook().List1->itemAt(empty), nullptr);
    DragWatch watch(w.phonebook().List1);

    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_EQ(watch.count, 0);

    int expected = 0;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        QTest::mousePress(viewport, button, Qt::NoModifier, empty);
        watch.moveOver(viewport, empty + QPoint(0, -30), button);
        EXPECT_EQ(watch.count, ++expected);
        // The drag took the release; hovering afterwards starts nothing more.
        watch.moveOver(viewport, empty + QPoint(0, -60), Qt::NoButton);
        EXPECT_EQ(watch.count, expected);
    }

    // Pressed on a line: a short jiggle is no drag, a real move is one, and only one;
    // the drag carries the selected line.
    const QPoint line = w.phonebook().List1->visualItemRect(w.phonebook().List1->item(0)).center();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, line);
    for (const QPoint &to : {line + QPoint(1, 0), line + QPoint(0, 40), line + QPoint(0, 80)})
        watch.moveOver(viewport, to, Qt::LeftButton);
    watch.moveOver(viewport, line, Qt::NoButton);
    EXPECT_EQ(watch.count, expected + 1);
    EXPECT_EQ(w.phonebook().List1->text(), QStringLiteral("Adams, Al"));
    EXPECT_EQ(watch.lastData, QByteArray("Adams, Al"));
}

// The VirOda handle drags the whole document with the left button, and the
// trash can takes that drag and nothing but it and contact lines.
TEST(Panes, TheVirOdaHandleDragsTheDocumentOntoTheTrashCan) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.viroDa().Text4->setPlainText(QStringLiteral("Dear Ann,"));
    DragWatch watch(w.viroDa().Image7, viroda::ViroDaHandleMimeType);
    const QPoint at = w.viroDa().Image7->rect().center();

    // The right button, and a jiggle of the left one, drag nothing.
    QTest::mousePress(w.viroDa().Image7, Qt::RightButton, Qt::NoModifier, at);
    watch.moveOver(w.viroDa().Image7, at + QPoint(0, 30), Qt::RightButton);
    QTest::mouseRelease(w.viroDa().Image7, Qt::RightButton, Qt::NoModifier, at + QPoint(0, 30));
    QTest::mousePress(w.viroDa().Image7, Qt::LeftButton, Qt::NoModifier, at);
    watch.moveOver(w.viroDa().Image7, at + QPoint(1, 0), Qt::LeftButton);
    EXPECT_EQ(watch.count, 0);
    // A real move with the left button held drags the document, and shows the
    // handle's hint as it goes.
    Vesk::ShowHint(QString());
    watch.moveOver(w.viroDa().Image7, at + QPoint(0, 30), Qt::LeftButton);
    EXPECT_EQ(watch.count, 1);
    EXPECT_EQ(watch.lastData, QByteArray("VirOda"));
    EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Use this as a handle for the entire document."));

    struct Case {
        const char *name;
        const char *type;
        bool taken;
    } cases[] = {
        {"plain text", "text/plain", false},
        {"to-do line", reminders::TodoTaskMimeType, false},
        {"contact line", books::ContactMimeType, true},
        {"VirOda handle", viroda::ViroDaHandleMimeType, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setData(QString::fromLatin1(c.type), QByteArray("VirOda"));
        QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Image2, &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken);
    }

    // Dropped there, the handle asks and then clears the text.
    QMimeData handle;
    handle.setData(QString::fromLatin1(viroda::ViroDaHandleMimeType), QByteArray("VirOda"));
    h.boxes.answer(dialogs::vbYes);
    QDropEvent drop(QPointF(2, 2), Qt::MoveAction, &handle, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Image2, &drop);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown().front().text, QStringLiteral("Are you sure that you want to delete VirOda's contents?"));
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
}

// The trash can's animation holds the window for its three seconds, also when
// the clock stands still or is set back while it plays.
TEST(Panes, TheTrashCanAnimationEndsWhateverTheClockDoes) {
    const struct {
        const char *name;
        int moveBy;  // seconds the clock moves as the animation begins
    } cases[] = {{"the clock stands still", 0}, {"the clock is set back an hour", -3600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarHarness h;
        testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        Calendar &w = h.start();
        w.show();
        w.viroDa().Text4->setPlainText(QStringLiteral("Dear Ann,"));
        QTimer::singleShot(0, [&c] { clk::Advance(c.moveBy); });
        // Far later than the animation's end, and again each time, a clock
        // still held moves on, so that a window held for good ends the test
        // rather than hangs it.
        int heldOn = 0;
        QTimer rescue;
        QObject::connect(&rescue, &QTimer::timeout, [&heldOn] {
            ++heldOn;
            clk::Advance(7200);
        });
        rescue.start(30000);

        QMimeData handle;
        handle.setData(QString::fromLatin1(viroda::ViroDaHandleMimeType), QByteArray("VirOda"));
        QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &handle, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Image2, &enter);
        h.boxes.answer(dialogs::vbYes);
        QDropEvent drop(QPointF(2, 2), Qt::MoveAction, &handle, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Image2, &drop);

        EXPECT_EQ(heldOn, 0);
        EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
        EXPECT_FALSE(hidden(w, QStringLiteral("Image2")));
        EXPECT_TRUE(hidden(w, QStringLiteral("Image5")));
        EXPECT_TRUE(hidden(w, QStringLiteral("Image6")));
    }
}

}  // namespace
