// Events of controls that come with no signal of their own.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QWidget>

#include "common/ControlEvents.h"
#include "tests/testsupport/TestSupport.h"

namespace {

// Notes whether `ran` was already set when `control` was first drawn.
class FirstPaintWatch : public QObject {
public:
    // Parenting the filter to the control ties its lifetime to the control. Keeping a reference
    // lets it read the counter's value at the moment of the paint.
    FirstPaintWatch(QWidget *control, const int &ran) : QObject(control), ran_(ran) {
        control->installEventFilter(this);
    }
    int ranAtFirstPaint = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // Only the first Paint records a value. Returning false lets the paint go on.
        if (event->type() == QEvent::Paint && ranAtFirstPaint < 0) ranAtFirstPaint = ran_;
        return false;
    }

private:
    // A reference, so the caller's counter must outlive the watcher.
    const int &ran_;
};

TEST(OnFirstShown, AHiddenControlRunsTheHandlerOnceBeforeItIsFirstDrawn) {
    QWidget window;
    window.resize(200, 100);
    auto *control = new QWidget(&window);
    control->resize(50, 50);
    control->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHangMs));

    int ran = 0;
    Vesk::OnFirstShown(control, [&ran] { ++ran; });
    FirstPaintWatch paint(control, ran);
    // Repainting the window reaches no hidden child, and the handler must not have run.
    window.repaint();
    EXPECT_EQ(ran, 0);

    control->show();
    // The handler runs during show(), before any paint.
    EXPECT_EQ(ran, 1);
    // The paint arrives through the event loop, so the test waits up to kHangMs for it.
    QTRY_VERIFY_WITH_TIMEOUT(paint.ranAtFirstPaint >= 0, testsupport::kHangMs);
    EXPECT_EQ(paint.ranAtFirstPaint, 1);

    // A second show does not run the handler again.
    control->hide();
    control->show();
    EXPECT_EQ(ran, 1);
}

TEST(OnFirstShown, AControlShownByItsParentRunsTheHandler) {
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *control = new QWidget(panel);
    panel->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHangMs));

    int ran = 0;
    Vesk::OnFirstShown(control, [&ran] { ++ran; });
    EXPECT_EQ(ran, 0);
    // Showing the hidden parent makes the child visible, which counts as its first showing.
    panel->show();
    EXPECT_EQ(ran, 1);
}

TEST(OnFirstShown, AVisibleControlRunsTheHandlerAtOnce) {
    QWidget window;
    auto *control = new QWidget(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHangMs));

    int ran = 0;
    // An already visible control runs the handler inside the OnFirstShown call itself.
    Vesk::OnFirstShown(control, [&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    control->hide();
    control->show();
    EXPECT_EQ(ran, 1);
}

}  // namespace
