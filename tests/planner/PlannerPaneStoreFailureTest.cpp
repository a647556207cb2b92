// Stores and deletes of planner blocks when the database fails them or another
// running copy shares it: the user is told, the text typed stays, and no other
// copy's row is touched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "platform/clock/Clock.h"
#include "tests/planner/PlannerHarness.h"
#include "tests/testsupport/TestSupport.h"

using namespace planner;

using plannertest::Harness;
using plannertest::InsertRows;
using plannertest::ReadRows;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace plannerpanestorefailuretest {

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(19, 8, 15));

void click(QWidget *w, const QPoint &at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

void exec(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_busy_timeout(db, testsupport::kHangMs);  // the program's check of the file may be reading it
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PlannerStoreFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        h.month->setDate(QDate(2026, 12, 14));
    }
    testsupport::FixedClock clock{kNow};
    testsupport::ScriptedDialogs boxes;
    Harness h;
};

TEST_F(PlannerStoreFailureTest, AFailedStoreIsToldAndTheTextStaysUntilAStoreSucceeds) {
    // Another program takes the table away while the user types.
    exec(h.dbPath(), "ALTER TABLE Appoint RENAME TO Away");
    boxes.answer(dialogs::vbOK);
    h.day->scrollToMinutes(8 * 60);
    click(h.day->viewport(), QPoint(h.day->gutterWidth() + 30, h.day->yForMinutes(9 * 60) + 3));
    QTest::keyClick(h.day, Qt::Key_Return);
    QTest::keyClicks(h.day->editor(), "Dentist");
    QTest::keyClick(h.day->editor(), Qt::Key_Return);

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QLatin1String("\"Dentist\" was not saved")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QLatin1String("Appoint")));
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "Dentist");

    // The table is back: the next change of the block stores it whole.
    exec(h.dbPath(), "ALTER TABLE Away RENAME TO Appoint");
    h.day->setSelectedTask(0);
    QTest::keyClicks(h.day, " at nine");
    QTest::keyClick(h.day->editor(), Qt::Key_Return);
    const auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "Dentist at nine");
    EXPECT_EQ(rows[0].date, "2026-12-14");
    EXPECT_EQ(h.day->Tasks().Item(0).TagVariant().toString(), rows[0].tag);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(PlannerStoreFailureTest, DeletingABlockLeavesAnotherCopysRowOfTheSameTagOnAnotherDay) {
    InsertRows(h.dbPath(), {{"2026-12-01T08:00:00.000", "2026-12-20", "09:00 AM", "10:00 AM", "theirs", "Event"},
                            {"2026-12-01T08:00:00.000", "2026-12-14", "11:00 AM", "12:00 PM", "mine", "Event"}});
    h.month->setDate(QDate(2026, 12, 15));
    h.month->setDate(QDate(2026, 12, 14));
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    h.day->setSelectedTask(0);
    QTest::keyClick(h.day, Qt::Key_Delete);
    const auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "theirs");
}

}  // namespace

}  // namespace plannerpanestorefailuretest
