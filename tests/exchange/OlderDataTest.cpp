// The older planner's days into the planner database, the older phonebook files
// into both books, and the profile-file rules both read with.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <set>

#include "books/rules/BookFile.h"
#include "exchange/ExchangeHost.h"
#include "exchange/Form2.h"
#include "exchange/ImportOldPhonebooks.h"
#include "exchange/rules/OldPlanner.h"
#include "exchange/rules/ProfileFile.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "tests/planner/PlannerHarness.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace DATAIMP;

namespace {

// Writes the bytes unchanged. If the file cannot be opened, the ASSERT records a fatal failure and
// returns from this helper only, so the calling test goes on.
void Write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Lines may end in CR LF, LF or CR alone, and a line starting with ";" is skipped.
TEST(ProfileFile, SectionsAndKeysWithoutRegardToCase) {
    const ProfileFile p = ProfileFile::FromText(
        "; comment\n[Text]\r\n text = \"quoted value\" \r[TEXT]\nText=second\n"
        "[Names]\nB=1\na=2\nb=3\n[Empty]\nKey=\n");
    // Spaces around the key and the value are dropped, and so are the quotes around the value; the
    // CR alone still ends it.
    EXPECT_EQ(p.value("text", "TEXT", "dflt", 255), "quoted value") << "the first of equal names";
    EXPECT_EQ(p.value("Text", "Other", "dflt", 255), "dflt");
    EXPECT_EQ(p.value("None", "Text", "dflt", 255), "dflt");
    EXPECT_EQ(p.value("Empty", "Key", "dflt", 255), "") << "an empty value is no missing key";
    // A size of 7 leaves room for six characters: "quoted value" is cut to "quoted".
    EXPECT_EQ(p.value("Text", "Text", "", 7), "quoted") << "cut to the buffer less its terminator";
    // Key names are kept as first written. The later "b" equals "B" without regard to case and is
    // not listed again.
    EXPECT_EQ(p.keys("names"), (QStringList{"B", "a"}));
    // A path that does not exist gives a profile that reports itself not readable.
    EXPECT_FALSE(ProfileFile::Read("/no/such/file").readable());
}

TEST(OldPlannerText, LineMarks) {
    const struct {
        QString in, out;
    } cases[] = {
        {"abChr$(13)cde", "ab    de"},
        {"abChr$(13)", "ab    "},
        {"Chr$(13)Chr$(13)x", "    hr$(13)x"},
        {"abchr$(13)x", "abchr$(13)x"},
    };
    for (const auto &c : cases) EXPECT_EQ(ReplaceLineMarks(c.in), c.out) << c.in.toStdString();
    EXPECT_TRUE(IsEmptyDayMark("`"));
    EXPECT_TRUE(IsEmptyDayMark(QString(QChar(23))));
    EXPECT_FALSE(IsEmptyDayMark("``"));
}

// Hands Form2 the harness's planner controls and a common dialog of its own; clearing the contact
// list does nothing here.
struct PlannerHost : ExchangeHost {
    PlannerControls c;
    commondialog::CommonDialog dialog;
    void clearContactList() override {}
    commondialog::CommonDialog &commonDialog() override { return dialog; }
    PlannerControls plannerControls() override { return c; }
};

TEST(PlannerImporter, OneRowPerListedDay) {
    plannertest::Harness h;
    h.start();
    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    PlannerHost host;
    host.c = h.c;

    const QString folder = h.home.root() + "/OLDPLAN";
    QDir().mkpath(folder);
    // Expected outcome per day. Mon's Windows path comes to d1.Dat by its file name, matched
    // without regard to case. Tue's spaced section and key still read, and its file gives an empty
    // Text. Wed's missing file gives the default description. Thu's date cannot be read, and Fri's
    // file holds the empty-day mark. Neither the lone "[" nor the indented Sat line adds to any
    // count in the final message.
    Write(folder + "/cfile.dat",
          "[General]\r\nVersion=6\r\n"
          "[Mon,12/14/98]\r\nFile=C:\\OLDPLAN\\D1.DAT\r\n"
          "[Tue, 12/15/1998]\r\nfile = d2.dat\r\n"
          "[Wed,12/16/98]\r\nFile=missing.dat\r\n"
          "[Thu,not a date]\r\nFile=d1.dat\r\n"
          "[Fri,12/18/98]\r\nFile=empty.dat\r\n"
          "[\r\n"
          " [Sat,12/19/98]\r\n");
    Write(folder + "/d1.Dat", "[Text]\r\nText=abChr$(13)cde\r\n");
    Write(folder + "/d2.dat", "[Text]\r\nText=\r\n");
    Write(folder + "/empty.dat", "[Text]\r\nText=`\r\n");

    Form2 *w = Form2::Open(&host);
    // The first click meets a cancelled file dialog and must write nothing.
    files.cancelNext();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(files.shown()[0].file.title, "Select Old Planner Folder and CName.Dat File");
    EXPECT_EQ(files.shown()[0].file.fileName, "cfile.dat");
    EXPECT_EQ(files.shown()[0].file.flags, 6158);
    EXPECT_TRUE(w->isVisible()) << "a cancelled dialog leaves the window open";
    EXPECT_TRUE(plannertest::ReadRows(h.dbPath()).empty());

    // The second click gets the list file, and OK answers the message box that reports the counts.
    files.answerFile(folder + "/cfile.dat");
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.shown().back().text,
              "3 days were imported. Days skipped: 1 whose date could not be read, 1 marked empty.");
    const auto rows = plannertest::ReadRows(h.dbPath());
    // Rows follow the order of the listed days: Mon, Tue, Wed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].desc, "ab    de");
    EXPECT_EQ(rows[1].desc, "") << "an empty Text is no missing key";
    EXPECT_EQ(rows[2].desc, "Events of the Day");
    std::set<QString> tags;
    for (const auto &r : rows) {
        EXPECT_EQ(r.begin, "11:00 AM");
        EXPECT_EQ(r.end, "1:00 PM");
        EXPECT_EQ(r.style, "Event");
        tags.insert(r.tag);
    }
    EXPECT_EQ(tags.size(), 3u) << "each row its own tag";
    // Wed's row came from the default text, yet its day is styled like the others.
    EXPECT_EQ(h.month->dayStyle(QDate(1998, 12, 14)), "Event");
    EXPECT_EQ(h.year->dayStyle(QDate(1998, 12, 16)), "Event");

