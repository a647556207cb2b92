// Storing imported entries: where each goes in fixture books, what is skipped and
// counted, agreement with the save's own slot choice over random books, writers
// between batches, and a write that fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QRandomGenerator>
#include <csignal>

#include "books/rules/BookFile.h"
#include "exchange/rules/ImportStore.h"
#include "exchange/rules/UpperText.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/Windows1252.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;
using exchange::ImportTarget;
using exchange::StoreOutcome;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

// Fixture for storing into one book: store() opens the import target on first use and keeps it
// across batches, while finish() ends a batch and requires it to succeed. TearDown puts back the
// book file's read and write calls, which several tests swap for hooks that capture test locals.
class ImportStore : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        path = home.dataFolder() + QStringLiteral("/DATAY.RUQ");
    }
    std::vector<books::ContactRecord> records() const { return testsupport::ReadBook(path); }
    StoreOutcome store(const books::ContactRecord &r) {
        // Opening on first use means the book a test writes before its first store is the one the
        // target starts from.
        if (!target) target = ImportTarget::Open(path, nullptr);
        return target->StoreImportedEntry(r);
    }
    void finish() { ASSERT_TRUE(target->endBatch(nullptr)); }
    void TearDown() override { books::ResetBookFileCalls(); }

    testsupport::TempHome home;
    QString path;
    std::unique_ptr<ImportTarget> target;
};

TEST_F(ImportStore, SameEntryAnywhereBeforeAFreeSlotThenAppends) {
    const books::ContactRecord deleted = books::ContactRecord::DeletedMarker();
    // Record 1 is Lee Ann, 2 is a deleted slot, 3 was never written, 4 is the company Acme and 5
    // is Smith John with an attachment. Free slots come before the match at 5, yet a matching
    // entry is found anywhere in the book. The new entries then fill 2, 3 and finally append at 6,
    // which makes 3 added and 3 replaced.
    testsupport::WriteBook(path, {Person("Lee", "Ann"), deleted, books::ContactRecord(), Company("Acme"),
                                  With(Person("Smith", "John"), books::Field::FileAttachment, "/tmp/cv.pdf")});
    EXPECT_EQ(store(Person("SMITH", "john")), StoreOutcome::Replaced);
    EXPECT_EQ(target->recordLocation(), 5) << "the same person is found behind a free slot";
    // The trailing blank and the first name Bob are ignored when matching company listings.
    EXPECT_EQ(store(With(Company("ACME "), books::Field::FirstName, "Bob")), StoreOutcome::Replaced);
    EXPECT_EQ(target->recordLocation(), 4) << "a company listing, whatever first names the two have";
    EXPECT_EQ(store(Person("New", "One")), StoreOutcome::Added);
    EXPECT_EQ(target->recordLocation(), 2) << "the deleted slot";
    EXPECT_EQ(store(Person("New", "Two")), StoreOutcome::Added);
    EXPECT_EQ(target->recordLocation(), 3) << "the never-written slot";
    EXPECT_EQ(store(Person("New", "Three")), StoreOutcome::Added);
    EXPECT_EQ(target->recordLocation(), 6);
    EXPECT_EQ(store(Person("new", "THREE")), StoreOutcome::Replaced) << "an entry appended in the same batch";
    EXPECT_EQ(target->recordLocation(), 6);
    finish();

    const auto r = records();
    ASSERT_EQ(r.size(), 6u);
    // Index 4 is record 5; the stored entry replaces it wholesale, so no field from the old record
    // survives.
    EXPECT_EQ(r[4], Person("SMITH", "john")) << "replaced whole: the attachment is blank";
    EXPECT_EQ(r[5], Person("new", "THREE"));
    EXPECT_EQ(target->counts().added, 3);
    EXPECT_EQ(target->counts().replaced, 3);
}

TEST_F(ImportStore, NamesComparedOverTheWholeField) {
    // Record 1's last name starts with a blank. Record 2 holds a 20-letter last name and a
    // 15-letter first name. The incoming 26- and 17-letter names agree with it on those first 20
    // and 15 letters, so they match record 2.
    testsupport::WriteBook(path, {Person(" Lee", "Ann"), Person("Abcdefghijklmnopqrst", "Abcdefghijklmno")});
    EXPECT_EQ(store(Person("Lee", "Ann")), StoreOutcome::Added) << "a leading blank makes a difference";
    EXPECT_EQ(store(Person("Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopq")), StoreOutcome::Replaced)
        << "names agreeing to the field widths are the same person";
    EXPECT_EQ(target->recordLocation(), 2);
    finish();
}

