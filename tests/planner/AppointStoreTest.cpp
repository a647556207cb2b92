// The planner's store on its own, without a window: a day's appointments
// whatever form their date is stored in, and the day marks agreeing with them;
// edits and removals that reach exactly the row read; new appointments in the
// stored form; and two stores on one file, as two running copies, telling each
// other's changes instead of overwriting them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

#include "planner/rules/AppointStore.h"
#include "planner/rules/AppointTable.h"
#include "platform/datacontrol/DataControl.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/TestSupport.h"

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace appointstoretest {

using planner::Appointment;
using planner::AppointStore;
using Outcome = planner::AppointStore::Outcome;
using testsupport::AppointRow;
using testsupport::InsertAppointRows;
using testsupport::ReadAppointRows;

namespace {

const QDate kDay(2031, 3, 4);

// One running copy's store, with its own connection to the file.
struct Copy {
    AppointStore store;
    explicit Copy(const QString &path) { store.useFile(path); }

    std::vector<Appointment> day(const QDate &d) {
        std::vector<Appointment> rows;
        EXPECT_TRUE(store.dayAppointments(d, &rows)) << store.lastError().toStdString();
        return rows;
    }
};

QStringList descs(const std::vector<Appointment> &rows) {
    QStringList out;
    for (const Appointment &a : rows) out << a.desc;
    return out;
}
QStringList descs(const std::vector<AppointRow> &rows) {
    QStringList out;
    for (const AppointRow &r : rows) out << r.desc;
    return out;
}

class AppointStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::CopyTemplateDatabase(path)); }

    testsupport::ScriptedDialogs boxes;
    testsupport::FixedClock clock{QDateTime(QDate(2031, 3, 1), QTime(12, 0))};
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/ruq.mdb");
};

// Each stored date text and the day it names (none for an invalid one): the day
// view shows the row on that day and no other, and the marks mark that day.
struct DateForm {
    const char *stored;
    QDate day;
};
const DateForm kForms[] = {
    {"2031-03-04", kDay},
    {"2031-03-04 00:00:00", kDay},
    {"2031-03-04T09:30:00", kDay},
    {"03/04/31", kDay},
    {"3/4/31", kDay},
    {"03/04/2031", kDay},
    {"2031-3-4", kDay},
    {"March 4, 2031", kDay},
    {"2031-03-05", QDate(2031, 3, 5)},
    {"3/5/2031 10:00 AM", QDate(2031, 3, 5)},
    {"2031-3-5", QDate(2031, 3, 5)},
    {"2031-02-30", QDate()},
    {"someday", QDate()},
    {"", QDate()},
};

TEST_F(AppointStoreTest, ADaysAppointmentsAreItsRowsInRowOrderWhateverFormTheirDateHas) {
    std::vector<AppointRow> rows;
    for (const DateForm &f : kForms)
        rows.push_back({QStringLiteral("t"), QString::fromLatin1(f.stored), "09:00 AM", "10:00 AM",
                        QString::fromLatin1(f.stored), "Event"});
    rows.push_back({"t", QString(), "09:00 AM", "10:00 AM", "no date", "Event"});
    InsertAppointRows(path, rows);
    Copy copy(path);

    std::map<QDate, QStringList> expected;
    for (const DateForm &f : kForms)
        if (f.day.isValid()) expected[f.day] << QString::fromLatin1(f.stored);
    for (const auto &[day, texts] : expected) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const std::vector<Appointment> shown = copy.day(day);
        EXPECT_EQ(descs(shown), texts);
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i - 1].row, shown[i].row);
        for (const Appointment &a : shown) EXPECT_EQ(a.date, a.desc) << "the date as stored";
    }
    EXPECT_TRUE(copy.day(QDate(2031, 3, 6)).empty());
    EXPECT_TRUE(copy.day(QDate(2031, 3, 3)).empty());
}

