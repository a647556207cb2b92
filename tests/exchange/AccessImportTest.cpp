// The Access import over an Access 97 database the tests write (see
// AccessSample.h): its tables and fields, a table imported into an empty book
// record by record, and damaged files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "books/rules/BookFile.h"
#include "exchange/DataImport.h"
#include "exchange/ExchangeHost.h"
#include "exchange/rules/AccessImport.h"
#include "exchange/rules/AccessSource.h"
#include "tests/testsupport/AccessSample.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

using namespace exchange;

namespace {

using testsupport::kSampleCustomers;

class AccessImport : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        book = home.dataFolder() + "/DATAY.RUQ";
        database = home.root() + "/sample.mdb";
        ASSERT_TRUE(testsupport::WriteSampleAccessDatabase(database));
    }
    ImportAnswers answers() {
        ImportAnswers a;
        for (int q = 0; q < QuestionCount; ++q) a.choice(static_cast<Question>(q)) = "None";
        return a;
    }
    testsupport::TempHome home;
    QString book;
    QString database;
};

TEST_F(AccessImport, TablesAndFieldsByPosition) {
    auto source = AccessSource::Open(database);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->tables(), (QStringList{"MSysObjects", "Customers", "Products", "Employees"}))
        << "the catalogue's tables, the system ones too (the wizard leaves them out), without its folders";
    EXPECT_EQ(source->fields("Customers"),
              (QStringList{"CustomerID", "CompanyName", "ContactName", "ContactTitle", "Address", "City", "Region",
                           "PostalCode", "Country", "Phone", "Fax"}));
    EXPECT_FALSE(source->fields("Customers; DROP TABLE x").has_value()) << "only listed tables are opened";
}

TEST_F(AccessImport, CustomersIntoAnEmptyBook) {
    auto source = AccessSource::Open(database);
    ASSERT_NE(source, nullptr);
    ImportAnswers a = answers();
    a.FieldLastName = "ContactName";
    a.FieldFirstName = "None";
    a.FieldCompany = "CompanyName";
    a.FieldJobTitle = "ContactTitle";
    a.FieldStreet = "Address";
    a.FieldCity = "City";
    a.FieldState = "Region";
    a.FieldZip = "PostalCode";
    a.FieldCountry = "Country";
    a.FieldHomePhone = "Phone";
    a.FieldFaxNumber = "FAX";  // no such column: blank
    a.FieldMemo = "NONE";
    a.SplitAddressAnswer = 6;
    const ImportResult r = ImportAccessTable(*source, "Customers", a, book);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, kSampleCustomers);

    const std::vector<books::ContactRecord> rec = testsupport::ReadBook(book);
    ASSERT_EQ(rec.size(), static_cast<size_t>(kSampleCustomers));
    books::ContactRecord first = books::ContactRecord::Blank();
    first.set(books::Field::LastName, "Ines Albrecht");
    first.set(books::Field::Company, "Albatros Kontor");
    first.set(books::Field::JobTitle, "Sales Representative");
    first.set(books::Field::Address1, "Lindenweg 4");
    first.set(books::Field::Address2, "Bremen 28195");
    first.set(books::Field::Country, "Germany");
    first.set(books::Field::HomePhone, "0421-556120");
    EXPECT_EQ(rec[0], first) << rec[0].get(books::Field::Address2).toStdString();
    EXPECT_EQ(rec[2].trimmed(books::Field::Company), QStringLiteral("Taquería El Faro"));
    EXPECT_EQ(rec[4].trimmed(books::Field::Address2), QStringLiteral("Luleå S-971 03"));
    const QByteArray lulea(rec[4].data() + Spec(books::Field::Address2).offset, 5);
    EXPECT_EQ(lulea, QByteArray("Lule\xE5")) << "stored in the books' Windows-1252";
    for (const books::ContactRecord &c : rec) EXPECT_TRUE(c.view().isBlank(books::Field::FaxNumber));
}

