// The real message and input boxes: each is wide enough for the window manager
// to show its whole title; a box that does not wait stays open without stacking;
// a box the program shows by itself takes no key until the user goes to it; a
// Yes/No box is answered by its buttons only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "tests/testsupport/HumanKeys.h"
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

// The message boxes on the screen.
QList<QMessageBox *> OpenBoxes() {
    QList<QMessageBox *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) out << box;
    return out;
}

// A box that does not wait: the caller goes on with the box open, its title whole;
// the same text told again brings that box forward instead of a second one.
TEST(ModelessBox, StaysOpenWithoutWaitingAndOnceForOneText) {
    const QString title = QStringLiteral("Print");
    const QString told = QStringLiteral("A print job is still printing.");
    dialogs::MsgBoxModeless(told, dialogs::vbExclamation, title);
    dialogs::MsgBoxModeless(told, dialogs::vbExclamation, title);
    ASSERT_EQ(OpenBoxes().size(), 1);
    QPointer<QMessageBox> box = OpenBoxes().front();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing waits for it";
    EXPECT_EQ(box->text(), told);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_GE(box->frameGeometry().width(), TitleBarNeeds(title));

    dialogs::MsgBoxModeless(QStringLiteral("Another thing."), dialogs::vbInformation, title);
    EXPECT_EQ(OpenBoxes().size(), 2) << "another text is another box";

    for (QMessageBox *open : OpenBoxes()) QTest::mouseClick(open->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(OpenBoxes().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); })) << "a closed box goes away";
}

// A window of its own with a line the user types in, active, the line with the
// keyboard.
struct TypistWindow {
    QWidget window;
    QLineEdit *line = new QLineEdit(&window);

    TypistWindow() {
        window.setWindowTitle(QStringLiteral("Letter"));
        window.show();
        activate();
        line->setFocus();
    }
    // The window system hands the window the keyboard. A box opened over the
    // window counts it active while the box holds the keyboard.
    void activate() {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == window.windowHandle(); },
                                    testsupport::kHangMs));
    }
};

