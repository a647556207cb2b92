#pragma once
// The planner pane's logic, over the main window's planner controls.
// (Placeholder shape; the planner fills this out.)
#include <QString>

class DataControl;
class SSDay;
class SSMonth;
class SSYear;
class QLabel;

struct PlannerControls {
    DataControl *Data1 = nullptr;
    SSDay *SSDay1 = nullptr;
    SSMonth *SSMonth1 = nullptr;
    SSYear *SSYear1 = nullptr;
    QLabel *Label1 = nullptr;  // the date caption
};

namespace Vesk {
extern QString SelectedDateText;

// Defines the day styles of the month and year views.
void InitStyleSets(const PlannerControls &c);
// Marks every day that holds an appointment.
void UpdateDays(const PlannerControls &c);
}  // namespace Vesk
