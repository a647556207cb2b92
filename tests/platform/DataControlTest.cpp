// The planner's database connection on a temporary copy of the delivered template.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/datacontrol/DataControl.h"
#include "tests/testsupport/KillAtWrite.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/TestSupport.h"

namespace {

using datacontrol::DataControl;
using testsupport::CopyTemplateDatabase;
using testsupport::ReadAppointRows;

// A fresh fixture is built for each test: its own temporary folder, a copy of the template named
// ruq.mdb, and a DataControl pointed at that copy. Members are destroyed in reverse order of
// declaration, so data closes its connection before dir deletes the folder. boxes collects every
// message box shown, which tests read back through shown().
class DataControlTest : public ::testing::Test {
protected:
    // A fatal assertion here stops the test before any body runs. The name is set only after the
    // copy succeeds, so the connection never reports a missing file in a normal test.
    void SetUp() override {
        path = dir.path() + QStringLiteral("/ruq.mdb");
        ASSERT_TRUE(CopyTemplateDatabase(path));
        data.setDatabaseName(path);
    }

    // Appends one row through the full AddNew, setField, Update cycle. Being a void helper, a
    // failed ASSERT returns only from here and the calling test continues, so later checks on row
    // counts still report the failure.
    void add(const QString &tag, const QDate &date, const QString &desc, const QString &begin = "09:00 AM",
             const QString &end = "10:00 AM") {
        // An empty Condition selects every row, which clears any selection a test left behind
        // before the new record is added.
        data.setSelection({});
        ASSERT_TRUE(data.Refresh()) << data.lastError().toStdString();
        ASSERT_TRUE(data.AddNew());
        data.setField(QStringLiteral("TagVariant"), tag);
        data.setField(QStringLiteral("Date"), date);
        data.setField(QStringLiteral("BeginTime"), begin);
        data.setField(QStringLiteral("EndTime"), end);
        data.setField(QStringLiteral("Desc"), desc);
        data.setField(QStringLiteral("StyleSet"), QStringLiteral("Event"));
        // After this, storedRowId() gives the id of the row just written, which
        // ARowIsSelectedByItsRowIdAndAStoreTellsItsRowId depends on.
        ASSERT_TRUE(data.Update()) << data.lastError().toStdString();
    }

    // Applies a selection and walks it with Eof and MoveNext, collecting Desc from each row in the
    // order the record set gives them.
    QStringList descsOf(const DataControl::Condition &where) {
        QStringList out;
        data.setSelection(where);
        // A refused Refresh returns a marker rather than an empty list, so a comparison can tell a
        // rejected selection from one that matched no rows.
        if (!data.Refresh()) return {QStringLiteral("<refused>")};
        while (!data.Eof()) {
            out << data.fieldText(QStringLiteral("Desc"));
            data.MoveNext();
        }
        return out;
    }

    testsupport::ScriptedDialogs boxes;
    QTemporaryDir dir;
    QString path;
    // Built from the shape of the Appoint table that the tests use; column names outside that
    // shape are refused with errNoSuchField.
    DataControl data{testsupport::AppointShape()};
};

// The value is plain text compared against the stored date text, so it must use the same
// yyyy-MM-dd form that Update writes.
DataControl::Condition onDay(const char *day) {
    return {QStringLiteral("Date"), QString::fromLatin1(day)};
}
DataControl::Condition withTag(const char *tag) {
    return {QStringLiteral("TagVariant"), QString::fromLatin1(tag)};
}

// The row on the other day sits between the others, so the first expectation also shows that a
// selection skips non-matching rows without disturbing the order of the rest.
TEST_F(DataControlTest, RowsOfOneDateComeInInsertionOrderWithIsoDates) {
    add("2026-12-13T08:00:00.000", QDate(2026, 12, 13), "first");
    add("2026-12-13T08:00:01.000", QDate(2026, 12, 14), "other day");
    add("2026-12-13T08:00:02.000", QDate(2026, 12, 13), "second");
    add("2026-12-13T08:00:03.000", QDate(2026, 12, 13), "third");

    EXPECT_EQ(descsOf(onDay("2026-12-13")), QStringList({"first", "second", "third"}));
    EXPECT_EQ(descsOf(onDay("2026-12-14")), QStringList({"other day"}));
    // ReadAppointRows reads the file directly, without DataControl, so these checks show what was
    // actually stored: a QDate is written as ISO text and StyleSet as given.
    const auto rows = ReadAppointRows(path);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].date, "2026-12-13");
    EXPECT_EQ(rows[0].style, "Event");
}