// A box the program shows by itself: the caller goes on, and the box comes up
// on top without the keyboard, blocking no window. Keys the window system hands
// it, the user typing on from another window, go on to the control that had the
// keyboard, in its first second and long after; keys typed into that window
// reach it. Once the user goes to the box (a click in it, or making it active
// as Alt+Tab does), Enter answers it at once. The window system making it
// active by itself, as it comes up or as the window with the keyboard closes,
// is not the user going to it: the keyboard goes back to the user's window.
TEST(UnaskedBox, KeysGoOnWhereTheUserTypesUntilTheUserGoesToIt) {
    const QDateTime start(QDate(2026, 12, 14), QTime(10, 15));
    testsupport::FixedClock clock(start);
    // Alt+Tab: Alt pressed in the window with the keyboard, then the window
    // system makes the box active.
    const auto altTab = [](QMessageBox *box, TypistWindow &typist) {
        testsupport::TapModifier(&typist.window, Qt::Key_Alt);
        box->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box, testsupport::kHangMs));
    };
    const auto typistHasKeyboard = [](QMessageBox *, TypistWindow &typist) {
        QCoreApplication::processEvents();
        EXPECT_EQ(QGuiApplication::focusWindow(), typist.window.windowHandle()) << "the keyboard went back";
    };
    const struct {
        const char *name;
        std::function<void(QMessageBox *, TypistWindow &)> asItComes, goTo;
        bool enterAnswers;
    } cases[] = {
        {"a click in its text", nullptr,
         [](QMessageBox *box, TypistWindow &) {
             auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
             ASSERT_NE(text, nullptr);
             testsupport::ClickAt(text, text->rect().center());
         },
         true},
        {"made active by Alt+Tab, Enter at once", nullptr, altTab, true},
        {"made active by Alt+Tab, Enter after an hour", nullptr,
         [&](QMessageBox *box, TypistWindow &typist) {
             altTab(box, typist);
             clk::Advance(3600);
         },
         true},
        {"made active by Alt+Tab anew after the user went back to the letter", nullptr,
         [&](QMessageBox *box, TypistWindow &typist) {
             altTab(box, typist);
             typist.activate();
             altTab(box, typist);
         },
         true},
        {"made active by the window system as it came up", typistHasKeyboard,
         [&](QMessageBox *box, TypistWindow &typist) {
             clk::Advance(3600);
             typistHasKeyboard(box, typist);
         },
         false},
        {"made active by the window system as the window above it closed", nullptr,
         [&](QMessageBox *box, TypistWindow &typist) {
             QDialog above(&typist.window);
             above.show();
             ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == above.windowHandle(); },
                                         testsupport::kHangMs));
             QTest::keyClick(&above, Qt::Key_Escape);
             box->activateWindow();
             typistHasKeyboard(box, typist);
             clk::Advance(14);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clk::SetFixed(start);
        TypistWindow typist;
        testsupport::TypeIntoWindow(&typist.window, QStringLiteral("Im "));
        bool waited = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                waited = true;
                modal->close();
            }
        });
        dialogs::MsgBoxUnasked(QStringLiteral("Team meeting"),
                               dialogs::vbOKOnly | dialogs::vbExclamation | dialogs::vbSystemModal,
                               QStringLiteral("Alarm"));
        ASSERT_FALSE(waited) << "the caller went on";
        ASSERT_EQ(OpenBoxes().size(), 1) << "with the box open";
        QPointer<QMessageBox> box = OpenBoxes().front();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "it blocks no window";
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
        // The offscreen platform makes a window active as it shows it.
        QCoreApplication::processEvents();
        if (c.asItComes) c.asItComes(box, typist);

        // Typed on into the letter, and into the box where the window system
        // hands it the keyboard: Enter, Esc, a blank and the button's letter,
        // which reaches the line as it does typed there.
        testsupport::TypeIntoWindow(box, QStringLiteral("Dez"));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) testsupport::KeyIntoWindow(box, key);
        testsupport::KeyIntoWindow(box, Qt::Key_O, Qt::AltModifier);
        testsupport::TypeIntoWindow(&typist.window, QStringLiteral("ember "));
        clk::Advance(3);
        testsupport::TypeIntoWindow(box, QStringLiteral("Zweiter "));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) testsupport::KeyIntoWindow(box, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(typist.line->text(), "Im Dezoember Zweiter  ");
        ASSERT_TRUE(box && box->isVisible()) << "no key answered it";

        if (c.goTo) c.goTo(box, typist);
        testsupport::KeyIntoWindow(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(!box || !box->isVisible(), c.enterAnswers);
        EXPECT_EQ(typist.line->text(), "Im Dezoember Zweiter  ");
        if (box && box->isVisible()) QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
}

// A box that does not wait answers the user's command: it takes the keys typed
// after it, also those the window system still sends the window the user was
// typing in before it hands the box the keyboard, and Enter closes it. A key
// typed before a person can have seen the box, before it is on the screen or
// in the moment after, answers nothing: it is taken from the letter all the
// same, and Enter typed once the box has been seen closes it. Once the window
// system has handed the keyboard to another window, or the user clicked in
// another window, keys go where they are typed. Told again, the box takes the
// keyboard anew.
TEST(AskedBox, TakesTheKeysTypedAfterItUntilTheKeyboardGoesElsewhere) {
    const QDateTime start(QDate(2026, 12, 14), QTime(10, 15));
    testsupport::FixedClock clock(start);
    const QString told = QStringLiteral("A print job is still printing.");
    const auto tell = [&] { dialogs::MsgBoxModeless(told, dialogs::vbExclamation, QStringLiteral("Print")); };
    enum class Keys { AnswerIt, TakenUnread, StayInTheLetter };
    const auto onTheScreen = [](QMessageBox *box, TypistWindow &) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testsupport::kHangMs));
    };
    const auto handedToItAndBack = [](QMessageBox *box, TypistWindow &typist) {
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->isActiveWindow(); }, testsupport::kHangMs));
        typist.activate();
    };
    const struct {
        const char *name;
        std::function<void(QMessageBox *, TypistWindow &)> before;  // after the box is told, before the keys
        bool intoTheBox;  // typed where the window system hands the box the keyboard, else into the letter's window
        Keys keys;
    } cases[] = {
        {"typed before it is on the screen", nullptr, false, Keys::TakenUnread},
        {"typed in the moment it has been on the screen", onTheScreen, false, Keys::TakenUnread},
        {"typed into it as the window system hands it the keyboard, in the moment it has been on the screen",
         [](QMessageBox *box, TypistWindow &) {
             ASSERT_TRUE(QTest::qWaitFor([box] { return box->isActiveWindow(); }, testsupport::kHangMs));
         },
         true, Keys::TakenUnread},
        {"typed once it has been on the screen a while, before the window system hands it the keyboard",
         [&](QMessageBox *box, TypistWindow &typist) {
             onTheScreen(box, typist);
             clk::Advance(1);
         },
         false, Keys::AnswerIt},
        {"typed after a click in the letter",
         [](QMessageBox *, TypistWindow &typist) { testsupport::ClickAt(typist.line, typist.line->rect().center()); },
         false, Keys::StayInTheLetter},
        {"typed once the window system handed it the keyboard and the user went back to the letter", handedToItAndBack,
         false, Keys::StayInTheLetter},
        {"typed after it was told again, once the user had gone back to the letter",
         [&](QMessageBox *box, TypistWindow &typist) {
             handedToItAndBack(box, typist);
             tell();
         },
         false, Keys::AnswerIt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clk::SetFixed(start);
        TypistWindow typist;
        testsupport::TypeIntoWindow(&typist.window, QStringLiteral("Dear "));
        tell();
        ASSERT_EQ(OpenBoxes().size(), 1);
        QPointer<QMessageBox> box = OpenBoxes().front();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing waits for it";
        if (c.before) c.before(box, typist);

        QWidget *keyboard = c.intoTheBox ? static_cast<QWidget *>(box) : &typist.window;
        testsupport::TypeIntoWindow(keyboard, QStringLiteral("xyz"));
        testsupport::KeyIntoWindow(keyboard, Qt::Key_Return);
        EXPECT_EQ(typist.line->text(), c.keys == Keys::StayInTheLetter ? "Dear xyz" : "Dear ");
        EXPECT_EQ(!box || !box->isVisible(), c.keys == Keys::AnswerIt) << "Enter closed it";
        if (c.keys == Keys::TakenUnread) {
            ASSERT_TRUE(box && box->isVisible());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testsupport::kHangMs));
            clk::Advance(1);
            testsupport::KeyIntoWindow(keyboard, Qt::Key_Return);
            EXPECT_TRUE(!box || !box->isVisible()) << "Enter typed once it has been seen closes it";
            EXPECT_EQ(typist.line->text(), "Dear ");
        }
        if (box && box->isVisible()) QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, testsupport::kHangMs));
    }
}

