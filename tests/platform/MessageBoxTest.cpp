// The real message and input boxes: each is wide enough for the window manager
// to show its whole title; a box that does not wait stays open without stacking.
#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "tests/testsupport/TestSupport.h"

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

// A box that does not wait: the caller goes on with the box open, its title whole;
// the same text told again brings that box forward instead of a second one.
TEST(ModelessBox, StaysOpenWithoutWaitingAndOnceForOneText) {
    auto openBoxes = [] {
        QList<QMessageBox *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) out << box;
        return out;
    };
    const QString title = QStringLiteral("Print");
    const QString told = QStringLiteral("A print job is still printing.");
    dialogs::MsgBoxModeless(told, dialogs::vbExclamation, title);
    dialogs::MsgBoxModeless(told, dialogs::vbExclamation, title);
    ASSERT_EQ(openBoxes().size(), 1);
    QPointer<QMessageBox> box = openBoxes().front();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing waits for it";
    EXPECT_EQ(box->text(), told);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_GE(box->frameGeometry().width(), TitleBarNeeds(title));

    dialogs::MsgBoxModeless(QStringLiteral("Another thing."), dialogs::vbInformation, title);
    EXPECT_EQ(openBoxes().size(), 2) << "another text is another box";

    for (QMessageBox *open : openBoxes()) QTest::mouseClick(open->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(openBoxes().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); })) << "a closed box goes away";
}

// A box the program shows by itself takes no key in its first second by the
// program's clock, a clock set back since excepted; a box that answers the user
// takes Enter at once.
TEST(UnaskedBox, TakesNoKeyInItsFirstSecond) {
    testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 15)));
    const struct {
        const char *name;
        int (*show)(const QString &, int, const QString &);
        qint64 clockMovedBy;  // seconds, once the box is up
        bool enterAnswers;
    } cases[] = {
        {"unasked, new", dialogs::MsgBoxUnasked, 0, false},
        {"unasked, a second old", dialogs::MsgBoxUnasked, 1, true},
        {"unasked, the clock set back", dialogs::MsgBoxUnasked, -3600, true},
        {"answering the user", dialogs::MsgBox, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool answeredByEnter = false;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            if (!box) return;
            clk::Advance(c.clockMovedBy);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
            QCoreApplication::processEvents();
            answeredByEnter = !box || !box->isVisible();
            if (box && box->isVisible()) QTest::mouseClick(qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok),
                                                           Qt::LeftButton);
        });
        EXPECT_EQ(c.show(QStringLiteral("Team meeting"), dialogs::vbOKOnly, QStringLiteral("Alarm")), dialogs::vbOK);
        EXPECT_EQ(answeredByEnter, c.enterAnswers);
        clk::Advance(-c.clockMovedBy);
    }
}

}  // namespace
