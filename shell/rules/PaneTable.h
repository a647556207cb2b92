#pragma once
// Which controls each pane of the main window shows. No variable holds the shown
// pane: other parts tell it from these controls' visibility.
#include <QColor>
#include <QString>
#include <vector>

namespace shell {

// The panes by the index of their buttons (Picture1).
enum PaneIndex : int { PlannerIndex = 0, PhonebookIndex = 1, DialerIndex = 2 };

struct PaneControlState {
    QString control;  // the control's name on the main window
    bool shown;
};

// The state of every switched control for `pane` (0..2); empty for any other
// index. `currentBook` picks the book label, `viroDaMaximized` hides the letter
// panel and the "&Company" and "Open &File" buttons.
std::vector<PaneControlState> PaneVisibility(int pane, int currentBook, bool viroDaMaximized);

// VirOda counts as maximized from this width of its box on.
inline constexpr int ViroDaMaximizedTwips = 9600;

// The hover hint of a pane button and its caption.
QString PaneHint(int pane);

inline const QColor PaneCaptionActive{0, 0, 128};
inline const QColor PaneCaptionInactive{0, 0, 0};

}  // namespace shell