    // The day view shows the imported row when that day is loaded.
    SelectedDateText = "12/14/1998";
    // LoadDayTasks reads the day from SelectedDateText set just above.
    LoadDayTasks(h.c);
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "ab    de");
    // Runs pending deferred deletions so that a window scheduled with deleteLater is gone before
    // Existing is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form2::Existing(), nullptr) << "a completed import closes the window";
}

// Each test gets a fresh temporary home with its data folder made. The two book paths point into
// that folder.
class OldPhonebooks : public ::testing::Test {
protected:
    void SetUp() override {
        folder = home.dataFolder();
        QDir().mkpath(folder);
        yellow = folder + "/DATAY.RUQ";
        white = folder + "/DATAW.RUQ";
    }
    testsupport::TempHome home;
    QString folder, yellow, white;
};

// Adams2's last name equals Adams' without regard to case, and its first name equals Adams' once
// that is cut to 15. So it replaces Adams, giving 2 added and 1 replaced, while Ghost is listed
// without a section of its own.
TEST_F(OldPhonebooks, EveryLetterOfBothBooks) {
    Write(folder + "/ANames.DAT",
          "[Number]\nANu=1\n[AName]\nAdams=1\nAmes=1\nGhost=1\nAdams2=1\n"
          "[Adams]\nTitle=Mr.\nFirst=Abcdefghijklmnopqrst\nLast=Adams\nOS=CEO\nCompany=Acme\nStreet=1 Elm\n"
          "Street2=Chicago, IL\nCountry=USA\nPhone=555-0101\nWork=555-0102\nFax=555-0103\nNote=met in May\n"
          "Class=Business\nPSal=Dear Al\n"
          "[Ames]\nLast=Ames\nFirst=Bo\n"
          "[Adams2]\nLast=ADAMS\nFirst=abcdefghijklmno\nPhone=555-9999\n");
    // The lower-case file name is still found, and its company-only entry joins the white book
    // with Bell.
    Write(folder + "/synames.dab", "[SYName]\n3M=1\n[3M]\nCompany=3M\n");
    Write(folder + "/BNames.DAB", "[BName]\nBell=1\n[Bell]\nLast=Bell\nFirst=Cy\n");
    SetSettingValue("White", "StringValue", home.root(), REG_SZ);  // the White Pages live elsewhere

    testsupport::ScriptedDialogs boxes;
    // Answering No to the question ends the import before any book is made.
    boxes.answer(dialogs::vbNo);
    ImportOldPhonebooks();
    EXPECT_FALSE(QFile::exists(yellow)) << "No reads and writes nothing";

    QStringList hints;
    // Status hints are gathered here. The sink is cleared afterwards so that nothing later calls
    // into the captured local list.
    SetHintSink([&](const QString &t) { hints << t; });
    boxes.answer(dialogs::vbYes);
    const OldPhonebookCounts counts = ImportOldPhonebooks();
    SetHintSink(nullptr);
    EXPECT_EQ(boxes.shown().back().title, "Import");
    EXPECT_EQ(hints.first(), "Importing...");
    EXPECT_EQ(hints.last(), "Ruq Tavrel and K.I.V.");
    EXPECT_EQ(counts.yellow.added, 2);
    EXPECT_EQ(counts.yellow.replaced, 1) << "a later entry of the same names replaces the earlier";
    EXPECT_EQ(counts.yellow.skipped, 1) << "a listed name without a section has no name to show";
    EXPECT_EQ(counts.white.added, 2);

    // The replacing entry's own spelling, "ADAMS, abcdefghijklmno", is the key kept.
    EXPECT_EQ(testsupport::LiveKeys(yellow), (QStringList{"ADAMS, abcdefghijklmno", "Ames, Bo"}));
    EXPECT_EQ(testsupport::LiveKeys(home.root() + "/DATAW.RUQ"), (QStringList{"Bell, Cy", "3M"}));

    // Fields the entry section does not give are stored blank, except web page and spouse name,
    // which stay all zero bytes.
    auto book = BookFile::Open(yellow, BookFile::Mode::Read);
    ContactRecord ames;
    ASSERT_TRUE(book->read(2, ames));
    EXPECT_TRUE(ames.view().isBlank(Field::PagerNumber));
    EXPECT_TRUE(ames.view().isAllZero(Field::WebPage));
    EXPECT_TRUE(ames.view().isAllZero(Field::SpouseName));
    EXPECT_TRUE(ames.view().isBlank(Field::Company));

    // The record of one entry section, field by field.
    const ProfileFile adamsFile = ProfileFile::Read(folder + "/ANames.DAT");
    // Builds the record from the single named section, without any book.
    const ContactRecord adams = OldPhonebookRecord(adamsFile, "Adams");
    // The twenty letters "Abcdefghijklmnopqrst" keep only their first fifteen.
    EXPECT_EQ(adams.get(Field::FirstName), "Abcdefghijklmno") << "cut to 15";
    const std::pair<Field, const char *> fields[] = {
        {Field::Title, "Mr."},          {Field::JobTitle, "CEO"},         {Field::Company, "Acme"},
        {Field::Address1, "1 Elm"},     {Field::Address2, "Chicago, IL"}, {Field::Country, "USA"},
        {Field::HomePhone, "555-0101"}, {Field::WorkPhone, "555-0102"},   {Field::FaxNumber, "555-0103"},
        {Field::Memo, "met in May"},    {Field::Class, "Business"},       {Field::Salutation, "Dear Al"}};
    // Values are compared with their padding trimmed, and each failure is labelled with the
    // field's name.
    for (const auto &[f, v] : fields) EXPECT_EQ(adams.trimmed(f), v) << Spec(f).name;
}

}  // namespace
