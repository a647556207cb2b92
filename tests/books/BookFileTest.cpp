/*
 * Tests how address books are found, read and written: the book's folder comes from settings,
 * readers count records and list only live ones, and a save lands on a matching entry, a freed or
 * never-written slot, or the end. They also cover the syncs a new book gets, and how damaged,
 * missing, shared or linked books are refused or followed. Each test gets a fresh TempHome whose
 * data folder SetUp creates. ScriptedDialogs queues one answer per box a case expects, so the
 * number of boxes shown is itself checked. One test runs this same program twice as child
 * processes that save at once.
 */
#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "books/rules/Entries.h"
#include "common/Vesk.h"
#include "platform/dialogs/MessageBox.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace books;
using testsupport::Company;
using testsupport::Person;

namespace {

class BookFileTest : public ::testing::Test {
protected:
    // Books are created on a first save only inside a folder that exists, as the missing-folder
    // test shows, so the data folder is made before each test.
    void SetUp() override { QDir().mkpath(home.dataFolder()); }
    QString yellow() const { return home.dataFolder() + QStringLiteral("/DATAY.RUQ"); }
    testsupport::TempHome home;
};

// Stores a string setting under the value name "StringValue"; the keys "Yellow" and "White" set
// the folder of the matching book.
void setSetting(const char *key, const QString &value) {
    SetSettingValue(QString::fromLatin1(key), QStringLiteral("StringValue"), value, REG_SZ);
}

}  // namespace

TEST_F(BookFileTest, FolderComesFromTheBooksSettingElseTheProgramFolder) {
    EXPECT_EQ(BookFilePath(YellowBookFile), home.dataFolder() + QStringLiteral("/DATAY.RUQ"));
    // The blanks around the folder are dropped: "  /srv/books  " gives "/srv/books/DATAY.RUQ".
    setSetting("Yellow", QStringLiteral("  /srv/books  "));
    setSetting("White", QStringLiteral("/home/me/personal"));
    EXPECT_EQ(BookFilePath(YellowBookFile), QStringLiteral("/srv/books/DATAY.RUQ"));
    EXPECT_EQ(BookFilePath(WhiteBookFile), QStringLiteral("/home/me/personal/DATAW.RUQ"));
    // A leading backslash on the book's file name is dropped and the name's case is kept, so
    // "\\datay.ruq" lands in the Yellow folder as "datay.ruq".
    EXPECT_EQ(BookFilePath(QStringLiteral("\\datay.ruq")), QStringLiteral("/srv/books/datay.ruq"));
}

