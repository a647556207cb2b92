#pragma once
// The planner's controls wired as the main window wires them, on a temporary
// data folder holding a copy of the delivered "ruq.mdb".
#include "planner/PlannerPane.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/files/Paths.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/TestSupport.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <sqlite3.h>
#include <vector>

namespace plannertest {

// Short names for the appointment table helpers, as the planner tests use them.
using Row = testsupport::AppointRow;
inline std::vector<Row> ReadRows(const QString &path) { return testsupport::ReadAppointRows(path); }
inline void InsertRows(const QString &path, const std::vector<Row> &rows) {
    testsupport::InsertAppointRows(path, rows);
}

struct Harness {
    testsupport::TempHome home;
    QWidget window;
    DataControl data{&window};
    SSMonth *month = new SSMonth;
    SSDay *day = new SSDay;
    QLabel *label = new QLabel;
    QWidget *panel = new QWidget(&window);
    SSYear *year = new SSYear(panel);
    PlannerControls c;

    Harness() {
        paths::EnsureDataFolder();
        Vesk::SelectedDateText.clear();
        Vesk::NewTaskFlag = 0;
        Vesk::DayViewDate = QDate();
        auto *left = new QVBoxLayout;
        left->addWidget(month);
        left->addStretch();
        auto *right = new QVBoxLayout;
        right->addWidget(label);
        right->addWidget(day, 1);
        auto *row = new QHBoxLayout(&window);
        row->addLayout(left);
        row->addLayout(right, 1);
        month->setFixedSize(260, 220);
        panel->setGeometry(0, 0, 640, 460);
        year->setGeometry(0, 0, 640, 460);
        panel->hide();
        window.resize(760, 640);
        c = PlannerControls{&data, day, month, year, label, panel};
        wire();
    }

    QString dbPath() const { return home.dataFolder() + QStringLiteral("/ruq.mdb"); }

    void wire() {
        const PlannerControls *pc = &c;
        QObject::connect(day, &SSDay::MarkNewTask, [pc](int a, bool e) { Vesk::SSDay1_MarkNewTask(*pc, a, e); });
        QObject::connect(day, &SSDay::SaveTask,
                         [pc](int i, int r, bool n, bool s) { Vesk::SSDay1_SaveTask(*pc, i, r, n, s); });
        QObject::connect(day, &SSDay::DeleteTask, [pc](int a, int b) { Vesk::SSDay1_DeleteTask(*pc, a, b); });
        QObject::connect(day, &SSDay::MouseMove, [pc](int, int, int, int) { Vesk::SSDay1_MouseMove(*pc); });
        QObject::connect(month, &SSCalendarBase::SelChange,
                         [pc](const QString &t, const QString &) { Vesk::SSMonth1_SelChange(*pc, t); });
        QObject::connect(month, &SSCalendarBase::GotFocus, [pc] { Vesk::SSMonth1_GotFocus(*pc); });
        QObject::connect(month, &SSCalendarBase::LostFocus, [pc] { Vesk::SSMonth1_LostFocus(*pc); });
        QObject::connect(year, &SSCalendarBase::SelChange,
                         [pc](const QString &t, const QString &) { Vesk::SSYear1_SelChange(*pc, t); });
        QObject::connect(year, &SSCalendarBase::DateDblClick, [pc] { Vesk::SSYear1_DateDblClick(*pc); });
        QObject::connect(year, &SSCalendarBase::CaptionClick, [pc] { Vesk::SSYear1_CaptionClick(*pc); });
        QObject::connect(&data, &DataControl::Error, [](int n, int &r) { Vesk::Data1_Error(n, r); });
    }

    // Start-up as the main window runs it.
    void start() {
        Vesk::StartPlanner(c);
        window.show();
        Vesk::FinishPlannerStartup(c);
    }
};

}  // namespace plannertest
