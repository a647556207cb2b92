#pragma once
// The original's fonts map to metric-compatible Liberation fonts, so layouts
// measured in twips and inches hold.
namespace fonts {
void InstallSubstitutes();
}