TEST_F(BookFileTest, ReadersSeeWholeRecordsAndSkipDeletedAndNeverWritten) {
    // Five whole records follow one another: a person, a deleted marker, a never-written record, a
    // company and the same person again. The 700 extra bytes make the partial trailing record.
    testsupport::WriteBook(yellow(),
                           {Person(QStringLiteral("Lee"), QStringLiteral("Ann")), ContactRecord::DeletedMarker(),
                            ContactRecord(), Company(QStringLiteral("Acme")),
                            Person(QStringLiteral("Lee"), QStringLiteral("Ann"))},
                           QByteArray(700, 'x'));  // a partial trailing record is not a record
    testsupport::ScriptedDialogs boxes;
    boxes.answer(dialogs::vbOK);  // told of the partial record
    auto book = BookFile::Open(yellow(), BookFile::Mode::Read);
    ASSERT_TRUE(book);
    // recordCount counts every whole record, deleted and never-written ones included, but not the
    // trailing bytes.
    EXPECT_EQ(book->recordCount(), 5);
    // Live keys skip the deleted marker and the never-written record, while the duplicate person
    // is listed twice.
    EXPECT_EQ(testsupport::LiveKeys(yellow()),
              QStringList({QStringLiteral("Lee, Ann"), QStringLiteral("Acme"), QStringLiteral("Lee, Ann")}));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// A write cut short by a kill or a power cut leaves the book ending in part of
// a record.
TEST_F(BookFileTest, ABookEndingInPartOfARecordIsToldOnceAndTheNextEntryAddedIsWrittenOverIt) {
    const ContactRecord ann = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    const ContactRecord acme = Company(QStringLiteral("Acme"));
    // The book is two whole records followed by 390 bytes, so its size is 2 * RecordLength + 390.
    testsupport::WriteBook(yellow(), {ann, acme}, QByteArray(390, 'x'));
    testsupport::ScriptedDialogs boxes;

    {
        // Not while another copy writes to it: the book's end is then still
        // moving. A writer holds the book's exclusive lock.
        const int writer = ::open(QFile::encodeName(yellow()).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::flock(writer, LOCK_EX), 0);
        // While another descriptor holds LOCK_EX, the trailing bytes may still be a write in
        // progress. Open then counts the two whole records and shows no box.
        auto book = BookFile::Open(yellow(), BookFile::Mode::Read, nullptr, /*quiet=*/true);
        ::close(writer);
        ASSERT_TRUE(book);
        EXPECT_EQ(book->recordCount(), 2);
        EXPECT_TRUE(boxes.shown().empty());
    }

    boxes.answer(dialogs::vbOK);
    // Two quiet opens after the lock is gone: the partial record is told on the first open only,
    // and quiet does not silence it.
    for (int open = 0; open < 2; ++open) {
        auto book = BookFile::Open(yellow(), BookFile::Mode::Read, nullptr, /*quiet=*/true);
        ASSERT_TRUE(book);
        EXPECT_EQ(book->recordCount(), 2);
    }
    ASSERT_EQ(boxes.shown().size(), 1u) << "told once, quiet or not";
    const QString told = boxes.shown()[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("The address book \"%1\" ends in 390 bytes").arg(yellow())))
        << told.toStdString();
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);
    // Opening never truncates the book; the 390 bytes stay until a save replaces them.
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()).size(), 2 * RecordLength + 390) << "opening changes nothing";

    const ContactRecord bo = Person(QStringLiteral("Ng"), QStringLiteral("Bo"));
    // The append goes to record 3, at offset 2 * RecordLength, which is where the partial bytes
    // begin. The file therefore ends up exactly 3 * RecordLength long.
    const SaveOutcome out = SaveRecord(YellowBookFile, bo, SameEntryPolicy::Refuse);
    ASSERT_TRUE(out.ok && out.written);
    EXPECT_EQ(out.slot.number, 3);
    EXPECT_EQ(testsupport::ReadBook(yellow()), (std::vector<ContactRecord>{ann, acme, bo}));
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()).size(), 3 * RecordLength);
    // The book is now whole, so the save's own open adds no box.
    EXPECT_EQ(boxes.shown().size(), 1u) << "a whole book is opened without a word";
}

TEST_F(BookFileTest, AMissingBookReadsEmptyAndIsNotCreated) {
    // Reading a missing book reports no entry, and the file is not created.
    EXPECT_FALSE(ReadEntryForEditing(YellowBookFile, ContactEntryOfKey(QStringLiteral("Lee, Ann"))));
    EXPECT_FALSE(QFile::exists(yellow()));
}

TEST_F(BookFileTest, ALookUpByNameTakesTheFirstMatch) {
    ContactRecord companyWithFirst = Company(QStringLiteral("Acme"));
    companyWithFirst.set(Field::FirstName, QStringLiteral("Desk"));
    // Record 1 is deleted, 2 is "LEE, ann", 3 and 4 are "Lee, Ann", 5 is Acme with a first name
    // and 6 is Acme alone. The numbers expected below index into this list.
    testsupport::WriteBook(yellow(), {ContactRecord::DeletedMarker(), Person(QStringLiteral("LEE"), QStringLiteral("ann")),
                                      Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                                      Person(QStringLiteral("Lee"), QStringLiteral("Ann")), companyWithFirst,
                                      Company(QStringLiteral("Acme"))});
    const auto book = BookFile::Open(yellow(), BookFile::Mode::Read);
    ASSERT_TRUE(book);
    // The number of the first record the key names under `rule`, or 0.
    const auto first = [&](const char *key, const MatchRule &rule) {
        const auto found = FindListed(*book, ContactEntryOfKey(QString::fromLatin1(key)), rule);
        // Record numbers start at 1, so 0 can stand for no match.
        return found ? found->number : 0;
    };
    // Record 2 differs only in case and is skipped, and the duplicate at 4 is never reached: the
    // exact rule gives 3.
    EXPECT_EQ(first("Lee, Ann", MatchRule::Exact()), 3);
    EXPECT_EQ(first("Lee, Ann", MatchRule::IgnoreCase()), 2);
    // Record 5 has a first name, so its exact key is not "Acme" and the match is record 6.
    // ExactAnyFirstName ignores the first name and stops at 5.
    EXPECT_EQ(first("Acme", MatchRule::Exact()), 6);
    EXPECT_EQ(first("Acme", MatchRule::ExactAnyFirstName()), 5);
    EXPECT_EQ(first("acme", MatchRule::Exact()), 0);
    EXPECT_EQ(first("Nobody, X", MatchRule::IgnoreCase()), 0);
}

