// The scheduling commands: the picker's wait, the appointment text, the stamp of
// the contact's entry, the added row and the refreshed views; and what happens
// when the picker is cancelled, the contact is missing or the planner refuses.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <set>

#include "books/rules/BookFile.h"
#include "planner/Schedule.h"
#include "planner/Scheduling.h"
#include "planner/WeekataGlance.h"
#include "platform/clock/Clock.h"
#include "tests/planner/PlannerHarness.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using shell::Calendar;
using namespace planner;

using planner::ScheduleCommand;
using planner::ScheduleResult;
using plannertest::Harness;
using plannertest::ReadRows;
using plannertest::Row;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace schedulingtest {

namespace {

// With the clock fixed here, the picker offers 14:30 to 15:30, which the rows store as 02:30 PM
// and 03:30 PM. The rows take their date from kShown, the day set on the month view.
const QDateTime kNow(QDate(2026, 12, 10), QTime(14, 30));
const QDate kShown(2026, 12, 13);

// The home phone ends every appointment text, so each test contact carries one.
books::ContactRecord PersonWithPhone(const QString &last, const QString &first, const QString &home) {
    auto r = testsupport::Person(last, first);
    r.set(books::Field::HomePhone, home);
    return r;
}

void settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Clicks Apply. This is the default picker action of run.
void apply(Schedule *s) {
    QTest::mouseClick(s->Command2, Qt::LeftButton);
}

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        h.month->setDate(kShown);
        // A picker nobody answers would leave the command waiting: fail instead.
        guard.setSingleShot(true);
        // If the command still waits after ten seconds, the handler reports a failure and unloads
        // the picker, which ends the wait so the test can finish instead of hanging.
        guard.setInterval(10000);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the command was still waiting";
            if (Schedule *s = Schedule::Existing()) s->Unload();
        });
    }
    void TearDown() override {
        if (Schedule *s = Schedule::Existing()) s->Unload();
        settle();
    }

    // The book the tests write contacts into, and the one the default bookFile selects for
    // reading.
    QString bookPath() const { return h.home.dataFolder() + QStringLiteral("/DATAY.RUQ"); }

    planner::SchedulingContext context() {
        // Each callback reads the members when called, not when the context is built. A change to
        // line or bookFile made while the picker is open therefore takes effect. The pane-switch
        // callback counts calls and records whether a picker already existed at that moment.
        return {&h.c,
                [this] {
                    ++paneSwitches;
                    pickerOpenAtSwitch = Schedule::Existing() != nullptr;
                },
                [this] { return books::ContactEntryOfKey(line); }, &h.window, [this] { return bookFile; }};
    }

    // What the user does in the picker once the command waits for it.
    void inPicker(const std::function<void(Schedule *)> &act) {
        // RunScheduleCommand blocks until the picker is answered, so the action is queued
        // beforehand. A zero-delay timer runs it once the command's wait processes events, by
        // which time the picker is open.
        QTimer::singleShot(0, &h.window, [act] {
            Schedule *s = Schedule::Existing();
            if (!s) {
                ADD_FAILURE() << "no picker open";
                return;
            }
            act(s);
        });
    }

    // The guard runs only around the blocking call, so a command that returns at once never trips
    // it.
    ScheduleResult run(ScheduleCommand command, const std::function<void(Schedule *)> &act = apply) {
        inPicker(act);
        guard.start();
        const ScheduleResult r = planner::RunScheduleCommand(command, context());
        guard.stop();
        return r;
    }

    testsupport::FixedClock clock{kNow};
    testsupport::ScriptedDialogs boxes;
    Harness h;
    QTimer guard;
    QString line = QStringLiteral("Adazed, Zorav");
    QString bookFile = books::YellowBookFile;
    int paneSwitches = 0;
    bool pickerOpenAtSwitch = false;
};

