// The delimited-text import: answers mapped to fields, the city line, lines
// skipped, and files that cannot be imported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "books/rules/BookFile.h"
#include "exchange/rules/DelimitedText.h"
#include "exchange/rules/TextImport.h"
#include "platform/text/Windows1252.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;
using namespace exchange;

namespace {

class TextImport : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        book = home.dataFolder() + QStringLiteral("/DATAW.RUQ");
        source = home.root() + QStringLiteral("/in.csv");
    }
    void write(const QByteArray &bytes) {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every question answered "None" (position columns + 1) unless set.
    ImportAnswers none(int columns) {
        ImportAnswers a;
        for (int q = 0; q < QuestionCount; ++q) a.choice(static_cast<Question>(q)) = QString::number(columns);
        return a;
    }
    ImportResult run(const ImportAnswers &a, const QString &sep = QStringLiteral(",")) {
        auto s = ReadTextSource(source, sep);
        if (!s) return NotImportableResult();
        return ImportTextSource(*s, sep, ResolveTextAnswers(a, static_cast<int>(s->columns.size()) - 1), book);
    }
    std::vector<books::ContactRecord> records() const { return testsupport::ReadBook(book); }
    // Writes `lines` people "Name<n>,Ann" under a "Last,First" heading and
    // returns the answers that map the two columns to their fields.
    ImportAnswers writeNumberedNames(int lines) {
        QByteArray text = "Last,First\n";
        for (int i = 0; i < lines; ++i) text += "Name" + QByteArray::number(i) + ",Ann\n";
        write(text);
        ImportAnswers a = none(2);
        a.FieldLastName = " 0";
        a.FieldFirstName = " 1";
        return a;
    }

    testsupport::TempHome home;
    QString book, source;
};

TEST_F(TextImport, MapsEveryAnsweredColumnToItsField) {
    // Columns: 0 Last, 1 First, 2 Company, 3 Street, 4 City, 5 State, 6 Zip, 7 Memo, 8 EMail, 9 Custom, 10 Title
    write(
        "Last,First,Company,Street,City,State,Zip,Memo,EMail,Custom,Title\r\n"
        "Parker, Ann ,Acme,12 Elm Road,Chicago,IL,60601,\"met, then \"\"hired\"\"\r\nlater\",ann@x.org,gold,Ms.\r\n"
        "Lee,Bo,,,,IL,60601\r\n"
        "Ng,Cy,,,,,60601,,,,,extra\r\n");
    ImportAnswers a = none(11);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldCompany = " 2";
    a.FieldStreet = " 3";
    a.FieldCity = " 4";
    a.FieldState = " 5";
    a.FieldZip = " 6";
    a.FieldMemo = " 7";
    a.ImportEMailColumn = " 8";
    a.ImportCustom2Column = " 9";
    a.FieldTitle = " 10";
    a.FieldPagerNumber = " 40";  // beyond every line: blank
    a.SplitAddressAnswer = 6;
    const ImportResult r = run(a);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, 3);

    const auto rec = records();
    ASSERT_EQ(rec.size(), 3u);
    books::ContactRecord expected = testsupport::Person("Parker", "Ann");
    expected.set(books::Field::Company, "Acme");
    expected.set(books::Field::Address1, "12 Elm Road");
    expected.set(books::Field::Address2, "Chicago, IL 60601");
    expected.set(books::Field::Memo, "met, then \"hired\"\r\nlater");
    expected.set(books::Field::EMailAddress, "ann@x.org");
    expected.set(books::Field::CustomField2, "gold");
    expected.set(books::Field::Title, "Ms.");
    EXPECT_EQ(rec[0], expected);
    EXPECT_EQ(rec[1].trimmed(books::Field::Address2), ", IL 60601") << "no city: the line begins with the comma";
    EXPECT_EQ(rec[2].trimmed(books::Field::Address2), "60601") << "the zip alone";

    a.FieldState = " 11";  // "None"
    a.FieldLastName = " 0";
    write("Last,First,Company,Street,City,State,Zip,Memo,EMail,Custom,Title\r\nParker,Ann,,,Chicago,IL,90210\r\n");
    run(a);
    EXPECT_EQ(records()[0].trimmed(books::Field::Address2), "Chicago 90210");

    a.SplitAddressAnswer = 7;
    a.FieldCityStateZip = " 4";
    run(a);
    EXPECT_EQ(records()[0].trimmed(books::Field::Address2), "Chicago") << "one column holds the city line";
}

