// The older phonebook files into both books.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "books/rules/BookFile.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "exchange/ImportOldPhonebooks.h"
#include "exchange/rules/ProfileFile.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace exchange;

namespace {

// Fixture giving each test a temporary home whose data folder exists, with the paths of the two
// book files inside it.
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

TEST_F(OldPhonebooks, EveryLetterOfBothBooks) {
    // Adams2's names match Adams after upper-casing and after the 20-letter first name is cut to
    // 15 ("Abcdefghijklmno" against "abcdefghijklmno"), so it replaces Adams. Ghost is listed
    // under [AName] but has no section of its own. The yellow counts come out as 2 added (Adams,
    // Ames), 1 replaced and 1 skipped.
    testsupport::WriteFileBytes(
        folder + "/ANames.DAT",
        "[Number]\nANu=1\n[AName]\nAdams=1\nAmes=1\nGhost=1\nAdams2=1\n"
        "[Adams]\nTitle=Mr.\nFirst=Abcdefghijklmnopqrst\nLast=Adams\nOS=CEO\nCompany=Acme\nStreet=1 Elm\n"
        "Street2=Chicago, IL\nCountry=USA\nPhone=555-0101\nWork=555-0102\nFax=555-0103\nNote=met in May\n"
        "Class=Business\nPSal=Dear Al\n"
        "[Ames]\nLast=Ames\nFirst=Bo\n"
        "[Adams2]\nLast=ADAMS\nFirst=abcdefghijklmno\nPhone=555-9999\n");
    // The white book gets its entries from two files with lower- and mixed-case extensions: the
    // company 3M from [SYName] and the person Bell from [BName].
    testsupport::WriteFileBytes(folder + "/synames.dab", "[SYName]\n3M=1\n[3M]\nCompany=3M\n");
    testsupport::WriteFileBytes(folder + "/BNames.DAB", "[BName]\nBell=1\n[Bell]\nLast=Bell\nFirst=Cy\n");
    SetSettingValue("White", "StringValue", home.root(), REG_SZ);  // the White Pages live elsewhere

    testsupport::ScriptedDialogs boxes;
    // Answering No to the opening question must end the import before any book file is created.
    boxes.answer(dialogs::vbNo);
    ImportOldPhonebooks();
    EXPECT_FALSE(QFile::exists(yellow)) << "No reads and writes nothing";

    QStringList hints;
    // The sink captures local hints by reference, so it is cleared right after the import and does
    // not outlive the list.
    SetHintSink([&](const QString &t) { hints << t; });
    boxes.answer(dialogs::vbYes);
    const OldPhonebookCounts counts = ImportOldPhonebooks();
    SetHintSink(nullptr);
    EXPECT_EQ(boxes.shown().back().title, "Import");
    EXPECT_EQ(hints.first(), "Importing...");
    // The status line goes from the "Importing..." hint at the start to this text at the end.
    EXPECT_EQ(hints.last(), "Ruq Tavrel and K.I.V.");
    EXPECT_EQ(counts.yellow.added, 2);
    EXPECT_EQ(counts.yellow.replaced, 1) << "a later entry of the same names replaces the earlier";
    EXPECT_EQ(counts.yellow.skipped, 1) << "a listed name without a section has no name to show";
    EXPECT_EQ(counts.white.added, 2);

    // Adams2 took record 1 in place of Adams, and Ames stayed at record 2.
    EXPECT_EQ(testsupport::LiveKeys(yellow), (QStringList{"ADAMS, abcdefghijklmno", "Ames, Bo"}));
    // The White setting above points at home.root(), so the white book is written there and not in
    // the data folder.
    EXPECT_EQ(testsupport::LiveKeys(home.root() + "/DATAW.RUQ"), (QStringList{"Bell, Cy", "3M"}));

    auto book = books::BookFile::Open(yellow, books::BookFile::Mode::Read);
    books::ContactRecord ames;
    // Ames's section sets only Last and First. So Pager and Company must come back blank, while
    // WebPage and SpouseName must be all zero bytes.
    ASSERT_TRUE(book->read(2, ames));
    EXPECT_TRUE(ames.view().isBlank(books::Field::PagerNumber));
    EXPECT_TRUE(ames.view().isAllZero(books::Field::WebPage));
    EXPECT_TRUE(ames.view().isAllZero(books::Field::SpouseName));
    EXPECT_TRUE(ames.view().isBlank(books::Field::Company));

    // The record of one entry section, field by field.
    const ProfileFile adamsFile = ProfileFile::Read(folder + "/ANames.DAT");
    // OldPhonebookRecord builds one record straight from a named section, without the import's
    // prompts, counting or storing.
    const books::ContactRecord adams = OldPhonebookRecord(adamsFile, "Adams");
    EXPECT_EQ(adams.get(books::Field::FirstName), "Abcdefghijklmno") << "cut to 15";
    const std::pair<books::Field, const char *> fields[] = {
        {books::Field::Title, "Mr."},          {books::Field::JobTitle, "CEO"},         {books::Field::Company, "Acme"},
        {books::Field::Address1, "1 Elm"},     {books::Field::Address2, "Chicago, IL"}, {books::Field::Country, "USA"},
        {books::Field::HomePhone, "555-0101"}, {books::Field::WorkPhone, "555-0102"},   {books::Field::FaxNumber, "555-0103"},
        {books::Field::Memo, "met in May"},    {books::Field::Class, "Business"},       {books::Field::Salutation, "Dear Al"}};
    // Spec(f).name labels any mismatch with the field's name.
    for (const auto &[f, v] : fields) EXPECT_EQ(adams.trimmed(f), v) << Spec(f).name;
}

}  // namespace
