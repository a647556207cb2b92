// The planner database shared with other running copies, and files that cannot
// take appointments: locked, read-only, full, damaged, empty or of another shape.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/datacontrol/DataControl.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

namespace {

using datacontrol::DataControl;
using testsupport::CopyTemplateDatabase;
using testsupport::ReadAppointRows;
using testsupport::ReadFileBytes;

// Selects the rows dated 2026-12-14, the day that storeBlock writes to.
const DataControl::Condition kDay{QStringLiteral("Date"), QStringLiteral("2026-12-14")};

// Stores one block as the planner does: a fresh result, AddNew, the fields, Update.
bool storeBlock(DataControl &data, const QString &tag, const QString &desc) {
    // Clearing the selection before Refresh gives a result over the whole table to add into.
    data.setSelection({});
    if (!data.Refresh() || !data.AddNew()) return false;
    data.setField(QStringLiteral("TagVariant"), tag);
    data.setField(QStringLiteral("Date"), QDate(2026, 12, 14));
    data.setField(QStringLiteral("BeginTime"), QStringLiteral("09:00 AM"));
    data.setField(QStringLiteral("EndTime"), QStringLiteral("10:00 AM"));
    data.setField(QStringLiteral("Desc"), desc);
    data.setField(QStringLiteral("StyleSet"), QStringLiteral("Event"));
    if (data.Update()) return true;
    // Cancelling the failed update keeps the DataControl from staying in the middle of an add when
    // the next call comes.
    data.CancelUpdate();
    return false;
}

// A second connection to the file, as another running copy holds it.
struct OtherCopy {
    sqlite3 *db = nullptr;
    explicit OtherCopy(const QString &path) {
        // Opening read-write without a create flag needs the file to exist already. exec runs
        // every statement separated by semicolons, drops any error text and returns only the code.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherCopy() { sqlite3_close(db); }
    int exec(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

QString tagAt(int ms) {
    // Gives the canonical tag for 09:00 on the test day plus ms milliseconds, so tagAt(0) and
    // tagAt(1) are one millisecond apart.
    return DataControl::CanonicalDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)).addMSecs(ms));
}

class DataControlSharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works on a fresh copy of the template in its own temporary folder.
        path = dir.path() + QStringLiteral("/ruq.mdb");
        ASSERT_TRUE(CopyTemplateDatabase(path));
    }
    QStringList descs() {
        QStringList out;
        for (const auto &r : ReadAppointRows(path)) out << r.desc;
        return out;
    }
    // Catches any message box the code under test shows. A test that expects none checks that
    // shown() is empty.
    testsupport::ScriptedDialogs boxes;
    QTemporaryDir dir;
    QString path;
};

// Run in another process by the tests below; does nothing when run alone.
TEST(DataControlChild, StoresBlocks) {
    // The child runs only when the parent has put a database path in its environment.
    const QString db = qEnvironmentVariable("DORVANE_CHILD_DB");
    if (db.isEmpty()) {
        GTEST_SKIP() << "run as a second copy by the sharing tests";
    }
    testsupport::ScriptedDialogs boxes;
    const int count = qEnvironmentVariableIntValue("DORVANE_CHILD_COUNT");
    const QString name = qEnvironmentVariable("DORVANE_CHILD_NAME");
    DataControl data{testsupport::AppointShape()};
    data.setDatabaseName(db);
    // Every copy makes the same tags, so each store meets the other copy's.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(storeBlock(data, tagAt(i), name + QString::number(i))) << data.lastError().toStdString();
}

QProcess *startCopy(const QString &db, const QString &name, int count, QObject *parent) {
    // Relaunches this test binary filtered to the child test, passing the database, name and count
    // through the environment. Output and errors are merged so the parent can look for the OK
    // line. The process is deleted with parent.
    auto *p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_CHILD_DB"), db);
    env.insert(QStringLiteral("DORVANE_CHILD_NAME"), name);
    env.insert(QStringLiteral("DORVANE_CHILD_COUNT"), QString::number(count));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DataControlChild.StoresBlocks")});
    return p;
}