TEST_F(TextImport, CutsLongValuesAndSkipsBlankAndNamelessLines) {
    write("First\tLast\n\n   \nAbcdefghijklmnopqrstuvwxyz\tSmith\n\t\nAnn\t\n");
    ImportAnswers a = none(2);
    a.FieldFirstName = " 0";
    a.FieldLastName = " 1";
    const ImportResult r = run(a, QStringLiteral("\t"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.counts.added, 1);
    EXPECT_EQ(r.counts.skipped, 2) << "a line of tabs and a line with a first name only";
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].get(books::Field::FirstName), "Abcdefghijklmno");
}

TEST_F(TextImport, AUtf8FileIsStoredInTheBooksCodePage) {
    write(QStringLiteral("\xFEFFLast,First\nÉtienne,Zoë\n").toUtf8());
    ImportAnswers a = none(2);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    ASSERT_TRUE(run(a).ok());
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].trimmed(books::Field::LastName), QStringLiteral("Étienne"));
    EXPECT_EQ(QByteArray(records()[0].data() + Spec(books::Field::LastName).offset, 7), cp1252::encode("Étienne"));
}

// Letters the books cannot hold are stored as the closest letter they hold, and
// the count tells how many stored fields took such a value: each field once,
// however many letters it lost, the city line once for its three columns, and
// nothing for lines that were not stored.
TEST_F(TextImport, LettersBeyondTheCodePageAreToldAndKeptClose) {
    write(QStringLiteral("Last,First,Company,City,State,Memo\n"
                         "Żółć,Łukasz,田中 GmbH,Kraków,Śląsk,plain\n"
                         "Lee,Ann,Acme,Boston,MA,naïve café\n"
                         ",Żaneta,,,,no name: not stored\n"
                         "Deleted,Ann,,,,Ø\n"
                         "Ng,Bo,,,Łódź,\n")
              .toUtf8());
    ImportAnswers a = none(6);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldCompany = " 2";
    a.FieldCity = " 3";
    a.FieldState = " 4";
    a.FieldMemo = " 5";
    a.SplitAddressAnswer = 6;
    const ImportResult r = run(a);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, 3);
    EXPECT_EQ(r.counts.changedFields, 5) << "Żółć, Łukasz, 田中 GmbH and the city line; Ng's state";
    const auto rec = records();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].trimmed(books::Field::LastName), QStringLiteral("Zólc"));
    EXPECT_EQ(rec[0].trimmed(books::Field::FirstName), QStringLiteral("Lukasz"));
    EXPECT_EQ(rec[0].trimmed(books::Field::Company), QStringLiteral("?? GmbH"));
    EXPECT_EQ(rec[0].trimmed(books::Field::Address2), QStringLiteral("Kraków, Slask"));
    EXPECT_EQ(rec[1].trimmed(books::Field::Memo), QStringLiteral("naïve café")) << "the code page's own letters stay";
    EXPECT_EQ(rec[2].trimmed(books::Field::Address2), QStringLiteral(", Lódz"));
    const QString text = ImportCountsText(r.counts);
    EXPECT_TRUE(text.contains(QStringLiteral("5 fields held characters the address book cannot store")))
        << text.toStdString();

    // A file in the code page itself changes nothing and says nothing of it.
    write(cp1252::encode(QStringLiteral("Last,First\nMüller,Zoë\n")));
    QFile::remove(book);
    const ImportResult plain = run(a);
    EXPECT_EQ(plain.counts.changedFields, 0);
    EXPECT_FALSE(ImportCountsText(plain.counts).contains(QStringLiteral("cannot store")));
}

