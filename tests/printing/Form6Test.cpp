// The print dialog: its choices, the dispatch of its print button over job, book
// and style, the pause of "Both", Cancel and the frame's close box; and the main
// window's print commands that open it.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/ShellState.h"
#include "common/Twips.h"
#include "tests/printing/PrintFixture.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"

using printing::PageStyle;
using testsupport::Person;

namespace {

struct DialogFixture : printtest::Fixture {
    std::vector<int> pauses;
    DialogFixture() {
        printing::SetPauseBetweenBooks([this](int seconds) { pauses.push_back(seconds); });
        Vesk::MergeFlag = 0;
        Vesk::CurrentBook = 1;
        writeBook(1, {Person(QStringLiteral("Yellow"), QStringLiteral("Yuri"))});
        writeBook(2, {Person(QStringLiteral("White"), QStringLiteral("Wendy"))});
    }
    ~DialogFixture() {
        printing::SetPauseBetweenBooks(nullptr);
        delete Form6::Existing();
    }
    // The headings of the jobs sent, in order.
    QStringList headings() const {
        QStringList out;
        for (const auto &doc : printer.sent())
            for (const auto &item : doc.pages.front().items)
                if (const auto *t = std::get_if<printer::TextItem>(&item)) {
                    out << t->text;
                    break;
                }
        return out;
    }
};

}  // namespace

TEST(PrintDialog, EnterOnAFreshDialogPrintsTheYellowPagesListingInTheNormalStyle) {
    DialogFixture f;
    Vesk::ListingMode = 1;
    Form6 *dialog = Form6::Open(f.host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print"));
    EXPECT_TRUE(dialog->Option1->isChecked());
    EXPECT_TRUE(dialog->Option4->isChecked());
    QTest::keyClick(dialog, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form6::Existing(), nullptr) << "a listing job closes the dialog";
    ASSERT_EQ(f.headings().size(), 1);
    EXPECT_TRUE(
        f.headings()[0].startsWith(QStringLiteral("Telecommunications Listing: 1 Total Entries    Yellow Pages")));
    EXPECT_EQ(Vesk::ListingMode, 0);
}

TEST(PrintDialog, BothPrintsEachBookWithThePauseBetweenAndPutsTheBookBack) {
    const struct {
        int *flag;
        QRadioButton *Form6::*style;
        int pause;
        const char *first, *second;
    } cases[] = {
        {&Vesk::ListingMode, &Form6::Option6, 10, "1 Total Entries    Yellow Pages", "1 Total Entries    White Pages"},
        {&Vesk::ReportMode, &Form6::Option4, 10, "Complete Report: 1 Total Entries    Yellow Pages",
         "Complete Report: 1 Total Entries    White Pages"},
    };
    for (const auto &c : cases) {
        DialogFixture f;
        Vesk::CurrentBook = 2;
        *c.flag = 1;
        Form6 *dialog = Form6::Open(f.host);
        dialog->Option3->setChecked(true);
        (dialog->*c.style)->setChecked(true);
        dialog->Command1->click();
        EXPECT_EQ(f.pauses, std::vector<int>{c.pause});
        ASSERT_EQ(f.headings().size(), 2);
        EXPECT_TRUE(f.headings()[0].startsWith(QLatin1String(c.first))) << f.headings()[0].toStdString();
        EXPECT_TRUE(f.headings()[1].startsWith(QLatin1String(c.second))) << f.headings()[1].toStdString();
        EXPECT_EQ(Vesk::CurrentBook, 2);
        EXPECT_EQ(*c.flag, 0);
    }
}

TEST(PrintDialog, MergeRunsOncePerBookAndOnlyHidesTheDialog) {
    DialogFixture f;
    Vesk::MergeFlag = 1;
    Form6 *dialog = Form6::OpenForMerge(f.host);
    EXPECT_EQ(dialog->size(), QSize(Vesk::TwipsToPixels(3450), Vesk::TwipsToPixels(1815)));
    dialog->Option3->setChecked(true);
    dialog->Command1->click();
    EXPECT_EQ(f.host.mergeBooks, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.pauses, std::vector<int>{3});
    EXPECT_TRUE(f.printer.sent().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Form6::Existing(), dialog) << "hidden, not closed";
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(dialog->size(), QSize(Vesk::TwipsToPixels(5165), Vesk::TwipsToPixels(3180)));
    EXPECT_EQ(Vesk::MergeFlag, 0);

    // Opened again for a listing, it keeps the last choice.
    Vesk::ListingMode = 1;
    EXPECT_EQ(Form6::Open(f.host), dialog);
    EXPECT_TRUE(dialog->Option3->isChecked());
}

TEST(PrintDialog, CancelEscapeAndTheCloseBoxLeaveNoJobRaised) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        DialogFixture f;
        Vesk::ListingMode = 1;
        Form6 *dialog = Form6::Open(f.host);
        if (way == 0) dialog->Command2->click();
        if (way == 1) QTest::keyClick(dialog, Qt::Key_Escape);
        if (way == 2) dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Form6::Existing(), nullptr);
        EXPECT_EQ(Vesk::ListingMode, 0);

        // The report opened next prints the report alone.
        Vesk::ReportMode = 1;
        Form6::Open(f.host)->Command1->click();
        ASSERT_EQ(f.headings().size(), 1);
        EXPECT_TRUE(f.headings()[0].startsWith(QStringLiteral("Complete Report: ")));
    }
}

TEST(PrintDialog, RefusedWhileAJobPrints) {
    DialogFixture f;
    printing::PrintJobGuard running;
    f.boxes.answer(dialogs::vbOK);
    Vesk::ListingMode = 1;
    EXPECT_EQ(Form6::Open(f.host), nullptr);
    ASSERT_EQ(f.boxes.shown().size(), 1u);
    EXPECT_EQ(f.boxes.shown()[0].icon(), dialogs::vbExclamation);
}

TEST(PrintCommands, TheMainToolbarsPrintButtonPrintsTheDayOrOpensTheListing) {
    harness::CalendarHarness h;
    testsupport::RecordingPrinter printer;
    Calendar &w = h.start();
    w.show();
    w.Picture1_Click(0);
    w.MainToolbar_ButtonClick(QStringLiteral("PrintP"));
    EXPECT_EQ(printer.sent().size(), 1u) << "the day's events are printed";
    EXPECT_EQ(Form6::Existing(), nullptr);

    w.Picture1_Click(1);
    w.MainToolbar_ButtonClick(QStringLiteral("PrintP"));
    ASSERT_NE(Form6::Existing(), nullptr);
    EXPECT_EQ(Vesk::ListingMode, 1);
    Form6::Existing()->Command2->click();
    EXPECT_EQ(Vesk::ListingMode, 0);
}
