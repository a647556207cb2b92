// The tool windows the menus open: those whose place is not given open over the
// main window, and every one opens whole on the screen, also when the main
// window stands at an edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QSet>

#include "CalendarHarness.h"
#include "platform/help/Help.h"
#include "reminders/Form8.h"

using harness::CalendarHarness;
using shell::Calendar;

namespace {

struct Opener {
    const char *name;
    Calendar::Command command;
    bool overMain;  // placed over the main window; otherwise where its own rule puts it
};

const Opener kOpeners[] = {
    {"Backup", &Calendar::backupmnu_Click, true},
    {"MonthlyTasks", &Calendar::monthlytasks_Click, true},
    {"WeeklyTasks", &Calendar::reptmnu_Click, true},
    {"PlannerImporter", &Calendar::importplanner_Click, true},
    {"Calculator", &Calendar::calcmnu_Click, true},
    {"Search", &Calendar::searchi_Click, true},
    {"Run", &Calendar::runmnu_Click, true},
    {"Help", &Calendar::helpme_Click, true},
    {"Alarms", &Calendar::alset_Click, false},
    {"Marivex", &Calendar::evmnu_Click, false},
};

QSet<QWidget *> ShownWindows() {
    QSet<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

// AtCornerUnframed: the main window at the bottom-right edge without a frame of
// its own, so the frame it shows tells nothing of the one the window manager
// gives a new window; that frame is known only once the new window is shown.
enum class MainPlace { AsStarted, AtBottomRightEdge, AtCornerUnframed };

class ToolWindowPlacement : public ::testing::TestWithParam<std::tuple<Opener, MainPlace>> {};

TEST_P(ToolWindowPlacement, OpensOverTheMainWindowAndWholeOnTheScreen) {
    const auto &[opener, place] = GetParam();
    CalendarHarness h;
    // The help window is the real one here.
    std::unique_ptr<help::Backend> recorder = help::SetBackend(nullptr);
    Calendar &w = h.start(false);
    if (place == MainPlace::AtCornerUnframed) w.setWindowFlag(Qt::FramelessWindowHint);
    w.Form_Load();
    ASSERT_TRUE(testsupport::FinishStart(w));
    delete reminders::Form8::Existing();
    const QRect area = w.screen()->availableGeometry();
    if (place == MainPlace::AtCornerUnframed) {
        ASSERT_EQ(w.frameGeometry(), w.geometry());
    }
    if (place != MainPlace::AsStarted)
        w.move(area.right() - w.frameGeometry().width() / 3, area.bottom() - w.frameGeometry().height() / 3);
    const QSet<QWidget *> before = ShownWindows();

    (w.*opener.command)();
    const QSet<QWidget *> opened = ShownWindows() - before;
    ASSERT_EQ(opened.size(), 1);
    QWidget *tool = *opened.begin();
    const QRect frame = tool->frameGeometry();
    SCOPED_TRACE(tool->windowTitle().toStdString());
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    if (opener.overMain && place == MainPlace::AsStarted) {
        EXPECT_LE((frame.center() - w.frameGeometry().center()).manhattanLength(), 2);
    }
    // As close to the main window's centre as the screen allows: it touches the
    // corner the main window stands over.
    if (opener.overMain && place != MainPlace::AsStarted) {
        EXPECT_EQ(frame.bottomRight(), area.bottomRight());
    }
    delete tool;
    help::SetBackend(std::move(recorder));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, ToolWindowPlacement,
    ::testing::Combine(::testing::ValuesIn(kOpeners),
                       ::testing::Values(MainPlace::AsStarted, MainPlace::AtBottomRightEdge,
                                         MainPlace::AtCornerUnframed)),
    [](const auto &info) {
        const Opener &o = std::get<0>(info.param);
        switch (std::get<1>(info.param)) {
            case MainPlace::AsStarted:
                return std::string(o.name);
            case MainPlace::AtBottomRightEdge:
                return std::string(o.name) + "_MainAtAnEdge";
            case MainPlace::AtCornerUnframed:
                break;
        }
        return std::string(o.name) + "_MainUnframedInTheCorner";
    });

}  // namespace
