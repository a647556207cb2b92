// The help window: it opens a page at the anchor asked for, is placed by the
// program's rule, and tells where the pages were looked for when they are missing.
#include "platform/help/Help.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QScrollBar>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Finds the help window by object name among the top-level widgets, and only if it is visible; a
// hidden or closed one yields null.
QTextBrowser *HelpWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpBrowser") && w->isVisible()) return qobject_cast<QTextBrowser *>(w);
    return nullptr;
}

// One row: a request, and the page and anchor it should split into.
struct Split {
    const char *request, *page, *anchor;
};

TEST(HelpLocation, ARequestIsSplitIntoPageAndAnchor) {
    // A '#' in a directory name, as in '#notes', stays part of the page; only a '#' after the file
    // name starts an anchor, and with none the anchor is empty.
    const Split rows[] = {
        {"/usr/share/Dorvane/help/reminders.html#alarms", "/usr/share/Dorvane/help/reminders.html", "alarms"},
        {"/usr/share/Dorvane/help/index.html", "/usr/share/Dorvane/help/index.html", ""},
        {"/home/ann/#notes/help/index.html", "/home/ann/#notes/help/index.html", ""},
        {"/home/ann/#notes/help/planner.html#week", "/home/ann/#notes/help/planner.html", "week"},
    };
    for (const Split &r : rows) {
        SCOPED_TRACE(r.request);
        const help::Location at = help::SplitLocation(QString::fromUtf8(r.request));
        EXPECT_EQ(at.page, QString::fromUtf8(r.page));
        EXPECT_EQ(at.anchor, QString::fromUtf8(r.anchor));
    }
}

TEST(HelpWindow, OpensThePageAtItsAnchorPlacedByTheProgram) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("topics.html"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray html = "<html><body><h1><a name=\"first\"></a>First</h1>";
    // The 200 filler paragraphs push the second heading below the first screen, so a scroll value
    // above zero shows the browser jumped to the anchor.
    for (int i = 0; i < 200; ++i) html += "<p>filler line</p>";
    html += "<h2><a name=\"second\"></a>Second</h2><p>the second topic</p></body></html>";
    f.write(html);
    f.close();

    int placed = 0;
    // The hook counts its calls and moves the window to a known spot, so the test can tell whether
    // placement ran, and how many times.
    help::SetPlacement([&placed](QWidget *w) {
        ++placed;
        w->move(12, 34);
    });
    help::ShowHelpContents(page + QStringLiteral("#second"));
    QTextBrowser *browser = HelpWindow();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->source().toLocalFile(), page);
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("second"));
    EXPECT_FALSE(browser->document()->toPlainText().contains(QStringLiteral("not found")));
    // Scrolled to the anchor: the first heading is out of sight.
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(browser->pos(), QPoint(12, 34));

    // A second request uses the same window, where the user left it.
    browser->move(40, 50);
    help::ShowHelpContents(page);
    EXPECT_EQ(HelpWindow(), browser);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(browser->pos(), QPoint(40, 50));
    EXPECT_TRUE(browser->source().fragment().isEmpty());

    // A missing page still opens in the same window, whose text names the path looked for, with
    // the anchor cut off.
    help::ShowHelpContents(dir.filePath(QStringLiteral("missing.html#x")));
    EXPECT_TRUE(browser->document()->toPlainText().contains(dir.filePath(QStringLiteral("missing.html"))));
    // Cleared because the hook captures the local 'placed', which is gone once this test ends; the
    // window is deleted so no help window is left for later tests.
    help::SetPlacement(nullptr);
    delete browser;
}

}  // namespace
