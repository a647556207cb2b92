/*
 * Tests the Run window, Form5, which Form5::Open creates or brings back and Form5::Existing
 * reports. Command2 runs the typed command line, Command1 hides the window, and Command3 browses
 * for a program. RecordingLauncher records each start request and ScriptedCommonDialog answers the
 * file picker. Running or closing the window destroys it through a deferred delete, so tests call
 * gone() before checking that Existing is null. Hiding keeps the window, its line and its check
 * box for the next Open.
 */
#include "shell/Form5.h"
#include "tests/testsupport/RecordingLauncher.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using shell::Form5;
using testsupport::RecordingLauncher;
using Call = RecordingLauncher::Call;

namespace {

class RunWindow : public ::testing::Test {
protected:
    // Open returns the window that already exists, if any, so tests that call it again get the
    // same form.
    void SetUp() override { form = Form5::Open(); }
    // Deletes any window a test left open. When the test already destroyed it, Existing is null
    // and the delete does nothing.
    void TearDown() override { delete Form5::Existing(); }
    // Delivers pending deferred deletes. Without it, a destroyed window would still be reported by
    // Existing.
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    RecordingLauncher launched;
    testsupport::ScriptedCommonDialog dialogs;
    Form5 *form = nullptr;
};

}  // namespace

TEST_F(RunWindow, StartsWithItsDesignValues) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Run..."));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Command Line:"));
    EXPECT_TRUE(form->Text1->text().isEmpty());
    EXPECT_FALSE(form->Check1->isChecked());
    EXPECT_EQ(form->Check1->text(), QStringLiteral("Run &Minimizied"));
    EXPECT_TRUE(form->Command2->isDefault());
}

// The second line shows the word splitting: quotes and backslash escapes group words, and ";",
// "rm" and "~" arrive as plain arguments to the one program.
TEST_F(RunWindow, RunStartsTheLineSplitIntoWordsAndDestroysTheWindow) {
    struct Case {
        const char *line;
        bool minimized;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"gedit", false, QStringLiteral("gedit"), {}},
        {"  '/opt/My Apps/tool' --open \"a b.txt\" x\\ y ; rm -rf ~", true, QStringLiteral("/opt/My Apps/tool"),
         {QStringLiteral("--open"), QStringLiteral("a b.txt"), QStringLiteral("x y"), QStringLiteral(";"),
          QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("~")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        launched.clear();
        // Each case opens a new window, since the previous run destroyed it.
        form = Form5::Open();
        form->Text1->setText(QString::fromUtf8(c.line));
        form->Check1->setChecked(c.minimized);
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        ASSERT_EQ(launched.calls().size(), 1u);
        EXPECT_EQ(launched.calls()[0].kind, Call::Program);
        EXPECT_EQ(launched.calls()[0].program, c.program);
        EXPECT_EQ(launched.calls()[0].arguments, c.arguments);
        // The check box decides the window state of the launched program.
        EXPECT_EQ(launched.calls()[0].state,
                  c.minimized ? launcher::WindowState::Minimized : launcher::WindowState::Normal);
        gone();
        EXPECT_EQ(Form5::Existing(), nullptr);
    }
    // A window opened after a run starts empty and unchecked.
    form = Form5::Open();
    EXPECT_TRUE(form->Text1->text().isEmpty());
    EXPECT_FALSE(form->Check1->isChecked());
}

TEST_F(RunWindow, AnEmptyOrUnreadableLineStartsNothingAndStillCloses) {
    // A blank line and an unclosed quote both give nothing to run. The window must still be
    // destroyed.
    for (const char *line : {"", "   ", "'unclosed quote"}) {
        SCOPED_TRACE(line);
        form = Form5::Open();
        form->Text1->setText(QString::fromLatin1(line));
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        gone();
        EXPECT_EQ(Form5::Existing(), nullptr);
    }
    EXPECT_TRUE(launched.calls().empty());
}

TEST_F(RunWindow, EnterRunsAndEscHidesKeepingTheLine) {
    QTest::keyClicks(form->Text1, QStringLiteral("xterm -e top"));
    form->Check1->setChecked(true);
    // Esc hides without running. The window stays in place with its text and check box.
    QTest::keyClick(form->Text1, Qt::Key_Escape);
    EXPECT_TRUE(launched.calls().empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Form5::Existing(), form);

    EXPECT_EQ(Form5::Open(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("xterm -e top"));
    EXPECT_TRUE(form->Check1->isChecked());

    // Return on the line runs the command, since Command2 is the default button.
    QTest::keyClick(form->Text1, Qt::Key_Return);
    ASSERT_EQ(launched.calls().size(), 1u);
    EXPECT_EQ(launched.calls()[0].program, QStringLiteral("xterm"));
    EXPECT_EQ(launched.calls()[0].arguments, (QStringList{QStringLiteral("-e"), QStringLiteral("top")}));
    gone();
    EXPECT_EQ(Form5::Existing(), nullptr);
}

TEST_F(RunWindow, CancelHidesAndTheCloseBoxDestroys) {
    form->Text1->setText(QStringLiteral("kept"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Form5::Open()->Text1->text(), QStringLiteral("kept"));
    // The close box destroys the window, unlike Cancel, so the next Open starts with an empty
    // line.
    form->close();
    gone();
    EXPECT_EQ(Form5::Existing(), nullptr);
    EXPECT_TRUE(Form5::Open()->Text1->text().isEmpty());
    EXPECT_TRUE(launched.calls().empty());
}

TEST_F(RunWindow, BrowseReplacesTheLineAndACancelledPickKeepsIt) {
    dialogs.answerFile(QStringLiteral("/opt/My Apps/run it"));
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const commondialog::FileRequest &asked = dialogs.shown()[0].file;
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, QStringLiteral("Select Program File"));
    EXPECT_EQ(asked.filter, QStringLiteral("Programs (*.exe)|*.exe|All Files (*.*)|*.*"));
    EXPECT_EQ(asked.defaultExt, QStringLiteral("exe"));
    // The picker's flags are checked as an exact value.
    EXPECT_EQ(asked.flags, 6158);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    form = Form5::Open();
    // The picked path is put into the line quoted, so its spaces survive the word split at run
    // time, as the final run shows.
    EXPECT_EQ(form->Text1->text(), QStringLiteral("'/opt/My Apps/run it'"));

    form->Text1->setText(form->Text1->text() + QStringLiteral(" --fast"));
    // A cancelled pick must leave the edited line, with its added argument, unchanged.
    dialogs.cancelNext();
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("'/opt/My Apps/run it' --fast"));

    QTest::mouseClick(form->Command2, Qt::LeftButton);
    ASSERT_EQ(launched.calls().size(), 1u);
    EXPECT_EQ(launched.calls()[0].program, QStringLiteral("/opt/My Apps/run it"));
    EXPECT_EQ(launched.calls()[0].arguments, QStringList{QStringLiteral("--fast")});
}