// Boxes that answer commands given in the same moment, alone or beside a box
// the clock opened: a key typed before they are on the screen answers none of
// them, nor reaches the letter. Once they have been seen, each Enter answers
// one of them, the newest still up first, wherever the window system hands the
// keyboard as one closes: to the next box, back to the letter's window, or
// nowhere new. The clock's box takes none of these keys, and is answered once
// the user goes to it.
TEST(AskedBoxes, BoxesUpAtOnceAreAnsweredOneByEachEnter) {
    const QDateTime start(QDate(2026, 12, 14), QTime(10, 15));
    testsupport::FixedClock clock(start);
    enum class Clocks { None, Before, After };
    enum class HandedTo { NextBox, Letter, Nowhere };
    const struct {
        const char *name;
        int asked;
        Clocks clocks;
        HandedTo handedTo;
    } cases[] = {
        {"two, the keyboard handed to the next box", 2, Clocks::None, HandedTo::NextBox},
        {"two, the keyboard handed back to the letter", 2, Clocks::None, HandedTo::Letter},
        {"three, the keyboard handed nowhere new", 3, Clocks::None, HandedTo::Nowhere},
        {"three, the keyboard handed back to the letter", 3, Clocks::None, HandedTo::Letter},
        {"one, the clock's box opened just before", 1, Clocks::Before, HandedTo::Letter},
        {"two, the clock's box opened just after", 2, Clocks::After, HandedTo::Nowhere},
    };
    const QString alarm = QStringLiteral("Team meeting");
    const auto boxTelling = [](const QString &text) -> QMessageBox * {
        for (QMessageBox *box : OpenBoxes())
            if (box->text() == text) return box;
        return nullptr;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clk::SetFixed(start);
        TypistWindow typist;
        testsupport::TypeIntoWindow(&typist.window, QStringLiteral("Dear "));
        const auto clocks = [&] {
            dialogs::MsgBoxUnasked(alarm, dialogs::vbOKOnly | dialogs::vbExclamation | dialogs::vbSystemModal,
                                   QStringLiteral("Alarm"));
        };
        if (c.clocks == Clocks::Before) clocks();
        QList<QPointer<QMessageBox>> asked;  // oldest first
        for (int i = 0; i < c.asked; ++i) {
            const QString text = QStringLiteral("Refusal %1.").arg(i + 1);
            dialogs::MsgBoxModeless(text, dialogs::vbExclamation, QStringLiteral("Print"));
            asked << boxTelling(text);
            ASSERT_NE(asked.back(), nullptr);
        }
        if (c.clocks == Clocks::After) clocks();
        QPointer<QMessageBox> clocksBox = boxTelling(alarm);

        testsupport::KeyIntoWindow(&typist.window, Qt::Key_Return);
        EXPECT_EQ(typist.line->text(), "Dear ");
        for (const QPointer<QMessageBox> &box : asked) {
            ASSERT_TRUE(box && box->isVisible()) << "a key typed before the boxes are on the screen answers none";
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testsupport::kHangMs));
        }
        clk::Advance(1);

        for (int i = c.asked - 1; i >= 0; --i) {
            SCOPED_TRACE(i);
            // Where none is handed, the keys still reach the letter's window.
            QWidget *keyboard = &typist.window;
            if (c.handedTo == HandedTo::NextBox || (c.handedTo == HandedTo::Letter && i == c.asked - 1)) {
                asked[i]->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(asked[i], testsupport::kHangMs));
                keyboard = asked[i];
            } else if (c.handedTo == HandedTo::Letter) {
                typist.activate();
            }
            testsupport::KeyIntoWindow(keyboard, Qt::Key_Return);
            EXPECT_TRUE(!asked[i] || !asked[i]->isVisible()) << "Enter answers the newest box still up";
            for (int older = 0; older < i; ++older) EXPECT_TRUE(asked[older] && asked[older]->isVisible());
            if (clocksBox) {
                EXPECT_TRUE(clocksBox->isVisible());
            }
        }
        EXPECT_EQ(typist.line->text(), "Dear ");

        if (clocksBox) {
            auto *text = clocksBox->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(text, nullptr);
            testsupport::ClickAt(text, text->rect().center());
            testsupport::KeyIntoWindow(clocksBox, Qt::Key_Return);
            EXPECT_TRUE(!clocksBox || !clocksBox->isVisible()) << "the user went to the clock's box";
        }
        for (QMessageBox *open : OpenBoxes()) QTest::mouseClick(open->button(QMessageBox::Ok), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenBoxes().isEmpty(); }, testsupport::kHangMs));
    }
}

