#pragma once
// The planner's controls wired as the main window wires them, on a temporary
// data folder holding a copy of the delivered "ruq.mdb".
#include "planner/PlannerPane.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "platform/calendarwidgets/SSYear.h"
#include "platform/datacontrol/DataControl.h"
#include "platform/files/Paths.h"
#include "tests/testsupport/TestSupport.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <sqlite3.h>
#include <vector>

namespace plannertest {

struct Row {
    QString tag, date, begin, end, desc, style;
};

inline std::vector<Row> ReadRows(const QString &path) {
    std::vector<Row> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT TagVariant, \"Date\", BeginTime, EndTime, \"Desc\", StyleSet FROM Appoint ORDER BY rowid",
                       -1, &st, nullptr);
    auto col = [&](int i) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return p ? QString::fromUtf8(p) : QString();
    };
    while (st && sqlite3_step(st) == SQLITE_ROW) rows.push_back({col(0), col(1), col(2), col(3), col(4), col(5)});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Rows written straight into the file, as another copy of the program would.
inline void InsertRows(const QString &path, const std::vector<Row> &rows) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Appoint VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &st, nullptr);
    for (const Row &r : rows) {
        const QString v[] = {r.tag, r.date, r.begin, r.end, r.desc, r.style};
        for (int i = 0; i < 6; ++i) {
            if (v[i].isNull()) {
                sqlite3_bind_null(st, i + 1);
            } else {
                const QByteArray b = v[i].toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
