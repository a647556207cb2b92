// The real message and input boxes: each is wide enough for the window manager
// to show its whole title.
#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The width of a box as it is shown, read once it is up; then the box is closed.
int ShownWidth(const std::function<void()> &open) {
    int width = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        width = box->frameGeometry().width();
        box->reject();
    });
    poll.start(0);
    open();
    return width;
}

// What a title bar needs at the least: the title in the bar's bold font and three
// buttons (minimise, maximise, close), each as wide as a line of that font.
int TitleBarNeeds(const QString &title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    if (font.pointSizeF() < QApplication::font().pointSizeF()) font.setPointSizeF(QApplication::font().pointSizeF());
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(title) + 3 * fm.height();
}

struct Box {
    const char *name, *title, *text;
    int style;
};

class BoxTitles : public ::testing::TestWithParam<Box> {};

TEST_P(BoxTitles, AMessageBoxShowsItsWholeTitle) {
    const Box &b = GetParam();
    const QString title = QString::fromUtf8(b.title);
    const int width = ShownWidth([&] { dialogs::MsgBox(QString::fromUtf8(b.text), b.style, title); });
    ASSERT_GT(width, 0);
    EXPECT_GE(width, TitleBarNeeds(title));
}

TEST_P(BoxTitles, AnInputBoxShowsItsWholeTitle) {
    const Box &b = GetParam();
    const QString title = QString::fromUtf8(b.title);
    const int width = ShownWidth([&] { dialogs::InputBox(QString::fromUtf8(b.text), title); });
    ASSERT_GT(width, 0);
    EXPECT_GE(width, TitleBarNeeds(title));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, BoxTitles,
    ::testing::Values(Box{"ShortTextShortTitle", "Search Complete", "Text not found.",
                          dialogs::vbOKOnly | dialogs::vbInformation},
                      Box{"ProgramTitle", "Ruq Tavrel & K.I.V.", "Saved.", dialogs::vbOKOnly},
                      Box{"LongTitle", "Tab or Comma Delimited? Choose the separator of the file's columns", "Tab?",
                          dialogs::vbYesNo | dialogs::vbQuestion},
                      Box{"LongTextShortTitle", "Export",
                          "Export Both Address Books? Choosing No will export the address book shown at the moment, "
                          "and only that one.",
                          dialogs::vbYesNo | dialogs::vbQuestion}),
    [](const auto &info) { return std::string(info.param.name); });

// Without a title the box takes the program's, and fits it too.
TEST(BoxTitle, TheProgramsTitleFitsWhenNoneIsGiven) {
    const int width = ShownWidth([] { dialogs::MsgBox(QStringLiteral("Ok."), dialogs::vbOKOnly); });
    EXPECT_GE(width, TitleBarNeeds(dialogs::ProgramTitle()));
}

}  // namespace