// The two tags differ only in the last millisecond digit, so the edit has to reach the second row
// by exact tag and leave the first untouched.
TEST_F(DataControlTest, EditByTagChangesThatRowOnly) {
    add("2026-12-13T19:08:15.000", QDate(2026, 12, 13), "one");
    add("2026-12-13T19:08:15.001", QDate(2026, 12, 13), "two");

    data.setSelection(onDay("2026-12-13"));
    ASSERT_TRUE(data.Refresh());
    // FindFirst searches within the record set already loaded by Refresh and makes the match the
    // current row for Edit.
    ASSERT_TRUE(data.FindFirst(withTag("2026-12-13T19:08:15.001")));
    EXPECT_EQ(data.fieldText("Desc"), "two");
    ASSERT_TRUE(data.Edit());
    data.setField("Desc", "two, moved");
    data.setField("BeginTime", "11:00 AM");
    ASSERT_TRUE(data.Update());

    const auto rows = ReadAppointRows(path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].desc, "one");
    EXPECT_EQ(rows[1].desc, "two, moved");
    EXPECT_EQ(rows[1].begin, "11:00 AM");
    // The tag is not among the fields changed, so Update leaves it as it was.
    EXPECT_EQ(rows[1].tag, "2026-12-13T19:08:15.001");
}

// A failed FindFirst leaves no current row: NoMatch is set, the cursor is at the end, and Edit has
// nothing to act on.
TEST_F(DataControlTest, FindFirstWithoutMatchLeavesNoRowToEdit) {
    add("2026-12-13T19:08:15.000", QDate(2026, 12, 13), "one");
    data.setSelection(onDay("2026-12-13"));
    ASSERT_TRUE(data.Refresh());
    EXPECT_FALSE(data.FindFirst(withTag("2026-12-13T19:08:16.000")));
    EXPECT_TRUE(data.NoMatch());
    EXPECT_TRUE(data.Eof());
    EXPECT_FALSE(data.Edit());
}

TEST_F(DataControlTest, DeleteByTagRemovesThatRowOnly) {
    add("2026-12-13T19:08:15.000", QDate(2026, 12, 13), "keep");
    add("2026-12-13T19:08:16.000", QDate(2026, 12, 13), "remove");
    // Selecting by tag makes the row to remove the only row of the record set, so Delete acts on
    // it at once.
    data.setSelection(withTag("2026-12-13T19:08:16.000"));
    ASSERT_TRUE(data.Refresh());
    ASSERT_FALSE(data.Eof());
    ASSERT_TRUE(data.Delete());
    const auto rows = ReadAppointRows(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "keep");
}

TEST_F(DataControlTest, EveryWriteIsOnTheDiskWhenItReturns) {
    testsupport::ArmKillAtWrite(0);  // in front of the file before it is opened
    add("2026-12-13T08:00:00.000", QDate(2026, 12, 13), "added");
    // NotOnDisk lists what was written but not yet on disk; an empty list means the add was
    // durable by the time Update returned.
    EXPECT_EQ(testsupport::NotOnDisk(), QStringList()) << "a row added";

    data.setSelection(withTag("2026-12-13T08:00:00.000"));
    ASSERT_TRUE(data.Refresh());
    ASSERT_TRUE(data.Edit());
    data.setField("Desc", "changed");
    ASSERT_TRUE(data.Update());
    EXPECT_EQ(testsupport::NotOnDisk(), QStringList()) << "a row changed";

    // Refresh runs the same tag selection again, so the changed row is current once more before
    // Delete.
    ASSERT_TRUE(data.Refresh());
    ASSERT_TRUE(data.Delete());
    EXPECT_EQ(testsupport::NotOnDisk(), QStringList()) << "a row deleted";
    EXPECT_TRUE(ReadAppointRows(path).empty());
}

// Tags are compared as exact text. The third case names the same moment without milliseconds and
// finds nothing, so no date parsing happens on a tag.
TEST_F(DataControlTest, ATagFindsTheRowOfThatExactText) {
    add("2026-12-13T19:08:15.000", QDate(2026, 12, 13), "at 15");
    add("2026-12-13T19:08:16.000", QDate(2026, 12, 13), "at 16");
    add("2026-12-13T19:08:16.001", QDate(2026, 12, 13), "at 16 and a bit");
    struct Case {
        const char *name, *tag;
        QStringList found;
    } cases[] = {
        {"to the millisecond", "2026-12-13T19:08:16.001", {"at 16 and a bit"}},
        {"a millisecond before", "2026-12-13T19:08:16.000", {"at 16"}},
        {"another form of the same moment", "2026-12-13T19:08:16", {}},
    };
    // Each tag is tried in two ways: as a selection through descsOf and through FindFirst within
    // the whole day's record set; both must agree.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(descsOf(withTag(c.tag)), c.found);
        data.setSelection(onDay("2026-12-13"));
        ASSERT_TRUE(data.Refresh());
        // FindFirst must succeed exactly when a row is expected; when it does, the current row has
        // to be that row.
        EXPECT_EQ(data.FindFirst(withTag(c.tag)), !c.found.isEmpty());
        if (!c.found.isEmpty()) {
            EXPECT_EQ(data.fieldText("Desc"), c.found.front());
        }
    }
}

