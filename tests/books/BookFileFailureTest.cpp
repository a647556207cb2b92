// The address books when the disk fails them: read and write errors injected into
// the books' file calls, a flush that fails, a book that does not exist yet and a
// book restored under another case of its name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "books/ContactList.h"
#include "books/rules/Backup.h"
#include "books/rules/BookFile.h"
#include "books/rules/Entries.h"
#include "books/rules/EntryDelete.h"
#include "books/rules/EntrySave.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;
using testsupport::LiveKeys;
using testsupport::Person;
using testsupport::ReadFileBytes;
using testsupport::WriteBook;

namespace {

QString pathOf(int fd) {
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

// Replaces the books' file calls for one test; each fault decides from the file,
// the offset and the call's count whether that call fails.
class BookFailureTest : public entrytest::EntryCommandTest {
protected:
    void TearDown() override { ResetBookFileCalls(); }

    // Reads of `path` at or beyond `offset` fail with `error`.
    void failReads(const QString &path, off_t offset, int error) {
        const QString file = QFileInfo(path).canonicalFilePath();
        BookFileCallsInUse().pread = [=](int fd, void *buf, size_t count, off_t at) -> ssize_t {
            if (at >= offset && pathOf(fd) == file) {
                errno = error;
                return -1;
            }
            return ::pread(fd, buf, count, at);
        };
    }
    // Writes of `path` at record n (1-based) fail with `error`; `times` limits how
    // many of them fail (every one when negative).
    void failWrites(const QString &path, int n, int error, int times = -1) {
        const QString file = QFileInfo(path).canonicalFilePath();
        auto left = std::make_shared<int>(times);
        BookFileCallsInUse().pwrite = [=](int fd, const void *buf, size_t count, off_t at) -> ssize_t {
            if (*left != 0 && at == off_t(n - 1) * RecordLength && pathOf(fd) == file) {
                --*left;
                errno = error;
                return -1;
            }
            return ::pwrite(fd, buf, count, at);
        };
    }
    QString onlyBoxText() {
        EXPECT_EQ(boxes.shown().size(), 1u);
        return boxes.shown().empty() ? QString() : boxes.shown()[0].text;
    }
};

TEST_F(BookFailureTest, AReadErrorIsReportedAndASaveThatMetItWritesNothing) {
    std::vector<ContactRecord> records;
    for (int i = 0; i < 300; ++i) records.push_back(Person(QStringLiteral("Page%1").arg(i, 3, 10, QChar(u'0')), "Al"));
    records.push_back(Person(QStringLiteral("Lee"), QStringLiteral("Ann")));
    WriteBook(yellow(), records);
    const QByteArray before = ReadFileBytes(yellow());
    failReads(yellow(), off_t(256) * RecordLength, EIO);

    boxes.answer(dialogs::vbOK);
    const QStringList shown = CollectTabLines(yellow(), TabIndexOf(QStringLiteral("P")));
    EXPECT_EQ(shown.size(), 256);
    const QString text = onlyBoxText();
    EXPECT_TRUE(text.contains(QLatin1String("cannot be read beyond entry 256"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(strerror(EIO))));

    // "Lee, Ann" lies beyond the error: a save must not take it for a new entry.
    EntryInput input = entrytest::PersonInput(QStringLiteral("Lee"), QStringLiteral("Ann"));
    EXPECT_EQ(SaveEntry(input, YellowBookFile, std::nullopt, &host).status, SaveStatus::Failed);
    EXPECT_EQ(boxes.shown().size(), 1u);  // told once, and no overwrite question
    EXPECT_EQ(ReadFileBytes(yellow()), before);

    ResetBookFileCalls();
    EXPECT_EQ(CollectTabLines(yellow(), TabIndexOf(QStringLiteral("P"))).size(), 300);
}

TEST_F(BookFailureTest, AMoveThatCannotFreeItsSourceSaysWhereTheEntryIs) {
    struct Case {
        const char *name;
        bool undoFails;
        const char *words;
        QStringList yellowKeys, whiteKeys;
    } cases[] = {
        {"the copy is taken back", false, "could not be moved", {"Lee, Ann"}, {}},
        {"the copy cannot be taken back", true, "It is now in both books", {"Lee, Ann"}, {"Lee, Ann"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBook(yellow(), {Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
        QFile::remove(white());
        failWrites(yellow(), 1, EIO);
        if (c.undoFails) {
            // The second write of the other book's first record (the take-back) fails too.
            const auto yellowFault = BookFileCallsInUse().pwrite;
            const QString file = QFileInfo(home.dataFolder()).canonicalFilePath() + QStringLiteral("/DATAW.RUQ");
            auto writes = std::make_shared<int>(0);
            BookFileCallsInUse().pwrite = [=](int fd, const void *buf, size_t count, off_t at) -> ssize_t {
                if (pathOf(fd) == file && ++*writes == 2) {
                    errno = EIO;
                    return -1;
                }
                return yellowFault(fd, buf, count, at);
            };
        }
        testsupport::ScriptedDialogs told;
        told.answer(dialogs::vbYes);
        told.answer(dialogs::vbOK);
        EXPECT_EQ(MoveEntry(YellowBookFile, host.entryOf(QStringLiteral("Lee, Ann")), host),
                  EntryCommandResult::Failed);
        ResetBookFileCalls();
        ASSERT_EQ(told.shown().size(), 2u);
        EXPECT_TRUE(told.shown()[1].text.contains(QLatin1String(c.words))) << told.shown()[1].text.toStdString();
        EXPECT_TRUE(told.shown()[1].text.contains(QString::fromLocal8Bit(strerror(EIO))));
        EXPECT_EQ(LiveKeys(yellow()), c.yellowKeys);
        EXPECT_EQ(LiveKeys(white()), c.whiteKeys);
    }
}

TEST_F(BookFailureTest, AnEditThatCannotFreeItsOldRecordLeavesTheEntryOnceAndSaysSo) {
    // The free record in front takes the changed entry; the old one is to be freed.
    WriteBook(yellow(), {ContactRecord::DeletedMarker(), Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
    const QByteArray before = ReadFileBytes(yellow());
    failWrites(yellow(), 2, EIO);
    boxes.answer(dialogs::vbOK);
    EntryInput input = entrytest::PersonInput(QStringLiteral("Lee"), QStringLiteral("Anna"));
    const SaveResult result = SaveEntry(
        input, YellowBookFile, EditedEntry{ContactEntryOfKey(QStringLiteral("Lee, Ann")), YellowBookFile}, &host);
    EXPECT_EQ(result.status, SaveStatus::Failed);
    const QString text = onlyBoxText();
    EXPECT_TRUE(text.contains(QLatin1String("The changes could not be saved"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("stays as it was")));
    EXPECT_EQ(LiveKeys(yellow()), QStringList({"Lee, Ann"}));
    EXPECT_EQ(ReadFileBytes(yellow()), before);
}

TEST_F(BookFailureTest, ASaveThatDoesNotReachTheDiskIsReportedWithItsReason) {
    struct Case {
        const char *name;
        int error;
        bool atFlush;
    } cases[] = {{"full disk", ENOSPC, false}, {"flush fails", EIO, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))});
        if (c.atFlush)
            BookFileCallsInUse().fdatasync = [e = c.error](int) {
                errno = e;
                return -1;
            };
        else
            failWrites(yellow(), 2, c.error);
        testsupport::ScriptedDialogs told;
        told.answer(dialogs::vbOK);
        EntryInput input = entrytest::PersonInput(QStringLiteral("Lee"), QStringLiteral("Ann"));
        EXPECT_EQ(SaveEntry(input, YellowBookFile, std::nullopt, &host).status, SaveStatus::Failed);
        ResetBookFileCalls();
        ASSERT_EQ(told.shown().size(), 1u);
        EXPECT_TRUE(told.shown()[0].text.contains(QString::fromLocal8Bit(strerror(c.error))))
            << told.shown()[0].text.toStdString();
    }

    // A save that succeeds has flushed the book.
    WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))});
    int flushes = 0;
    BookFileCallsInUse().fdatasync = [&](int fd) {
        ++flushes;
        return ::fdatasync(fd);
    };
    EntryInput input = entrytest::PersonInput(QStringLiteral("Lee"), QStringLiteral("Ann"));
    EXPECT_EQ(SaveEntry(input, YellowBookFile, std::nullopt, &host).status, SaveStatus::Saved);
    EXPECT_GE(flushes, 1);
}

// Run on a small file system of its own by the test below: entries added to
// books on a disk that is full, where part of a record still fits in the
// book's last block or none of it does, and backups written over earlier ones.
class BookFullDiskChild : public entrytest::EntryCommandTest {};
TEST_F(BookFullDiskChild, AWriteTheDiskRefusesLeavesEachBookAsItWas) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by AFailedAddTakesItsBytesBack";
    const QString data = testsupport::PutDataFolderIn(mount + QStringLiteral("/data"));
    const QString yellowBook = data + QStringLiteral("/DATAY.RUQ"), whiteBook = data + QStringLiteral("/DATAW.RUQ");
    // Two records end 906 bytes short of the block they fill; an empty book has none.
    WriteBook(yellowBook, {Person(QStringLiteral("Kim"), QStringLiteral("Bo")), Person(QStringLiteral("Ray"), "Al")});
    WriteBook(whiteBook, {});
    // Earlier backups, and books to back up: one entry, and more than the disk holds.
    const QString stick = mount + QStringLiteral("/stick");
    ASSERT_TRUE(QDir().mkpath(stick));
    const QByteArray earlier("an earlier backup");
    const QString smallBackup = stick + QStringLiteral("/small.ruq"),
                  largeBackup = stick + QStringLiteral("/large.ruq");
    testsupport::WriteFileBytes(smallBackup, earlier);
    testsupport::WriteFileBytes(largeBackup, earlier);
    const QString smallSource = home.root() + QStringLiteral("/small.ruq");
    const QString largeSource = home.root() + QStringLiteral("/large.ruq");
    WriteBook(smallSource, {Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
    WriteBook(largeSource, std::vector<ContactRecord>(200, Person(QStringLiteral("Lee"), QStringLiteral("Ann"))));
    testsupport::FillDisk(mount);

    struct Add {
        const char *name;
        QString bookFile, path;
    } adds[] = {{"an entry of which part fits", YellowBookFile, yellowBook},
                {"an entry of which nothing fits", WhiteBookFile, whiteBook}};
    for (const Add &c : adds) {
        SCOPED_TRACE(c.name);
        const QByteArray before = ReadFileBytes(c.path);
        testsupport::ScriptedDialogs told;
        told.answer(dialogs::vbOK);
        EntryInput input = entrytest::PersonInput(QStringLiteral("Lee"), QStringLiteral("Ann"));
        EXPECT_EQ(SaveEntry(input, c.bookFile, std::nullopt, &host).status, SaveStatus::Failed);
        ASSERT_EQ(told.shown().size(), 1u);
        EXPECT_EQ(told.shown()[0].text,
                  QStringLiteral("The entry could not be written to the address book \"%1\": No space left on device.")
                      .arg(c.path));
        EXPECT_EQ(ReadFileBytes(c.path), before);
        // Opened again, the book holds its entries whole and tells of nothing.
        testsupport::ScriptedDialogs again;
        EXPECT_EQ(BookFile::Open(c.path, BookFile::Mode::Read)->recordCount(), before.size() / RecordLength);
        EXPECT_TRUE(again.shown().empty());
    }

    struct Copy {
        const char *name;
        QString source, target;
    } copies[] = {{"a backup of one entry", smallSource, smallBackup},
                  {"a backup larger than the disk", largeSource, largeBackup}};
    for (const Copy &c : copies) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_FALSE(CopyFileReplacing(c.source, c.target, &reason));
        EXPECT_EQ(reason,
                  c.target + QStringLiteral(" cannot be written: No space left on device. The file on the disk is "
                                            "unchanged."));
        EXPECT_EQ(ReadFileBytes(c.target), earlier);
    }
    QStringList left = QDir(stick).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("large.ruq"), QStringLiteral("small.ruq")}));
}