// Two processes each store 500 blocks under the same 500 tags. Finding 1000 rows with 1000
// distinct tags and 1000 distinct descriptions means that every collision moved a block to a new
// tag, and nothing was overwritten or lost.
TEST_F(DataControlSharingTest, TwoCopiesStoringAtOnceStoreEveryBlockUnderItsOwnTag) {
    QObject owner;
    QProcess *a = startCopy(path, QStringLiteral("a"), 500, &owner);
    QProcess *b = startCopy(path, QStringLiteral("b"), 500, &owner);
    for (QProcess *p : {a, b}) {
        // The fifteen-minute limit leaves room for two writers that keep waiting on each other's
        // locks.
        ASSERT_TRUE(p->waitForFinished(15 * 60 * 1000));
        const QByteArray out = p->readAll();
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[       OK ] DataControlChild.StoresBlocks")) << out.toStdString();
    }
    const auto rows = ReadAppointRows(path);
    QSet<QString> tags, texts;
    for (const auto &r : rows) {
        tags << r.tag;
        texts << r.desc;
    }
    EXPECT_EQ(rows.size(), 1000u);
    EXPECT_EQ(tags.size(), 1000);
    EXPECT_EQ(texts.size(), 1000);
}

TEST_F(DataControlSharingTest, OpeningWhileAnotherCopyWritesWaitsForIt) {
    OtherCopy other(path);
    // The other connection holds an exclusive transaction with one uncommitted row, which blocks
    // any write from this process.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; INSERT INTO Appoint (TagVariant, \"Date\", \"Desc\") "
                         "VALUES ('2026-12-14T08:00:00.000', '2026-12-14', 'theirs')"),
              SQLITE_OK);
    // The other copy finishes its write once this one is storing; the store may
    // not come back before that commit, and then it must have gone through.
    std::atomic<bool> storing{false}, returned{false}, returnedBeforeCommit{false};
    // Waits until this thread is about to store, gives the store 300 ms, records whether it had
    // already come back, and then commits.
    std::thread finish([&] {
        while (!storing.load()) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        returnedBeforeCommit = returned.load();
        other.exec("COMMIT");
    });
    storing = true;
    DataControl data{testsupport::AppointShape()};
    data.setDatabaseName(path);
    const bool stored = storeBlock(data, tagAt(0), QStringLiteral("mine"));
    returned = true;
    finish.join();
    EXPECT_FALSE(returnedBeforeCommit) << "the store did not wait for the other copy's write";
    EXPECT_TRUE(stored) << data.lastError().toStdString();
    // The other copy's row comes first, then this one. Waiting for the lock showed no box.
    EXPECT_EQ(descs(), QStringList({"theirs", "mine"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataControlSharingTest, AReadLeavesNoLockBehind) {
    DataControl data{testsupport::AppointShape()};
    data.setDatabaseName(path);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(storeBlock(data, tagAt(i), QString::number(i)));
    // Stopped in the middle of a result, as a day load that met a bad row stops.
    data.setSelection(kDay);
    // The result stays open after MoveNext. With a busy timeout of 0, any lock the read still held
    // would make the exclusive transaction fail at once.
    ASSERT_TRUE(data.Refresh());
    data.MoveNext();
    OtherCopy other(path);
    sqlite3_busy_timeout(other.db, 0);
    EXPECT_EQ(other.exec("BEGIN EXCLUSIVE; DELETE FROM Appoint WHERE \"Desc\" = '0'; COMMIT"), SQLITE_OK);
    // The current row, the second stored, still reads 1 after the other copy deleted the first.
    EXPECT_EQ(data.fieldText(QStringLiteral("Desc")), "1");
    // A scan to the end, stopped or not, leaves none either.
    data.setSelection({});
    // The callback is empty, so the scan only reads Desc through to the end. The exclusive delete
    // that follows shows the scan left no lock.
    ASSERT_TRUE(data.ScanToEnd({QStringLiteral("Desc")}, [](qint64, const QByteArrayView *) {}));
    EXPECT_EQ(other.exec("BEGIN EXCLUSIVE; DELETE FROM Appoint WHERE \"Desc\" = '1'; COMMIT"), SQLITE_OK);
}

TEST_F(DataControlSharingTest, ARowAnotherCopyChangedIsNeitherOverwrittenNorDeleted) {
    DataControl data{testsupport::AppointShape()};
    data.setDatabaseName(path);
    ASSERT_TRUE(storeBlock(data, tagAt(0), QStringLiteral("mine")));
    data.setSelection(kDay);
    ASSERT_TRUE(data.Refresh());
    // Edit keeps what was read, and the other copy then changes Desc. Update compares the two,
    // refuses with errDataChanged and leaves the other copy's text.
    ASSERT_TRUE(data.Edit());
    data.setField(QStringLiteral("Desc"), QStringLiteral("edited here"));
    OtherCopy other(path);
    other.exec("UPDATE Appoint SET \"Desc\" = 'edited there'");
    EXPECT_FALSE(data.Update());
    EXPECT_EQ(data.lastErrorNumber(), DataControl::errDataChanged);
    EXPECT_EQ(descs(), QStringList({"edited there"}));

    // The other copy removed the row and stored its own under the same row id.
    ASSERT_TRUE(data.Refresh());
    // The new row reuses row id 1 with different contents, so Delete refuses it as no longer the
    // row that was read.
    other.exec(
        "DELETE FROM Appoint; INSERT INTO Appoint (rowid, TagVariant, \"Date\", \"Desc\") "
        "VALUES (1, '2026-12-14T09:00:00.000', '2026-12-14', 'theirs')");
    EXPECT_FALSE(data.Delete());
    EXPECT_EQ(descs(), QStringList({"theirs"}));
}

TEST_F(DataControlSharingTest, ANewTagAlreadyStoredMovesPastTheLastTag) {
    DataControl data{testsupport::AppointShape()};
    data.setDatabaseName(path);
    ASSERT_TRUE(storeBlock(data, tagAt(0), QStringLiteral("first")));
    ASSERT_TRUE(storeBlock(data, tagAt(1), QStringLiteral("second")));
    // tagAt(0) is already taken, so the third block gets one millisecond past the last tag stored,
    // tagAt(1), which is tagAt(2). The lower-case field name still finds TagVariant.
    ASSERT_TRUE(storeBlock(data, tagAt(0), QStringLiteral("third")));
    EXPECT_EQ(data.storedField(QStringLiteral("tagvariant")).toString(), tagAt(2));
    EXPECT_EQ(ReadAppointRows(path).back().tag, tagAt(2));
}

// Writes a file with SQLite.
void makeDatabase(const QString &path, const char *sql) {
    // Return codes are ignored. The tests judge these files only through DataControl.
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A damaged file whose schema reads well, so that only the deep check of
// every page finds the damage.
void damage(const QString &path) {
    {
        DataControl data{testsupport::AppointShape()};
        data.setDatabaseName(path);
        // Sixty rows of 300 characters make the file longer than four 4096-byte pages. The block
        // destroys the DataControl before any bytes change.
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(storeBlock(data, tagAt(i), QString(300, u'x')));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pages = f.size() / 4096;
    ASSERT_GT(pages, 4);
    // Overwrites 2000 bytes starting 8 bytes into the second-to-last page, away from the first
    // page that holds the schema.
    f.seek((pages - 2) * 4096 + 8);
    f.write(QByteArray(2000, '\x5a'));
}

// Each of four unusable files must cause exactly one Error signal and one box naming the file with
// the expected words, across two store attempts. Its bytes must stay as they were.
TEST_F(DataControlSharingTest, AFileThatCannotTakeAppointmentsIsReportedOnceAndLeftAsItIs) {
    // A damaged file: a copy of the template holding rows, with a page of its
    // table overwritten.
    const QString damaged = dir.path() + QStringLiteral("/damaged.mdb");
    ASSERT_TRUE(CopyTemplateDatabase(damaged));
    ASSERT_NO_FATAL_FAILURE(damage(damaged));
    const QString noTable = dir.path() + QStringLiteral("/notable.mdb");
    makeDatabase(noTable, "CREATE TABLE Other (x TEXT)");
    const QString noColumn = dir.path() + QStringLiteral("/nocolumn.mdb");
    makeDatabase(noColumn,
                 "CREATE TABLE Appoint (TagVariant TEXT, \"Date\" TEXT, BeginTime TEXT, EndTime TEXT, "
                 "StyleSet TEXT)");
    const QString junk = dir.path() + QStringLiteral("/junk.mdb");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    struct Case {
        QString file;
        int error;
        const char *words;
    } cases[] = {
        {damaged, DataControl::errDamaged, "is damaged"},
        {noTable, DataControl::errNoSuchTable, "has no table \"Appoint\""},
        {noColumn, DataControl::errNoSuchTable, "has no column \"Desc\""},
        {junk, DataControl::errNotADatabase, "is not a planner database"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QByteArray before = ReadFileBytes(c.file);
        testsupport::ScriptedDialogs told;
        // The one expected box is answered with OK. A second box would appear in shown() and fail
        // the count.
        told.answer(dialogs::vbOK);
        DataControl data{testsupport::AppointShape()};
        std::vector<int> reported;
        // The handler also receives a reference it could change. Here it only records the number.
        QObject::connect(&data, &DataControl::Error, [&](int number, int &) { reported.push_back(number); });
        data.setDatabaseName(c.file);
        EXPECT_FALSE(storeBlock(data, tagAt(100), QStringLiteral("typed")));
        EXPECT_FALSE(storeBlock(data, tagAt(101), QStringLiteral("typed again")));
        EXPECT_EQ(reported, std::vector<int>{c.error});
        ASSERT_EQ(told.shown().size(), 1u);
        EXPECT_TRUE(told.shown()[0].text.contains(QLatin1String(c.words))) << told.shown()[0].text.toStdString();
        EXPECT_TRUE(told.shown()[0].text.contains(c.file));
        EXPECT_EQ(ReadFileBytes(c.file), before);
    }
}

// A planner in a folder others can write to (a group's, or one open to all as
// /tmp): a link another user put in its place, leading to the user's other
// planner, is refused naming it, and the other planner takes nothing; a link
// in the place of its journal, which SQLite cannot use, is named as such, not
// taken for damage. The user's own link in the planner's place is followed.
TEST_F(DataControlSharingTest, ALinkInThePlannersPlaceOrItsJournalsIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    const QString othersLink = QStringLiteral(
        "it is a link that belongs to another user (\"nobody\"), in a folder others can write to. In such a folder "
        "a link is followed only when the link and the file it leads to are both yours");
    // Runs every case twice: in a group-writable folder (0775) and in a world-writable sticky
    // folder (01777).
    for (const int folderMode : {0775, 01777}) {
        const QString folder =
            testsupport::MakeSharedFolder(dir.path(), QString::number(folderMode, 8), folderMode);
        const QString planner = folder + QStringLiteral("/ruq.mdb");
        const QString journal = planner + QStringLiteral("-journal");
        struct Case {
            const char *name;
            QString link;  // the planner's name or its journal's
            uid_t owner;
            QString words;  // what the box says after the planner's name; "" when the block is stored
        } cases[] = {
            {"another user's link in the planner's place", planner, testsupport::OtherUser,
             QStringLiteral("\" cannot be opened: ") + othersLink},
            {"the user's own link in the planner's place", planner, ::geteuid(), {}},
            {"another user's link in the journal's place", journal, testsupport::OtherUser,
             QStringLiteral("\" cannot be opened: the name of its journal, \"%1\", is taken: ").arg(journal) +
                 othersLink},
            {"the user's own link in the journal's place", journal, ::geteuid(),
             QStringLiteral("\" cannot be opened: the name of its journal, \"%1\", is taken: it is a link, where "
                            "only the file's own journal may be. The file itself is left as it is, and opens again "
                            "once that link is gone.")
                 .arg(journal)},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "folder 0" << std::oct << folderMode << ", " << c.name);
            ::unlink(QFile::encodeName(journal).constData());
            ::unlink(QFile::encodeName(planner).constData());
            // Clears any link or journal left by the last case, and gives path, the user's other
            // planner, fresh template contents.
            ASSERT_TRUE(QFile::remove(path) && CopyTemplateDatabase(path));
            if (c.link == journal) {
                // For a journal link the planner itself must exist, so the link is the only thing
                // in the way.
                ASSERT_TRUE(CopyTemplateDatabase(planner));
            }
            // Makes c.link a symbolic link to path, owned by c.owner.
            testsupport::PlantLink(path, c.link, c.owner);
            // Both files' bytes are kept so the test can show that neither was written.
            const QByteArray other = ReadFileBytes(path);
            const QByteArray kept = ReadFileBytes(planner);
            const size_t told = boxes.shown().size();
            // A box is answered only in the cases that should show one.
            if (!c.words.isEmpty()) boxes.answer(dialogs::vbOK);
            DataControl data{testsupport::AppointShape()};
            data.setDatabaseName(planner);
            // Only the user's own link in the planner's place lets the store go through, and then
            // the block lands in path through the link.
            EXPECT_EQ(storeBlock(data, tagAt(0), QStringLiteral("typed")), c.words.isEmpty());
            if (c.words.isEmpty()) {
                EXPECT_EQ(descs(), QStringList{QStringLiteral("typed")});
                EXPECT_EQ(boxes.shown().size(), told);
                continue;
            }
            ASSERT_EQ(boxes.shown().size(), told + 1);
            const QString text = boxes.shown().back().text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("The planner database \"") + planner + c.words))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("damaged"))) << text.toStdString();
            // A second attempt fails as well but shows no new box. The link itself is left in
            // place.
            EXPECT_FALSE(storeBlock(data, tagAt(1), QStringLiteral("typed again")));
            EXPECT_EQ(boxes.shown().size(), told + 1) << "told once";
            EXPECT_EQ(ReadFileBytes(path), other);
            EXPECT_EQ(ReadFileBytes(planner), kept);
            EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        }
        ::unlink(QFile::encodeName(journal).constData());
    }
}