// Values containing quotes, comment markers or semicolons must match nothing and change nothing,
// because they reach the query as bound values. Column names cannot be bound, so a name outside
// the shape is refused instead.
TEST_F(DataControlTest, ASelectionsValueIsBoundAndAnUnknownColumnIsRefused) {
    add("2026-12-13T19:08:15.000", QDate(2026, 12, 13), "safe");
    const DataControl::Condition values[] = {
        onDay("2026-12-13' or '1'='1"),
        onDay("2026-12-13\" or 1=1 --"),
        {QStringLiteral("Desc"), QStringLiteral("x'; drop table Appoint; --")},
    };
    // Each value finds no rows, which shows it was compared as text; a refused Refresh would show
    // as the marker instead of an empty list.
    for (const DataControl::Condition &where : values) {
        SCOPED_TRACE(where.value.toStdString());
        EXPECT_EQ(descsOf(where), QStringList());
    }
    data.setSelection({QStringLiteral("Desc; drop table Appoint"), QStringLiteral("x")});
    // A refused selection leaves no record set open, so Eof is true and no earlier row remains
    // current.
    EXPECT_FALSE(data.Refresh());
    EXPECT_EQ(data.lastErrorNumber(), DataControl::errNoSuchField);
    EXPECT_TRUE(data.Eof());
    data.setSelection(onDay("2026-12-13"));
    ASSERT_TRUE(data.Refresh());
    EXPECT_FALSE(data.FindFirst({QStringLiteral("Nothing"), QStringLiteral("x")}));
    EXPECT_EQ(data.lastErrorNumber(), DataControl::errNoSuchField);
    // The single row is still there, so none of the texts above was run as a statement.
    EXPECT_EQ(ReadAppointRows(path).size(), 1u);
}

