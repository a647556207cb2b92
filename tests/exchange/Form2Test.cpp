// The older planner's days into the planner database.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <set>

#include "common/Vesk.h"
#include "exchange/ExchangeHost.h"
#include "exchange/Form2.h"
#include "tests/planner/PlannerHarness.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace exchange;

namespace {

// Host double for Form2: clearContactList does nothing, commonDialog always hands back the one
// member dialog, and plannerPane returns pane, which stays null until the test points it at the
// harness's pane.
struct PlannerHost : ExchangeHost {
    planner::PlannerPane *pane = nullptr;
    commondialog::CommonDialog dialog;
    void clearContactList() override {}
    commondialog::CommonDialog &commonDialog() override { return dialog; }
    planner::PlannerPane *plannerPane() override { return pane; }
};

// Traces the fixture index through one import: Mon is listed as C:\OLDPLAN\D1.DAT and is read from
// d1.Dat in the chosen folder. Tue has a blank after the comma, a four-digit year and a lower-case
// "file" key. Wed points at a file that is not there. Thu's date cannot be read. Fri's file is
// marked empty. The stray "[" and the indented Sat line show up in neither count. That leaves 3
// imported, 1 skipped for its date and 1 skipped as empty.
TEST(PlannerImporter, OneRowPerListedDay) {
    plannertest::Harness h;
    h.start();
    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    PlannerHost host;
    host.pane = &h.c;

    const QString folder = h.home.root() + "/OLDPLAN";
    QDir().mkpath(folder);
    testsupport::WriteFileBytes(folder + "/cfile.dat",
                                "[General]\r\nVersion=6\r\n"
                                "[Mon,12/14/98]\r\nFile=C:\\OLDPLAN\\D1.DAT\r\n"
                                "[Tue, 12/15/1998]\r\nfile = d2.dat\r\n"
                                "[Wed,12/16/98]\r\nFile=missing.dat\r\n"
                                "[Thu,not a date]\r\nFile=d1.dat\r\n"
                                "[Fri,12/18/98]\r\nFile=empty.dat\r\n"
                                "[\r\n"
                                " [Sat,12/19/98]\r\n");
    // The Text value is raw; the day's row is expected to read "ab    de".
    testsupport::WriteFileBytes(folder + "/d1.Dat", "[Text]\r\nText=abChr$(13)cde\r\n");
    // An empty Text value still imports, as an empty description rather than a missing key.
    testsupport::WriteFileBytes(folder + "/d2.dat", "[Text]\r\nText=\r\n");
    // A Text of a lone backtick is what the summary counts as "marked empty".
    testsupport::WriteFileBytes(folder + "/empty.dat", "[Text]\r\nText=`\r\n");

    Form2 *w = Form2::Open(&host);
    // The first click gets a cancelled file dialog, so the expected outcome is an open window and
    // an untouched database.
    files.cancelNext();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(files.shown()[0].file.title, "Select Old Planner Folder and CName.Dat File");
    EXPECT_EQ(files.shown()[0].file.fileName, "cfile.dat");
    EXPECT_EQ(files.shown()[0].file.flags, 6158);
    EXPECT_TRUE(w->isVisible()) << "a cancelled dialog leaves the window open";
    EXPECT_TRUE(plannertest::ReadRows(h.dbPath()).empty());

    // The second click is given the index file and an OK for the summary box that the import shows
    // when done.
    files.answerFile(folder + "/cfile.dat");
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.shown().back().text,
              "3 days were imported. Days skipped: 1 whose date could not be read, 1 marked empty.");
    const auto rows = plannertest::ReadRows(h.dbPath());
    // Rows come back in the index's order: Mon, Tue, Wed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].desc, "ab    de");
    EXPECT_EQ(rows[1].desc, "") << "an empty Text is no missing key";
    // Wed's data file does not exist, so its row falls back to the default text rather than being
    // skipped.
    EXPECT_EQ(rows[2].desc, "Events of the Day");
    std::set<QString> tags;
    for (const auto &r : rows) {
        EXPECT_EQ(r.begin, "11:00 AM");
        EXPECT_EQ(r.end, "1:00 PM");
        EXPECT_EQ(r.style, "Event");
        tags.insert(r.tag);
    }
    EXPECT_EQ(tags.size(), 3u) << "each row its own tag";
    // The month and year views both mark imported days with the row's style, Mon on one and Wed on
    // the other.
    EXPECT_EQ(h.month->dayStyle(QDate(1998, 12, 14)), "Event");
    EXPECT_EQ(h.year->dayStyle(QDate(1998, 12, 16)), "Event");

    // The day view shows the imported row when that day is loaded.
    h.c.SelectedDateText = "12/14/1998";
    // LoadDayTasks reads the day from SelectedDateText, so that field is set first.
    h.c.LoadDayTasks();
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "ab    de");
    // The finished window is only gone once the posted DeferredDelete events have run, so they are
    // flushed before Existing() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form2::Existing(), nullptr) << "a completed import closes the window";
}

}  // namespace