// While work beside the program is held, the deep check of a file opened waits
// however many turns the event loop runs, and starts when released; a store
// meanwhile needs its finding, so it runs the check at once and a damaged file
// takes nothing.
TEST_F(DataControlSharingTest, AHeldDeepCheckStartsOnReleaseOrWhenAStoreNeedsIt) {
    ASSERT_NO_FATAL_FAILURE(damage(path));
    const QByteArray before = ReadFileBytes(path);
    for (const bool store : {false, true}) {
        SCOPED_TRACE(store ? "a store while held" : "released");
        testsupport::ScriptedDialogs told;
        told.answer(dialogs::vbOK);
        DataControl data{testsupport::AppointShape()};
        std::vector<int> reported;
        QObject::connect(&data, &DataControl::Error, [&](int number, int &) { reported.push_back(number); });
        // holdBesideWork(true) defers the deep check, so after twenty turns of the event loop the
        // damage is still unreported even though Refresh succeeded.
        data.holdBesideWork(true);
        data.setDatabaseName(path);
        data.setSelection(kDay);
        ASSERT_TRUE(data.Refresh()) << data.lastError().toStdString();
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(reported.empty());
        if (store) {
            EXPECT_FALSE(storeBlock(data, tagAt(100), QStringLiteral("typed")));
            EXPECT_EQ(reported, std::vector<int>{DataControl::errDamaged});
        } else {
            data.holdBesideWork(false);
            // After release, qWaitFor runs the event loop until the check reports, for up to
            // kHangMs.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }, testsupport::kHangMs));
            EXPECT_EQ(reported, std::vector<int>{DataControl::errDamaged});
            // Once the damage is known, the store is refused.
            EXPECT_FALSE(storeBlock(data, tagAt(100), QStringLiteral("typed")));
        }
        ASSERT_EQ(told.shown().size(), 1u);
        EXPECT_TRUE(told.shown()[0].text.contains(QLatin1String("is damaged")));
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

TEST_F(DataControlSharingTest, AFileOfZeroBytesBecomesTheEmptyDatabase) {
    // A zero-byte file opens as an empty database. The first store leaves an Appoint table holding
    // its row, and no box is shown.
    const QString empty = dir.path() + QStringLiteral("/empty.mdb");
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DataControl data{testsupport::AppointShape()};
    data.setDatabaseName(empty);
    EXPECT_TRUE(storeBlock(data, tagAt(0), QStringLiteral("kept"))) << data.lastError().toStdString();
    ASSERT_EQ(ReadAppointRows(empty).size(), 1u);
    EXPECT_EQ(ReadAppointRows(empty)[0].desc, "kept");
    EXPECT_TRUE(boxes.shown().empty());
}

// Run on a small file system of its own by the test below.
TEST(DataControlChild, FullAndReadOnlyDisks) {
    // SmallDiskMount is empty unless the parent set up a small file system for this child.
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system by FullAndReadOnlyDisksAreReported";
    }
    const QString db = mount + QStringLiteral("/ruq.mdb");
    ASSERT_TRUE(CopyTemplateDatabase(db));
    {
        DataControl data{testsupport::AppointShape()};
        data.setDatabaseName(db);
        ASSERT_TRUE(storeBlock(data, tagAt(0), QStringLiteral("before")));
    }
    testsupport::FillDisk(mount);
    {
        // The write that fails tells why; the connection shows no box of its own.
        testsupport::ScriptedDialogs told;
        DataControl data{testsupport::AppointShape()};
        data.setDatabaseName(db);
        bool stored = true;
        // Stores up to 40 blocks of 2000 characters and stops at the first failure. The disk must
        // fill before all of them fit.
        for (int i = 1; i <= 40 && stored; ++i) stored = storeBlock(data, tagAt(i), QString(2000, u'y'));
        EXPECT_FALSE(stored);
        EXPECT_EQ(data.lastErrorNumber(), DataControl::errDiskFull) << data.lastError().toStdString();
        EXPECT_TRUE(
            data.lastError().contains(QLatin1String("No space left on device. The file on the disk is unchanged.")));
        EXPECT_TRUE(told.shown().empty());
    }
    // The row stored before the disk filled is still there and unchanged.
    EXPECT_EQ(ReadAppointRows(db).front().desc, "before");
    // Removing the filler frees space, so the next failure comes from the read-only remount and
    // not from a full disk.
    ASSERT_TRUE(QFile::remove(mount + QStringLiteral("/filler")));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), mount}),
              0);
    {
        testsupport::ScriptedDialogs told;
        DataControl data{testsupport::AppointShape()};
        data.setDatabaseName(db);
        EXPECT_FALSE(storeBlock(data, tagAt(50), QStringLiteral("typed")));
        EXPECT_EQ(data.lastErrorNumber(), DataControl::errReadOnly) << data.lastError().toStdString();
        EXPECT_TRUE(data.lastError().endsWith(
            QStringLiteral("the folder %1 is read-only. The file on the disk is unchanged.").arg(mount)))
            << data.lastError().toStdString();
        EXPECT_TRUE(told.shown().empty());
    }
}

TEST(DataControlDisks, FullAndReadOnlyDisksAreReported) {
    // Runs the named child test on a small file system of its own and expects it to pass.
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("DataControlChild.FullAndReadOnlyDisks"), 256);
}

}  // namespace