// Four rows with dates on three days: ids 2 and 4 share one day, and id 1 is on the day after.
TEST_F(DataControlTest, AScanHandsOverTheRowsOfTheSourceWithTheirRowIdsAndEndsAtNoRow) {
    add("2026-12-13T08:00:00.000", QDate(2026, 12, 14), "b");
    add("2026-12-13T08:00:01.000", QDate(2026, 12, 13), "a");
    add("2026-12-13T08:00:02.000", QDate(2026, 12, 15), "c");
    add("2026-12-13T08:00:03.000", QDate(2026, 12, 13), "a2");
    // Each row as "row id date text"; a scan in one piece in the order found.
    const auto scan = [&](const DataControl::Condition &where, DataControl::ScanRange *range) {
        QStringList out;
        data.setSelection(where);
        // ScanToEnd hands each row to the callback as its row id plus one view per requested
        // column, in the order the columns are listed. The lower-case name is accepted here.
        const bool ok = data.ScanToEnd(
            {QStringLiteral("date"), QStringLiteral("Desc")},
            [&](qint64 row, const QByteArrayView *v) {
                out << QString::number(row) + u' ' + QString::fromUtf8(v[0]) + u' ' + QString::fromUtf8(v[1]);
            },
            range);
        // After any scan, whether it stops at the end or at a page limit, the control sits at no
        // row.
        EXPECT_TRUE(data.Eof());
        // Unpaged results are sorted because their order is not asserted; a paged scan keeps its
        // row order. With single-digit ids, the sorted strings fall in row id order.
        if (!range || range->maxRows == 0) out.sort();
        return ok ? out : QStringList{QStringLiteral("<failed>")};
    };
    // Both bounds are inclusive. Rows on the first and second day qualify (ids 2, 4 and 1); id 3,
    // on the third day, does not.
    DataControl::ScanRange twoDays{QStringLiteral("Date"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-14")};
    EXPECT_EQ(scan({}, &twoDays), QStringList({"1 2026-12-14 b", "2 2026-12-13 a", "4 2026-12-13 a2"}));
    // An empty upper bound leaves the range open, so ids 1 and 3 from the second day onward are
    // returned.
    DataControl::ScanRange openEnd{QStringLiteral("Date"), QStringLiteral("2026-12-14"), QString()};
    EXPECT_EQ(scan({}, &openEnd), QStringList({"1 2026-12-14 b", "3 2026-12-15 c"}));
    EXPECT_EQ(scan(onDay("2026-12-13"), nullptr), QStringList({"2 2026-12-13 a", "4 2026-12-13 a2"}));
    // A bound text, never SQL.
    DataControl::ScanRange quoted{QStringLiteral("Date"), QString(), QStringLiteral("2026-12-13' or '1'='1")};
    EXPECT_EQ(scan({}, &quoted), QStringList({"2 2026-12-13 a", "4 2026-12-13 a2"}));

    // In parts of two rows in row order, each going on after the last row read.
    DataControl::ScanRange part;
    part.maxRows = 2;
    QStringList parts;
    // Three calls with the same part: ids 1 and 2 with a count of 2, then ids 3 and 4 with a count
    // of 2, then nothing with a count of 0, which marks the end.
    for (int turn = 0; turn < 3; ++turn) {
        parts += scan({}, &part);
        parts << QString::number(part.rowsRead);
    }
    EXPECT_EQ(parts,
              QStringList({"1 2026-12-14 b", "2 2026-12-13 a", "2", "3 2026-12-15 c", "4 2026-12-13 a2", "2", "0"}));

    data.setSelection({});
    // A column list is checked before any row is read, and an unknown name fails with
    // errNoSuchField.
    EXPECT_FALSE(data.ScanToEnd({QStringLiteral("Desc; drop table Appoint")}, [](qint64, const QByteArrayView *) {}));
    EXPECT_EQ(data.lastErrorNumber(), DataControl::errNoSuchField);
    EXPECT_EQ(ReadAppointRows(path).size(), 4u);
}

// A read beside the program hands every row over in its own thread, in parts
// in row order, and tells its end in this thread. A read cancelled, replaced by
// another or left by a switch to another file is never told, even when its
// thread had finished.
TEST_F(DataControlTest, AReadBesideHandsEveryRowOverAndOnlyTheLatestIsTold) {
    // Dates fall as ids rise, from the fourteenth down to the tenth, so returning rows in id order
    // shows the read follows row order and not date order.
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("2026-12-13T08:00:0%1.000").arg(i), QDate(2026, 12, 14 - i), QStringLiteral("d%1").arg(i));
    QStringList rows;
    // Starts true and is cleared if any row callback runs on the test thread.
    std::atomic<bool> inOtherThread{true};
    QStringList told;
    const std::thread::id here = std::this_thread::get_id();
    // Captures name by value, so each read's end callback labels itself even after start is called
    // again with another name.
    const auto start = [&](const QString &name, int rowsPerPart) {
        rows.clear();
        data.setSelection(onDay("2026-12-13"));
        return data.ScanBeside(
            {QStringLiteral("date"), QStringLiteral("Desc")},
            [&](qint64 row, const QByteArrayView *v) {
                if (std::this_thread::get_id() == here) inOtherThread = false;
                rows << QString::number(row) + u' ' + QString::fromUtf8(v[0]) + u' ' + QString::fromUtf8(v[1]);
            },
            [&, name](bool read) { told << name + (read ? QStringLiteral(" read") : QStringLiteral(" failed")); },
            rowsPerPart);
    };
    // qWaitFor keeps the event loop running until a read's end has been delivered, or gives up
    // after kHangMs.
    const auto waitUntilTold = [&] { return QTest::qWaitFor([&] { return !told.isEmpty(); }, testsupport::kHangMs); };
    const QStringList all{"1 2026-12-14 d0", "2 2026-12-13 d1", "3 2026-12-12 d2", "4 2026-12-11 d3",
                          "5 2026-12-10 d4"};

    // Parts of two, the last one short; parts of five, then an empty one. The
    // whole table whatever the record source.
    for (const int rowsPerPart : {2, 5}) {
        SCOPED_TRACE(rowsPerPart);
        told.clear();
        ASSERT_TRUE(start(QStringLiteral("whole"), rowsPerPart));
        ASSERT_TRUE(waitUntilTold());
        EXPECT_EQ(told, QStringList({"whole read"}));
        EXPECT_EQ(rows, all);
        EXPECT_TRUE(inOtherThread);
        // Once the end has been delivered, the control no longer counts the read as running.
        EXPECT_FALSE(data.scanBesideRunning());
    }

    // A second valid copy, so the switch to another file lands on a working database.
    const QString other = dir.path() + QStringLiteral("/other.mdb");
    ASSERT_TRUE(CopyTemplateDatabase(other));
    struct Case {
        const char *name;
        std::function<void()> after;
    } cases[] = {
        {"cancelled", [&] { data.CancelScanBeside(); }},
        {"replaced", [&] { ASSERT_TRUE(start(QStringLiteral("second"), 4096)); }},
        {"another file", [&] { data.setDatabaseName(other); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have switched to the other file, so each case starts again from
        // the fixture's copy.
        data.setDatabaseName(path);
        told.clear();
        ASSERT_TRUE(start(QStringLiteral("first"), 4096));
        // The first read's thread is done: its end waits for the event loop.
        while (data.scanBesideRunning()) std::this_thread::yield();
        c.after();
        // Only the replacement read may report. Otherwise one turn of the event loop would deliver
        // any pending end of the first read, and none must arrive.
        if (QByteArrayView(c.name) == "replaced") {
            ASSERT_TRUE(waitUntilTold());
            EXPECT_EQ(told, QStringList({"second read"}));
        } else {
            QCoreApplication::processEvents();
            EXPECT_EQ(told, QStringList());
            EXPECT_FALSE(data.scanBesideRunning());
        }
    }

    data.setDatabaseName(path);
    told.clear();
    // An unknown column is refused at the call itself: ScanBeside returns false and sets
    // errNoSuchField, and its end callback is never queued.
    EXPECT_FALSE(data.ScanBeside(
        {QStringLiteral("Desc; drop table Appoint")}, [](qint64, const QByteArrayView *) {},
        [&](bool) { told << QStringLiteral("told"); }));
    EXPECT_EQ(data.lastErrorNumber(), DataControl::errNoSuchField);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, QStringList());
    // All five rows remain, so the refused name was never run.
    EXPECT_EQ(ReadAppointRows(path).size(), 5u);
}

// Held, a read beside the program starts only when released, however many
// turns the event loop runs; a held read cancelled never starts. Its thread
// runs at a priority below the window's, and not at the lowest, where the
// window would wait long for what it holds.
TEST_F(DataControlTest, AHeldReadBesideStartsOnReleaseInAThreadOfLowPriority) {
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("2026-12-13T08:00:0%1.000").arg(i), QDate(2026, 12, 14), QStringLiteral("d%1").arg(i));
    std::atomic<int> visited{0};
    // On Linux, getpriority with the calling thread's id reads that thread's own nice value,
    // recorded here from inside the row callback.
    std::atomic<int> niceness{0};
    QStringList told;
    const auto start = [&] {
        data.setSelection({});
        return data.ScanBeside(
            {QStringLiteral("Desc")},
            [&](qint64, const QByteArrayView *) {
                ++visited;
                niceness = getpriority(PRIO_PROCESS, id_t(gettid()));
            },
            [&](bool read) { told << (read ? QStringLiteral("read") : QStringLiteral("failed")); });
    };

    // While held, a read is queued but no thread begins work on it.
    data.holdBesideWork(true);
    ASSERT_TRUE(start());
    // A held read that is cancelled is dropped: it no longer counts as running, and it is not
    // started again later.
    data.CancelScanBeside();
    EXPECT_FALSE(data.scanBesideRunning());
    ASSERT_TRUE(start());
    // Twenty event-loop turns with the hold still on must deliver no rows and no end, while the
    // read still counts as running.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(visited, 0);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(data.scanBesideRunning());

    data.holdBesideWork(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, testsupport::kHangMs));
    EXPECT_EQ(told, QStringList({"read"}));
    EXPECT_EQ(visited, 3);
    // A nice value of 0 is normal priority and 19 is the lowest Linux allows, so the read must run
    // strictly between them.
    EXPECT_GT(niceness, 0);
    EXPECT_LT(niceness, 19);
}

