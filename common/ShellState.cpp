#include "common/ShellState.h"

namespace Vesk {
int VirOdaChanged = 0;
int MergeFlag = 0;
}  // namespace Vesk