// A day is marked exactly when its view shows rows: the marks read every date
// by the same rule as the day's appointments, at once and beside the program.
TEST_F(AppointStoreTest, TheMarksAndTheDayAppointmentsAgreeOnEachRowsDay) {
    std::vector<AppointRow> rows;
    for (const DateForm &f : kForms)
        rows.push_back(
            {"t", QString::fromLatin1(f.stored), "09:00 AM", "10:00 AM", "x", QString::fromLatin1(f.stored)});
    InsertAppointRows(path, rows);
    Copy copy(path);

    std::map<QDate, QString> expected;  // each day's last row's style
    for (const DateForm &f : kForms)
        if (f.day.isValid()) expected[f.day] = QString::fromLatin1(f.stored);
    const auto marked = [](planner::DayMarks &marks) {
        std::map<QDate, QString> out;
        marks.forEach([&out](const QDate &day, const QString &style) { out[day] = style; });
        return out;
    };
    planner::DayMarks atOnce;
    ASSERT_TRUE(copy.store.readMarks(atOnce));
    EXPECT_EQ(marked(atOnce), expected);

    auto beside = std::make_shared<planner::DayMarks>();
    bool done = false, read = false;
    ASSERT_TRUE(copy.store.readMarksBeside(beside, [&](bool all) {
        done = true;
        read = all;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    EXPECT_TRUE(read);
    EXPECT_EQ(marked(*beside), expected);

    for (const auto &[day, style] : expected) EXPECT_FALSE(copy.day(day).empty());
    // Each row alone: the day its mark names is the day whose view shows it.
    for (const DateForm &f : kForms) {
        SCOPED_TRACE(f.stored);
        planner::DayMarks one;
        const QByteArray text(f.stored);
        one.add(1, text, "Event");
        const auto days = marked(one);
        EXPECT_EQ(days.empty() ? QDate() : days.begin()->first, f.day);
        EXPECT_EQ(planner::appoint::DayOf(QString::fromLatin1(f.stored)), f.day);
    }
}

// Rows another tool wrote share a tag or have none: an edit and a removal reach
// the row read, by its identity in the file, and no other.
TEST_F(AppointStoreTest, AnEditOrARemovalReachesExactlyTheRowRead) {
    struct Case {
        const char *name;
        QString tag;
    } cases[] = {{"a shared tag", QStringLiteral("2031-03-01T08:00:00.000")},
                 {"an empty tag", QStringLiteral("")},
                 {"no tag", QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(path) && testsupport::CopyTemplateDatabase(path));
        InsertAppointRows(path, {{c.tag, "2031-03-04", "09:00 AM", "10:00 AM", "first", "Event"},
                                 {c.tag, "03/04/31", "11:00 AM", "12:00 PM", "second", "Meeting"},
                                 {c.tag, "2031-03-04", "01:00 PM", "02:00 PM", "third", "Event"}});
        Copy copy(path);
        const std::vector<Appointment> shown = copy.day(kDay);
        ASSERT_EQ(descs(shown), QStringList({"first", "second", "third"}));

        const AppointStore::Result changed = copy.store.change(shown[1], {"11:30 AM", "12:30 PM", "second, moved"});
        ASSERT_EQ(changed.outcome, Outcome::Done) << copy.store.lastError().toStdString();
        EXPECT_EQ(changed.row.row, shown[1].row);
        auto rows = ReadAppointRows(path);
        EXPECT_EQ(descs(rows), QStringList({"first", "second, moved", "third"}));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].begin, "11:30 AM");
        EXPECT_EQ(rows[1].style, "Event");
        EXPECT_EQ(rows[1].date, "03/04/31") << "the date keeps its form";
        EXPECT_EQ(rows[1].tag, c.tag);
        EXPECT_EQ(rows[1].tag.isNull(), c.tag.isNull());
        EXPECT_EQ(copy.day(kDay)[1], changed.row) << "what a change returns is what a load reads";

        EXPECT_EQ(copy.store.remove(shown[2]).outcome, Outcome::Done);
        EXPECT_EQ(descs(ReadAppointRows(path)), QStringList({"first", "second, moved"}));
        EXPECT_EQ(copy.store.remove(changed.row).outcome, Outcome::Done);
        EXPECT_EQ(descs(ReadAppointRows(path)), QStringList({"first"}));
        EXPECT_EQ(descs(copy.day(kDay)), QStringList({"first"}));
    }
}

// What this program adds keeps the stored form: the day as yyyy-MM-dd, a tag of
// its own as an ISO date-time, even for rows added within one millisecond, and
// the style set "Event".
TEST_F(AppointStoreTest, AddedAppointmentsTakeTheStoredFormAndTagsOfTheirOwn) {
    Copy copy(path);
    std::vector<Appointment> added;
    for (const char *desc : {"one", "two", "three"}) {
        const AppointStore::Result r = copy.store.add(kDay, {"9:00 AM", "10:00 AM", QString::fromLatin1(desc)});
        ASSERT_EQ(r.outcome, Outcome::Done) << copy.store.lastError().toStdString();
        added.push_back(r.row);
    }
    const auto rows = ReadAppointRows(path);
    ASSERT_EQ(rows.size(), 3u);
    std::set<QString> tags;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].date, "2031-03-04");
        EXPECT_EQ(rows[i].style, "Event");
        EXPECT_TRUE(QDateTime::fromString(rows[i].tag, Qt::ISODateWithMs).isValid()) << rows[i].tag.toStdString();
        EXPECT_EQ(rows[i].tag, added[i].tag);
        tags.insert(rows[i].tag);
    }
    EXPECT_EQ(tags.size(), 3u);
    EXPECT_EQ(copy.day(kDay), added);
}