TEST_F(BookFileTest, SaveSlots) {
    const ContactRecord ann = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    struct Case {
        const char *name;
        std::vector<ContactRecord> book;
        ContactRecord incoming;
        SlotKind kind;
        int number;
    } cases[] = {
        {"empty book appends at 1", {}, ann, SlotKind::AppendSlot, 1},
        {"only deleted records: the first is reused",
         {ContactRecord::DeletedMarker(), ContactRecord::DeletedMarker()}, ann, SlotKind::FreeSlot, 1},
        {"never-written slot between live ones",
         {Person(QStringLiteral("A"), QStringLiteral("B")), ContactRecord(), Person(QStringLiteral("C"), QStringLiteral("D"))},
         ann, SlotKind::FreeSlot, 2},
        {"same person in another case",
         {Person(QStringLiteral("A"), QStringLiteral("B")), Person(QStringLiteral("LEE"), QStringLiteral("ANN"))}, ann,
         SlotKind::SameEntry, 2},
        {"same person behind a free slot is still found",
         {ContactRecord::DeletedMarker(), ContactRecord(), ann}, ann, SlotKind::SameEntry, 3},
        {"a leading blank makes another person",
         {Person(QStringLiteral(" Lee"), QStringLiteral("Ann"))}, ann, SlotKind::AppendSlot, 2},
        {"same company listing",
         {ann, Company(QStringLiteral("ACME  "))}, Company(QStringLiteral("  acme")), SlotKind::SameEntry, 2},
        {"a person at a company is not the company listing",
         {[] { auto r = Person(QStringLiteral("Lee"), QStringLiteral("Ann")); r.set(Field::Company, QStringLiteral("Acme")); return r; }()},
         Company(QStringLiteral("Acme")), SlotKind::AppendSlot, 2},
        {"full book appends", {ann, Person(QStringLiteral("X"), QStringLiteral("Y"))},
         Person(QStringLiteral("New"), QStringLiteral("One")), SlotKind::AppendSlot, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBook(yellow(), c.book);
        // FindSaveSlot takes the book's file name, not a path, and resolves it through
        // BookFilePath to yellow().
        const auto slot = FindSaveSlot(YellowBookFile, c.incoming);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->kind, c.kind);
        EXPECT_EQ(slot->number, c.number);
    }
}

TEST_F(BookFileTest, SavingWritesOneWholeRecordAndNothingElse) {
    testsupport::WriteBook(yellow(), {Person(QStringLiteral("A"), QStringLiteral("B")), ContactRecord::DeletedMarker(),
                                      Person(QStringLiteral("C"), QStringLiteral("D"))});
    const QByteArray before = testsupport::ReadFileBytes(yellow());
    const ContactRecord ann = Person(QStringLiteral("Lee"), QStringLiteral("Ann"));
    // Record 2 holds a deleted marker, so the new entry reuses it rather than appending.
    const SaveOutcome out = SaveRecord(YellowBookFile, ann, SameEntryPolicy::Refuse);
    ASSERT_TRUE(out.ok && out.written);
    EXPECT_EQ(out.slot.number, 2);
    QByteArray expected = before;
    // Only the bytes of record 2, at offset RecordLength, change; every other byte stays as it was
    // before the save.
    expected.replace(RecordLength, RecordLength, QByteArray(ann.data(), RecordLength));
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()), expected);

    // The same entry is not written over unless the caller says so.
    ContactRecord changed = ann;
    changed.set(Field::HomePhone, QStringLiteral("555-0199"));
    // With Refuse, a matching entry is reported as ok but not written: the slot kind says why, and
    // the file is unchanged.
    const SaveOutcome refused = SaveRecord(YellowBookFile, changed, SameEntryPolicy::Refuse);
    EXPECT_TRUE(refused.ok);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.slot.kind, SlotKind::SameEntry);
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()), expected);
    // Overwrite writes into the matching entry's own record, number 2.
    const SaveOutcome over = SaveRecord(YellowBookFile, changed, SameEntryPolicy::Overwrite);
    EXPECT_TRUE(over.written);
    EXPECT_EQ(over.slot.number, 2);
    auto book = BookFile::Open(yellow(), BookFile::Mode::Read);
    ContactRecord back;
    ASSERT_TRUE(book->read(2, back));
    EXPECT_EQ(back, changed);
}