// A row whose name was changed on its way in is an entry of its own: it never
// replaces an entry of the name it now has, nor is replaced by a later row of
// it; rows whose names are really equal keep replacing.
TEST_F(TextImport, AChangedNameNeverReplacesAnEntry) {
    ContactRecord marks = testsupport::Person(QStringLiteral("??"), QStringLiteral("??"));
    marks.set(books::Field::Memo, QStringLiteral("typed with question marks"));
    ContactRecord lee = testsupport::Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    lee.set(books::Field::Memo, QStringLiteral("old"));
    ContactRecord lodz = testsupport::Company(QStringLiteral("Lodz Ltd"));
    testsupport::WriteBook(book, {marks, lee, lodz});
    write(QStringLiteral("Last,First,Company,Memo\n"
                         "佐藤,太郎,,one\n"
                         "鈴木,花子,,two\n"
                         "LEE,ann,,new\n"
                         ",,Łódź Ltd,three\n"
                         "??,??,,typed again\n"
                         "Łee,Ann,,four\n"
                         "Ng,Bo,Łódź Ltd,five\n")
              .toUtf8());
    ImportAnswers a = none(4);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldCompany = " 2";
    a.FieldMemo = " 3";
    const ImportResult r = run(a);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, 5);
    EXPECT_EQ(r.counts.replaced, 2) << "LEE, ann and the ??, ?? typed as such";
    EXPECT_EQ(r.counts.changedNames, 4) << "two Japanese names, Łódź Ltd and Łee; not Ng's company";
    const auto rec = records();
    ASSERT_EQ(rec.size(), 8u);
    const auto memo = [&](size_t i) { return rec[i].trimmed(books::Field::Memo); };
    EXPECT_EQ(memo(0), QStringLiteral("typed again"));
    EXPECT_EQ(memo(1), QStringLiteral("new"));
    EXPECT_EQ(memo(2), QString()) << "the company listing is not replaced by Łódź Ltd";
    EXPECT_EQ(rec[2].trimmed(books::Field::Company), QStringLiteral("Lodz Ltd"));
    const QStringList added{"one", "two", "three", "four", "five"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(memo(3 + i), added[static_cast<qsizetype>(i)]);
    EXPECT_EQ(rec[3].trimmed(books::Field::LastName), QStringLiteral("??"));
    EXPECT_EQ(rec[6].trimmed(books::Field::LastName), QStringLiteral("Lee")) << "closest letters";
    EXPECT_TRUE(ImportCountsText(r.counts).endsWith(
        QStringLiteral(" 4 names were changed so: each was added as an entry of its own, not in place of another.")))
        << ImportCountsText(r.counts).toStdString();
}

// A last name the book takes for its freed-slot mark cannot be stored (the book
// would list it nowhere and reuse its record); such lines are counted apart
// from the nameless ones and told by their reason. Other names that only begin
// with the word, and a company of that name, are stored.
TEST_F(TextImport, TheFreedSlotMarkIsSkippedAndTold) {
    write("Last,First,Company\nDeleted,Ann,\ndeleted,Bo,Acme\n DELETED ,Cy,\nDeletedson,Di,\n,,Deleted\n,Eve,\n");
    ImportAnswers a = none(3);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldCompany = " 2";
    const ImportResult r = run(a);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.counts.added, 2);
    EXPECT_EQ(r.counts.skippedDeleted, 3);
    EXPECT_EQ(r.counts.skipped, 1) << "the line with a first name only";
    EXPECT_EQ(testsupport::LiveKeys(book), (QStringList{"Deletedson, Di", "Deleted"}));
    EXPECT_EQ(ImportCountsText(r.counts),
              QStringLiteral("2 added, 0 replaced, 1 skipped (no last name or company), 3 skipped (the last name "
                             "\"DELETED\" marks removed entries)."));
}