TEST_F(ImportStore, EntriesNoBookCouldShowAreSkippedAndCounted) {
    testsupport::WriteBook(path, {books::ContactRecord()});
    // A first name alone gives no name to show; the fully blank record has none either.
    const books::ContactRecord unnamed = With(books::ContactRecord::Blank(), books::Field::FirstName, "Ann");
    for (const books::ContactRecord &r : {unnamed, books::ContactRecord::Blank(), Person("deleted", "Ann")})
        EXPECT_EQ(store(r), StoreOutcome::Skipped);
    finish();
    EXPECT_EQ(target->counts().skipped, 2);
    EXPECT_EQ(target->counts().skippedDeleted, 1) << "the freed-slot mark is counted by its own reason";
    EXPECT_EQ(records(), std::vector<books::ContactRecord>{books::ContactRecord()}) << "the free slot stays free";
}

// The index answers as the save's own scan does, over books of persons, company
// listings, deleted and never-written slots with names that often collide.
TEST_F(ImportStore, AgreesWithTheSaveSlotOverRandomBooks) {
    // The fixed seed makes any failure repeatable from the round and entry numbers it prints.
    QRandomGenerator rng(7);
    // The names are picked to collide under upper-casing: case, leading and trailing blanks, the
    // empty name, ß against SS, and letters outside ASCII whose upper-case forms differ.
    const QStringList names{"Lee", "LEE", "lee ", " Lee", "Ng", "Acme", "", "Straße", "STRASSE", "ÿ", "Ÿ", "µ"};
    auto pick = [&] { return names[static_cast<int>(rng.bounded(names.size()))]; };
    auto randomRecord = [&] {
        // Each of the deleted, never-written and company cases comes up one time in six; half the
        // records are persons.
        switch (rng.bounded(6)) {
            case 0:
                return books::ContactRecord::DeletedMarker();
            case 1:
                return books::ContactRecord();
            case 2:
                return With(Company(pick()), books::Field::FirstName, pick());
            default:
                return With(Person(pick(), pick()), books::Field::Company, pick());
        }
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<books::ContactRecord> book;
        // Each round's book holds between 0 and 11 records.
        for (int i = 0, n = static_cast<int>(rng.bounded(12)); i < n; ++i) book.push_back(randomRecord());
        testsupport::WriteBook(path, book);
        target = ImportTarget::Open(path, nullptr);
        for (int k = 0; k < 8; ++k) {
            const books::ContactRecord incoming = randomRecord();
            // Records the batch holds back are part of the book for the save's scan.
            std::vector<books::ContactRecord> now = book;
            const books::SaveSlot expected = [&] {
                // The expected slot comes from writing the model to a separate file and running
                // the save's own FindSaveSlot on it, before store() changes the target.
                testsupport::WriteBook(home.dataFolder() + "/scan.RUQ", now);
                auto scan = books::BookFile::Open(home.dataFolder() + "/scan.RUQ", books::BookFile::Mode::Read);
                return FindSaveSlot(*scan, incoming);
            }();
            // A skipped entry changes neither the book nor the model.
            if (store(incoming) == StoreOutcome::Skipped) continue;
            ASSERT_EQ(target->recordLocation(), expected.number) << "round " << round << " entry " << k;
            // A slot number past the model's end means an append; otherwise it is the 1-based
            // record that gets replaced.
            if (expected.number > static_cast<int>(book.size()))
                book.push_back(incoming);
            else
                book[static_cast<size_t>(expected.number - 1)] = incoming;
        }
        finish();
        // Once the batch is written, the file must equal the model exactly.
        EXPECT_EQ(records(), book) << "round " << round;
    }
}

TEST_F(ImportStore, AnotherWriterBetweenBatchesIsSeen) {
    testsupport::WriteBook(path, {Person("Lee", "Ann")});
    // The first batch puts Ng Bo at record 2.
    store(Person("Ng", "Bo"));
    finish();
    // Another window frees record 1 and adds an entry while the import waits.
    ASSERT_TRUE(MarkRecordDeleted(YellowBookFile, 1));
    auto other = books::BookFile::Open(path, books::BookFile::Mode::ReadWrite);
    ASSERT_TRUE(other->write(3, Person("Kim", "Cy")));
    // The second batch sees the other writer's Kim Cy at record 3 and its freed record 1, which Ox
    // Di then takes.
    EXPECT_EQ(store(Person("Kim", "CY")), StoreOutcome::Replaced);
    EXPECT_EQ(target->recordLocation(), 3);
    EXPECT_EQ(store(Person("Ox", "Di")), StoreOutcome::Added);
    EXPECT_EQ(target->recordLocation(), 1);
    finish();
}