TEST_F(BookFileTest, ABookMadeByASaveHasItsNameOnTheDiskBeforeTheSaveReturns) {
    struct Calls {
        // The destructor restores the real file calls even when an ASSERT returns from the test
        // early.
        ~Calls() { ResetBookFileCalls(); }
    } restore;
    QStringList synced;  // in order
    BookFileCallsInUse().fdatasync = [&synced](int fd) {
        synced << QStringLiteral("book");
        return ::fdatasync(fd);
    };
    // A call is counted as "folder" only when its descriptor is a directory whose /proc link
    // resolves to the data folder.
    BookFileCallsInUse().syncFolder = [&synced, folder = home.dataFolder()](int fd) {
        struct stat st {};
        const bool itsFolder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) &&
                               QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget() == folder;
        synced << (itsFolder ? QStringLiteral("folder") : QStringLiteral("something else"));
        return ::fsync(fd);
    };
    QDir().mkpath(home.dataFolder());
    const SaveOutcome first = SaveRecord(YellowBookFile, Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                                         SameEntryPolicy::Refuse);
    ASSERT_TRUE(first.ok && first.written);
    // For a book the save created, the folder is synced before the book's data, so the new name is
    // on disk.
    EXPECT_EQ(synced, QStringList({QStringLiteral("folder"), QStringLiteral("book")})) << "a book it made";
    synced.clear();
    const SaveOutcome second = SaveRecord(YellowBookFile, Person(QStringLiteral("Ng"), QStringLiteral("Bo")),
                                          SameEntryPolicy::Refuse);
    ASSERT_TRUE(second.ok && second.written);
    // For a book that already existed, only its data is flushed.
    EXPECT_EQ(synced, QStringList({QStringLiteral("book")})) << "a book that was there";
}

TEST_F(BookFileTest, MarkRecordDeletedFreesTheSlot) {
    testsupport::WriteBook(yellow(), {Person(QStringLiteral("A"), QStringLiteral("B")), Person(QStringLiteral("C"), QStringLiteral("D"))});
    // Record 1 gets the deleted marker, and the book keeps its length.
    ASSERT_TRUE(MarkRecordDeleted(YellowBookFile, 1));
    const QByteArray bytes = testsupport::ReadFileBytes(yellow());
    EXPECT_EQ(bytes.size(), 2 * RecordLength);  // deleting never shortens a book
    EXPECT_EQ(bytes.left(RecordLength), QByteArray(ContactRecord::DeletedMarker().data(), RecordLength));
    EXPECT_EQ(testsupport::LiveKeys(yellow()), QStringList({QStringLiteral("C, D")}));
}

TEST_F(BookFileTest, WritesOutsideTheBookAreRefused) {
    // ReadWrite opens the book even though no file is there yet.
    auto book = BookFile::Open(yellow(), BookFile::Mode::ReadWrite);
    ASSERT_TRUE(book);
    // Record numbers run from 1 to the count plus one. On an empty book, 2 would leave a gap, 0 is
    // below range and 1 appends.
    EXPECT_FALSE(book->write(2, Person(QStringLiteral("A"), QStringLiteral("B"))));  // would leave a gap
    EXPECT_FALSE(book->write(0, Person(QStringLiteral("A"), QStringLiteral("B"))));
    EXPECT_TRUE(book->write(1, Person(QStringLiteral("A"), QStringLiteral("B"))));
}

TEST_F(BookFileTest, ABookInAMissingFolderIsReportedAndNothingIsWritten) {
    // The setting names a folder that does not exist.
    setSetting("Yellow", home.root() + QStringLiteral("/gone"));
    testsupport::ScriptedDialogs boxes;
    boxes.answer(dialogs::vbOK);
    const SaveOutcome out = SaveRecord(YellowBookFile, Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                                       SameEntryPolicy::Overwrite);
    EXPECT_FALSE(out.ok);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(home.root() + QStringLiteral("/gone/DATAY.RUQ")))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);
    // The failed save does not create the missing folder.
    EXPECT_FALSE(QDir(home.root() + QStringLiteral("/gone")).exists());
}