// Each command puts its own prefix before the name and phone, and Other takes its word from an
// input box. Rows accumulate one per command, all on the shown day with the same times and the
// "Event" style. Each has a nonempty tag, and the tags are all distinct.
TEST_F(SchedulingTest, EachCommandWritesItsTextAndTimesAndClearsTheAnswers) {
    struct Case {
        const char *name;
        ScheduleCommand command;
        const char *text;
    } cases[] = {
        {"schedule meeting", ScheduleCommand::ScheduleMeeting, "Schedule meeting with Zorav Adazed 555-0100"},
        {"meeting", ScheduleCommand::Meeting, "Meeting with Zorav Adazed 555-0100"},
        {"call", ScheduleCommand::Call, "Call Zorav Adazed 555-0100"},
        {"lunch", ScheduleCommand::Lunch, "Lunch with Zorav Adazed 555-0100"},
        {"dinner", ScheduleCommand::Dinner, "Dinner with Zorav Adazed 555-0100"},
        {"appointment", ScheduleCommand::Appointment, "Appointment with Zorav Adazed 555-0100"},
        {"visit", ScheduleCommand::Visit, "Visit with Zorav Adazed 555-0100"},
        {"go", ScheduleCommand::Go, "Go with Zorav Adazed 555-0100"},
        {"other", ScheduleCommand::Other, "Coffee with Zorav Adazed 555-0100"},
    };
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    size_t expectedRows = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only Other asks a question. The blanks around "  Coffee " do not reach the text.
        if (c.command == ScheduleCommand::Other) boxes.answerInput(QStringLiteral("  Coffee "));
        EXPECT_EQ(run(c.command), ScheduleResult::Scheduled);
        const auto rows = ReadRows(h.dbPath());
        ASSERT_EQ(rows.size(), ++expectedRows);
        const Row &r = rows.back();
        EXPECT_EQ(r.desc, c.text);
        EXPECT_EQ(r.date, "2026-12-13");
        EXPECT_EQ(r.begin, "02:30 PM");
        EXPECT_EQ(r.end, "03:30 PM");
        EXPECT_EQ(r.style, "Event");
        EXPECT_FALSE(r.tag.isEmpty());
    }
    const auto rows = ReadRows(h.dbPath());
    std::set<QString> tags;
    for (const Row &r : rows) tags.insert(r.tag);
    EXPECT_EQ(tags.size(), rows.size()) << "every row has its own identity";
    EXPECT_EQ(paneSwitches, int(std::size(cases)));
    EXPECT_FALSE(pickerOpenAtSwitch) << "the planner comes to the front before the picker opens";
}

// An empty answer, as a cancelled input box gives, still schedules, and the text then starts with
// the blank before "with". Each run shows one input box, which is why two are recorded.
TEST_F(SchedulingTest, OtherAsksAndUsesTheAnswerAsGiven) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    struct Case {
        const char *name;
        const char *answer;
        const char *text;
    } cases[] = {
        {"default answer", "Other Event", "Other Event with Zorav Adazed 555-0100"},
        {"empty answer or Cancel", "", " with Zorav Adazed 555-0100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.answerInput(QString::fromLatin1(c.answer));
        EXPECT_EQ(run(ScheduleCommand::Other), ScheduleResult::Scheduled);
        EXPECT_EQ(ReadRows(h.dbPath()).back().desc, c.text);
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    const dialogs::BoxRequest &box = boxes.shown()[0];
    EXPECT_TRUE(box.isInput);
    EXPECT_EQ(box.text, "What would you like to schedule?");
    EXPECT_EQ(box.title, "Schedule Other...");
    EXPECT_EQ(box.defaultText, "Other Event");
}

// The hour decides the suffix: 00 becomes 12 AM, 12 stays 12 PM, and 14 becomes 02 PM, with the
// minutes kept. An hour out of range, such as 24, or an empty input gives empty text.
TEST(SchedulingRules, TwelveHourTimes) {
    const std::pair<const char *, const char *> cases[] = {
        {"14:30", "02:30 PM"}, {"00:15", "12:15 AM"}, {"12:00", "12:00 PM"}, {"09:05", "09:05 AM"},
        {"23:59", "11:59 PM"}, {"11:59", "11:59 AM"}, {"24:00", ""},         {"", ""},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(planner::TwelveHourTime(QString::fromLatin1(in)), out);
    }
}

// The stamp is the day text, ", " and the begin time, padded with blanks or cut to exactly 20
// characters. An 8-character day and an 8-character time make 18, plus two blanks. An empty day
// leaves the comma first, and a long day is cut mid-text.
TEST(SchedulingRules, DateReferenceStampIsTwentyCharacters) {
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"12/13/26", "02:30 PM", "12/13/26, 02:30 PM  "},
        {"", "02:30 PM", ", 02:30 PM          "},
        {"12/13/2026", "02:30 PM", "12/13/2026, 02:30 PM"},
        {"Sunday, December 13, 2026", "02:30 PM", "Sunday, December 13,"},
    };
    for (const auto &[day, begin, stamp] : cases) {
        SCOPED_TRACE(day);
        EXPECT_EQ(planner::DateReferenceStamp(QString::fromLatin1(day), QString::fromLatin1(begin)), stamp);
    }
}

