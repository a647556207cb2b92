#include "common/ShellState.h"

namespace Vesk {
int VirOdaChanged = 0;
}  // namespace Vesk