TEST(BookFullDisk, AFailedAddTakesItsBytesBack) {
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("BookFullDiskChild.AWriteTheDiskRefusesLeavesEachBookAsItWas"),
                                         256);
}

TEST_F(BookFailureTest, ReadingABookThatDoesNotExistCreatesNothing) {
    EXPECT_TRUE(CollectTabLines(yellow(), 0).isEmpty());
    EXPECT_FALSE(ReadEntryForEditing(YellowBookFile, ContactEntryOfKey(QStringLiteral("Lee, Ann"))));
    EXPECT_EQ(EntryCount(yellow()), 0);
    EXPECT_FALSE(QFileInfo::exists(yellow()));
    EXPECT_TRUE(boxes.shown().empty());
    // The first write creates it.
    EntryInput input = entrytest::PersonInput(QStringLiteral("Lee"), QStringLiteral("Ann"));
    EXPECT_EQ(SaveEntry(input, YellowBookFile, std::nullopt, &host).status, SaveStatus::Saved);
    EXPECT_EQ(LiveKeys(BookFilePath(YellowBookFile)), QStringList({"Lee, Ann"}));
}

TEST_F(BookFailureTest, ABookRestoredUnderAnotherCaseIsReadBesideAnEmptyOne) {
    WriteBook(yellow(), {});
    const QString restored = home.dataFolder() + QStringLiteral("/datay.ruq");
    WriteBook(restored, {Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
    EXPECT_EQ(BookFilePath(YellowBookFile), restored);
    int found = 0;
    EXPECT_TRUE(ReadEntryForEditing(YellowBookFile, ContactEntryOfKey(QStringLiteral("Lee, Ann")), &found));
    EXPECT_EQ(found, 1);
    // Where both hold records, the exact name stays the book.
    WriteBook(yellow(), {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))});
    EXPECT_EQ(BookFilePath(YellowBookFile), yellow());
}

}  // namespace
