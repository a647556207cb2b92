// The program's style: the overflow buttons of toolbars and menu bars read their
// picture files only when drawn; every picture is the platform style's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "shell/OverflowIconStyle.h"
#include "tests/testsupport/TestSupport.h"

using shell::InstallOverflowIconStyle;
using shell::OverflowIconStyle;

namespace {

// Whether an image-format plugin is loaded into this process.
bool ImageFormatPluginLoaded() {
    // The process's memory map lists the path of every shared object mapped into it, so a loaded
    // image-format plugin shows up as a path holding "/imageformats/". If the map cannot be
    // opened, the answer is false, so the first test runs rather than skips.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("/imageformats/");
}

// A new copy of the platform's style, the one the program's style stands over.
std::unique_ptr<QStyle> PlatformStyle() {
    // When the application style is a proxy, a fresh copy is made through the factory from its
    // base style's name; otherwise an empty name is passed. The caller owns the result, and every
    // test stops on a null one.
    const auto *ours = qobject_cast<const QProxyStyle *>(QApplication::style());
    return std::unique_ptr<QStyle>(QStyleFactory::create(ours ? ours->baseStyle()->name() : QString()));
}

QImage Picture(const QIcon &icon) {
    // Both icons are drawn at 16 by 16 so that two images can be compared pixel for pixel; an icon
    // with nothing to draw gives a null image.
    return icon.pixmap(QSize(16, 16)).toImage();
}

}  // namespace

TEST(OverflowIconStyle, BarsAreMadeWithoutLoadingTheImageFormats) {
    // A plugin once mapped stays mapped for the whole process, so after an earlier test loaded one
    // this test can prove nothing and skips.
    if (ImageFormatPluginLoaded()) {
        GTEST_SKIP() << "an earlier test of this process loaded the image formats";
    }
    InstallOverflowIconStyle();
    QWidget window;
    auto *bar = new QToolBar(&window);
    bar->addAction(QStringLiteral("One"));
    auto *menus = new QMenuBar(&window);
    menus->addMenu(QStringLiteral("&File"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHangMs));
    // grab() paints the window, so the toolbar and the menu bar are drawn and not only made; no
    // image-format plugin may be mapped even after painting.
    window.grab();
    EXPECT_FALSE(ImageFormatPluginLoaded());
}

TEST(OverflowIconStyle, AToolbarOutOfRoomShowsTheStylesOverflowPicture) {
    InstallOverflowIconStyle();
    QToolBar bar;
    // Twenty actions cannot fit in a bar 80 pixels wide, so the toolbar needs its extension
    // button.
    for (int i = 0; i < 20; ++i) bar.addAction(QStringLiteral("Action %1").arg(i));
    bar.resize(80, 30);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, testsupport::kHangMs));
    QToolButton *overflow = nullptr;
    // The extension button is found by the object name Qt gives it; if several matched, the last
    // one would win.
    for (QToolButton *b : bar.findChildren<QToolButton *>())
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button")) overflow = b;
    ASSERT_NE(overflow, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(overflow->isVisible(), testsupport::kHangMs);
    // Painting the button makes the style hand over its icon.
    overflow->grab();

    const std::unique_ptr<QStyle> platform = PlatformStyle();
    ASSERT_NE(platform, nullptr);
    QStyleOption option;
    // initFrom copies the button's direction, state and palette, so the platform style is asked
    // for the picture of the same case.
    option.initFrom(overflow);
    const QImage expected = Picture(platform->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option));
    ASSERT_FALSE(expected.isNull());
    EXPECT_FALSE(overflow->icon().isNull());
    EXPECT_EQ(Picture(overflow->icon()), expected);
}

TEST(OverflowIconStyle, EachPictureIsThePlatformStylesOwn) {
    InstallOverflowIconStyle();
    QStyle *style = QApplication::style();
    // The cast proves the install put the program's style in place, so the comparisons below do
    // not set the platform style against itself.
    ASSERT_NE(qobject_cast<OverflowIconStyle *>(style), nullptr);
    const std::unique_ptr<QStyle> platform = PlatformStyle();
    ASSERT_NE(platform, nullptr);
    // Both extension pictures are checked in both layout directions, since a style may give
    // another picture right to left, and one unrelated picture shows that other pixmaps pass
    // through unchanged.
    const struct {
        QStyle::StandardPixmap which;
        Qt::LayoutDirection direction;
    } cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::RightToLeft},
        {QStyle::SP_DialogOkButton, Qt::LeftToRight},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.which << ", direction " << c.direction);
        QStyleOption option;
        option.direction = c.direction;
        const QIcon ours = style->standardIcon(c.which, &option);
        const QIcon theirs = platform->standardIcon(c.which, &option);
        // Nullness is compared on its own because two null icons give two null images that compare
        // equal, which the pixel check alone would pass.
        EXPECT_EQ(ours.isNull(), theirs.isNull());
        EXPECT_EQ(Picture(ours), Picture(theirs));
    }
}

TEST(OverflowIconStyle, InstallingTwiceKeepsTheStyle) {
    InstallOverflowIconStyle();
    QStyle *first = QApplication::style();
    // A second install must not wrap the program's style in another one: the application style
    // stays the very same object.
    InstallOverflowIconStyle();
    EXPECT_EQ(QApplication::style(), first);
}