// Only the first "&" of a company name becomes "+", and later ones stay. A home phone that was
// never set leaves the text ending in the blank that would precede it.
TEST(SchedulingRules, NamePartAndText) {
    auto company = testsupport::Company(QStringLiteral("Rurava & Sons & Co"));
    EXPECT_EQ(planner::AppointmentNamePart(company.view()), "Rurava + Sons & Co");
    // A never-written home number: the text ends in the blank before it.
    books::ContactRecord never;
    never.set(books::Field::LastName, QStringLiteral("Adazed"));
    never.set(books::Field::FirstName, QStringLiteral("Zorav"));
    EXPECT_EQ(planner::AppointmentText(QStringLiteral("Call "), never.view()), "Call Zorav Adazed ");
}

// The line is parsed as "Last, First". Names compare without regard to case or surrounding blanks.
// A line without a comma is a company line: it matches the record built by testsupport::Company,
// whatever first name that record holds, and never a person whose Company field has the same name.
// Empty or blank lines and a bare comma match nothing.
TEST(SchedulingRules, WhichRecordALineNames) {
    auto spaced = testsupport::Person(QStringLiteral("RURAVA"), QStringLiteral("  rorur"));
    auto companyPerson = testsupport::Person(QStringLiteral("Kell"), QStringLiteral("Ada"));
    companyPerson.set(books::Field::Company, QStringLiteral("Dunmore Supply"));
    auto listing = testsupport::Company(QStringLiteral("DUNMORE SUPPLY"));
    auto listingWithFirst = listing;
    listingWithFirst.set(books::Field::FirstName, QStringLiteral("Ada"));
    books::ContactRecord neverWritten;
    struct Case {
        const char *name;
        const books::ContactRecord *record;
        const char *line;
        bool matches;
    } cases[] = {
        {"case and blanks do not count", &spaced, "Rurava, Rorur", true},
        {"another first name", &spaced, "Rurava, Carlota", false},
        {"company line skips a person of that company", &companyPerson, "Dunmore Supply", false},
        {"company line finds the listing", &listing, "Dunmore Supply", true},
        {"a listing's first name does not count", &listingWithFirst, " dunmore supply ", true},
        {"empty line names nothing", &neverWritten, "", false},
        {"empty company names nothing", &listing, "   ", false},
        {"comma without names", &neverWritten, ", ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planner::ScheduledContactMatches(c.record->view(),
                                                   books::ContactEntryOfKey(QString::fromLatin1(c.line)).names),
                  c.matches);
    }
}

// The book holds other, first and twin, and the line matches both first and twin. Only first, the
// record at index 1, is stamped, hence the offset of one RecordLength. The whole file is compared
// with just those 20 bytes replaced. The text uses the entry's own spelling with its blanks
// trimmed.
TEST_F(SchedulingTest, TheStampChangesTwentyBytesOfTheFirstMatchingEntryOnly) {
    // Fields never written keep their zero bytes; every other byte stays too.
    books::ContactRecord first;
    first.set(books::Field::LastName, QStringLiteral("RURAVA"));
    first.set(books::Field::FirstName, QStringLiteral(" carla "));
    first.set(books::Field::HomePhone, QStringLiteral("555-0177"));
    first.set(books::Field::Memo, QStringLiteral("keeps its memo"));
    auto twin = PersonWithPhone(QStringLiteral("Rurava"), QStringLiteral("Carla"), QStringLiteral("555-0999"));
    const auto other = PersonWithPhone(QStringLiteral("Adazed"), QStringLiteral("Zorav"), QStringLiteral("555-0100"));
    testsupport::WriteBook(bookPath(), {other, first, twin});
    const QByteArray before = testsupport::ReadFileBytes(bookPath());
    line = QStringLiteral("Rurava, Carla");

    // The stamp is built from SelectedDateText, so its value is pinned before the expected bytes
    // are written out.
    ASSERT_EQ(h.c.SelectedDateText, "12/13/26");
    EXPECT_EQ(run(ScheduleCommand::Lunch), ScheduleResult::Scheduled);

    const QByteArray after = testsupport::ReadFileBytes(bookPath());
    ASSERT_EQ(after.size(), before.size());
    const int at = books::RecordLength + books::Spec(books::Field::DateReference).offset;
    EXPECT_EQ(after.mid(at, 20), QByteArray("12/13/26, 02:30 PM  "));
    QByteArray expected = before;
    expected.replace(at, 20, "12/13/26, 02:30 PM  ");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(ReadRows(h.dbPath()).back().desc, "Lunch with carla RURAVA 555-0177");
}