TEST_F(AccessImport, ValuesThatAreNotText) {
    auto source = AccessSource::Open(database);
    ASSERT_NE(source, nullptr);
    std::vector<std::vector<QString>> rows;
    ASSERT_TRUE(source->forEachRow("Products", {"ProductName", "Discontinued", "UnitPrice", "Missing"},
                                   [&](const std::vector<QString> &v) {
                                       rows.push_back(v);
                                       return rows.size() < 5;
                                   }));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::vector<QString>{"Rosehip Tea", "False", "18", ""}));
    EXPECT_EQ(rows[4], (std::vector<QString>{"Pickled Samphire", "True", "21.35", ""}));
    rows.clear();
    source->forEachRow("Employees", {"LastName", "BirthDate"}, [&](const std::vector<QString> &v) {
        rows.push_back(v);
        return false;
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<QString>{"Okafor", "3/27/1961"})) << "a US date";
    // A memo read whole wherever it lies: in its row, on a long-value page of
    // its own, over a chain of them; and Null. Long texts read whole in rows
    // whose offsets pass 256 bytes once and twice.
    const QStringList longColumns{"Notes", "Education", "Languages"};
    std::vector<std::vector<QString>> read, written;
    ASSERT_TRUE(source->forEachRow("Employees", longColumns, [&](const std::vector<QString> &v) {
        read.push_back(v);
        return true;
    }));
    for (const auto &table : testsupport::SampleAccessTables()) {
        if (table.name != "Employees") continue;
        for (const auto &row : table.rows)
            written.push_back({row[8].toString(), row[10].toString(), row[11].toString()});
    }
    ASSERT_GT(written.size(), 5u);
    EXPECT_GT(written[2][0].size(), 2 * testsupport::kAccessPage) << "the chained memo";
    ASSERT_EQ(read.size(), written.size());
    for (size_t r = 0; r < read.size(); ++r) EXPECT_EQ(read[r], written[r]) << "row " << r;
}

// A date/time column is read in its ordinary US text form: the date alone at
// midnight, the time of day on the 12-hour clock with seconds and AM or PM, and
// the time alone on the engine's day zero (12/30/1899).
TEST_F(AccessImport, DatesWithATimeOfDay) {
    const QDate day(1996, 7, 4), dayZero(1899, 12, 30);
    const struct {
        const char *name;
        QDateTime at;
        const char *text;
    } cases[] = {
        {"afternoon", QDateTime(day, QTime(13, 5)), "7/4/1996 1:05:00 PM"},
        {"after midnight", QDateTime(day, QTime(0, 30)), "7/4/1996 12:30:00 AM"},
        {"noon", QDateTime(day, QTime(12, 0)), "7/4/1996 12:00:00 PM"},
        {"the last second", QDateTime(day, QTime(23, 59, 59)), "7/4/1996 11:59:59 PM"},
        {"midnight: the date alone", QDateTime(day, QTime(0, 0)), "7/4/1996"},
        {"a time alone", QDateTime(dayZero, QTime(13, 5)), "1:05:00 PM"},
        {"midnight alone", QDateTime(dayZero, QTime(0, 0)), "12:00:00 AM"},
    };
    testsupport::AccessTable table{
        QStringLiteral("Shifts"),
        {{"Name", testsupport::AccessType::Text, 30}, {"Starts", testsupport::AccessType::DateTime}},
        {}};
    for (const auto &c : cases) table.rows.push_back({QString::fromLatin1(c.name), c.at});
    const QString path = home.root() + "/shifts.mdb";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(testsupport::AccessFile({table})) > 0);
    file.close();

    auto source = AccessSource::Open(path);
    ASSERT_NE(source, nullptr);
    std::map<QString, QString> read;
    ASSERT_TRUE(source->forEachRow("Shifts", {"Name", "Starts"}, [&](const std::vector<QString> &v) {
        read[v[0]] = v[1];
        return true;
    }));
    for (const auto &c : cases) EXPECT_EQ(read[QString::fromLatin1(c.name)], QLatin1String(c.text)) << c.name;
}

