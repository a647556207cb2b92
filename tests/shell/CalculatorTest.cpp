/*
 * Checks a desk-calculator engine and its window. The engine tests feed typed keys to
 * CalculatorEngine through Play, then compare the display, error flag, divide-by-zero notices and
 * internal state with expected values; each table case uses a fresh engine. The window tests open
 * one Calculator per test through Open, drive it with clicks and key presses, and check its
 * layout, readout, message box and reopening. TearDown deletes whatever window Existing reports.
 */
#include "shell/Calculator.h"
#include "shell/rules/CalculatorEngine.h"
#include "tests/testsupport/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using shell::Calculator;
using shell::CalculatorEngine;

namespace {

// Plays keys as they are typed: digits, ".", "+", "-", "X", "/", "=", "%", "C"
// and "E" (CE); blanks separate nothing. Returns the division-by-zero notices.
int Play(CalculatorEngine &calc, const QString &keys) {
    int notices = 0;
    for (QChar k : keys) {
        // Converts the character code to its digit value, so '7' passes 7.
        if (k.isDigit()) calc.Digit(k.unicode() - '0');
        else if (k == u'.') calc.Point();
        else if (k == u'%') calc.Percent();
        else if (k == u'C') calc.Cancel();
        else if (k == u'E') calc.CancelEntry();
        else if (k != u' ' && calc.Operator(QString(k)) == CalculatorEngine::Notice::DivideByZero) ++notices;
    }
    return notices;
}

}  // namespace

TEST(CalculatorEngine, SequencesGiveTheirDisplays) {
    struct Case {
        const char *keys;
        const char *display;
        // Defaults to zero, so only the division-by-zero case gives a third value; that case keeps
        // 8 on the display.
        int divideNotices = 0;
    } cases[] = {
        {"", "0."},
        {"7", "7."},
        {"73", "73."},
        {"12+7=", "19"},
        {"5+-3=", "2"},
        {"-5X2=", "-10"},
        {"5+3=-2=", "6"},
        {"8/0=", "8.", 1},
        {"1.5.2", "1.52"},
        {"5+=", "5."},
        {"5+3E4=", "9"},
        {"005", "005."},
        {"1/3=", "0.333333333333333"},
        {"200+10%", "0.1"},
        {"200+10%=", "20"},
        {"200+10%%", "0.001"},
        {"200+10%%=", "0.001"},
        {"200+10%%=C4+4=", "8"},
        {"--", "-0."},
        {"--+", "-0."},
        {"-.5+1=", "0.5"},
        {"9X9=X9=", "729"},
        {"2+3+4=", "9"},
        {"5+3=C7", "7."},
        {"5+3=C2X3=", "6"},
        {"0.1+0.2=", "0.3"},
        {"99999999X99999999=", "9.9999998e+15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine calc;
        EXPECT_EQ(Play(calc, QString::fromLatin1(c.keys)), c.divideNotices);
        EXPECT_EQ(calc.display(), QString::fromLatin1(c.display));
        // Every table sequence must finish without the error state, including the division by
        // zero.
        EXPECT_FALSE(calc.hasError());
    }
}

TEST(CalculatorEngine, StateAfterKeys) {
    CalculatorEngine calc;
    // On a fresh engine, "=" is recorded as the pending operator while the display stays "0.".
    Play(calc, QStringLiteral("="));
    EXPECT_EQ(calc.pendingOperator(), QStringLiteral("="));
    EXPECT_EQ(calc.display(), QStringLiteral("0."));

    Play(calc, QStringLiteral("C--+"));
    EXPECT_EQ(calc.inputState(), QStringLiteral("NEG"));

    // The same engine runs on, so each later sequence starts with C; "200+10%%" leaves three
    // operands, and "=" does not change that count.
    Play(calc, QStringLiteral("C200+10%%"));
    EXPECT_EQ(calc.operandCount(), 3);
    Play(calc, QStringLiteral("="));
    EXPECT_EQ(calc.operandCount(), 3);
    // C returns the count to 0, the input state to NONE and the pending operator to a blank.
    Play(calc, QStringLiteral("C"));
    EXPECT_EQ(calc.operandCount(), 0);
    EXPECT_EQ(calc.inputState(), QStringLiteral("NONE"));
    EXPECT_EQ(calc.pendingOperator(), QStringLiteral(" "));
}

TEST(CalculatorEngine, ALoneMinusOrAnOverflowShowsAnErrorUntilC) {
    // Two 200-digit factors give about 1e399, which is past the largest double of about 1.8e308; a
    // typed 400-digit number is past it on its own.
    const QString huge = QString(200, u'9');
    struct Case {
        const char *name;
        QString keys;
    } cases[] = {
        {"a lone minus multiplied", QStringLiteral("5X-=3=")},
        {"a lone minus subtracted from", QStringLiteral("5--=3=")},
        {"a lone minus divided", QStringLiteral("5/-=3=")},
        {"percent of a lone minus", QStringLiteral("5+-%")},
        {"a product beyond the double range", huge + QStringLiteral("X") + huge + QStringLiteral("=")},
        {"a sum beyond the double range", QString(400, u'9') + QStringLiteral("+1=")},
        {"a typed number beyond the double range", QString(400, u'9') + QStringLiteral("X1=")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorEngine calc;
        Play(calc, c.keys);
        EXPECT_TRUE(calc.hasError());
        EXPECT_EQ(calc.display(), CalculatorEngine::ErrorText);
        // Other keys do nothing until C.
        Play(calc, QStringLiteral("12+.E%"));
        EXPECT_EQ(calc.display(), CalculatorEngine::ErrorText);
        // C clears the error, and 6/2= then showing 3 proves that normal work resumes.
        Play(calc, QStringLiteral("C6/2="));
        EXPECT_FALSE(calc.hasError());
        EXPECT_EQ(calc.display(), QStringLiteral("3"));
    }
}

// Unlike multiplying, subtracting or dividing, adding a lone minus raises no error.
TEST(CalculatorEngine, ALoneMinusAddedReadsAsZero) {
    CalculatorEngine calc;
    Play(calc, QStringLiteral("5+-=3="));
    EXPECT_FALSE(calc.hasError());
    EXPECT_EQ(calc.display(), QStringLiteral("-3"));
}

class CalculatorWindow : public ::testing::Test {
protected:
    void SetUp() override { calc = Calculator::Open(); }
    void TearDown() override {
        // Deletes through Existing rather than calc, because a test may close the window and open
        // a new one.
        if (Calculator::Existing()) delete Calculator::Existing();
    }
    QString shown() const { return calc->Readout->text(); }
    Calculator *calc = nullptr;
};

TEST_F(CalculatorWindow, ButtonsAreLaidOutAsOnADeskCalculator) {
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("KivCalc"));
    EXPECT_EQ(shown(), QStringLiteral("0."));
    // Pins exact pixel positions: the zero button sits at (8, 112) and is 49 by 25.
    EXPECT_EQ(calc->Number[0]->geometry(), QRect(8, 112, 49, 25));
    EXPECT_EQ(calc->Operator[2]->text(), QStringLiteral("X"));
    EXPECT_EQ(calc->Operator[2]->geometry().topLeft(), QPoint(96, 88));
    // Every push button must lie wholly inside the window's rectangle.
    for (QPushButton *b : calc->findChildren<QPushButton *>()) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_TRUE(calc->rect().contains(b->geometry()));
    }
}