// The stamp follows SelectedDateText even when it names another day, while the row keeps the month
// view's date. With one contact in the book, the stamp sits at the field's own offset from the
// file start.
TEST_F(SchedulingTest, TheStampCarriesTheSelectedDayAndTheRowTheMonthViewsDate) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    struct Case {
        const char *name;
        const char *selected;
        const char *stamp;
    } cases[] = {
        {"a single click in the year view", "01/05/27", "01/05/27, 02:30 PM  "},
        {"no day chosen", "", ", 02:30 PM          "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.c.SelectedDateText = QString::fromLatin1(c.selected);
        EXPECT_EQ(run(ScheduleCommand::Meeting), ScheduleResult::Scheduled);
        const QByteArray bytes = testsupport::ReadFileBytes(bookPath());
        EXPECT_EQ(bytes.mid(books::Spec(books::Field::DateReference).offset, 20), QByteArray(c.stamp));
        EXPECT_EQ(ReadRows(h.dbPath()).back().date, "2026-12-13");
    }
}

// Right after Scheduled, the day view holds the block with the row's text, times and tag. The
// shown day carries the "Event" style in both the month and year views.
TEST_F(SchedulingTest, TheNewBlockShowsAtOnceAndItsDayIsMarked) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    ASSERT_EQ(ReadRows(h.dbPath()).size(), 0u) << "the table starts empty";
    EXPECT_EQ(run(ScheduleCommand::Appointment), ScheduleResult::Scheduled);
    ASSERT_EQ(h.day->Tasks().Count(), 1);
    EXPECT_EQ(h.day->Tasks().Item(0).Text(), "Appointment with Zorav Adazed 555-0100");
    EXPECT_EQ(h.day->Tasks().Item(0).BeginTime(), QTime(14, 30));
    EXPECT_EQ(h.day->Tasks().Item(0).EndTime(), QTime(15, 30));
    EXPECT_EQ(h.day->Tasks().Item(0).TagVariant().toString(), ReadRows(h.dbPath()).back().tag);
    EXPECT_EQ(h.month->Day(kShown).StyleSet(), "Event");
    EXPECT_EQ(h.year->Day(kShown).StyleSet(), "Event");
}

// The person at record 0 shares the company name but is skipped, and its stamp field keeps the
// blanks it was written with. The listing at record 1 is stamped, and the text uses its name in
// the capitals stored.
TEST_F(SchedulingTest, CompanyLineFindsTheListingAndNamesTheCompany) {
    auto person = testsupport::Person(QStringLiteral("Kell"), QStringLiteral("Ada"));
    person.set(books::Field::Company, QStringLiteral("Dunmore Supply"));
    auto listing = testsupport::Company(QStringLiteral("DUNMORE SUPPLY"));
    listing.set(books::Field::HomePhone, QStringLiteral("555-0123"));
    testsupport::WriteBook(bookPath(), {person, listing});
    line = QStringLiteral("Dunmore Supply");
    EXPECT_EQ(run(ScheduleCommand::Visit), ScheduleResult::Scheduled);
    EXPECT_EQ(ReadRows(h.dbPath()).back().desc, "Visit with DUNMORE SUPPLY 555-0123");
    const QByteArray bytes = testsupport::ReadFileBytes(bookPath());
    const int offset = books::Spec(books::Field::DateReference).offset;
    EXPECT_EQ(bytes.mid(offset, 20), QByteArray(20, ' ')) << "the person is passed over";
    EXPECT_EQ(bytes.mid(books::RecordLength + offset, 20), QByteArray("12/13/26, 02:30 PM  "));
}

