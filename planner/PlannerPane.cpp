#include "planner/PlannerPane.h"

namespace Vesk {
QString SelectedDateText;

void InitStyleSets(const PlannerControls &) {}
void UpdateDays(const PlannerControls &) {}
}  // namespace Vesk