TEST_F(CalculatorWindow, ClicksRunTheSequences) {
    // Pressing 1, 2, Operator[1], 7 and Operator[4] must show 19, so in this layout Operator[1]
    // adds and Operator[4] gives the result.
    QTest::mouseClick(calc->Number[1], Qt::LeftButton);
    QTest::mouseClick(calc->Number[2], Qt::LeftButton);
    QTest::mouseClick(calc->Operator[1], Qt::LeftButton);
    QTest::mouseClick(calc->Number[7], Qt::LeftButton);
    QTest::mouseClick(calc->Operator[4], Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("19"));
    QTest::mouseClick(calc->Cancel, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("0."));
}

TEST_F(CalculatorWindow, DivisionByZeroShowsTheMessageAndKeepsTheFirstNumber) {
    // Records each message box shown while it lives and is given vbOK as the answer, so no box
    // waits for a user.
    testsupport::ScriptedDialogs boxes;
    boxes.answer(dialogs::vbOK);
    // Calls the key handler directly for each character, without going through a widget.
    for (char k : std::string("8/0=")) calc->Form_KeyPress(QChar(k));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Can't divide by zero."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("KivCalc"));
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);
    EXPECT_EQ(shown(), QStringLiteral("8."));
}

TEST_F(CalculatorWindow, KeysActAndStillReachTheFocusedButton) {
    // Typed on a focused digit button: the window acts on the key once, and the
    // space that follows still presses the focused button.
    QPushButton *seven = calc->Number[7];
    seven->setFocus();
    QTest::keyClicks(seven, QStringLiteral("3"));
    EXPECT_EQ(shown(), QStringLiteral("3."));
    // Space presses the focused button, so 7 is appended to the 3 typed before.
    QTest::keyClick(seven, Qt::Key_Space);
    EXPECT_EQ(shown(), QStringLiteral("37."));

    struct Case {
        const char *keys;
        const char *display;
    } cases[] = {
        {"c6x7=", "42"}, {"C6X7=", "42"}, {"c9e4+1=", "5"}, {"c9E4+1=", "5"},
        {"c2*3+1=", "24"},  // the asterisk is not mapped
        {"c50%", "0.5"}, {"c7-2=", "5"}, {"c9/3=", "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        // Keys go to a button, not the window, and lower- and upper-case letters act alike; in
        // "2*3+1=" the asterisk is dropped, so 23+1 gives 24.
        QTest::keyClicks(calc->Operator[1], QString::fromLatin1(c.keys));
        EXPECT_EQ(shown(), QString::fromLatin1(c.display));
    }
    // Typed to the window itself, with no control in between.
    QTest::keyClicks(calc, QStringLiteral("c12+7="));
    EXPECT_EQ(shown(), QStringLiteral("19"));
}

TEST_F(CalculatorWindow, ClosingDiscardsTheStateAndOpeningAgainStartsAfresh) {
    Calculator *first = calc;
    EXPECT_EQ(Calculator::Open(), first);  // open: brought forward, not made again
    QTest::keyClicks(calc, QStringLiteral("12+"));
    QTest::mouseClick(calc->Command1, Qt::LeftButton);
    // Closing defers the deletion, so posted DeferredDelete events are flushed before Existing is
    // expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Calculator::Existing(), nullptr);
    calc = Calculator::Open();
    EXPECT_EQ(shown(), QStringLiteral("0."));
    // Showing 4 rather than 16 proves that the "12+" typed before closing was not carried over.
    QTest::keyClicks(calc, QStringLiteral("4="));
    EXPECT_EQ(shown(), QStringLiteral("4."));
}