// The texts at the end of an import name each count that is not zero, in words
// that agree with it.
TEST(ImportTexts, EachCountThatIsNotZero) {
    struct Case {
        const char *name;
        ImportCounts counts;
        const char *finished, *stopped;
    } cases[] = {
        {"nothing",
         {},
         "0 added, 0 replaced.",
         "The import was stopped. 0 entries were added and 0 replaced; the rest of the file was not imported."},
        {"one entry, one field",
         {.added = 1, .changedFields = 1},
         "1 added, 0 replaced. 1 field held characters the address book cannot store: they were changed to the "
         "closest letter, or to \"?\".",
         "The import was stopped. 1 entry was added and 0 replaced; the rest of the file was not imported. 1 field "
         "held characters the address book cannot store: they were changed to the closest letter, or to \"?\"."},
        {"one name changed",
         {.added = 1, .changedFields = 2, .changedNames = 1},
         "1 added, 0 replaced. 2 fields held characters the address book cannot store: they were changed to the "
         "closest letter, or to \"?\". 1 name was changed so: it was added as an entry of its own, not in place of "
         "another.",
         "The import was stopped. 1 entry was added and 0 replaced; the rest of the file was not imported. 2 fields "
         "held characters the address book cannot store: they were changed to the closest letter, or to \"?\". 1 "
         "name was changed so: it was added as an entry of its own, not in place of another."},
        {"skipped for both reasons",
         {.added = 5, .replaced = 2, .skipped = 3, .skippedDeleted = 1},
         "5 added, 2 replaced, 3 skipped (no last name or company), 1 skipped (the last name \"DELETED\" marks "
         "removed entries).",
         "The import was stopped. 5 entries were added and 2 replaced, 3 skipped (no last name or company), 1 "
         "skipped (the last name \"DELETED\" marks removed entries); the rest of the file was not imported."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportCountsText(c.counts), QString::fromUtf8(c.finished));
        EXPECT_EQ(ImportStoppedText(c.counts, "file"), QString::fromUtf8(c.stopped));
    }
}

TEST_F(TextImport, AFileThatCannotBeImportedChangesNothing) {
    testsupport::WriteBook(book, {testsupport::Person("Lee", "Ann")});
    const QByteArray before = testsupport::ReadFileBytes(book);
    for (const QByteArray &bytes : {QByteArray(), QByteArray("Name\r\nLee\r\n"), QByteArray("\r\nA,B\r\n")}) {
        write(bytes);
        EXPECT_FALSE(ReadTextSource(source, ",").has_value()) << bytes.constData();
    }
    EXPECT_FALSE(ReadTextSource(home.root() + "/missing.csv", ",").has_value());
    write("Last\tFirst\r\nLee\tAnn\r\n");
    EXPECT_FALSE(ReadTextSource(source, ",").has_value()) << "a tab file read as comma-separated";
    EXPECT_EQ(testsupport::ReadFileBytes(book), before);
}

// A file of several batches: the same person found again in a later batch is
// replaced where the first batch put it, nameless lines are skipped in every
// batch, the caption and the pause come between batches, and a stop after the
// first batch leaves exactly that batch's entries.
TEST_F(TextImport, ManyBatchesStoreEveryLineOnceInOrder) {
    constexpr int kPeople = 3000, kLines = 2 * ImportBatchRows + 500;
    QByteArray text = "Last,First,Memo\n";
    for (int i = 0; i < kLines; ++i)
        text += (i % 7 == 3 ? QByteArray() : "Name" + QByteArray::number(i % kPeople)) + ",Ann,line " +
                QByteArray::number(i) + "\n";
    write(text);
    ImportAnswers a = none(3);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldMemo = " 2";
    auto s = ReadTextSource(source, ",");
    ASSERT_TRUE(s.has_value());
    const TextColumns columns = ResolveTextAnswers(a, 2);

    // What storing line after line gives: each person where first seen, the last line's memo.
    std::vector<QString> memoOf(kPeople);
    std::vector<int> order;
    int skipped = 0;
    for (int i = 0; i < kLines; ++i) {
        if (i % 7 == 3) {
            ++skipped;
            continue;
        }
        if (memoOf[static_cast<size_t>(i % kPeople)].isEmpty()) order.push_back(i % kPeople);
        memoOf[static_cast<size_t>(i % kPeople)] = QStringLiteral("line %1").arg(i);
    }

    std::vector<int> captions;
    ImportProgress progress;
    progress.caption = [&](int record) { captions.push_back(record); };
    progress.pause = [] { return true; };
    const ImportResult r = ImportTextSource(*s, ",", columns, book, progress);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, static_cast<int>(order.size()));
    EXPECT_EQ(r.counts.replaced, kLines - skipped - static_cast<int>(order.size()));
    EXPECT_EQ(r.counts.skipped, skipped);
    EXPECT_EQ(captions.size(), 2u) << "one caption after each full batch";
    const auto rec = records();
    ASSERT_EQ(rec.size(), order.size());
    for (size_t n = 0; n < rec.size(); ++n) {
        ASSERT_EQ(rec[n].trimmed(books::Field::LastName), QStringLiteral("Name%1").arg(order[n])) << n;
        ASSERT_EQ(rec[n].trimmed(books::Field::Memo), memoOf[static_cast<size_t>(order[n])]) << n;
    }

    // Stopped after the first batch: its lines alone, every later batch unread.
    QFile::remove(book);
    progress.pause = [] { return false; };
    const ImportResult stopped = ImportTextSource(*s, ",", columns, book, progress);
    EXPECT_TRUE(stopped.stopped);
    const int firstSkipped = (ImportBatchRows + 3) / 7;
    EXPECT_EQ(stopped.counts.added, ImportBatchRows - firstSkipped);
    EXPECT_EQ(stopped.counts.skipped, firstSkipped);
    EXPECT_EQ(records().size(), static_cast<size_t>(ImportBatchRows - firstSkipped));
}