TEST_F(AccessImport, DamagedFilesAreRefused) {
    const QByteArray bytes = testsupport::ReadFileBytes(database);
    const QString cut = home.root() + "/cut.mdb";
    testsupport::WriteFileBytes(cut, bytes.left(bytes.size() / 3));
    // A copy cut inside the customers' pages still lists its catalogue; their
    // pages before the cut are read, those past it are not.
    auto source = AccessSource::Open(cut);
    ASSERT_NE(source, nullptr);
    int rows = 0;
    EXPECT_TRUE(source->forEachRow("Customers", {"CompanyName"}, [&](const auto &) { return ++rows, true; }));
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, kSampleCustomers);
    // The catalogue's last property blob (the employees') is a chain of two
    // long-value pages, the second the file's last. Cut after that page's list of
    // rows, the library reads zeros for its row, and its reader of property
    // blobs, finding a block of length zero there, goes round a loop without end.
    // The catalogue is read without them: the tables are listed at once and those
    // before the cut read whole.
    const QString looping = home.root() + "/looping.mdb";
    testsupport::WriteFileBytes(looping, bytes.left(bytes.size() - testsupport::kAccessPage + 64));
    auto listed = AccessSource::Open(looping);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->tables(), (QStringList{"MSysObjects", "Customers", "Products", "Employees"}));
    int customers = 0;
    EXPECT_TRUE(listed->forEachRow("Customers", {"CompanyName"}, [&](const auto &) { return ++customers, true; }));
    EXPECT_EQ(customers, kSampleCustomers);
    EXPECT_EQ(listed->fields("Employees").value_or(QStringList()).value(1), "LastName");

    EXPECT_EQ(AccessSource::Open(home.root() + "/missing.mdb"), nullptr);
    QFile junk(home.root() + "/junk.mdb");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'x'));
    junk.close();
    EXPECT_EQ(AccessSource::Open(junk.fileName()), nullptr);
}

// A table given row by row in the test.
class GivenTable : public AccessSource {
public:
    GivenTable(QStringList fields, std::vector<std::vector<QString>> rows)
        : fields_(std::move(fields)), rows_(std::move(rows)) {}
    QStringList tables() const override { return {"People"}; }
    std::optional<QStringList> fields(const QString &, QString *) override { return fields_; }
    bool forEachRow(const QString &, const QStringList &columns, QString *, const RowVisit &visit) override {
        for (const auto &row : rows_) {
            std::vector<QString> values;
            for (const QString &c : columns) {
                const qsizetype at = fields_.indexOf(c);
                values.push_back(at < 0 ? QString() : row[static_cast<size_t>(at)]);
            }
            if (!visit(values)) break;
        }
        return true;
    }

private:
    QStringList fields_;
    std::vector<std::vector<QString>> rows_;
};

// Values of an Access table are text of any script: a letter the books cannot
// hold is stored as the closest one they hold, and each field that took one is
// counted once, also when one column feeds two fields.
TEST(AccessValues, LettersBeyondTheCodePageAreToldAndKeptClose) {
    testsupport::TempHome home;
    QDir().mkpath(home.dataFolder());
    const QString book = home.dataFolder() + "/DATAY.RUQ";
    GivenTable table({"Last", "First", "Town"}, {{"Dvořák", "Antonín", "Brno"},
                                                 {"Lee", "Ann", "Zürich"},
                                                 {"Nguyễn", "Thị", "Hà Nội"},
                                                 {"Deleted", "Łucja", "Łódź"}});
    ImportAnswers a;
    for (int q = 0; q < QuestionCount; ++q) a.choice(static_cast<Question>(q)) = "None";
    a.FieldLastName = "Last";
    a.FieldFirstName = "First";
    a.FieldCityStateZip = "Town";
    a.FieldSpouseName = "Last";
    a.SplitAddressAnswer = 7;
    const ImportResult r = ImportAccessTable(table, "People", a, book);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, 3);
    EXPECT_EQ(r.counts.skippedDeleted, 1);
    EXPECT_EQ(r.counts.changedFields, 6) << "Dvořák twice; Nguyễn twice, Thị, Hà Nội; nothing of the line not stored";
    auto f = books::BookFile::Open(book, books::BookFile::Mode::Read);
    books::ContactRecord first, third;
    ASSERT_TRUE(f->read(1, first));
    ASSERT_TRUE(f->read(3, third));
    EXPECT_EQ(first.trimmed(books::Field::LastName), QStringLiteral("Dvorák"));
    EXPECT_EQ(first.trimmed(books::Field::FirstName), QStringLiteral("Antonín"));
    EXPECT_EQ(third.trimmed(books::Field::LastName), QStringLiteral("Nguyên"));
    EXPECT_EQ(third.trimmed(books::Field::FirstName), QStringLiteral("Thi"));
    EXPECT_EQ(third.trimmed(books::Field::Address2), QStringLiteral("Hà Nôi"));
}