// A book that cannot grow: the appended run is refused whole and the file keeps
// its length, and the entries are not counted as stored.
TEST_F(ImportStore, AFailedWriteLeavesNoPartOfARecord) {
    testsupport::WriteBook(path, {Person("Lee", "Ann")});
    const QByteArray before = testsupport::ReadFileBytes(path);
    // The book holds one record. The size cap allows 3 records plus 100 bytes, so the 6 records
    // needed for five appends cannot fit. SIGXFSZ is ignored so that going over the cap makes the
    // write fail rather than kill the process.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 3 * books::RecordLength + 100;
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 0; i < 5; ++i) store(Person(QStringLiteral("P%1").arg(i), "X"));
    QString error;
    const bool ok = target->endBatch(&error);
    // The cap and the signal handler are restored straight after the batch so that nothing else in
    // the process runs under them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // The file is byte for byte what it was: no part of the appended run was kept.
    EXPECT_EQ(testsupport::ReadFileBytes(path), before);
    EXPECT_EQ(target->counts().added, 0);
}

// A book that a kill or a power cut left ending in part of a record: the user
// is told, and every write of the import is whole records at record boundaries,
// the appended ones from the last whole record on.
TEST_F(ImportStore, ABookEndingInPartOfARecordIsToldAndWrittenInWholeRecordsFromItsLastWholeOne) {
    // The book is two records followed by 390 stray bytes. Appends must start at record 3, over
    // those bytes, and must not start after them. That gives 2 + 5 = 7 whole records.
    testsupport::WriteBook(path, {Person("Lee", "Ann"), Company("Acme")}, QByteArray(390, 'x'));
    testsupport::ScriptedDialogs boxes;
    boxes.answer(dialogs::vbOK);
    std::vector<std::pair<off_t, size_t>> writes;
    // The hook logs each write's offset and length and then does the real write.
    books::BookFileCallsInUse().pwrite = [&writes](int fd, const void *buf, size_t count, off_t at) {
        writes.emplace_back(at, count);
        return ::pwrite(fd, buf, count, at);
    };
    // The first store reads the book and runs into the partial tail; the one box it shows is
    // answered OK.
    EXPECT_EQ(store(Person("LEE", "ann")), StoreOutcome::Replaced);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(store(Person(QStringLiteral("Row%1").arg(i), "Bo")), StoreOutcome::Added);
    finish();

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("\"%1\" ends in 390 bytes").arg(path)))
        << boxes.shown()[0].text.toStdString();
    ASSERT_FALSE(writes.empty());
    for (const auto &[at, count] : writes) {
        EXPECT_EQ(at % books::RecordLength, 0) << "a write at " << at;
        EXPECT_EQ(count % books::RecordLength, 0u) << "a write of " << count << " bytes";
    }
    std::vector<books::ContactRecord> expected = {Person("LEE", "ann"), Company("Acme")};
    for (int i = 1; i <= 5; ++i) expected.push_back(Person(QStringLiteral("Row%1").arg(i), "Bo"));
    EXPECT_EQ(records(), expected);
    // The 390 stray bytes are gone; the length is exactly seven records.
    EXPECT_EQ(testsupport::ReadFileBytes(path).size(), 7 * books::RecordLength);
    EXPECT_EQ(target->counts().added, 5);
}

TEST_F(ImportStore, ABookThatCannotBeOpenedIsReported) {
    QString error;
    // Open returns null for a path that cannot be opened, and the error text names that path.
    EXPECT_EQ(ImportTarget::Open(home.root() + "/no/such/folder/DATAY.RUQ", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("no/such/folder"))) << error.toStdString();
}

// The index's keys upper-case the books' bytes as the upper-cased text does,
// letters that become two ("ß") included.
TEST_F(ImportStore, KeysUpperCaseAsTheText) {
    QByteArray all;
    // The first buffer holds all 256 byte values. AppendUpper appends to the existing "x" and must
    // match Windows-1252 decoding followed by toUpper.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (const QByteArray &bytes : {all, QByteArray("Straße µ ÿ"), QByteArray("\xDF\xB5\xFF\x9A")}) {
        QString key = QStringLiteral("x");
        exchange::AppendUpper(key, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        EXPECT_EQ(key, "x" + cp1252::decode(bytes).toUpper()) << bytes.toHex().toStdString();
    }
}