// A box with Yes and No and no Cancel is answered by one of its buttons only:
// Esc and the window's close button leave it open (Qt's box takes them for No).
// A box that has a Cancel, or only OK, takes them for that button.
TEST(MessageBoxAnswers, OnlyAButtonAnswersAYesNoBox) {
    enum class PutAside { Esc, CloseButton, Close };
    const struct {
        const char *name;
        int buttons;
        PutAside how;
        int answer;  // 0: the box stays open and Yes answers it
    } cases[] = {
        {"Yes/No, Esc", dialogs::vbYesNo, PutAside::Esc, 0},
        {"Yes/No, the close button", dialogs::vbYesNo, PutAside::CloseButton, 0},
        {"Yes/No, closed by the program", dialogs::vbYesNo, PutAside::Close, 0},
        {"Yes/No/Cancel, Esc", dialogs::vbYesNoCancel, PutAside::Esc, dialogs::vbCancel},
        {"Yes/No/Cancel, the close button", dialogs::vbYesNoCancel, PutAside::CloseButton, dialogs::vbCancel},
        {"OK/Cancel, Esc", dialogs::vbOKCancel, PutAside::Esc, dialogs::vbCancel},
        {"OK, Esc", dialogs::vbOKOnly, PutAside::Esc, dialogs::vbOK},
        {"OK, the close button", dialogs::vbOKOnly, PutAside::CloseButton, dialogs::vbOK},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            switch (c.how) {
                case PutAside::Esc:
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Escape);
                    break;
                case PutAside::CloseButton:
                    // As the window manager asks when its close button is clicked.
                    box->windowHandle()->close();
                    break;
                case PutAside::Close:
                    box->close();
                    break;
            }
            QCoreApplication::processEvents();
            stayedOpen = box && box->isVisible();
            if (stayedOpen) QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        const int answer = dialogs::MsgBox(QStringLiteral("Save your changes?"), c.buttons | dialogs::vbQuestion,
                                           QStringLiteral("Save"));
        EXPECT_EQ(stayedOpen, c.answer == 0);
        EXPECT_EQ(answer, c.answer == 0 ? dialogs::vbYes : c.answer);
    }
    // No still answers No.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(dialogs::MsgBox(QStringLiteral("Save your changes?"), dialogs::vbYesNo), dialogs::vbNo);
}

}  // namespace