// Lines made into entries on several threads, a batch each, give the entries
// that reading the file line after line gives, in its order: also where quoted
// values hold line breaks and doubled quotes, lines end in CR LF, LF or CR
// alone, blank lines stand between, characters beyond the code page are
// replaced, and a quote is never closed.
TEST_F(TextImport, EntriesMadeBatchByBatchAreThoseOfTheLinesInTurn) {
    constexpr int kLines = 3 * ImportBatchRows + 123, kOpenQuote = 3 * ImportBatchRows + 50;
    const char *const kEnds[] = {"\r\n", "\n", "\r"};
    QByteArray text = "Last,First,City,State,Memo\r\n";
    int replaced = 0;
    for (int i = 0; i < kLines; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray memo = "memo " + n;
        if (i < kOpenQuote && i % 5 == 0) memo = "\"memo " + n + "\r\nline two " + n + "\"";
        if (i < kOpenQuote && i % 7 == 0) memo = "\"say \"\"hi\"\", " + n + "\"";
        if (i == kOpenQuote) memo = "\"open " + n;
        const bool beyond = i % 13 == 0;
        replaced += beyond;
        text += "Name" + n + "," + (beyond ? QStringLiteral("田%1").arg(i).toUtf8() : "Ann") + ",Springfield," +
                (i % 3 ? "IL" : "") + "," + memo + kEnds[i % 3];
        if (i % 11 == 0) text += "   \r\n";
    }
    write(text);
    ImportAnswers a = none(5);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldCity = " 2";
    a.FieldState = " 3";
    a.FieldMemo = " 4";
    a.SplitAddressAnswer = 6;
    auto s = ReadTextSource(source, ",");
    ASSERT_TRUE(s.has_value());
    const TextColumns columns = ResolveTextAnswers(a, 4);

    std::vector<books::ContactRecord> inTurn;
    DelimitedReader reader(std::string_view(s->text.constData(), static_cast<size_t>(s->text.size())), ",");
    std::vector<std::string> values;
    reader.next(values, true);
    while (reader.next(values)) inTurn.push_back(MapTextRow(values, columns));
    ASSERT_EQ(inTurn.size(), static_cast<size_t>(kLines));

    const ImportResult r = ImportTextSource(*s, ",", columns, book);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, kLines);
    EXPECT_EQ(r.counts.changedFields, replaced);
    const auto rec = records();
    ASSERT_EQ(rec.size(), inTurn.size());
    for (size_t n = 0; n < rec.size(); ++n) ASSERT_EQ(rec[n], inTurn[n]) << n;
    EXPECT_EQ(rec[5].trimmed(books::Field::Memo), "memo 5\r\nline two 5");
    EXPECT_EQ(rec[7].trimmed(books::Field::Memo), "say \"hi\", 7");
    EXPECT_EQ(rec[kOpenQuote].trimmed(books::Field::Memo), QStringLiteral("\"open %1").arg(kOpenQuote));
    EXPECT_EQ(rec[13].trimmed(books::Field::FirstName), "?13");
}

