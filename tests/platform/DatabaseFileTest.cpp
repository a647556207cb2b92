// A table's database file as a whole: its rows counted, the file copied as a
// new one, its rows stored in an empty one; what another connection is writing
// meanwhile is in neither copy by half.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/datacontrol/DatabaseFile.h"
#include "tests/testsupport/LogCapture.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/TestSupport.h"

namespace databasefiletest {

namespace {

std::vector<testsupport::AppointRow> Rows(int count, const QString &desc) {
    std::vector<testsupport::AppointRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("2026-01-01T00:00:00.%1").arg(i, 3, 10, QLatin1Char('0')),
                        QStringLiteral("2026-12-14"), QStringLiteral("09:00 AM"), QStringLiteral("10:00 AM"), desc,
                        QStringLiteral("Event")});
    return rows;
}

QStringList Descs(const QString &path) {
    QStringList out;
    for (const testsupport::AppointRow &row : testsupport::ReadAppointRows(path)) out << row.desc;
    return out;
}

// Another connection in the middle of a write: a row added, not yet committed.
class WriteUnderWay {
public:
    explicit WriteUnderWay(const QString &path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT INTO Appoint (\"Desc\") VALUES ('half')", nullptr, nullptr,
                     nullptr);
    }
    ~WriteUnderWay() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3 *db_ = nullptr;
};

}  // namespace

TEST(DatabaseFile, RowsAreCountedInAFileThatReadsAsTheTable) {
    QTemporaryDir dir;
    const QString planner = dir.filePath(QStringLiteral("ruq.mdb"));
    ASSERT_TRUE(testsupport::CopyTemplateDatabase(planner));
    EXPECT_EQ(datacontrol::CountRows(planner, testsupport::AppointShape()), 0);
    testsupport::InsertAppointRows(planner, Rows(3, QStringLiteral("a")));
    EXPECT_EQ(datacontrol::CountRows(planner, testsupport::AppointShape()), 3);

    const QString text = dir.filePath(QStringLiteral("text.mdb"));
    testsupport::WriteFileBytes(text, "no database");
    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    testsupport::WriteFileBytes(empty, "");
    for (const QString &unread : {text, empty, dir.filePath(QStringLiteral("gone.mdb")), dir.path()}) {
        SCOPED_TRACE(unread.toStdString());
        QString why;
        EXPECT_EQ(datacontrol::CountRows(unread, testsupport::AppointShape(), &why), -1);
        EXPECT_TRUE(why.contains(unread)) << why.toStdString();
    }
}

// The copy is the file as one moment finds it: a write another connection has
// under way is not in it; the copy reads whole.
TEST(DatabaseFile, ACopyIsMadeAsANewFileWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("ruq.mdb"));
    ASSERT_TRUE(testsupport::CopyTemplateDatabase(source));
    testsupport::InsertAppointRows(source, Rows(2, QStringLiteral("kept")));
    const QString copy = dir.filePath(QStringLiteral("copy/ruq.mdb"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("copy")));
    {
        WriteUnderWay writer(source);
        QString reason;
        ASSERT_TRUE(datacontrol::CopyDatabaseAsNew(source, copy, &reason)) << reason.toStdString();
    }
    EXPECT_EQ(testsupport::PlannerDatabaseFault(copy), QString());
    EXPECT_EQ(Descs(copy), (QStringList{"kept", "kept"}));
    EXPECT_EQ(Descs(source), (QStringList{"kept", "kept", "half"}));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("copy"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"ruq.mdb"});

    // A file of the name is never written over; a source that is no database
    // leaves nothing behind. Each failure is logged.
    const QByteArray there = testsupport::ReadFileBytes(copy);
    const QString text = dir.filePath(QStringLiteral("text.mdb"));
    testsupport::WriteFileBytes(text, "no database");
    const QString fresh = dir.filePath(QStringLiteral("copy/fresh.mdb"));
    struct Case {
        QString source, target;
        const char *reasonPart;
    } cases[] = {{source, copy, "already exists"},
                 {dir.filePath(QStringLiteral("gone.mdb")), fresh, "does not exist"},
                 {text, fresh, "cannot be read"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reasonPart);
        testsupport::LogCapture log{QStringLiteral("dorvane.*=true")};
        QString reason;
        EXPECT_FALSE(datacontrol::CopyDatabaseAsNew(c.source, c.target, &reason));
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.reasonPart))) << reason.toStdString();
        EXPECT_TRUE(log.has(QtWarningMsg, QStringLiteral("dorvane.datacontrol"), c.target)) << log.all();
    }
    EXPECT_EQ(testsupport::ReadFileBytes(copy), there);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("copy"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"ruq.mdb"});
}

// Rows go into a file only while its table holds none, all in one transaction:
// a file that holds rows is left as it was.
TEST(DatabaseFile, RowsGoOnlyIntoAnEmptyTable) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mdb"));
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    ASSERT_TRUE(testsupport::CopyTemplateDatabase(source));
    ASSERT_TRUE(testsupport::CopyTemplateDatabase(target));
    testsupport::InsertAppointRows(source, Rows(3, QStringLiteral("moved")));
    {
        WriteUnderWay writer(source);
        QString reason;
        ASSERT_TRUE(datacontrol::CopyRowsIntoEmpty(testsupport::AppointShape(), source, target, &reason))
            << reason.toStdString();
    }
    EXPECT_EQ(Descs(target), (QStringList{"moved", "moved", "moved"}));
    EXPECT_EQ(testsupport::ReadAppointRows(target)[0].tag, QStringLiteral("2026-01-01T00:00:00.000"));

    const QByteArray held = testsupport::ReadFileBytes(target);
    testsupport::LogCapture log{QStringLiteral("dorvane.*=true")};
    QString reason;
    EXPECT_FALSE(datacontrol::CopyRowsIntoEmpty(testsupport::AppointShape(), source, target, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("holds rows already"))) << reason.toStdString();
    EXPECT_TRUE(log.has(QtWarningMsg, QStringLiteral("dorvane.datacontrol"), target)) << log.all();
    EXPECT_EQ(testsupport::ReadFileBytes(target), held);
}

}  // namespace databasefiletest
