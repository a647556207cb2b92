/*
 * Tests shell::ChoosePlannerOrListFont and shell::PrinterSetup against a ScriptedCommonDialog,
 * which records each dialog shown and returns a scripted answer or a cancel. The FontChoices
 * fixture owns its own caption label, SSDay and list widget, and hides them to set which pane is
 * on screen. The shown pane decides the outcome. The planner applies the font to the day view and
 * stores the PlanFont keys, the phonebook applies it to the list and stores the ListFont keys, and
 * the dialer only shows the dialog. One CommonDialog object serves every call, so whatever font it
 * last held is what the next command opens with. The last test repeats the font choice on the real
 * main window's panes.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QLocale>

#include "common/PrintJob.h"
#include "common/Vesk.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "shell/FontChoice.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

using commondialog::FontChoice;
using shell::Calendar;
using shell::FontApplied;

namespace {

// Colours are packed with red in the low byte. Blue is therefore 0xFF0000, stored as "16711680",
// and Red is 255.
constexpr int Blue = 0xFF0000;  // r + 256 g + 65536 b
constexpr int Red = 0x0000FF;

class FontChoices : public ::testing::Test {
protected:
    // Both panes start at Liberation Serif 8. Tests can then tell an applied font from an
    // untouched one, and a size-less choice keeps 8.
    FontChoices() {
        day.setFont(QFont(QStringLiteral("Liberation Serif"), 8));
        list.setFont(QFont(QStringLiteral("Liberation Serif"), 8));
    }
    // Which pane is shown: 0 planner, 1 phonebook, 2 dialer.
    void showPane(int pane) {
        // Caption and day view are visible only for pane 0 and the list only for pane 1. Pane 2
        // hides all three.
        caption.setHidden(pane != 0);
        day.setHidden(pane != 0);
        list.setHidden(pane != 1);
    }
    // The panes are passed as caption, day view, list. The return value names the pane that took
    // the font.
    FontApplied choose() { return shell::ChoosePlannerOrListFont(dialog, {&caption, &day, &list}); }
    static QString get(const char *key) {
        // An unstored key reads back as an empty QString because the default passed is empty.
        return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QString::fromLatin1(key), {});
    }
    static FontChoice font(const char *name, double size, int color) {
        FontChoice f;
        f.name = QString::fromLatin1(name);
        f.size = size;
        f.color = color;
        return f;
    }

    testsupport::TempHome home;
    testsupport::ScriptedCommonDialog script;
    commondialog::CommonDialog dialog;
    QLabel caption;
    sscal::SSDay day;
    QListWidget list;
};

}  // namespace

TEST_F(FontChoices, PlannerPaneTakesTheFontAndStoresIt) {
    showPane(0);
    // 9.75 must survive as a fractional point size and as the stored text "9.75".
    script.answerFont(font("Arial", 9.75, Blue));
    EXPECT_EQ(choose(), FontApplied::DayView);

    EXPECT_EQ(day.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(day.font().pointSizeF(), 9.75);
    // The day view's foreColor comes from the packed Blue value.
    EXPECT_EQ(day.foreColor(), QColor(0, 0, 255));
    EXPECT_EQ(get("PlanFont"), QStringLiteral("Arial"));
    EXPECT_EQ(get("PlanFontS"), QStringLiteral("9.75"));
    EXPECT_EQ(get("PlanFontC"), QStringLiteral("16711680"));
    // A planner choice must leave the list keys unwritten.
    EXPECT_EQ(get("ListFont"), QString());

    const auto &shown = script.shown().back();
    EXPECT_EQ(shown.kind, testsupport::ScriptedCommonDialog::Font);
    // The flags and the 4 to 14 size range handed to the font dialog are checked as exact values.
    EXPECT_EQ(shown.font.flags, 74507);
    EXPECT_EQ(shown.font.min, 4);
    EXPECT_EQ(shown.font.max, 14);
}

TEST_F(FontChoices, PhonebookPaneTakesTheFontAndStoresIt) {
    showPane(1);
    script.answerFont(font("Courier New", 12, Red));
    EXPECT_EQ(choose(), FontApplied::ContactList);

    EXPECT_EQ(list.font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(list.font().pointSizeF(), 12);
    // For the list, the colour goes into the palette's Text role.
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(get("ListFont"), QStringLiteral("Courier New"));
    EXPECT_EQ(get("ListFontS"), QStringLiteral("12"));
    EXPECT_EQ(get("ListFontC"), QStringLiteral("255"));
    EXPECT_EQ(get("PlanFont"), QString());
}

TEST_F(FontChoices, DialerPaneShowsTheDialogAndDropsTheChoice) {
    showPane(2);
    script.answerFont(font("Arial", 12, Blue));
    EXPECT_EQ(choose(), FontApplied::Nothing);
    // The dialog is still shown once, even though its answer is dropped.
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(day.font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(list.font().family(), QStringLiteral("Liberation Serif"));
    for (const char *key : {"PlanFont", "PlanFontS", "PlanFontC", "ListFont", "ListFontS", "ListFontC"})
        EXPECT_EQ(get(key), QString()) << key;
}

TEST_F(FontChoices, CancelOrAnEmptyNameChangesAndStoresNothing) {
    // An earlier font command (VirOda's) left Arial 12 in blue in the shared dialog.
    dialog.FontName = QStringLiteral("Arial");
    dialog.FontSize = 12;
    dialog.Color = Blue;
    for (int pane : {0, 1}) {
        SCOPED_TRACE(pane);
        showPane(pane);
        script.cancelNext();
        EXPECT_EQ(choose(), FontApplied::Nothing);
        // An answer with an empty name counts as no choice, just like a cancel.
        script.answerFont(font("", 10, Red));
        EXPECT_EQ(choose(), FontApplied::Nothing);
    }
    EXPECT_EQ(day.font().family(), QStringLiteral("Liberation Serif"));
    // The day view's colour stays black, not the dialog's Blue.
    EXPECT_EQ(day.foreColor(), QColor(Qt::black));
    EXPECT_EQ(list.font().family(), QStringLiteral("Liberation Serif"));
    for (const char *key : {"PlanFont", "PlanFontS", "PlanFontC", "ListFont", "ListFontS", "ListFontC"})
        EXPECT_EQ(get(key), QString()) << key;
    // The dialog opened each time on what the last use left.
    EXPECT_EQ(script.shown().front().font.current.name, QStringLiteral("Arial"));
    EXPECT_EQ(script.shown().front().font.current.color, Blue);
}

// The first command picks Arial 11 in red. The second, cancelled, must have opened on that same
// font, because both use the same dialog object.
TEST_F(FontChoices, TheDialogCarriesItsChoiceToTheNextCommand) {
    showPane(0);
    script.answerFont(font("Arial", 11, Red));
    choose();
    showPane(1);
    script.cancelNext();
    choose();
    const auto &second = script.shown().back().font.current;
    EXPECT_EQ(second.name, QStringLiteral("Arial"));
    EXPECT_EQ(second.size, 11);
    EXPECT_EQ(second.color, Red);
}

TEST_F(FontChoices, SizesOutsideTheRangeAreClamped) {
    showPane(0);
    // Sizes are clamped to the dialog's 4 to 14 range: 20 is stored as "14" and 2 as "4".
    script.answerFont(font("Arial", 20, 0));
    choose();
    EXPECT_EQ(get("PlanFontS"), QStringLiteral("14"));
    script.answerFont(font("Arial", 2, 0));
    choose();
    EXPECT_EQ(get("PlanFontS"), QStringLiteral("4"));
}

TEST_F(FontChoices, AChoiceWithoutASizeKeepsThePanesSize) {
    for (int pane : {0, 1}) {
        SCOPED_TRACE(pane);
        showPane(pane);
        // Size 0 means the answer carries no size. Each pane keeps its 8 points, and "8" is what
        // gets stored.
        script.answerFont(font("Arial", 0, Red));
        choose();
    }
    EXPECT_EQ(day.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(day.font().pointSizeF(), 8);
    EXPECT_EQ(list.font().pointSizeF(), 8);
    EXPECT_EQ(get("PlanFontS"), QStringLiteral("8"));
    EXPECT_EQ(get("ListFontS"), QStringLiteral("8"));
}

TEST_F(FontChoices, SizeIsStoredWithAPointInEveryLocale) {
    // setDefault changes the locale for the whole process, so the previous default is saved here
    // and restored before the check. A German locale writes decimals with a comma, yet the stored
    // text must still read "9.75".
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    showPane(1);
    script.answerFont(font("Arial", 9.75, 0));
    choose();
    QLocale::setDefault(before);
    EXPECT_EQ(get("ListFontS"), QStringLiteral("9.75"));

    // FontSizeText drops a zero fraction (10 gives "10") and keeps the fractions of the other
    // sizes shown.
    const std::pair<double, const char *> cases[] = {{10, "10"}, {9.75, "9.75"}, {10.5, "10.5"}, {8.25, "8.25"}};
    for (const auto &[size, text] : cases) EXPECT_EQ(Vesk::FontSizeText(size), QString::fromLatin1(text)) << text;
}

TEST_F(FontChoices, PrinterSetupShowsThePrintSetUpAndReadsNothing) {
    // Even when cancelled, the set-up must record exactly one Printer dialog, and it is checked
    // with flags 64.
    script.cancelNext();
    shell::PrinterSetup(dialog);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, testsupport::ScriptedCommonDialog::Printer);
    EXPECT_EQ(script.shown()[0].printer.flags, 64);
}

// The set-up changes the printer a job prints with, so it waits for the job as
// a print command does: the box says so and nothing is shown.
TEST_F(FontChoices, PrinterSetupWhileAJobPrintsIsRefused) {
    testsupport::ScriptedDialogs boxes;
    {
        // The guard marks a print job as running only inside this block. Meanwhile PrinterSetup
        // shows an exclamation box, caught by ScriptedDialogs, instead of the printer dialog.
        Vesk::PrintJobGuard running;
        shell::PrinterSetup(dialog);
    }
    EXPECT_TRUE(script.shown().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);

    // Once the guard is gone, the same call shows the printer dialog.
    script.cancelNext();
    shell::PrinterSetup(dialog);
    EXPECT_EQ(script.shown().size(), 1u) << "shown again once the job has ended";
}

// The main window's own panes: its date caption and contact list tell which pane
// is shown.
TEST(FontChoicesOnTheMainWindow, FontGoesToThePaneShown) {
    harness::CalendarHarness h;
    Calendar &w = h.start();
    testsupport::ScriptedCommonDialog script;
    commondialog::CommonDialog dialog;
    // FontPanes takes the main window's planner caption, day view and phonebook list, in the same
    // order the fixture passes its own widgets.
    const shell::FontPanes panes{w.planner().Label1, w.planner().SSDay1, w.phonebook().List1};
    auto get = [](const char *key) {
        return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QString::fromLatin1(key), {});
    };

    // Picture1_Click(1) brings up the phonebook, so the list takes the font and "10.5" is stored.
    w.Picture1_Click(1);
    FontChoice chosen;
    chosen.name = QStringLiteral("Courier New");
    chosen.size = 10.5;
    chosen.color = Red;
    script.answerFont(chosen);
    EXPECT_EQ(shell::ChoosePlannerOrListFont(dialog, panes), FontApplied::ContactList);
    EXPECT_EQ(get("ListFontS"), QStringLiteral("10.5"));

    // "Choose Font- Planner" from the phonebook switches to the planner first.
    w.Picture1_Click(0);
    chosen.name = QStringLiteral("Arial");
    script.answerFont(chosen);
    EXPECT_EQ(shell::ChoosePlannerOrListFont(dialog, panes), FontApplied::DayView);
    EXPECT_EQ(w.planner().SSDay1->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(get("PlanFont"), QStringLiteral("Arial"));

    // Picture1_Click(2) brings up the dialer, which applies nothing.
    w.Picture1_Click(2);
    script.answerFont(chosen);
    EXPECT_EQ(shell::ChoosePlannerOrListFont(dialog, panes), FontApplied::Nothing);
}