// Bytes compare and hash as their upper-cased texts do, for every pair of bytes
// and for letters that become two.
TEST_F(ImportStore, NamesCompareAndHashAsTheUpperCasedText) {
    // check() requires EqualUpper to agree with equality of the decoded, upper-cased texts, and
    // texts that are equal must hash equally under the same seed.
    auto upper = [](const QByteArray &b) { return cp1252::decode(b).toUpper(); };
    auto view = [](const QByteArray &b) { return std::string_view(b.constData(), static_cast<size_t>(b.size())); };
    auto check = [&](const QByteArray &a, const QByteArray &b) {
        const bool same = upper(a) == upper(b);
        EXPECT_EQ(exchange::EqualUpper(view(a), view(b)), same)
            << a.toHex().toStdString() << " " << b.toHex().toStdString();
        if (same) {
            EXPECT_EQ(exchange::HashUpper(view(a), 5), exchange::HashUpper(view(b), 5));
        }
    };
    // Every single-byte pair is checked, 65,536 in all.
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) check(QByteArray(1, static_cast<char>(x)), QByteArray(1, static_cast<char>(y)));
    // In octal: \337 is "ß", \377 "ÿ", \237 "Ÿ".
    const QByteArray pairs[][2] = {{"stra\337e", "STRASSE"},
                                   {"\337", "SS"},
                                   {"\337", "S"},
                                   {"\337a", "SSA"},
                                   {"\337\337", "SsSs"},
                                   {"ab", "AB "},
                                   {"", ""},
                                   {"", " "},
                                   {"\377", "\237"},
                                   // long enough to be taken eight bytes at a time, ß shifting the rest
                                   {"lee-ann mcdonald-smith 12", "LEE-ANN MCDONALD-SMITH 12"},
                                   {"stra\337e und stra\337e, gasse", "STRASSE UND STRASSE, GASSE"},
                                   {"\337abcdefgh\337ijklmnop", "SSABCDEFGHSSIJKLMNOP"},
                                   {"`{@[azAZ09", "`{@[AZAZ09"}};
    for (const auto &p : pairs) {
        check(p[0], p[1]);
        check(p[1], p[0]);
    }
    EXPECT_NE(exchange::HashUpper("Lee", 1), exchange::HashUpper("Lee", 2)) << "the seed carries into the hash";
}

// An import far larger than the book: every entry found again afterwards, in
// whatever case it comes.
TEST_F(ImportStore, EntriesAddedDuringTheImportAreFoundAgain) {
    // Record 1 is Acme, so entry i is appended at record i + 2, and every third entry is a company
    // "Firm i". Looking them all up again in reverse, upper-cased and, for companies, with extra
    // blanks, must replace each at the same record. For example, i = 0 is found at record 2.
    testsupport::WriteBook(path, {Company("Acme")});
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(
            store(i % 3 ? Person(QStringLiteral("Name%1").arg(i), "Ann") : Company(QStringLiteral("Firm %1").arg(i))),
            StoreOutcome::Added);
    for (int i = kCount - 1; i >= 0; --i) {
        const books::ContactRecord again =
            i % 3 ? Person(QStringLiteral("NAME%1").arg(i), "ann") : Company(QStringLiteral("  firm %1 ").arg(i));
        ASSERT_EQ(store(again), StoreOutcome::Replaced) << i;
        EXPECT_EQ(target->recordLocation(), i + 2);
    }
    finish();
    EXPECT_EQ(target->counts().added, kCount);
    EXPECT_EQ(target->counts().replaced, kCount);
    EXPECT_EQ(records().size(), static_cast<size_t>(kCount + 1));
}