struct FakeHost : ExchangeHost {
    commondialog::CommonDialog dialog;
    void clearContactList() override {}
    commondialog::CommonDialog &commonDialog() override { return dialog; }
    planner::PlannerPane *plannerPane() override { return nullptr; }
};

// The wizard over an Access source: the table list without the "MS" tables, the
// field list with "None" where it is offered, and the import into the book.
TEST_F(AccessImport, TheWizardOverTheDatabase) {
    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    FakeHost host;
    files.answerFile(database);
    DataImport *w = DataImport::Open(&host);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Command2->isVisibleTo(w));
    EXPECT_EQ(w->Label2->text(), "Import from which table?");
    QStringList tables;
    for (int i = 0; i < w->List1->count(); ++i) tables << w->List1->item(i)->text();
    EXPECT_TRUE(tables.contains("Customers"));
    for (const QString &t : tables) EXPECT_FALSE(t.toUpper().startsWith("MS")) << t.toStdString();

    auto pick = [&](const QString &text) { testsupport::DoubleClickRow(w->List1, text); };
    // A line keeps its table's name: what the line shows plays no part in the answer.
    const auto customers = w->List1->findItems(QStringLiteral("Customers"), Qt::MatchExactly);
    ASSERT_EQ(customers.size(), 1);
    customers[0]->setText(QStringLiteral("Wk 51\tCustomers"));
    pick("Wk 51\tCustomers");
    EXPECT_EQ(w->List1->item(0)->text(), "None");
    EXPECT_EQ(w->List1->count(), 12);
    pick("ContactTitle");  // title
    EXPECT_NE(w->List1->item(0)->text(), "None") << "no None for the first name";
    pick("ContactName");  // first name
    pick("ContactName");  // last name
    pick("None");         // occupation
    pick("CompanyName");
    boxes.answer(dialogs::vbNo);
    pick("Address");
    pick("City");  // the combined city line
    EXPECT_EQ(w->answers().ImportStep, 10);
    for (int step = 11; step <= 26; ++step) {
        if (step == 26) boxes.answer(dialogs::vbOK);
        pick(step == 13 ? QStringLiteral("Phone") : QStringLiteral("None"));
    }
    EXPECT_TRUE(w->Command2->isEnabled());
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_TRUE(w->Label2->text().startsWith(" F I N I S H E D !"));
    EXPECT_TRUE(w->Label2->text().contains(QStringLiteral("%1 added").arg(kSampleCustomers)))
        << w->Label2->text().toStdString();
    EXPECT_EQ(testsupport::LiveKeys(book).size(), kSampleCustomers);
    delete w;
}

// The helper's work does not hold the program up: events run meanwhile, and a
// second import command then neither starts the wizard over under itself nor
// opens another. The stand-in helper answers only once an event has run (or
// gives up after a while, and the test fails).
TEST_F(AccessImport, EventsRunWhileTheHelperWorks) {
    const QString release = home.root() + "/release";
    const QString helper = home.root() + "/helper.sh";
    QFile script(helper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\ni=0\nwhile [ ! -e '%1' ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
                       "[ -e '%1' ] || exit 9\nexit 2\n")
            .arg(release)
            .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray oldHelper = qgetenv("DORVANE_ACCESS_READER");
    qputenv("DORVANE_ACCESS_READER", QFile::encodeName(helper));

    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    FakeHost host;
    files.answerFile(database);
    boxes.answer(dialogs::vbOK);
    bool ran = false;
    DataImport *during = nullptr, *again = nullptr;
    QTimer::singleShot(0, [&] {
        ran = true;
        during = DataImport::Existing();
        again = DataImport::Open(&host);
        QFile(release).open(QIODevice::WriteOnly);
    });
    EXPECT_EQ(DataImport::Open(&host), nullptr) << "the stand-in refuses the file";
    if (oldHelper.isNull())
        qunsetenv("DORVANE_ACCESS_READER");
    else
        qputenv("DORVANE_ACCESS_READER", oldHelper);
    EXPECT_TRUE(ran) << "no event ran while the helper worked";
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(again, during) << "the command again brings the same wizard";
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, "File not importable.\n\n" + QDir::toNativeSeparators(database) +
                                             " cannot be read as an Access database.");
}