// Each text's last row with a style set, in text order, whether an index
// leads with the texts or not: a later row without a style is passed over, a
// text whose rows have none is skipped, texts outside the span are left out,
// and the bounds are values, never SQL.
TEST_F(DataControlTest, TheLastRowOfEachTextIsFoundWithOrWithoutAnIndex) {
    // t8's date ends with a space, so as text it sorts after the plain date of t2 and before the
    // next day, forming a text of its own.
    testsupport::InsertAppointRows(path, {
                                             {"t1", "2026-12-13", "09:00 AM", "10:00 AM", "a", "Meeting"},
                                             {"t2", "2026-12-14", "09:00 AM", "10:00 AM", "b", "Event"},
                                             {"t3", "2026-12-13", "09:00 AM", "10:00 AM", "c", "Vacation"},
                                             {"t4", "2026-12-13", "09:00 AM", "10:00 AM", "d", ""},
                                             {"t5", "2026-12-15", "09:00 AM", "10:00 AM", "e", ""},
                                             {"t6", "2026-12-16", "09:00 AM", "10:00 AM", "f", "Other"},
                                             {"t7", "2026-12-12", "09:00 AM", "10:00 AM", "g", "Other"},
                                             {"t8", "2026-12-14 ", "09:00 AM", "10:00 AM", "h", "Meeting"},
                                         });
    // The delivered file has an index of the dates and style sets; the others
    // have one of the dates alone, or none.
    const auto copyWithout = [&](const char *name, const char *drop) {
        const QString copy = dir.path() + u'/' + QLatin1String(name);
        EXPECT_TRUE(QFile::copy(path, copy));
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(copy).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, drop, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return copy;
    };
    const QString datesOnly = copyWithout("dates.mdb", "DROP INDEX AppointMarks");
    const QString unindexed = copyWithout("unindexed.mdb", "DROP INDEX AppointByDate; DROP INDEX AppointMarks");
    // LastRowOfEach groups by the first column within the inclusive text span and reports, for
    // each group, the last row whose second column is not empty. v[0] is the group value and v[1]
    // is the style.
    const auto last = [&](const QString &from, const QString &to) {
        QStringList out;
        data.setSelection({});
        const bool ok = data.LastRowOfEach(
            QStringLiteral("date"), from, to, QStringLiteral("styleset"), [&](qint64 row, const QByteArrayView *v) {
                out << QString::number(row) + u' ' + QString::fromUtf8(v[0]) + u'|' + QString::fromUtf8(v[1]);
            });
        return ok ? out : QStringList{QStringLiteral("<failed>")};
    };
    for (const QString &file : {path, datesOnly, unindexed}) {
        SCOPED_TRACE(file.toStdString());
        data.setDatabaseName(file);
        // Among t1, t3 and t4 on the first day, t4 has no style, so id 3 is reported. t2 stands
        // alone on the next day. t8 forms its own text. t5 has no style and is skipped. t6 and t7
        // fall outside the span.
        EXPECT_EQ(last(QStringLiteral("2026-12-13"), QStringLiteral("2026-12-15")),
                  QStringList({"3 2026-12-13|Vacation", "2 2026-12-14|Event", "8 2026-12-14 |Meeting"}));
        EXPECT_EQ(last(QStringLiteral("2026-12-12"), QStringLiteral("2026-12-13' or '1'='1")),
                  QStringList({"7 2026-12-12|Other", "3 2026-12-13|Vacation"}));
        EXPECT_EQ(last(QStringLiteral("2027-01-01"), QStringLiteral("2027-01-31")), QStringList());
        // A lower bound above the upper bound selects nothing and is not an error.
        EXPECT_EQ(last(QStringLiteral("2026-12-13"), QStringLiteral("2026-12-12")), QStringList());
    }
    // The second column name is checked against the shape like any other and refused.
    EXPECT_FALSE(data.LastRowOfEach(QStringLiteral("Date"), QStringLiteral("a"), QStringLiteral("b"),
                                    QStringLiteral("StyleSet; drop table Appoint"),
                                    [](qint64, const QByteArrayView *) {}));
    EXPECT_EQ(data.lastErrorNumber(), DataControl::errNoSuchField);
    EXPECT_EQ(ReadAppointRows(path).size(), 8u);
}

