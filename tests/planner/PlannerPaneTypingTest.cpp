// Real typing into the planner's controls: capitals with Shift, Ctrl and AltGr
// pressed alone or with keys, dead keys, Ctrl shortcuts, as a keyboard sends
// them. Nothing the user types is lost, and a key no control takes ends once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "planner/Schedule.h"
#include "planner/WeekataGlance.h"
#include "platform/calendarwidgets/CalendarText.h"
#include "tests/planner/PlannerHarness.h"
#include "tests/testsupport/HumanKeys.h"

using namespace planner;

using plannertest::Harness;
using plannertest::InsertRows;
using plannertest::ReadRows;
using testsupport::CtrlKey;
using testsupport::TapModifier;
using testsupport::TypeAsPerson;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace plannerpanetypingtest {

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(19, 8, 15));

void settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class TypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        h.month->setDate(QDate(2026, 12, 14));
        h.day->scrollToMinutes(8 * 60);
    }
    void clickRow(int minutes) {
        testsupport::ClickAt(h.day->viewport(), QPoint(h.day->gutterWidth() + 30, h.day->yForMinutes(minutes) + 3));
    }

    testsupport::FixedClock clock{kNow};
    testsupport::ScriptedDialogs boxes;
    Harness h;
};

TEST_F(TypingTest, ABlockTypedWithShiftCtrlAltGrAndDeadKeysKeepsEveryCharacter) {
    struct Case {
        const char *name;
        std::function<void(QWidget *)> type;
        QString stored;
    } cases[] = {
        {"a capital first, Shift held for it", [](QWidget *w) { TypeAsPerson(w, "Lunch with Ann"); }, "Lunch with Ann"},
        {"modifiers pressed alone between letters",
         [](QWidget *w) {
             TypeAsPerson(w, "call");
             for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta})
                 TapModifier(w, k);
             TypeAsPerson(w, " BOB!");
         },
         "call BOB!"},
        {"AltGr symbols and dead-key accents", [](QWidget *w) { TypeAsPerson(w, "Café @ 5€ {Q4} [é] à|~\\ É"); },
         "Café @ 5€ {Q4} [é] à|~\\ É"},
        {"Ctrl+A then typing replaces the text",
         [](QWidget *w) {
             TypeAsPerson(w, "draft");
             CtrlKey(w, Qt::Key_A);
             TypeAsPerson(w, "Final");
         },
         "Final"},
    };
    int minutes = 9 * 60;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickRow(minutes);
        // The first key, on the view, opens the editor; the rest go where the
        // keyboard's focus is.
        c.type(h.day);
        ASSERT_TRUE(h.day->isEditing());
        QTest::keyClick(h.day->editor(), Qt::Key_Return);
        EXPECT_FALSE(h.day->isEditing());
        const auto rows = ReadRows(h.dbPath());
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().desc, c.stored);
        EXPECT_EQ(rows.back().begin, sscal::TimeText(minutes));
        minutes += 60;
    }
}

TEST_F(TypingTest, ModifierKeysAloneOnTheViewOpenNothingAndReachTheWindowOnce) {
    // A key the view and its editor leave goes on to the window, once.
    struct Counter : QObject {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Shift) ++presses;
            return false;
        }
    } counter;
    h.window.installEventFilter(&counter);
    h.day->setFocus();
    for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_AltGr, Qt::Key_Dead_Acute}) TapModifier(h.day, k);
    EXPECT_FALSE(h.day->isEditing());
    EXPECT_EQ(h.day->Tasks().Count(), 0);

    clickRow(10 * 60);
    TypeAsPerson(h.day, "Dentist");
    ASSERT_TRUE(h.day->isEditing());
    counter.presses = 0;
    TapModifier(h.day, Qt::Key_Shift);
    EXPECT_EQ(counter.presses, 1);
    // A key sent to the view itself while it edits goes to the editor.
    QTest::keyClick(h.day, Qt::Key_Exclam, Qt::ShiftModifier);
    TapModifier(h.day->editor(), Qt::Key_Shift);
    QTest::keyClick(h.day->editor(), Qt::Key_Return);
    const auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "Dentist!");
}

// The week window's views and the Schedule window take no text: typing into
// every control they have changes no block and no time, and ends nowhere else.
TEST_F(TypingTest, TheReadOnlyWeekViewsAndTheScheduleWindowTakeTypingCalmly) {
    InsertRows(h.dbPath(), {{"t1", "2026-12-15", "09:00 AM", "10:00 AM", "kept", "Event"}});
    WeekataGlance *week = WeekataGlance::Open(h.month);
    ASSERT_NE(week, nullptr);
    for (sscal::SSDay *view : week->views()) {
        view->setFocus();
        testsupport::ClickAt(view->viewport(), QPoint(view->gutterWidth() + 20, view->yForMinutes(9 * 60) + 3));
        TypeAsPerson(view, "Típ @ Ä");
        for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_AltGr}) TapModifier(view, k);
        CtrlKey(view, Qt::Key_V);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_F2);
        EXPECT_FALSE(view->isEditing());
    }
    EXPECT_EQ(week->SSDay1->Tasks().Count(), 1);
    EXPECT_EQ(week->SSDay1->Tasks().Item(0).Text(), "kept");
    ASSERT_EQ(ReadRows(h.dbPath()).size(), 1u);
    WeekataGlance::UnloadExisting();
    settle();

    Schedule *s = Schedule::Open();
    const QString before = s->Label1->text() + s->Label2->text() + s->Label7->text() + s->Label6->text();
    for (QWidget *w : s->findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        w->setFocus();
        // No blank: Space presses a focused button.
        TypeAsPerson(w, "Típ@Ä");
        for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_AltGr}) TapModifier(w, k);
    }
    EXPECT_EQ(s->Label1->text() + s->Label2->text() + s->Label7->text() + s->Label6->text(), before);
    s->Unload();
    settle();
}

}  // namespace

}  // namespace plannerpanetypingtest