// Child side of the two-process test.
TEST(BookFileChild, SaveEntries) {
    // The child's last name comes from this variable. When it is empty the test is being run
    // directly and skips.
    const QByteArray who = qgetenv("DORVANE_BOOK_CHILD");
    if (who.isEmpty()) {
        GTEST_SKIP() << "run by the two-process test";
    }
    // Each child saves 200 distinct entries, first names 0 to 199, and every one must be written.
    for (int i = 0; i < 200; ++i) {
        const SaveOutcome out = SaveRecord(YellowBookFile, Person(QString::fromLatin1(who), QString::number(i)),
                                           SameEntryPolicy::Refuse);
        ASSERT_TRUE(out.ok && out.written) << i;
    }
}

TEST_F(BookFileTest, TwoRunningCopiesSavingAtOnceLoseNothing) {
    // Free slots in front, so both copies also race for reused slots.
    testsupport::WriteBook(yellow(), std::vector<ContactRecord>(30, ContactRecord::DeletedMarker()));
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char *who : {"Yellowhammer", "Whitethroat"}) {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORVANE_BOOK_CHILD"), QString::fromLatin1(who));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // Each child is this same test program, filtered to the child test.
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BookFileChild.SaveEntries")});
        children.push_back(std::move(p));
    }
    for (auto &p : children) {
        // Each child gets up to 300000 ms (five minutes), and its merged output is shown if it
        // fails.
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    const QStringList keys = testsupport::LiveKeys(yellow());
    // 2 children times 200 saves makes 400 live entries. Each must appear exactly once, so no save
    // took a slot the other had written.
    EXPECT_EQ(keys.size(), 400);
    for (const char *who : {"Yellowhammer", "Whitethroat"})
        for (int i = 0; i < 200; ++i) {
            const QString key = QStringLiteral("%1, %2").arg(QString::fromLatin1(who)).arg(i);
            EXPECT_EQ(keys.count(key), 1) << key.toStdString();
        }
    // A length that is a multiple of RecordLength means no record was left cut short.
    EXPECT_EQ(testsupport::ReadFileBytes(yellow()).size() % RecordLength, 0);
}

namespace {

// A folder anyone may write to, as /tmp is (sticky, 1777), inside the test's home.
QString makeSharedFolder(const testsupport::TempHome &home) {
    const QString folder = home.root() + QStringLiteral("/shared");
    EXPECT_TRUE(QDir().mkpath(folder));
    // 01777 lets everyone write in the folder, and the sticky bit keeps them to removing their own
    // files.
    EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    return folder;
}

void makeLink(const QString &target, const QString &link) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << strerror(errno);
}

}  // namespace

// A new book is open to others no further than the umask allows, in the
// program's folder as in a shared one (whose sharing is the umask's to allow).
TEST_F(BookFileTest, ANewBookIsOpenToOthersNoFurtherThanTheUmaskAllows) {
    // White's book goes to the shared folder while Yellow's stays in the data folder, so both
    // kinds of folder are checked under each umask.
    const QString shared = makeSharedFolder(home);
    setSetting("White", shared);
    struct Case {
        unsigned umask;
        int book;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask);
        testsupport::ScopedUmask mask(c.umask);
        for (const QString &bookFile : {YellowBookFile, WhiteBookFile}) {
            const QString path = BookFilePath(bookFile);
            // Removing the book first makes each save create it, so its mode comes from creation.
            QFile::remove(path);
            ASSERT_TRUE(
                SaveRecord(bookFile, Person(QStringLiteral("Lee"), QStringLiteral("Ann")), SameEntryPolicy::Overwrite)
                    .written);
            EXPECT_EQ(testsupport::ModeOf(path), c.book) << path.toStdString();
        }
    }
    EXPECT_EQ(BookFilePath(WhiteBookFile), shared + QStringLiteral("/DATAW.RUQ"));
}