// A copy of the database with the first byte of one page changed: the page
// that defines the table `table` (found by its first two column names, as the
// file stores them, each after its length), or the catalogue's (page 2).
QString DamagedCopy(const QString &database, const QString &folder, const char *table) {
    QByteArray bytes = testsupport::ReadFileBytes(database);
    constexpr qsizetype kPage = testsupport::kAccessPage;
    qsizetype page = 2;
    if (table) {
        const qsizetype at =
            bytes.indexOf(QByteArray("\x0A"
                                     "CustomerID"
                                     "\x0B"
                                     "CompanyName"));
        EXPECT_GT(at, 0);
        page = at / kPage;
    }
    EXPECT_EQ(bytes[page * kPage], '\x02') << "a table's definition page";
    bytes[page * kPage] = '\x00';
    const QString path = folder + (table ? "/table.mdb" : "/catalogue.mdb");
    testsupport::WriteFileBytes(path, bytes);
    return path;
}

// A damaged file whose table list reads, but not one table's fields: choosing
// that table tells the reader's reason and goes back to the table list, and
// another table can then be chosen.
TEST_F(AccessImport, ATableWhoseFieldsCannotBeReadGoesBackToTheTables) {
    const QString damaged = DamagedCopy(database, home.root(), "Customers");
    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    FakeHost host;
    files.answerFile(damaged);
    DataImport *w = DataImport::Open(&host);
    ASSERT_NE(w, nullptr);
    QStringList tables;
    for (int i = 0; i < w->List1->count(); ++i) tables << w->List1->item(i)->text();
    EXPECT_TRUE(tables.contains("Customers"));
    EXPECT_TRUE(tables.contains("Employees"));

    auto pick = [&](const QString &text) { testsupport::DoubleClickRow(w->List1, text); };
    boxes.answer(dialogs::vbOK);
    pick("Customers");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The fields of the table \"Customers\" in " + QDir::toNativeSeparators(damaged) +
                                         " cannot be read: its definition page is damaged.\n\nChoose another table.");
    EXPECT_EQ(boxes.shown()[0].title, "Import Wizard");
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);
    EXPECT_EQ(w->Label2->text(), "Import from which table?");
    QStringList again;
    for (int i = 0; i < w->List1->count(); ++i) again << w->List1->item(i)->text();
    EXPECT_EQ(again, tables);
    EXPECT_EQ(w->answers().ImportStep, 0);

    pick("Employees");
    EXPECT_EQ(w->List1->item(0)->text(), "None");
    EXPECT_EQ(w->List1->item(2)->text(), "LastName");
    EXPECT_EQ(w->Label2->text(), "Which field from the list below represents the title field, for example, Mr.?");
    EXPECT_EQ(w->answers().ImportTable, "Employees");
    EXPECT_EQ(w->answers().ImportStep, 1);
    delete w;
}

// A damaged file whose list of tables cannot be read: the reader's reason.
TEST_F(AccessImport, ACatalogueThatCannotBeReadIsNamed) {
    const QString damaged = DamagedCopy(database, home.root(), nullptr);
    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    FakeHost host;
    files.answerFile(damaged);
    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(DataImport::Open(&host), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "File not importable.\n\nThe list of tables in " +
                                         QDir::toNativeSeparators(damaged) +
                                         " cannot be read: its definition page is damaged.");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
}

}  // namespace