// Two copies on one file, each with the day loaded: the later save finds the
// row changed or removed by the earlier and is told, with the row as it stands;
// it then stores over the values it was told, or adds its own.
TEST_F(AppointStoreTest, TwoCopiesAreToldOfEachOthersChangesAndRemovals) {
    InsertAppointRows(path, {{"t1", "2031-03-04", "09:00 AM", "10:00 AM", "Dentist", "Event"},
                             {"t2", "2031-03-04", "11:00 AM", "12:00 PM", "Lunch", "Event"}});
    Copy first(path), second(path);
    const std::vector<Appointment> mine = first.day(kDay), theirs = second.day(kDay);
    ASSERT_EQ(descs(mine), QStringList({"Dentist", "Lunch"}));

    // A change after their change.
    const AppointStore::Result stored = second.store.change(theirs[0], {"10:00 AM", "11:00 AM", "Dentist moved"});
    ASSERT_EQ(stored.outcome, Outcome::Done);
    const AppointStore::Result told = first.store.change(mine[0], {"09:00 AM", "10:00 AM", "Dentist at nine"});
    EXPECT_EQ(told.outcome, Outcome::ChangedElsewhere);
    EXPECT_EQ(told.row, stored.row) << "the row as the other copy left it";
    EXPECT_EQ(descs(ReadAppointRows(path)), QStringList({"Dentist moved", "Lunch"}));
    // Keeping mine stores over what was told.
    const AppointStore::Result kept = first.store.change(told.row, {"09:00 AM", "10:00 AM", "Dentist at nine"});
    EXPECT_EQ(kept.outcome, Outcome::Done);
    EXPECT_EQ(descs(ReadAppointRows(path)), QStringList({"Dentist at nine", "Lunch"}));
    // Their removal of a row they see changed is refused and told in turn.
    EXPECT_EQ(second.store.remove(stored.row).outcome, Outcome::ChangedElsewhere);
    EXPECT_EQ(descs(ReadAppointRows(path)), QStringList({"Dentist at nine", "Lunch"}));

    // A change and a removal after their removal.
    ASSERT_EQ(second.store.remove(theirs[1]).outcome, Outcome::Done);
    EXPECT_EQ(first.store.change(mine[1], {"11:00 AM", "12:00 PM", "Lunch, long"}).outcome, Outcome::RemovedElsewhere);
    EXPECT_EQ(first.store.remove(mine[1]).outcome, Outcome::RemovedElsewhere);
    EXPECT_EQ(descs(ReadAppointRows(path)), QStringList({"Dentist at nine"}));

    // What one adds the other's next load shows.
    ASSERT_EQ(first.store.add(kDay, {"3:00 PM", "4:00 PM", "Call"}).outcome, Outcome::Done);
    EXPECT_EQ(descs(second.day(kDay)), QStringList({"Dentist at nine", "Call"}));
}

// Rows of another date form that another program adds or removes later are
// found, or no longer shown, at the next load of their day.
TEST_F(AppointStoreTest, RowsOfOtherFormsWrittenLaterByAnotherProgramAreFound) {
    Copy copy(path);
    EXPECT_TRUE(copy.day(kDay).empty());
    InsertAppointRows(path, {{"t1", "03/04/31", "09:00 AM", "10:00 AM", "theirs", "Event"}});
    EXPECT_EQ(descs(copy.day(kDay)), QStringList({"theirs"}));
    ASSERT_EQ(copy.store.add(kDay, {"11:00 AM", "12:00 PM", "mine"}).outcome, Outcome::Done);
    EXPECT_EQ(descs(copy.day(kDay)), QStringList({"theirs", "mine"}));

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE Appoint SET \"Date\" = '3/5/2031' WHERE \"Desc\" = 'theirs'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(descs(copy.day(kDay)), QStringList({"mine"}));
    EXPECT_EQ(descs(copy.day(kDay.addDays(1))), QStringList({"theirs"}));
}

TEST_F(AppointStoreTest, AFileThatCannotBeReadShowsNothingAndStoresNothing) {
    Copy copy(dir.path() + QStringLiteral("/missing.mdb"));
    boxes.answer(dialogs::vbOK);
    std::vector<Appointment> rows{Appointment{}};
    EXPECT_FALSE(copy.store.dayAppointments(kDay, &rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(copy.store.add(kDay, {"9:00 AM", "10:00 AM", "lost?"}).outcome, Outcome::Failed);
    EXPECT_FALSE(copy.store.lastError().isEmpty());
    EXPECT_EQ(boxes.shown().size(), 1u) << "the missing file is told once";
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/missing.mdb")));
}

// A day view's block carries the appointment it shows; read as text, the tag.
TEST(AppointStoreBlockTag, ABlockCarriesItsAppointmentAndReadsAsItsTag) {
    const Appointment a{42, "2031-03-01T08:00:00.000", "03/04/31", "09:00 AM", "10:00 AM", "Dentist", "Event"};
    const QVariant tag = planner::BlockTag(a);
    EXPECT_EQ(tag.toString(), a.tag);
    EXPECT_EQ(planner::AppointmentOfBlock(tag), a);
    EXPECT_EQ(planner::AppointmentOfBlock(QVariant(QStringLiteral("2031-03-01T08:00:00.000"))).row, 0);
    EXPECT_EQ(planner::AppointmentOfBlock(QVariant()).row, 0);
}

}  // namespace

}  // namespace appointstoretest
