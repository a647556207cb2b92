#pragma once
// Program-wide flags the shell shares with the tool windows.
#include <QString>

namespace Vesk {

// 1 while the VirOda text differs from what was last opened, saved or made new.
extern int VirOdaChanged;

}  // namespace Vesk
