#pragma once
// The planner pane of the main window on a temporary data folder holding a copy
// of the delivered "ruq.mdb".
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/Options.h"
#include "planner/PlannerPane.h"
#include "planner/rules/AppointStore.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/files/Paths.h"
#include "reminders/Form8.h"
#include "shell/Calendar.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/TestSupport.h"

namespace plannertest {

// Short names for the appointment table helpers, as the planner tests use them.
using Row = testsupport::AppointRow;
inline std::vector<Row> ReadRows(const QString &path) {
    return testsupport::ReadAppointRows(path);
}

// The texts of a day view's blocks, in order.
inline QStringList texts(const sscal::SSDay *view) {
    QStringList out;
    for (int i = 0; i < view->Tasks().Count(); ++i) out << view->Tasks().Item(i).Text();
    return out;
}

// The descriptions of stored rows, in order.
inline QStringList descs(const std::vector<Row> &rows) {
    QStringList out;
    for (const Row &r : rows) out << r.desc;
    return out;
}
inline void InsertRows(const QString &path, const std::vector<Row> &rows) {
    testsupport::InsertAppointRows(path, rows);
}

// The main window on a temporary home, not yet started: its planner pane and
// the pane's controls. start() runs the window's own start-up.
struct Harness {
    testsupport::TempHome home;
    std::unique_ptr<shell::Calendar> owner = Made();
    shell::Calendar &window = *owner;
    planner::PlannerPane &c = window.planner();
    // The store's connection, to see what it selected and whether its work
    // beside the program is held.
    datacontrol::DataControl &data = *c.store().findChild<datacontrol::DataControl *>();
    sscal::SSMonth *month = c.SSMonth1;
    sscal::SSDay *day = c.SSDay1;
    QLabel *label = c.Label1;
    QWidget *panel = c.Picture6;
    sscal::SSYear *year = c.SSYear1;

    ~Harness() {
        owner.reset();
        delete reminders::Form8::Existing();
    }

    QString dbPath() const { return home.dataFolder() + QStringLiteral("/ruq.mdb"); }

    // Start-up as the program runs it.
    void start() { window.Form_Load(); }

    // The user clicks the day view's block showing `text`, types `more` at its
    // end and presses Enter.
    void appendToBlock(const QString &text, const QString &more) {
        ASSERT_NO_FATAL_FAILURE(clickBlock(text));
        testsupport::TypeAsPerson(day, more);
        ASSERT_TRUE(day->isEditing());
        QTest::keyClick(day->editor(), Qt::Key_Return);
    }
    // The user clicks the day view's block showing `text` and presses Delete.
    void removeBlock(const QString &text) {
        ASSERT_NO_FATAL_FAILURE(clickBlock(text));
        QTest::keyClick(day, Qt::Key_Delete);
    }

private:
    void clickBlock(const QString &text) {
        const int i = int(texts(day).indexOf(text));
        ASSERT_GE(i, 0) << text.toStdString();
        testsupport::ClickAt(day->viewport(), day->taskRect(i).center());
    }
    static std::unique_ptr<shell::Calendar> Made() {
        paths::EnsureDataFolder();
        // The "Events for Today:" window stays closed: it is no part of the planner.
        Vesk::StoreOption(Vesk::EventStartOption, false);
        auto w = std::make_unique<shell::Calendar>();
        w->setProgramEnd([] {});
        return w;
    }
};

}  // namespace plannertest