// In a folder anyone can write to, anyone can put a link in a book's place. A
// link there that is another user's, or that leads to another user's file, is
// refused with the book's name and the reason, and the file it leads to is
// neither read as the book nor written.
TEST_F(BookFileTest, ALinkThatIsNotWhollyTheUsersIsRefusedInAFolderOthersCanWrite) {
    // chown and lchown to another user need root, so the test skips otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link or a file to another user needs root";
    const uid_t nobody = 65534;
    const QString shared = makeSharedFolder(home);
    setSetting("Yellow", shared);
    const QString book = shared + QStringLiteral("/DATAY.RUQ");
    const QString target = home.root() + QStringLiteral("/notes.txt");
    const QByteArray notes("my own notes, not an address book\n");
    struct Case {
        const char *name;
        // The three cases are: another user's link to the user's file, another user's link to
        // nothing, and the user's own link to another user's file.
        bool linkIsNobodys, fileIsNobodys, fileExists;
        QString words;
    } cases[] = {
        {"another user's link to the user's file", true, false, true,
         QStringLiteral("it is a link that belongs to another user (\"nobody\")")},
        {"another user's link to where no file is", true, false, false,
         QStringLiteral("it is a link that belongs to another user (\"nobody\")")},
        {"the user's link to another user's file", false, true, true,
         QStringLiteral("it is a link to \"%1\", a file that belongs to another user (\"nobody\")").arg(target)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(book);
        QFile::remove(target);
        if (c.fileExists) {
            testsupport::WriteFileBytes(target, notes);
            // An owner of uid_t(-1) leaves the file's group as it is.
            ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.fileIsNobodys ? nobody : ::geteuid(), uid_t(-1)),
                      0);
        }
        makeLink(target, book);
        // lchown changes the owner of the link itself, not of the file it points to.
        ASSERT_EQ(::lchown(QFile::encodeName(book).constData(), c.linkIsNobodys ? nobody : ::geteuid(), uid_t(-1)), 0);

        testsupport::ScriptedDialogs boxes;
        boxes.answer(dialogs::vbOK);
        // A refused open returns no book, and its box is answered here.
        EXPECT_FALSE(BookFile::Open(BookFilePath(YellowBookFile), BookFile::Mode::Read));
        boxes.answer(dialogs::vbOK);
        const SaveOutcome out = SaveRecord(YellowBookFile, Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                                           SameEntryPolicy::Overwrite);
        EXPECT_FALSE(out.ok);
        EXPECT_FALSE(out.written);
        // One box from the open and one from the save. Each begins with the book's path and names
        // the reason.
        ASSERT_EQ(boxes.shown().size(), 2u);
        for (const auto &box : boxes.shown()) {
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("The address book \"%1\" cannot be opened: ").arg(book)))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(c.words)) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QStringLiteral("in a folder others can write to"))) << box.text.toStdString();
        }
        // The target keeps its bytes, and where it did not exist the refused save did not create
        // it through the link.
        if (c.fileExists) {
            EXPECT_EQ(testsupport::ReadFileBytes(target), notes);
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
}

// A book kept elsewhere through the user's own link opens and takes entries, in
// the user's own folder as in one others can write to.
TEST_F(BookFileTest, TheUsersOwnLinkToTheirOwnBookIsFollowed) {
    const QString elsewhere = home.root() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString kept = elsewhere + QStringLiteral("/DATAY.RUQ");
    struct Case {
        const char *name;
        QString folder;
    } cases[] = {
        {"in the user's own folder", home.dataFolder()},
        {"in a folder others can write to", makeSharedFolder(home)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setSetting("Yellow", c.folder);
        // The kept book is written afresh each round, so it holds only "Kim, Bo" before the save.
        testsupport::WriteBook(kept, {Person(QStringLiteral("Kim"), QStringLiteral("Bo"))});
        makeLink(kept, c.folder + QStringLiteral("/DATAY.RUQ"));
        testsupport::ScriptedDialogs boxes;
        int found = 0;
        // Reading through the link finds "Kim, Bo" once in the kept file.
        EXPECT_TRUE(ReadEntryForEditing(YellowBookFile, ContactEntryOfKey(QStringLiteral("Kim, Bo")), &found));
        EXPECT_EQ(found, 1);
        EXPECT_TRUE(
            SaveRecord(YellowBookFile, Person(QStringLiteral("Lee"), QStringLiteral("Ann")), SameEntryPolicy::Overwrite)
                .written);
        // The save went through the link into the kept file, after its existing entry.
        EXPECT_EQ(testsupport::LiveKeys(kept), QStringList({QStringLiteral("Kim, Bo"), QStringLiteral("Lee, Ann")}));
        EXPECT_TRUE(boxes.shown().empty());
        // The save wrote into the file the link leads to, leaving the link in place rather than
        // replacing it with a file.
        EXPECT_TRUE(QFileInfo(c.folder + QStringLiteral("/DATAY.RUQ")).isSymLink());
    }
}
