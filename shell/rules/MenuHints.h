#pragma once
// The status-bar hint of a highlighted menu item, looked up by the whole
// menu-selection parameter: the item's identifier in the low 16 bits and the
// item's menu flags in the high 16 bits, matched exactly.
#include <QString>
#include <cstdint>

namespace shell {

namespace MenuFlags {
inline constexpr uint32_t Greyed = 0x0001;
inline constexpr uint32_t Disabled = 0x0002;
inline constexpr uint32_t Checked = 0x0008;
inline constexpr uint32_t Submenu = 0x0010;
inline constexpr uint32_t Highlighted = 0x0080;
inline constexpr uint32_t SystemMenu = 0x2000;
inline constexpr uint32_t Mouse = 0x8000;
}  // namespace MenuFlags

inline constexpr uint32_t MenuSelectParam(uint32_t flags, uint32_t itemId) {
    return (flags << 16) | (itemId & 0xFFFF);
}

// The hint for `menuParam`, or "" when no row matches.
QString MenuHintFor(uint32_t menuParam);
// Writes the matching hint to the hint panel; without a match the panel keeps
// what it shows.
void ShowMenuHint(uint32_t menuParam);

// The item identifiers of the main window's menus: positions from 1 in the order
// the menu structure is defined, titles and separators counted.
int MenuItemId(const QString &controlName);

}  // namespace shell
