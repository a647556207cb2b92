// Where the tool windows open: over the main window, whole on the screen, and
// where a window was placed or left by the user.
#include "common/ToolWindow.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace {

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::unique_ptr<QWidget> ToolWindow(QSize size = QSize(300, 180)) {
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window);
    w->setFixedSize(size);
    return w;
}

struct MainAt {
    const char *name;
    QPoint topLeft;  // relative to the available area; negative from its right or bottom edge
};

QPoint FromArea(QPoint p, QSize size) {
    const QRect a = Area();
    return {p.x() >= 0 ? a.left() + p.x() : a.right() + 1 + p.x() - size.width() / 2,
            p.y() >= 0 ? a.top() + p.y() : a.bottom() + 1 + p.y() - size.height() / 2};
}

class PlacedOverMainWindow : public ::testing::TestWithParam<MainAt> {};

// A tool window opens centred on the main window as far as the screen allows;
// beside an edge it moves in just far enough to show whole.
TEST_P(PlacedOverMainWindow, CentredOnTheMainWindowAndWholeOnTheScreen) {
    QMainWindow main;
    const QSize mainSize(500, 400);
    main.resize(mainSize);
    main.move(FromArea(GetParam().topLeft, mainSize));
    main.show();
    auto tool = ToolWindow();
    Vesk::ShowInFront(tool.get());
    const QRect frame = tool->frameGeometry();
    EXPECT_TRUE(Area().contains(frame)) << frame.x() << "," << frame.y();
    // Along each axis it is centred on the main window unless that would leave
    // the screen, and then it touches the edge it would have crossed.
    const QPoint centre = main.frameGeometry().center();
    const auto check = [](int got, int wanted, int low, int high) {
        if (wanted < low) {
            EXPECT_EQ(got, low);
        } else if (wanted > high) {
            EXPECT_EQ(got, high);
        } else {
            EXPECT_LE(std::abs(got - wanted), 1);
        }
    };
    check(frame.left(), centre.x() - frame.width() / 2, Area().left(), Area().right() + 1 - frame.width());
    check(frame.top(), centre.y() - frame.height() / 2, Area().top(), Area().bottom() + 1 - frame.height());
}

INSTANTIATE_TEST_SUITE_P(MainWindowPlaces, PlacedOverMainWindow,
                         ::testing::Values(MainAt{"Centre", {60, 40}}, MainAt{"TopLeftCorner", {0, 0}},
                                           MainAt{"HalfOffTheRightEdge", {-1, 50}},
                                           MainAt{"HalfOffTheBottomRight", {-1, -1}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ToolWindowPlace, WithNoMainWindowShownItOpensInTheMiddleOfTheScreen) {
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "none");
        QMainWindow main;
        main.resize(300, 200);
        main.move(Area().topLeft());
        if (minimised) main.showMinimized();
        auto tool = ToolWindow();
        Vesk::ShowInFront(tool.get());
        // With no window shown the frame to come is not known: a few pixels' leeway.
        EXPECT_LE((tool->frameGeometry().center() - Area().center()).manhattanLength(), 8)
            << tool->frameGeometry().x() << "," << tool->frameGeometry().y() << " in " << Area().width() << "x"
            << Area().height();
    }
}

// A window that placed itself keeps its place when it lies on the screen, and is
// brought on when it does not.
TEST(ToolWindowPlace, AWindowsOwnPlaceIsKeptWholeOnTheScreen) {
    QMainWindow main;
    main.resize(400, 300);
    main.move(Area().topLeft());
    main.show();
    auto kept = ToolWindow();
    kept->move(Area().topLeft() + QPoint(7, 9));
    Vesk::ShowInFront(kept.get());
    EXPECT_EQ(kept->frameGeometry().topLeft(), Area().topLeft() + QPoint(7, 9));

    auto beyond = ToolWindow();
    beyond->move(Area().bottomRight() - QPoint(50, 40));
    Vesk::ShowInFront(beyond.get());
    EXPECT_EQ(beyond->frameGeometry().bottomRight(), Area().bottomRight());
}

// Asked for again, a window stays where the user moved it, also after it was
// hidden.
TEST(ToolWindowPlace, AWindowShownAgainStaysWhereTheUserLeftIt) {
    QMainWindow main;
    main.resize(400, 300);
    main.move(Area().center() - QPoint(200, 150));
    main.show();
    auto tool = ToolWindow();
    Vesk::ShowInFront(tool.get());
    const QPoint left = Area().topLeft() + QPoint(3, 5);
    tool->move(left);
    Vesk::ShowInFront(tool.get());
    EXPECT_EQ(tool->pos(), left);
    tool->hide();
    Vesk::ShowInFront(tool.get());
    EXPECT_EQ(tool->pos(), left);
}

// The one window of a kind, asked for a second time while the first is hidden:
// what `again` answers decides whether it is shown, handed back or replaced.
TEST(OpenOnce, AskedForAgainTheWindowIsShownHandedBackOrReplaced) {
    struct Case {
        const char *name;
        Vesk::Again again;
        bool sameWindow;
        bool shown;
    } cases[] = {
        {"show", Vesk::Again::Show, true, true},
        {"as it is", Vesk::Again::AsItIs, true, false},
        {"replace", Vesk::Again::Replace, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> kept;
        int made = 0, asked = 0;
        const auto make = [&] {
            ++made;
            return new QWidget(nullptr, Qt::Window);
        };
        const auto again = [&](QWidget *) {
            ++asked;
            return c.again;
        };
        QWidget *first = Vesk::OpenOnce(kept, make, Vesk::ShowRaised, again);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(asked, 0) << "a new window is not asked";
        QPointer<QWidget> firstAlive(first);
        first->hide();

        QWidget *second = Vesk::OpenOnce(kept, make, Vesk::ShowRaised, again);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(kept.data(), second);
        EXPECT_EQ(second == first, c.sameWindow);
        EXPECT_EQ(made, c.sameWindow ? 1 : 2);
        EXPECT_EQ(firstAlive.isNull(), !c.sameWindow) << "a replaced window is deleted";
        EXPECT_EQ(second->isVisible(), c.shown);
        delete second;
    }
}

// A window whose set-up was given up is not kept, shown or handed back.
TEST(OpenOnce, AMakeThatGivesNoWindowOpensNone) {
    QPointer<QWidget> kept;
    int shown = 0;
    EXPECT_EQ(Vesk::OpenOnce(
                  kept, []() -> QWidget * { return nullptr; }, [&](QWidget *) { ++shown; }),
              nullptr);
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(shown, 0);
}

}  // namespace