// The entry and the book file are read when Apply is pressed, not when the command starts.
// Changing line inside the picker schedules the other contact. Switching bookFile reads the white
// book and takes its phone number.
TEST_F(SchedulingTest, TheLineAsItStandsWhenTheTimesArriveCounts) {
    testsupport::WriteBook(
        bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100"), PersonWithPhone("Rurava", "Rorur", "555-0177")});
    EXPECT_EQ(run(ScheduleCommand::Call,
                  [this](Schedule *s) {
                      line = QStringLiteral("Rurava, Rorur");
                      apply(s);
                  }),
              ScheduleResult::Scheduled);
    EXPECT_EQ(ReadRows(h.dbPath()).back().desc, "Call Rorur Rurava 555-0177");

    // So does the book the list shows then.
    testsupport::WriteBook(h.home.dataFolder() + QStringLiteral("/DATAW.RUQ"),
                           {PersonWithPhone("Rurava", "Rorur", "555-0199")});
    EXPECT_EQ(run(ScheduleCommand::Call,
                  [this](Schedule *s) {
                      bookFile = books::WhiteBookFile;
                      apply(s);
                  }),
              ScheduleResult::Scheduled);
    EXPECT_EQ(ReadRows(h.dbPath()).back().desc, "Call Rorur Rurava 555-0199");
}

// Each case queues an OK for its box. No match leaves an exclamation box, the book unchanged byte
// for byte and no rows. An empty line has a message of its own. A comma splits "Dunmore, Supply"
// into last and first names, so it is not read as a company.
TEST_F(SchedulingTest, AContactNotFoundIsNeitherStampedNorScheduled) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    const QByteArray before = testsupport::ReadFileBytes(bookPath());
    struct Case {
        const char *name;
        const char *line;
        const char *message;
    } cases[] = {
        {"a name not in the book", "Rurava, Carlota", "was not found in the address book"},
        {"no line selected", "", "No entry is selected in the contact list, so nothing was scheduled."},
        {"a company name with a comma", "Dunmore, Supply", "was not found in the address book"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        line = QString::fromLatin1(c.line);
        boxes.answer(dialogs::vbOK);
        EXPECT_EQ(run(ScheduleCommand::Appointment), ScheduleResult::ContactNotFound);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_TRUE(boxes.shown().back().text.contains(QString::fromLatin1(c.message)))
            << boxes.shown().back().text.toStdString();
        EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbExclamation);
        EXPECT_EQ(testsupport::ReadFileBytes(bookPath()), before) << "nothing is written past the end of the book";
        EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    }
}

TEST_F(SchedulingTest, ABookThatCannotBeOpenedIsReportedAndNothingIsScheduled) {
    // A folder at the book's path makes opening the book fail. The one box names the path, and no
    // row is added.
    ASSERT_TRUE(QDir().mkpath(bookPath()));  // a folder where the book should be
    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(run(ScheduleCommand::Appointment), ScheduleResult::BookFailed);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(bookPath())) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(ReadRows(h.dbPath()).empty());
}

// Cancel and the close box both end the command as Cancelled and clear its waiting state. Neither
// touches the book, the table or the day view, and neither shows a box.
TEST_F(SchedulingTest, CancelOrTheFrameCloseEndsTheCommandWithNoChange) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    const QByteArray before = testsupport::ReadFileBytes(bookPath());
    const std::pair<const char *, std::function<void(Schedule *)>> ways[] = {
        {"Cancel", [](Schedule *s) { QTest::mouseClick(s->Command1, Qt::LeftButton); }},
        {"frame", [](Schedule *s) { s->close(); }},
    };
    for (const auto &[name, way] : ways) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run(ScheduleCommand::Dinner, way), ScheduleResult::Cancelled);
        EXPECT_FALSE(planner::ScheduleCommandWaiting());
        EXPECT_EQ(testsupport::ReadFileBytes(bookPath()), before);
        EXPECT_TRUE(ReadRows(h.dbPath()).empty());
        EXPECT_EQ(h.day->Tasks().Count(), 0);
        settle();
        EXPECT_EQ(Schedule::Existing(), nullptr);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// A second command started during the wait returns AlreadyWaiting at once after one box, leaving
// the first picker in place. Only the first command's row is written.
TEST_F(SchedulingTest, OnlyOneCommandWaitsAndNoneTakesAnothersTimes) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    ScheduleResult second = ScheduleResult::Scheduled;
    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(run(ScheduleCommand::Lunch,
                  [&](Schedule *s) {
                      EXPECT_TRUE(planner::ScheduleCommandWaiting());
                      // A second command picked from the menu while the first waits.
                      second = planner::RunScheduleCommand(ScheduleCommand::Dinner, context());
                      EXPECT_EQ(Schedule::Existing(), s) << "the first command's picker stays";
                      apply(s);
                  }),
              ScheduleResult::Scheduled);
    EXPECT_EQ(second, ScheduleResult::AlreadyWaiting);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Another event is waiting for its times."));
    const auto rows = ReadRows(h.dbPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desc, "Lunch with Zorav Adazed 555-0100");
    EXPECT_FALSE(planner::ScheduleCommandWaiting());
}