// A new book's name is put on the disk with its folder before its entries
// count: once, as the book is, once, at the end.
TEST_F(TextImport, ANewBookHasItsNameOnTheDiskBeforeItsEntriesCount) {
    constexpr int kLines = 2 * ImportBatchRows + 10;
    const ImportAnswers a = writeNumberedNames(kLines);
    struct Calls {
        ~Calls() { books::ResetBookFileCalls(); }
    } restore;
    QStringList synced;  // in order; the folder's name is put on the disk on a thread of its own
    std::mutex mutex;
    books::BookFileCallsInUse().fdatasync = [&](int fd) {
        std::lock_guard lock(mutex);
        synced << QStringLiteral("book");
        return ::fdatasync(fd);
    };
    books::BookFileCallsInUse().syncFolder = [&](int fd) {
        std::lock_guard lock(mutex);
        synced << QStringLiteral("folder");
        return ::fsync(fd);
    };
    ImportResult r = run(a);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, kLines);
    EXPECT_EQ(synced, QStringList({QStringLiteral("folder"), QStringLiteral("book")})) << "a book it made";

    synced.clear();
    r = run(a);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.replaced, kLines);
    EXPECT_EQ(synced, QStringList()) << "a book that holds them already: nothing written";
}

// A person seen again within the batch that added them, also after the records
// before theirs were written, keeps the place where first seen and the last
// line's values; so does one seen again in a later batch.
TEST_F(TextImport, APersonSeenAgainInTheirOwnBatchKeepsTheirPlace) {
    constexpr int kPeople = 1300, kLines = ImportBatchRows + 700;
    QByteArray text = "Last,First,Memo\n";
    for (int i = 0; i < kLines; ++i)
        text += "Name" + QByteArray::number(i % kPeople) + ",Ann,line " + QByteArray::number(i) + "\n";
    write(text);
    ImportAnswers a = none(3);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldMemo = " 2";
    const ImportResult r = run(a);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, kPeople);
    EXPECT_EQ(r.counts.replaced, kLines - kPeople);
    const auto rec = records();
    ASSERT_EQ(rec.size(), static_cast<size_t>(kPeople));
    for (int n = 0; n < kPeople; ++n) {
        const int last = n + kPeople * ((kLines - 1 - n) / kPeople);
        ASSERT_EQ(rec[static_cast<size_t>(n)].trimmed(books::Field::LastName), QStringLiteral("Name%1").arg(n));
        ASSERT_EQ(rec[static_cast<size_t>(n)].trimmed(books::Field::Memo), QStringLiteral("line %1").arg(last)) << n;
    }
}

// Imports one after another reuse the memory of the last: nothing of an earlier
// file or book carries into a later one. A shorter file after a longer one gives
// its own lines alone, a source still held keeps its text, and a book is matched
// against its own entries only.
TEST_F(TextImport, AnImportCarriesNothingOfTheOneBefore) {
    const auto lines = [](int count, const char *memo) {
        QByteArray text = "Last,First,Memo\n";
        for (int i = 0; i < count; ++i) text += "Name" + QByteArray::number(i) + ",Ann," + memo + "\n";
        return text;
    };
    ImportAnswers a = none(3);
    a.FieldLastName = " 0";
    a.FieldFirstName = " 1";
    a.FieldMemo = " 2";
    const TextColumns columns = ResolveTextAnswers(a, 2);
    const QByteArray longer = lines(ImportBatchRows + 50, "first");
    write(longer);
    const auto held = ReadTextSource(source, ",");
    ASSERT_TRUE(held.has_value());
    const QString firstBook = home.dataFolder() + QStringLiteral("/DATAY.RUQ");
    ASSERT_EQ(ImportTextSource(*held, ",", columns, firstBook).counts.added, ImportBatchRows + 50);

    for (const int count : {30, 10}) {
        write(lines(count, "second"));
        QFile::remove(book);
        const ImportResult r = run(a);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.counts.added, count);
        EXPECT_EQ(r.counts.replaced, 0);
        const auto rec = records();
        ASSERT_EQ(rec.size(), static_cast<size_t>(count));
        EXPECT_EQ(rec.back().trimmed(books::Field::LastName), QStringLiteral("Name%1").arg(count - 1));
        EXPECT_EQ(rec.back().trimmed(books::Field::Memo), QStringLiteral("second"));
    }
    EXPECT_EQ(held->text, longer);
}