// A row is named by its row id: a selection of one id reads that row alone,
// whatever its values share with others, and a store tells the id of the row
// it stored.
TEST_F(DataControlTest, ARowIsSelectedByItsRowIdAndAStoreTellsItsRowId) {
    // All three rows share the same tag and date, so only the row id tells them apart.
    std::vector<qint64> ids;
    for (const char *desc : {"one", "two", "three"}) {
        add("2026-12-13T08:00:00.000", QDate(2026, 12, 13), desc);
        // The id of the row just added by Update, read before the next add replaces it.
        ids.push_back(data.storedRowId());
    }
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_GT(ids[0], 0);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);

    // A Condition with only rowId set selects that row and no others.
    DataControl::Condition second;
    second.rowId = ids[1];
    data.setSelection(second);
    ASSERT_TRUE(data.Refresh());
    ASSERT_FALSE(data.Eof());
    EXPECT_EQ(data.rowId(), ids[1]);
    EXPECT_EQ(data.fieldText("Desc"), "two");
    ASSERT_TRUE(data.Edit());
    data.setField("Desc", "two, moved");
    ASSERT_TRUE(data.Update());
    // Updating an edited row reports that row's existing id, not a new one.
    EXPECT_EQ(data.storedRowId(), ids[1]);
    data.MoveNext();
    EXPECT_TRUE(data.Eof());
    // With no current row, rowId() returns 0.
    EXPECT_EQ(data.rowId(), 0);

    // With a column as well, both must hold.
    EXPECT_EQ(descsOf({QStringLiteral("Desc"), QStringLiteral("one"), ids[0]}), QStringList({"one"}));
    EXPECT_EQ(descsOf({QStringLiteral("Desc"), QStringLiteral("one"), ids[2]}), QStringList());
    DataControl::Condition gone;
    // An id that no row has selects nothing, and Refresh still succeeds; the list is empty rather
    // than the refusal marker.
    gone.rowId = ids[2] + 100;
    EXPECT_EQ(descsOf(gone), QStringList());
    const auto rows = ReadAppointRows(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].desc, "one");
    EXPECT_EQ(rows[1].desc, "two, moved");
    EXPECT_EQ(rows[2].desc, "three");
}

