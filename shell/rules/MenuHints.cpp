/*
 * Finds the status-bar hint for a menu selection and keeps the id numbering of the main menu. The
 * main-menu rows come from the DORVANE_MAIN_MENU_ROWS list. Item ids are assigned in row order
 * starting at 1: MenuItemId maps a control name to its id, and MenuHintFor maps an id back to its
 * row's hint. The window menu and the task switch have their own fixed table, which is checked
 * first.
 */
#include "shell/rules/MenuHints.h"

#include <QHash>
#include <array>
#include <iterator>

#include "common/StatusHint.h"
#include "shell/rules/MenuRows.h"

namespace shell {

namespace {

struct HintRow {
    uint32_t value;
    const char *hint;
};

// The hints of the window menu and the task switch; the menu items carry their own.
constexpr std::array<HintRow, 7> kSystemHints{{
    {0xA0900000, "System Menu"},
    {0xA083F120, "Restores the window to its previous size."},
    {0xA080F010, "Moves the window."},
    {0xA080F000, "Changes the size of the window."},
    {0xA080F020, "Minimizes the window."},
    {0xA080F060, "Closes the window and ends the program."},
    {0x20900000, "Switch to another application."},
}};

// An X-macro expands each row of the shared list into a MenuRow, turning the control into its name
// string.
constexpr MenuRow kRows[] = {
#define DORVANE_MENU_ROW(kind, menu, control, caption, shortcut, hint, topic) \
    {MenuRowKind::kind, menu, #control, caption, shortcut, hint, topic},
    DORVANE_MAIN_MENU_ROWS(DORVANE_MENU_ROW)
#undef DORVANE_MENU_ROW
};

// An item's hint shows only while the mouse highlights it, enabled and unchecked.
constexpr uint32_t kItemHintFlags = MenuFlags::Highlighted | MenuFlags::Mouse;

}  // namespace

QString MenuHintFor(uint32_t menuParam) {
    for (const HintRow &row : kSystemHints)
        if (row.value == menuParam) return QString::fromLatin1(row.hint);
    // The high 16 bits must equal exactly the highlighted-by-mouse flags, so any other flag bit
    // yields no hint.
    if (menuParam >> 16 != kItemHintFlags) return QString();
    const uint32_t id = menuParam & 0xFFFF;
    // Ids start at 1, so id n reads `kRows[n - 1]`. Id 0, and any id past the last row, gives no
    // hint.
    if (id == 0 || id > std::size(kRows)) return QString();
    return QString::fromLatin1(kRows[id - 1].hint);
}

void ShowMenuHint(uint32_t menuParam) {
    const QString hint = MenuHintFor(menuParam);
    // An empty hint leaves the current status text alone.
    if (!hint.isEmpty()) Vesk::ShowHint(hint);
}

std::span<const MenuRow> MainMenuRows() {
    return kRows;
}

int MenuItemId(const QString &controlName) {
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> h;
        int n = 0;
        // Numbering in row order matches MenuHintFor's indexing. An unknown name returns 0, which
        // MenuHintFor rejects.
        for (const MenuRow &row : kRows) h.insert(QString::fromLatin1(row.name), ++n);
        return h;
    }();
    return ids.value(controlName, 0);
}

}  // namespace shell