// The batches go to the disk while the next are stored, and count only once
// they are there: an import that ends well puts its records on the disk once,
// at its end. When writing a batch fails, the import ends at once: the batches
// before it are put on the disk and count, nothing after it is written, and of
// the failed batch nothing stays in the file, also when its writing failed
// part-way, after some of its records were written. When putting the records on
// the disk fails, nothing counts.
TEST_F(TextImport, ABatchCountsOnlyOnceOnTheDisk) {
    constexpr int kLines = 2 * ImportBatchRows + 500;
    const ImportAnswers a = writeNumberedNames(kLines);
    struct Case {
        // The first write taking the file up to this record or beyond fails (0: none).
        int failingAfter;
        int failingSync;  // which call fails; 0: none
        int counted, inFile, syncs;
    } cases[] = {
        {0, 0, kLines, kLines, 1},
        {1, 0, 0, 0, 0},
        {ImportBatchRows / 2, 0, 0, 0, 0},
        {ImportBatchRows + 1, 0, ImportBatchRows, ImportBatchRows, 1},
        {ImportBatchRows + ImportBatchRows / 2, 0, ImportBatchRows, ImportBatchRows, 1},
        {2 * ImportBatchRows + 1, 0, 2 * ImportBatchRows, 2 * ImportBatchRows, 1},
        {kLines, 0, 2 * ImportBatchRows, 2 * ImportBatchRows, 1},
        {0, 1, 0, kLines, 1},
        {ImportBatchRows + 1, 1, 0, ImportBatchRows, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "failing after record " << c.failingAfter << ", failing sync "
                                        << c.failingSync);
        QFile::remove(book);
        int syncs = 0;
        bool failed = false;
        books::BookFileCallsInUse().pwrite = [&](int fd, const void *buf, size_t count, off_t at) -> ssize_t {
            const auto end = static_cast<off_t>(c.failingAfter) * books::RecordLength;
            if (failed || !c.failingAfter || at + static_cast<off_t>(count) < end) return ::pwrite(fd, buf, count, at);
            failed = true;
            errno = ENOSPC;
            return -1;
        };
        books::BookFileCallsInUse().fdatasync = [&](int fd) {
            if (++syncs != c.failingSync) return ::fdatasync(fd);
            errno = EIO;
            return -1;
        };
        const ImportResult r = run(a);
        books::ResetBookFileCalls();
        const bool fails = c.failingAfter || c.failingSync;
        EXPECT_EQ(r.ok(), !fails);
        EXPECT_EQ(failed, c.failingAfter != 0);
        if (fails) {
            EXPECT_TRUE(r.error.contains(book)) << r.error.toStdString();
            EXPECT_TRUE(r.error.contains(QString::fromLocal8Bit(std::strerror(c.failingAfter ? ENOSPC : EIO))))
                << r.error.toStdString();
        }
        EXPECT_EQ(r.counts.added, c.counted);
        EXPECT_EQ(records().size(), static_cast<size_t>(c.inFile));
        EXPECT_EQ(syncs, c.syncs);
    }
}

// Run on a small file system of its own by the test below: an import of one
// line and one of more entries than the disk holds, into a book on a disk that
// is full.
class TextImportFullDiskChild : public TextImport {};
TEST_F(TextImportFullDiskChild, AnImportTheDiskRefusesLeavesTheBookAsItWas) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by AnImportOnAFullDiskKeepsTheBook";
    book = testsupport::PutDataFolderIn(mount + QStringLiteral("/data")) + QStringLiteral("/DATAW.RUQ");
    testsupport::WriteBook(book, {testsupport::Person("Kim", "Bo"), testsupport::Person("Ray", "Al")});
    const QByteArray before = testsupport::ReadFileBytes(book);
    testsupport::FillDisk(mount);

    for (const int lines : {1, 400}) {
        SCOPED_TRACE(lines);
        const ImportResult result = run(writeNumberedNames(lines));
        EXPECT_EQ(result.error,
                  QStringLiteral("The address book \"%1\" could not be written: No space left on device.").arg(book));
        EXPECT_EQ(result.counts.added, 0);
        EXPECT_EQ(testsupport::ReadFileBytes(book), before);
    }
}

TEST(TextImportFullDisk, AnImportOnAFullDiskKeepsTheBook) {
    testsupport::ExpectPassesOnSmallDisk(
        QStringLiteral("TextImportFullDiskChild.AnImportTheDiskRefusesLeavesTheBookAsItWas"), 256);
}

}  // namespace
