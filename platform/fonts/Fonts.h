#pragma once
// The Windows fonts the layouts name map to metric-compatible Liberation fonts, so layouts
// measured in twips and inches hold.
namespace fonts {
void InstallSubstitutes();
}
