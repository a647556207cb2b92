// The window kit: every kind of control is made, named and placed in twips of its
// parent in one call, and keeps the keyboard habits its kind promises.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "common/Twips.h"
#include "common/WindowKit.h"

namespace windowkittest {

namespace {

// A subclass of a window's own, made through the kit with arguments of its own.
class Tagged : public QLabel {
public:
    // The parent comes last, after the arguments of the class's own, so that Make can pass the
    // caller's extra arguments on and append the parent.
    Tagged(const QString &text, int tag, QWidget *parent) : QLabel(text, parent), tag(tag) {}
    int tag;
};

}  // namespace

// Each control is made inside the frame, not the window, so its twips are counted from the frame's
// corner and its geometry is read in the frame's pixels.
TEST(WindowKit, EachKindIsMadeNamedAndPlacedInTwipsOfItsParent) {
    QWidget window;
    QGroupBox *frame = Vesk::MakeFrame(&window, "Frame1", {120, 240, 3000, 1500}, QStringLiteral("Note:"));
    // At fifteen twips a pixel this box is 9, 17, 81 by 25 pixels, the rectangle every kind below
    // is expected to take.
    const Vesk::TwipsBox at{135, 255, 1215, 375};
    const struct {
        const char *name;
        std::function<QWidget *(QWidget *, const char *)> make;
    } kinds[] = {
        {"Label1", [&](QWidget *p, const char *n) { return Vesk::MakeLabel(p, n, at, QStringLiteral("a")); }},
        {"Label2", [&](QWidget *p, const char *n) { return Vesk::MakeLineLabel(p, n, at, QStringLiteral("a")); }},
        {"Label3",
         [&](QWidget *p, const char *n) {
             return Vesk::MakeBigLabel(p, n, at, QStringLiteral("12"), QStringLiteral("Arial"), 24);
         }},
        {"Command1", [&](QWidget *p, const char *n) { return Vesk::MakeButton(p, n, at, QStringLiteral("&Ok")); }},
        {"Command2",
         [&](QWidget *p, const char *n) { return Vesk::MakeDefaultButton(p, n, at, QStringLiteral("&Ok")); }},
        {"Check1", [&](QWidget *p, const char *n) { return Vesk::MakeCheckBox(p, n, at, QStringLiteral("&Top")); }},
        {"Option1",
         [&](QWidget *p, const char *n) { return Vesk::MakeOptionButton(p, n, at, QStringLiteral("&Left")); }},
        {"Frame2", [&](QWidget *p, const char *n) { return Vesk::MakeFrame(p, n, at, QStringLiteral("Tip")); }},
        {"Combo1", [&](QWidget *p, const char *n) { return Vesk::MakeComboBox(p, n, at); }},
        {"List1", [&](QWidget *p, const char *n) { return Vesk::MakeList(p, n, at); }},
        {"Text1", [&](QWidget *p, const char *n) { return Vesk::MakeTextBox(p, n, at); }},
        {"Text2", [&](QWidget *p, const char *n) { return Vesk::MakeTextArea(p, n, at); }},
        {"VScroll1", [&](QWidget *p, const char *n) { return Vesk::MakeScrollBar(p, n, at, 0, 23, 12); }},
        {"Line1", [&](QWidget *p, const char *n) { return Vesk::MakeLine(p, n, at, Qt::white); }},
        {"Line2", [&](QWidget *p, const char *n) { return Vesk::MakeSeparator(p, n, at); }},
        {"Picture1", [&](QWidget *p, const char *n) { return Vesk::Make<QFrame>(p, n, at); }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // All kinds share the same box and parent; the name alone tells them apart, so a lookup by
        // name finds exactly the control just made.
        QWidget *control = kind.make(frame, kind.name);
        EXPECT_EQ(control->parentWidget(), frame);
        EXPECT_EQ(control->objectName(), QString::fromLatin1(kind.name));
        EXPECT_EQ(control->geometry(), QRect(9, 17, 81, 25));
        // The search starts at the window, so it goes down through the frame: the name is set on
        // the control, not only passed along.
        EXPECT_EQ(window.findChild<QWidget *>(QString::fromLatin1(kind.name)), control);
    }
    // The frame itself is placed in twips of the window; TwipsRect turns the same four numbers
    // into the pixel rectangle to compare with.
    EXPECT_EQ(frame->geometry(), Vesk::TwipsRect(120, 240, 3000, 1500));
}

TEST(WindowKit, AControlOfAnArrayIsNamedWithItsIndex) {
    QWidget window;
    for (int i = 0; i < 3; ++i)
        Vesk::MakeButton(&window, QStringLiteral("Number_%1").arg(i), {120 + 360 * i, 600, 375, 375},
                         QString::number(i));
    QPushButton *two = window.findChild<QPushButton *>(QStringLiteral("Number_2"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->text(), QStringLiteral("2"));
    EXPECT_EQ(two->geometry(), Vesk::TwipsRect(840, 600, 375, 375));
}

TEST(WindowKit, AWindowsOwnKindGetsItsArgumentsAndTheParentLast) {
    QWidget window;
    // Make builds Tagged(text, tag, parent) from the two extra arguments, then names it.
    Tagged *label = Vesk::Make<Tagged>(&window, "Label7", {120, 120, 1500, 255}, QStringLiteral("Start:"), 7);
    EXPECT_EQ(label->parentWidget(), &window);
    EXPECT_EQ(label->text(), QStringLiteral("Start:"));
    EXPECT_EQ(label->tag, 7);
    EXPECT_EQ(label->objectName(), QStringLiteral("Label7"));
}

TEST(WindowKit, NotPlacedLeavesTheGeometryToWhatTakesTheControl) {
    QWidget window;
    QLabel *label = Vesk::MakeLabel(&window, "Label2", Vesk::NotPlaced, QStringLiteral("a"));
    label->setGeometry(3, 4, 50, 20);
    // A second control made with NotPlaced between setting and checking the label's geometry must
    // not disturb it, and is still named.
    EXPECT_EQ(Vesk::Make<QFrame>(&window, "Frame1", Vesk::NotPlaced)->objectName(), QStringLiteral("Frame1"));
    EXPECT_EQ(label->geometry(), QRect(3, 4, 50, 20));
}

TEST(WindowKit, AnAutoSizeLabelTakesTheSizeOfItsText) {
    QWidget window;
    for (const QString &text :
         {QStringLiteral("1"), QStringLiteral("Command Line:"), QStringLiteral("Names of custom phonebook fields:")}) {
        SCOPED_TRACE(text.toStdString());
        // 180 and 150 twips give the position 12, 10; the size comes from the text alone, whatever
        // its length.
        QLabel *label = Vesk::MakeAutoSizeLabel(&window, "Label1", 180, 150, text);
        EXPECT_EQ(label->pos(), QPoint(12, 10));
        EXPECT_EQ(label->size(), label->sizeHint());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text));
        // Deleted before the next pass, so the next label of the same name is the only one under
        // the window.
        delete label;
    }
}

TEST(WindowKit, TabInATextAreaLeavesItRatherThanTypingATab) {
    QWidget window;
    QPlainTextEdit *area = Vesk::MakeTextArea(&window, "Text1", {120, 120, 3000, 1000}, QStringLiteral("ab"));
    area->moveCursor(QTextCursor::End);
    QTest::keyClick(area, Qt::Key_Tab);
    // QTest sends the keys to the area itself whatever holds the focus, so "c" lands in it; "abc"
    // shows that Tab typed nothing.
    QTest::keyClicks(area, QStringLiteral("c"));
    EXPECT_EQ(area->toPlainText(), QStringLiteral("abc"));
}

// Enter in a dialog presses the default button, and never a plain kit button.
TEST(WindowKit, EnterPressesTheDefaultButtonOnly) {
    QDialog dialog;
    QLineEdit *box = Vesk::MakeTextBox(&dialog, "Text1", {120, 120, 3000, 285});
    QPushButton *plain = Vesk::MakeButton(&dialog, "Command1", {120, 480, 1215, 375}, QStringLiteral("&Browse"));
    QPushButton *run = Vesk::MakeDefaultButton(&dialog, "Command2", {1440, 480, 1215, 375}, QStringLiteral("&Run"));
    dialog.show();
    QSignalSpy plainClicks(plain, &QPushButton::clicked);
    QSignalSpy runClicks(run, &QPushButton::clicked);
    // Return in the text box and Return on the plain button each press the default button, hence
    // two clicks on it and none on the plain one.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(runClicks.count(), 2);
    EXPECT_EQ(plainClicks.count(), 0);

    // A second dialog with only a plain kit button: there Return presses nothing.
    QDialog noDefault;
    QLineEdit *other = Vesk::MakeTextBox(&noDefault, "Text1", {120, 120, 3000, 285});
    QPushButton *only = Vesk::MakeButton(&noDefault, "Command1", {120, 480, 1215, 375}, QStringLiteral("&Ok"));
    noDefault.show();
    QSignalSpy onlyClicks(only, &QPushButton::clicked);
    QTest::keyClick(other, Qt::Key_Return);
    QTest::keyClick(only, Qt::Key_Return);
    EXPECT_EQ(onlyClicks.count(), 0);
    // No button took the Return, so the dialog is still open.
    EXPECT_TRUE(noDefault.isVisible());
}

}  // namespace windowkittest