// A selection naming a partial index of the shape reads the rows it holds; a
// name the shape does not give is refused. A sound file that lacks the index
// gets it from the check of the file.
TEST_F(DataControlTest, ASelectionOfAPartialIndexReadsTheRowsItHolds) {
    // Only t1 has a date in the stored yyyy-MM-dd form. t2 and t3 use other forms, and t4 has no
    // date.
    testsupport::InsertAppointRows(path, {
                                             {"t1", "2026-12-13", "09:00 AM", "10:00 AM", "stored form", "Event"},
                                             {"t2", "12/13/26", "09:00 AM", "10:00 AM", "short", "Event"},
                                             {"t3", "2026-12-13 00:00:00", "09:00 AM", "10:00 AM", "timed", "Event"},
                                             {"t4", QString(), "09:00 AM", "10:00 AM", "no date", "Event"},
                                         });
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // The file is left without the index, and setDatabaseName then reopens it, so its absence is
    // seen when the file is opened again.
    ASSERT_EQ(sqlite3_exec(db, "DROP INDEX AppointOtherDates", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    data.setDatabaseName(path);

    DataControl::Condition otherDates;
    otherDates.index = QStringLiteral("AppointOtherDates");
    // The undated row is not returned: in SQLite, NOT applied to a NULL GLOB result stays NULL,
    // and a partial index leaves out rows whose condition is NULL.
    EXPECT_EQ(descsOf(otherDates), QStringList({"short", "timed"}));
    QStringList scanned;
    data.setSelection(otherDates);
    ASSERT_TRUE(data.ScanToEnd({QStringLiteral("Date")},
                               [&](qint64, const QByteArrayView *v) { scanned << QString::fromUtf8(v[0]); }));
    scanned.sort();
    EXPECT_EQ(scanned, QStringList({"12/13/26", "2026-12-13 00:00:00"}));

    DataControl::Condition unknown;
    // AppointMarks exists in the file but is not among the shape's partial indexes, so naming it
    // is refused with errRefusedSource rather than errNoSuchField.
    unknown.index = QStringLiteral("AppointMarks");  // an index of every row
    data.setSelection(unknown);
    EXPECT_FALSE(data.Refresh());
    EXPECT_EQ(data.lastErrorNumber(), DataControl::errRefusedSource);

    // The check of the file, beside the program, makes the index again.
    data.holdBesideWork(false);
    // Reads the index definition over a separate read-only connection. The busy timeout lets it
    // wait while the check may be holding the file for writing.
    const auto indexSql = [&] {
        sqlite3 *check = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &check, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(check, 10000);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(check, "SELECT sql FROM sqlite_master WHERE name = 'AppointOtherDates'", -1, &st, nullptr);
        QString sql;
        if (sqlite3_step(st) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(check);
        return sql;
    };
    // Polls until the definition appears, allowing up to a minute for the check to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indexSql().isEmpty(); }, 60000));
    EXPECT_TRUE(indexSql().contains(QLatin1String("WHERE NOT (\"Date\" GLOB"))) << indexSql().toStdString();
}

// The change mark tells the file as the last read found it: it stays while
// nothing is stored, moves with a change this connection or another stores
// once a read finds it, and moves when the file is opened again.
TEST_F(DataControlTest, TheChangeMarkMovesWithEveryChangeAReadFindsAndWithEveryOpening) {
    // With no file opened yet, the mark is 0.
    EXPECT_EQ(data.ChangeMark(), 0) << "no file open yet";
    const auto read = [&] {
        data.setSelection({});
        EXPECT_TRUE(data.Refresh());
        return data.ChangeMark();
    };
    // The first read opens the file and sets a mark that is not 0; a second read with nothing
    // stored must return the same value.
    const qint64 first = read();
    EXPECT_NE(first, 0);
    EXPECT_EQ(read(), first);

    add("2026-12-13T08:00:00.000", QDate(2026, 12, 13), "mine");
    const qint64 afterMine = read();
    EXPECT_NE(afterMine, first);

    // InsertAppointRows writes through its own connection, so the mark must also move for a change
    // this control did not make.
    testsupport::InsertAppointRows(path, {{"t2", "2026-12-13", "09:00 AM", "10:00 AM", "theirs", "Event"}});
    const qint64 afterTheirs = read();
    EXPECT_NE(afterTheirs, afterMine);
    EXPECT_EQ(read(), afterTheirs);

    // Setting the same name again reopens the file. The new mark must differ from every earlier
    // one, even though the contents are unchanged.
    data.setDatabaseName(path);
    const qint64 reopened = read();
    EXPECT_NE(reopened, 0);
    for (const qint64 before : {first, afterMine, afterTheirs}) EXPECT_NE(reopened, before);

    // A failed open resets the mark to 0. The answered box is the not-found report this failure
    // raises.
    data.setDatabaseName(dir.path() + QStringLiteral("/missing.mdb"));
    boxes.answer(dialogs::vbOK);
    data.setSelection({});
    EXPECT_FALSE(data.Refresh());
    EXPECT_EQ(data.ChangeMark(), 0);
}

TEST_F(DataControlTest, QuotedTextIsAValueNeverSql) {
    // The apostrophe and semicolon are stored and matched as ordinary characters, and the row
    // count shows nothing else ran.
    add("2026-12-13T19:08:15.000", QDate(2026, 12, 13), "O'Brien; drop table Appoint");
    EXPECT_EQ(descsOf({QStringLiteral("Desc"), QStringLiteral("O'Brien; drop table Appoint")}),
              QStringList({"O'Brien; drop table Appoint"}));
    EXPECT_EQ(ReadAppointRows(path).size(), 1u);
}

TEST_F(DataControlTest, MissingFileIsReportedOnceAndNeverCreated) {
    const QString missing = dir.path() + QStringLiteral("/elsewhere/ruq.mdb");
    data.setDatabaseName(missing);
    std::vector<int> reported;
    // The handler receives the error number and a response it may change; it leaves the response
    // as it is, so the box is still shown.
    QObject::connect(&data, &DataControl::Error, [&](int number, int &) { reported.push_back(number); });
    boxes.answer(dialogs::vbOK);
    data.setSelection({});
    EXPECT_FALSE(data.Refresh());
    EXPECT_TRUE(data.Eof());
    // Later failures on the same missing file, including AddNew, fail quietly: one Error and one
    // box in total.
    EXPECT_FALSE(data.Refresh());
    EXPECT_FALSE(data.AddNew());
    EXPECT_EQ(reported, std::vector<int>{DataControl::errFileNotFound});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(missing));
    // Opening never creates a missing file or its folder.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(DataControlTest, APlannerFileThatIsNoFileIsReportedWithTheReason) {
    QDir(dir.path()).mkpath(QStringLiteral("folder.mdb"));
    struct Case {
        const char *name;
        QString path;
        QString reason;
    } cases[] = {
        {"missing", dir.path() + QStringLiteral("/gone.mdb"), QStringLiteral("No such file or directory.")},
        {"in a missing folder", dir.path() + QStringLiteral("/gone/ruq.mdb"),
         QStringLiteral("The folder %1/gone does not exist.").arg(dir.path())},
        {"a folder", dir.path() + QStringLiteral("/folder.mdb"), QStringLiteral("It is a folder, not a file.")},
        {"a device", QStringLiteral("/dev/null"), QStringLiteral("It is not an ordinary file.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh control for each case, so no earlier report for the same file can hold this one
        // back.
        DataControl named{testsupport::AppointShape()};
        named.setDatabaseName(c.path);
        named.setSelection({});
        boxes.answer(dialogs::vbOK);
        EXPECT_FALSE(named.Refresh());
        EXPECT_EQ(named.lastErrorNumber(), DataControl::errFileNotFound);
        ASSERT_FALSE(boxes.shown().empty());
        // The message is the quoted path followed by one sentence that tells a missing file, a
        // missing folder, a folder and a non-regular file such as a character device apart.
        EXPECT_EQ(boxes.shown().back().text, QStringLiteral("Could not find file '%1'. %2").arg(c.path, c.reason));
    }
}

// With no name set, Refresh fails with errNotOpen and no box is shown, since there is no file to
// report.
TEST_F(DataControlTest, WithoutADatabaseNameNothingIsReported) {
    DataControl unnamed{testsupport::AppointShape()};
    unnamed.setSelection({});
    EXPECT_FALSE(unnamed.Refresh());
    EXPECT_TRUE(unnamed.Eof());
    EXPECT_EQ(unnamed.lastErrorNumber(), DataControl::errNotOpen);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataControlTest, ErrorHandlerCanSilenceTheMessage) {
    // 4096 bytes of text have no SQLite header, so the open fails as not a database rather than as
    // a missing file.
    QFile junk(dir.path() + QStringLiteral("/junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    data.setDatabaseName(junk.fileName());
    int seen = 0;
    // Setting the response to dataErrContinue suppresses the box while the Error signal still
    // carries the number.
    QObject::connect(&data, &DataControl::Error, [&](int number, int &response) {
        seen = number;
        response = DataControl::dataErrContinue;
    });
    EXPECT_FALSE(data.Refresh());
    EXPECT_EQ(seen, DataControl::errNotADatabase);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataControlTest, PointingAtAnotherFileReportsAgainForIt) {
    data.setDatabaseName(dir.path() + "/a/ruq.mdb");
    int reports = 0;
    QObject::connect(&data, &DataControl::Error, [&](int, int &response) {
        ++reports;
        response = DataControl::dataErrContinue;
    });
    // The second Refresh of the same missing file is not reported again; switching to b counts as
    // new, which makes two reports in all.
    data.Refresh();
    data.Refresh();
    data.setDatabaseName(dir.path() + "/b/ruq.mdb");
    data.Refresh();
    EXPECT_EQ(reports, 2);
    data.setDatabaseName(path);
    // Pointing back at a valid file opens normally after the earlier failures.
    EXPECT_TRUE(data.Refresh());
}

// Milliseconds are always written with three digits: 7 ms becomes .007, so tags of the same moment
// compare equal as text.
TEST(DataControlLiterals, DateTimesAreStoredToTheMillisecond) {
    EXPECT_EQ(DataControl::CanonicalDateTime(QDateTime(QDate(2026, 12, 13), QTime(19, 8, 15, 7))),
              "2026-12-13T19:08:15.007");
}

}  // namespace