TEST_F(SchedulingTest, WhenTheRowCannotBeAddedTheEntryIsNotStamped) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    const QByteArray before = testsupport::ReadFileBytes(bookPath());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(h.dbPath()).constData(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, testsupport::kHangMs);  // the program's check of the file may be reading it
    // Without the table the row insert fails. The book staying unchanged shows the stamp is
    // written only after the row is added.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE Appoint", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(run(ScheduleCommand::Appointment), ScheduleResult::RowFailed);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        "The appointment \"Appointment with Zorav Adazed 555-0100\" could not be added to the planner"))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(bookPath()), before);
}

// The picker is parented to the context's window. Deleting that owner during the wait destroys the
// picker, and the command ends as Cancelled with no row and no waiting state left.
TEST_F(SchedulingTest, AnOwnerClosedDuringTheWaitEndsTheCommand) {
    testsupport::WriteBook(bookPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    auto *owner = new QWidget;
    auto c = context();
    c.window = owner;
    inPicker([owner](Schedule *s) {
        EXPECT_EQ(s->parentWidget(), owner);
        delete owner;
    });
    guard.start();
    EXPECT_EQ(planner::RunScheduleCommand(ScheduleCommand::Call, c), ScheduleResult::Cancelled);
    guard.stop();
    EXPECT_EQ(Schedule::Existing(), nullptr);
    EXPECT_TRUE(ReadRows(h.dbPath()).empty());
    EXPECT_FALSE(planner::ScheduleCommandWaiting());
}

}  // namespace

// The main window's menu items run the commands on its own controls, as here.
namespace {

// The pane switch is Picture1_Click(0), the entry is the phone list's selection, and the book file
// is the book context's current one.
planner::ScheduleResult ScheduleFromMainWindow(Calendar &w, ScheduleCommand command) {
    return planner::RunScheduleCommand(
        command, {&w.planner(), [&w] { w.Picture1_Click(0); }, [&w] { return w.phonebook().List1->selectedEntry(); },
                  &w, [&w] { return w.bookContext().CurrentBookFile; }});
}

TEST(SchedulingInTheMainWindow, APickedContactIsScheduledOnTheShownDay) {
    testsupport::FixedClock clock(kNow);
    harness::CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {PersonWithPhone("Adazed", "Zorav", "555-0100")});
    Calendar &w = h.start();
    w.show();
    // The list must show the single contact and have it selected before the command reads the
    // entry.
    w.phonebook().Command23_Click(0);
    ASSERT_EQ(w.phonebook().List1->count(), 1);
    w.phonebook().List1->setCurrentRow(0);
    w.Picture1_Click(1);
    w.planner().SSMonth1->setDate(kShown);

    // The picker's parent must be the main window itself.
    QTimer::singleShot(0, &w, [] {
        if (Schedule *s = Schedule::Existing()) {
            EXPECT_EQ(s->parentWidget(), Calendar::instance());
            apply(s);
        }
    });
    // The pane switch brings the day view forward. The block appears in it, the month view marks
    // the day, and record 0 of the yellow book gets the stamp.
    EXPECT_EQ(ScheduleFromMainWindow(w, ScheduleCommand::Appointment), ScheduleResult::Scheduled);
    EXPECT_FALSE(w.planner().SSDay1->isHidden()) << "the planner pane is in front";
    ASSERT_EQ(w.planner().SSDay1->Tasks().Count(), 1);
    EXPECT_EQ(w.planner().SSDay1->Tasks().Item(0).Text(), "Appointment with Zorav Adazed 555-0100");
    EXPECT_EQ(w.planner().SSMonth1->Day(kShown).StyleSet(), "Event");
    EXPECT_EQ(testsupport::ReadFileBytes(h.yellowPath()).mid(books::Spec(books::Field::DateReference).offset, 20),
              QByteArray("12/13/26, 02:30 PM  "));

    // The week window from the same main window counts from its month view.
    WeekataGlance *week = WeekataGlance::Open(w.planner().SSMonth1, &w);
    // The first caption is the day after the shown day, not a day of the clock's week.
    EXPECT_EQ(week->SSDay1->Caption(), "Monday, December 14, 2026");
    // The week window is unloaded and deleted before the harness tears down the main window.
    WeekataGlance::UnloadExisting();
    settle();
}

}  // namespace

}  // namespace schedulingtest