// A replacement the book already holds byte for byte writes nothing; a changed
// one is written, and only its record.
TEST_F(ImportStore, ReplacingWithTheSameBytesWritesNothing) {
    // Storing the three records the book already holds must report Replaced for each and issue no
    // write at all.
    const std::vector<books::ContactRecord> book{Person("Lee", "Ann"), Company("Acme"), Person("Ng", "Bo")};
    testsupport::WriteBook(path, book);
    std::vector<off_t> writes;
    books::BookFileCallsInUse().pwrite = [&](int fd, const void *buf, size_t count, off_t at) -> ssize_t {
        writes.push_back(at);
        return ::pwrite(fd, buf, count, at);
    };
    for (const books::ContactRecord &r : book) EXPECT_EQ(store(r), StoreOutcome::Replaced);
    finish();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(target->counts().replaced, 3);
    const books::ContactRecord changed = With(Company("Acme"), books::Field::HomePhone, "555-0100");
    // In the second batch Lee Ann is again unchanged, and only Acme's record is written, at offset
    // one record length.
    EXPECT_EQ(store(Person("Lee", "Ann")), StoreOutcome::Replaced);
    EXPECT_EQ(store(changed), StoreOutcome::Replaced);
    finish();
    // The hook captures the local writes list, so it is dropped before that list is checked.
    books::ResetBookFileCalls();
    EXPECT_EQ(writes, std::vector<off_t>{books::RecordLength});
    EXPECT_EQ(records(), (std::vector<books::ContactRecord>{book[0], changed, book[2]}));
}

// Among neighbours replaced together, each run of changed records is written
// once and whole, and the unchanged ones between them not at all, in whatever
// order the entries came.
TEST_F(ImportStore, ChangedRunsAmongNeighboursAreWrittenWhole) {
    // Each order stores the same seven records. Indices 1, 2, 4 and 6 change, so the expected
    // writes are one two-record write at offset 1, then single records at offsets 4 and 6, always
    // in ascending order. The unchanged records 0, 3 and 5 are not written.
    const std::vector<std::vector<int>> orders{
        {0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {2, 0, 1, 4, 3, 6, 5}, {1, 3, 5, 0, 2, 4, 6}};
    for (const std::vector<int> &order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        std::vector<books::ContactRecord> book;
        for (int i = 0; i < 7; ++i) book.push_back(Person(QStringLiteral("P%1").arg(i), "A"));
        testsupport::WriteBook(path, book);
        // The target is reopened for each order so that it reads the freshly rewritten book.
        target = ImportTarget::Open(path, nullptr);
        ASSERT_TRUE(target);
        std::vector<std::pair<off_t, size_t>> writes;
        books::BookFileCallsInUse().pwrite = [&](int fd, const void *buf, size_t count, off_t at) -> ssize_t {
            writes.emplace_back(at, count);
            return ::pwrite(fd, buf, count, at);
        };
        // The memos are changed after the book is written, so the file still holds the old
        // records.
        for (const int i : {1, 2, 4, 6}) book[static_cast<size_t>(i)].set(books::Field::Memo, QStringLiteral("new %1").arg(i));
        for (const int i : order) EXPECT_EQ(store(book[static_cast<size_t>(i)]), StoreOutcome::Replaced);
        finish();
        books::ResetBookFileCalls();
        const std::vector<std::pair<off_t, size_t>> expected{
            {books::RecordLength, 2 * books::RecordLength}, {4 * books::RecordLength, books::RecordLength}, {6 * books::RecordLength, books::RecordLength}};
        EXPECT_EQ(writes, expected);
        EXPECT_EQ(records(), book);
    }
}

// A book whose records cannot all be read is never written: where it ends is
// unknown, and an entry appended after what was read would overwrite one.
TEST_F(ImportStore, ABookReadOnlyInPartIsNotWritten) {
    testsupport::WriteBook(path, {Person("Lee", "Ann"), Person("Ng", "Bo")});
    const QByteArray before = testsupport::ReadFileBytes(path);
    testsupport::ScriptedDialogs boxes;
    boxes.answer(dialogs::vbOK);
    // Any read past offset 0 fails with EIO, and a read at 0 returns at most one record, so only
    // record 1 can be read.
    books::BookFileCallsInUse().pread = [](int fd, void *buf, size_t count, off_t at) -> ssize_t {
        if (at > 0) {
            errno = EIO;
            return -1;
        }
        return ::pread(fd, buf, std::min<size_t>(count, books::RecordLength), at);
    };
    // Store reports Failed; lastError names the book, the file stays as it was and nothing is
    // counted.
    EXPECT_EQ(store(Person("Kim", "Cy")), StoreOutcome::Failed);
    books::ResetBookFileCalls();
    EXPECT_TRUE(target->lastError().contains(path)) << target->lastError().toStdString();
    finish();
    EXPECT_EQ(testsupport::ReadFileBytes(path), before);
    EXPECT_EQ(target->counts().added, 0);
}

}  // namespace
