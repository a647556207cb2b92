// Caller identification: the modem's caller-ID lines, the five number forms, the
// scan of both books into the "Incoming Call Report" window, its summary, and
// sending the VirOda text as a fax.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/clock/Clock.h"

#include "planner/Scheduling.h"
#include "telephony/CallID.h"
#include "telephony/CallerIdentification.h"
#include "telephony/Faxer.h"
#include "telephony/TelephonyLine.h"
#include "telephony/rules/CallerId.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/PtyModem.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "tests/testsupport/TestSupport.h"
#include "viroda/ViroDaPane.h"

using harness::CalendarHarness;
using shell::Calendar;
using namespace Vesk;
using namespace telephony;

namespace {

// Applies each field and value pair in order through testsupport::With, reading each value as
// Latin-1. Each pass returns a new record.
books::ContactRecord Entry(books::ContactRecord r, std::initializer_list<std::pair<books::Field, const char *>> fields) {
    for (const auto &[field, value] : fields) r = testsupport::With(r, field, QString::fromLatin1(value));
    return r;
}

books::ContactRecord PersonWith(const char *last, const char *first, std::initializer_list<std::pair<books::Field, const char *>> f) {
    return Entry(testsupport::Person(QString::fromLatin1(last), QString::fromLatin1(first)), f);
}

// Chunks are fed in order. Each feed returns only the reports that the chunk completes, so the
// pairs are gathered across all the feeds of a case.
TEST(CallerIdLines, ModemOutputGivesOneReportPerCall) {
    const struct {
        const char *why;
        std::vector<QByteArray> chunks;
        std::vector<std::pair<QString, QString>> calls;
    } cases[] = {
        {"number then name",
         {"RING\r\n\r\nDATE = 1213\r\nTIME = 2105\r\nNMBR = 2125550100\r\nNAME = HOLM ANN\r\n\r\nRING\r\n"},
         {{"2125550100", "HOLM ANN"}}},
        {"split anywhere", {"RING\r\nNM", "BR=555", "0100\r", "\nNAME = X\r\n"}, {{"5550100", "X"}}},
        {"number alone, ended by the next ring", {"NMBR = O\r\nRING\r\n"}, {{"O", ""}}},
        {"two calls", {"NMBR = 1\r\nNAME = A\r\nRING\r\nNMBR = 2\r\nNAME = B\r\n"}, {{"1", "A"}, {"2", "B"}}},
        {"no number, no call", {"RING\r\nNAME = A\r\nRING\r\nOK\r\n"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // A new parser for each case, so no partial line carries from one case into the next.
        CallerIdParser parser;
        std::vector<std::pair<QString, QString>> calls;
        for (const QByteArray &chunk : c.chunks)
            for (const CallerIdReport &r : parser.feed(chunk)) calls.emplace_back(r.number, r.name);
        EXPECT_EQ(calls, c.calls);
        // Every case ends with nothing held back, whether its last call was ended by a ring or by
        // a name.
        EXPECT_FALSE(parser.pending());
    }
    CallerIdParser parser;
    // A number with no name and no following ring stays held: feed gives nothing, and flush hands
    // over that one report.
    EXPECT_TRUE(parser.feed("NMBR = 77\r\n").empty());
    ASSERT_EQ(parser.flush().size(), 1u);
}

TEST(CallerIdForms, FiveFormsOfTheNumberAreLookedFor) {
    // From ten digits: the digits as given, the last seven as 555-0100, then the number with its
    // area code in parentheses, with a blank, and with dashes.
    const auto forms = CallerNumberForms(QStringLiteral("2125550100"));
    EXPECT_EQ(forms[0], "2125550100");
    EXPECT_EQ(forms[1], "555-0100");
    EXPECT_EQ(forms[2], "(212) 555-0100");
    EXPECT_EQ(forms[3], "212 555-0100");
    EXPECT_EQ(forms[4], "212-555-0100");

    const struct {
        const char *stored;
        books::Field field;
        bool match;
    } cases[] = {
        {"2125550100", books::Field::HomePhone, true},     {"555-0100", books::Field::WorkPhone, true},
        {"(212) 555-0100", books::Field::FaxNumber, true}, {"212 555-0100", books::Field::OtherPhone, true},
        {"212-555-0100", books::Field::HomePhone, true},   {"(212)555-0100", books::Field::HomePhone, false},
        {"212.555.0100", books::Field::HomePhone, false},  {"1-212-555-0100", books::Field::HomePhone, false},
        {"2125550100", books::Field::PagerNumber, false},
    };
    // A match needs the stored text to equal one of the five forms exactly, in the home, work, fax
    // or other phone field. A missing blank, dots or a leading 1 fail, and the pager field is not
    // searched even when it holds the exact number.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const books::ContactRecord r = testsupport::With(testsupport::Person(QStringLiteral("Holm"), QStringLiteral("Ann")),
                                                  c.field, QString::fromLatin1(c.stored));
        EXPECT_EQ(RecordHoldsCaller(r.view(), forms), c.match);
    }
    // A dashed number finds only entries that hold it so.
    const books::ContactRecord dashed = PersonWith("Holm", "Ann", {{books::Field::HomePhone, "212-555-0100"}});
    const books::ContactRecord plain = PersonWith("Holm", "Ann", {{books::Field::HomePhone, "2125550100"}});
    // The forms are built from the caller's text as given. So a dashed caller's forms do not
    // include the plain digits, and the plain entry is not found.
    EXPECT_TRUE(RecordHoldsCaller(dashed.view(), CallerNumberForms(QStringLiteral("212-555-0100"))));
    EXPECT_FALSE(RecordHoldsCaller(plain.view(), CallerNumberForms(QStringLiteral("212-555-0100"))));
    // An empty number or field never matches; a deleted entry never does.
    EXPECT_FALSE(
        RecordHoldsCaller(testsupport::Person(QStringLiteral("Holm"), QString()).view(), CallerNumberForms(QString())));
    // The deleted marker holds a matching home phone, yet it is still not reported.
    books::ContactRecord deleted = books::ContactRecord::DeletedMarker();
    deleted.set(books::Field::HomePhone, QStringLiteral("2125550100"));
    EXPECT_FALSE(RecordHoldsCaller(deleted.view(), forms));
}

TEST(CallerIdReport, LinesNameTheBookAndTheEntry) {
    const auto line = [](QChar tag, const books::ContactRecord &r) { return CallReportLine(ReportEntryOf(tag, r.view())); };
    // A line is the book's tag letter, a colon, then "last, first". An empty first name still
    // leaves the comma and blank.
    EXPECT_EQ(line(QLatin1Char('Y'), testsupport::Person(QStringLiteral("Holm"), QString())), "Y: Holm, ");
    EXPECT_EQ(line(QLatin1Char('W'), testsupport::Company(QString())), "W: ");
    books::ContactRecord neverNamed;  // last name never written: listed by its company
    neverNamed.set(books::Field::Company, QStringLiteral("Acme"));
    // A record with no last name is listed by its company name instead.
    EXPECT_EQ(line(QLatin1Char('Y'), neverNamed), "Y: Acme");

    // Reading a line back: the W tag gives the white book file, and the text is split at the comma
    // into last and first names.
    const CallReportKey person = ReportKeyOf({QLatin1Char('W'), QStringLiteral("Holm, Ann")});
    EXPECT_EQ(person.bookFileName, books::WhiteBookFile);
    EXPECT_EQ(person.lastName, "Holm");
    EXPECT_EQ(person.firstName, "Ann");
    // A company whose name holds a comma is read as a person, as any contact key is.
    const CallReportKey comma = ReportKeyOf(ReportEntryOf(QLatin1Char('y'), testsupport::Company(QStringLiteral("Doe, Inc")).view()));
    EXPECT_EQ(comma.bookFileName, books::YellowBookFile);
    EXPECT_FALSE(comma.isCompany);
    EXPECT_EQ(comma.lastName, "Doe");
    EXPECT_EQ(comma.firstName, "Inc");
    const CallReportKey company = ReportKeyOf(ReportEntryOf(QLatin1Char('Y'), neverNamed.view()));
    EXPECT_EQ(company.bookFileName, books::YellowBookFile);
    EXPECT_TRUE(company.isCompany);
    EXPECT_EQ(company.company, "Acme");
    EXPECT_TRUE(RecordMatchesReport(neverNamed.view(), company));
    // Names are compared by exact case: "holm" does not match a key built from "Holm".
    EXPECT_FALSE(
        RecordMatchesReport(testsupport::Person(QStringLiteral("holm"), QStringLiteral("Ann")).view(), person));
}

TEST(CallerIdReport, SummaryOfAPersonAndOfACompany) {
    using F = books::Field;
    const books::ContactRecord person = PersonWith("Holm", "Ann",
                                            {{F::JobTitle, "Editor"},
                                             {F::Company, "Acme"},
                                             {F::Address1, "1 Main St"},
                                             {F::Address4, "Oslo "},
                                             {F::PostalCode, "0150"},
                                             {F::Country, "Norway"},
                                             {F::WorkPhone, "555-0102"},
                                             {F::CustomField1, "c1"},
                                             {F::CustomField2, "c2"},
                                             {F::Class, "Press"},
                                             {F::Memo, "met in May"}});
    // Lines are joined by CR LF. The trailing blank of Address4 is gone before the postal code is
    // joined on, and the address lines keep their " , " separators even when one side is empty.
    // With the flag false, the phone line uses the H, W and F labels.
    EXPECT_EQ(CallReportSummary(person.view(), false),
              "Ann Holm\r\nEditor  Acme\r\n1 Main St , \r\n , Oslo0150\r\nNorway\r\nH:     W: 555-0102    F: \r\n"
              "c1   c2\r\nPress\r\nmet in May");
    const books::ContactRecord company = Entry(testsupport::Company(QStringLiteral("Acme")), {{F::EMailAddress, "a@b.c"}});
    // With the flag true, the phone line uses the P, O and Em labels. In the report window a
    // white-book person also shows these, so the flag, not whether the entry is a person or a
    // company, picks the labels.
    EXPECT_EQ(CallReportSummary(company.view(), true), "Acme\r\n\r\nP:     O:     Em: a@b.c\r\n   \r\n\r\n");
    // Neither job title nor company: an empty second line.
    EXPECT_EQ(CallReportSummary(testsupport::Person(QStringLiteral("Holm"), QStringLiteral("Ann")).view(), false),
              "Ann Holm\r\n\r\n\r\n   \r\n\r\n");
}

// A main window whose telephony line listens to a pseudo-terminal modem, with the
// two books in two folders of their own.
class CallerIdentification : public ::testing::Test {
protected:
    // The modem must be up before anything listens to it.
    void SetUp() override {
        ASSERT_TRUE(modem.ok());
        const QString yellow = h.home.root() + QStringLiteral("/yellow");
        const QString white = h.home.root() + QStringLiteral("/white");
        QDir().mkpath(yellow);
        QDir().mkpath(white);
        // The yellow folder is set with a trailing blank. The scan still finds its entries, so the
        // setting is trimmed before use.
        CalendarHarness::set(QStringLiteral("Yellow"), yellow + QLatin1Char(' '));
        CalendarHarness::set(QStringLiteral("White"), white);
        CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM3"));
        // COM3 is mapped to the pseudo-terminal, so the program opens the test's modem as port 3.
        CalendarHarness::set(QStringLiteral("ComDevice3"), modem.slavePath());
        CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
        CalendarHarness::set(QStringLiteral("LogPhone"), QStringLiteral("1"));
        using F = books::Field;
        // The scan of 2125550100 must find three entries here: Holm through its home and work
        // phones, and Acme through its fax. Berg's pager and the deleted marker must be passed
        // over.
        testsupport::WriteBook(
            yellow + QStringLiteral("/DATAY.RUQ"),
            {PersonWith("Holm", "Ann", {{F::HomePhone, "555-0100"}, {F::WorkPhone, "(212) 555-0100"}}),
             PersonWith("Berg", "Bo", {{F::PagerNumber, "2125550100"}}),
             Entry(books::ContactRecord::DeletedMarker(), {{F::HomePhone, "2125550100"}}),
             Entry(testsupport::Company(QStringLiteral("Acme")), {{F::FaxNumber, "212-555-0100"}})});
        // Both white entries match 2125550100, Aho in the blank form and Holm in the plain form.
        // So a call lists four lines in all.
        testsupport::WriteBook(white + QStringLiteral("/DATAW.RUQ"),
                               {PersonWith("Aho", "Eva", {{F::OtherPhone, "212 555-0100"}, {F::Title, "Dr."}}),
                                PersonWith("Holm", "Ann", {{F::HomePhone, "2125550100"}})});
        Vesk::ShowHint(QString());
        w = &h.start();
        ASSERT_TRUE(w->dialer().etLine1->DeviceActive());
        // Start-up must write this line to the modem before any call is read.
        EXPECT_EQ(modem.readUntil("\r\n"), "AT#CID=1\r\n");
        // The current book is set to the white book, so the tests can check that a scan or a pick
        // leaves it where it was.
        w->bookContext().CurrentBookFile = books::WhiteBookFile;
        w->bookContext().CurrentBook = 2;
        // Every status text shown, whatever a change of focus writes after it.
        SetHintSink([this](const QString &text) { hints << text; });
    }
    void TearDown() override {
        // The sink points into this fixture, so it is removed before the fixture goes. The report
        // window is deleted so the next test starts without one.
        SetHintSink(nullptr);
        if (CallID *window = CallID::Existing()) delete window;
    }

    // The modem announces a call; the program handles it as its events run.
    // The user then goes to the report (a click in it) before pressing its
    // keys, unless `read` is false.
    void ring(const QByteArray &number, bool read = true) {
        // Waiting for a new phone log line is how the helper knows the call was handled. The log
        // gains one line per call, and `before` moves up with it.
        modem.write("RING\r\n\r\nDATE = 1213\r\nTIME = 2105\r\nNMBR = " + number + "\r\nNAME = SOMEONE\r\n\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return logLines() > before; }, testsupport::kHangMs));
        before = logLines();
        // A click inside the report counts as reading it. Only after that does Esc close the
        // report instead of going on into the letter.
        if (CallID *report = CallID::Existing(); report && read) testsupport::ClickAt(report, QPoint(1, 1));
    }
    // Counts CR LF pairs, so each logged call adds one.
    int logLines() const { return static_cast<int>(testsupport::ReadFileBytes(PhoneLogFile()).count("\r\n")); }

    CalendarHarness h;
    // 21:05:40 on 13 December 2026 is logged as "13-Dec-26" and "09:05 PM": the seconds are
    // dropped and the hour is written on the 12-hour clock.
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(21, 5, 40))};
    testsupport::PtyModem modem;
    Calendar *w = nullptr;
    int before = 0;
    QStringList hints;
};

TEST_F(CallerIdentification, CallFromTheModemListsEveryEntryOfBothBooks) {
    ring("2125550100");
    // The log line is the date, the time, the direction and the number, separated by tabs.
    EXPECT_EQ(testsupport::ReadFileBytes(PhoneLogFile()), "13-Dec-26\t09:05 PM\tIncoming\t2125550100\r\n");
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report);
    // The lines come out sorted, white before yellow and Acme before Holm, even though yellow's
    // Holm comes first in its file.
    EXPECT_EQ(report->reportLines(), (QStringList{QStringLiteral("W: Aho, Eva"), QStringLiteral("W: Holm, Ann"),
                                                  QStringLiteral("Y: Acme"), QStringLiteral("Y: Holm, Ann")}));
    EXPECT_TRUE(report->List1->isEnabled());
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), "Incoming Call Report");
    EXPECT_TRUE(hints.contains(QStringLiteral("Incoming Phone Call from: 2125550100.")));
    EXPECT_EQ(w->bookContext().CurrentBookFile, books::WhiteBookFile);

    // Picking a line of the other book shows that entry; the current book stays.
    w->bookContext().CurrentBookFile = books::YellowBookFile;
    report->List1->setCurrentRow(0);
    // A white-book person's summary starts with the title field. The label shows the summary with
    // LF line breaks rather than CR LF.
    EXPECT_EQ(report->Label1->text(), "Dr. Eva Aho\n\n\nP:     O: 212 555-0100    Em: \n   \n\n");
    EXPECT_EQ(w->bookContext().CurrentBookFile, books::YellowBookFile);
    report->List1->setCurrentRow(2);
    EXPECT_TRUE(report->Label1->text().startsWith(QStringLiteral("Acme\n\nH:     W:     F: 212-555-0100")));

    // Esc closes and discards the window.
    QTest::keyClick(report, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return CallID::Existing() == nullptr; }, testsupport::kHangMs));
}

// A call that comes in while the user types a letter: the report comes up, and
// the keys typed into it, a blank and Esc among them, go on into the letter, in
// its first second and long after; once the user clicked in it, Esc closes it.
TEST_F(CallerIdentification, KeysTypedAsTheReportComesUpGoOnIntoTheLetter) {
    QPlainTextEdit *letter = w->viroDa().Text4;
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, testsupport::kHangMs));
    letter->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), letter);
    // The user types with the main window active and the letter focused, so the report appears in
    // the middle of the typing.
    testsupport::TypeAsPerson(letter, QStringLiteral("Im "));

    ring("2125550100", false);
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report && report->isVisible());
    // Keys go to whatever has focus in the report, or to the report itself when nothing inside it
    // has focus.
    const auto keyboard = [&] { return report->focusWidget() ? report->focusWidget() : report; };
    testsupport::TypeAsPerson(keyboard(), QStringLiteral("Dezember. "));
    QTest::keyClick(keyboard(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(letter->toPlainText(), "Im Dezember. ");
    ASSERT_EQ(CallID::Existing(), report) << "keys in its first second closed the report unread";
    EXPECT_EQ(report->List1->currentRow(), -1) << "keys in its first second picked a caller";

    // The fixed clock moves on, so the next keys fall after the report's first second. Keys there
    // must still reach the letter while the report is unread.
    clk::Advance(3);
    testsupport::TypeAsPerson(keyboard(), QStringLiteral("Ende "));
    QTest::keyClick(keyboard(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(letter->toPlainText(), "Im Dezember. Ende ");
    ASSERT_EQ(CallID::Existing(), report) << "keys after its first second closed the report unread";

    // The click marks the report as read. From then on Esc closes it, and the letter gains nothing
    // more.
    testsupport::ClickAt(report, QPoint(1, 1));
    QTest::keyClick(keyboard(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return CallID::Existing() == nullptr; }, testsupport::kHangMs));
    EXPECT_EQ(letter->toPlainText(), "Im Dezember. Ende ");
}

// The list of callers is a list like any other: Esc in it closes the window as
// Esc on its button does, and Tab leaves it.
TEST_F(CallerIdentification, EscInTheListOfCallersClosesTheReport) {
    ring("2125550100");
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report);
    // Clicking the second line gives the list focus and selects row 1.
    QTest::mouseClick(report->List1->viewport(), Qt::LeftButton, {},
                      report->List1->visualItemRect(report->List1->item(1)).center());
    ASSERT_EQ(report->focusWidget(), report->List1);
    EXPECT_EQ(report->List1->currentRow(), 1);
    // Tab moves to the button, and Shift+Tab moves back. So the list takes part in the tab order
    // like any other control.
    QTest::keyClick(report->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(report->focusWidget(), report->Command1);
    QTest::keyClick(report->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(report->focusWidget(), report->List1);
    QTest::keyClick(report->focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return CallID::Existing() == nullptr; }, 10000));
}

TEST_F(CallerIdentification, NoMatchIsSaidInTheStatusBar) {
    // The blanks around the number are trimmed, both in the status text and in the log line.
    ring("  9999  ");
    ASSERT_TRUE(CallID::Existing());
    EXPECT_TRUE(CallID::Existing()->reportLines().isEmpty());
    // The filter keeps only status texts that mention a call, whatever their case. Focus texts
    // written in between do not upset the comparison.
    EXPECT_EQ(hints.filter(QStringLiteral("call"), Qt::CaseInsensitive),
              (QStringList{QStringLiteral("Incoming Phone Call from: 9999."),
                           QStringLiteral("No matching entries to incoming call found.")}));
    EXPECT_EQ(testsupport::ReadFileBytes(PhoneLogFile()), "13-Dec-26\t09:05 PM\tIncoming\t9999\r\n");
}

TEST_F(CallerIdentification, OptionOffIgnoresTheCall) {
    // Both OFF and an empty setting ignore the call: no report, no status text, and no log line.
    for (const char *value : {"OFF", ""}) {
        CalendarHarness::set(QStringLiteral("CallerID"), QString::fromLatin1(value));
        w->dialer().etLine1->announce(QStringLiteral("2125550100"), QString());
    }
    EXPECT_FALSE(CallID::Existing());
    EXPECT_TRUE(hints.isEmpty());
    EXPECT_EQ(testsupport::ReadFileBytes(PhoneLogFile()), "");
    // Lower case with a trailing blank still counts as ON, so the setting is compared without case
    // and without surrounding blanks.
    CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("on "));
    w->dialer().etLine1->announce(QStringLiteral("1"), QString());
    EXPECT_TRUE(CallID::Existing());
}

// A call's line the phone log cannot take (a folder stands in its place) is
// told, as a dialled call's is, once the callers are listed: in a box the
// program shows by itself, as the call came while the user may type elsewhere.
TEST_F(CallerIdentification, ALineThePhoneLogCannotTakeIsTold) {
    // A folder made at the log's path makes the write fail. The helper ring waits for log lines,
    // so it cannot be used here; the test waits for the box instead.
    ASSERT_TRUE(QDir().mkpath(PhoneLogFile()));
    modem.write("RING\r\n\r\nNMBR = 2125550100\r\nNAME = SOMEONE\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.boxes.shown().empty(); }, testsupport::kHangMs));
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    const dialogs::BoxRequest &told = h.boxes.shown().front();
    EXPECT_EQ(told.text,
              QStringLiteral("The phone log %1 could not be written: it is a folder, not a file.").arg(PhoneLogFile()));
    EXPECT_EQ(told.buttons(), dialogs::vbOKOnly);
    EXPECT_EQ(told.icon(), dialogs::vbExclamation);
    // The box is shown by the program on its own, not in answer to anything the user asked.
    EXPECT_TRUE(told.unasked);
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report);
    // The failed log write does not stop the scan. All four matching entries are still listed and
    // the list is usable.
    EXPECT_EQ(report->reportLines().size(), 4);
    EXPECT_TRUE(report->List1->isEnabled());
}

// The report is one window: a call while it shows fills it with the new caller's lines.
TEST_F(CallerIdentification, ASecondCallRefillsTheReportThatShows) {
    ring("2125550100");
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report);
    // Only yellow's Holm stores 555-0100 as given. The same window object is refilled with that
    // single line.
    ring("555-0100");
    EXPECT_EQ(CallID::Existing(), report);
    EXPECT_EQ(report->reportLines(), QStringList{QStringLiteral("Y: Holm, Ann")});
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->List1->isEnabled());
}

TEST_F(CallerIdentification, CallDuringAScanWaitsForItAndTheBookStaysPut) {
    // The second call arrives while the first scan lets events run.
    bool second = false;
    // A zero-delay timer fires during the first call's scan, because the scan lets events run. So
    // the second announcement arrives nested inside the first.
    QTimer::singleShot(0, w, [&] {
        second = true;
        w->dialer().etLine1->announce(QStringLiteral("555-0100"), QString());
    });
    w->dialer().etLine1->announce(QStringLiteral("9999"), QString());
    EXPECT_TRUE(second);
    // The second call is logged only after the first, and the report ends with the second caller's
    // line. So a nested call waits for the running scan to finish.
    EXPECT_EQ(testsupport::ReadFileBytes(PhoneLogFile()),
              "13-Dec-26\t09:05 PM\tIncoming\t9999\r\n13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n");
    EXPECT_EQ(CallID::Existing()->reportLines(), QStringList{QStringLiteral("Y: Holm, Ann")});
    EXPECT_EQ(w->bookContext().CurrentBookFile, books::WhiteBookFile);
}

TEST_F(CallerIdentification, ACallTheModemReportsDuringAScanIsTakenUpWhenTheScanEnds) {
    // While the first call's scan runs, the modem reports a second call and then
    // stays silent; the program reads it from the device during the scan.
    bool sent = false;
    QTimer duringScan;
    duringScan.setInterval(0);
    // The list is disabled while a scan runs, so the report being present with its list disabled
    // marks the middle of a scan. The second call is written only once, at that point.
    QObject::connect(&duringScan, &QTimer::timeout, [&] {
        const CallID *report = CallID::Existing();
        if (sent || !report || report->List1->isEnabled()) return;
        sent = true;
        modem.write("RING\r\n\r\nNMBR = 555-0100\r\nNAME = SECOND\r\n\r\n");
        // The modem's input draining to zero shows the program read the second call from the
        // device while the first scan was still running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return modem.slaveInputPending() == 0; }, testsupport::kHangMs));
    });
    duringScan.start();
    modem.write("RING\r\n\r\nNMBR = 9999\r\nNAME = FIRST\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines() == 2; }, testsupport::kHangMs));
    duringScan.stop();
    EXPECT_TRUE(sent);
    EXPECT_EQ(testsupport::ReadFileBytes(PhoneLogFile()),
              "13-Dec-26\t09:05 PM\tIncoming\t9999\r\n13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n");
    // The report ends filled for the second call, with its list enabled again once that scan is
    // done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CallID::Existing() && CallID::Existing()->List1->isEnabled(); },
                                testsupport::kHangMs));
    EXPECT_EQ(CallID::Existing()->reportLines(), QStringList{QStringLiteral("Y: Holm, Ann")});
    EXPECT_EQ(w->bookContext().CurrentBookFile, books::WhiteBookFile);
}

TEST_F(CallerIdentification, AVanishedModemIsToldOnceAndListenedToAgainWhenItIsBack) {
    // A short reopen interval makes the retries after the modem vanishes come quickly.
    w->dialer().etLine1->reopenTimer()->setInterval(10);
    const QString device = modem.slavePath();
    modem.vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.boxes.shown().size() == size_t(1); }, testsupport::kHangMs));
    const dialogs::BoxRequest &told = h.boxes.shown().front();
    EXPECT_EQ(told.title, "Hardware Error");
    EXPECT_TRUE(told.text.contains(QStringLiteral("COM3"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(device)) << told.text.toStdString();
    // Gone but still switched on: the line no longer listens, yet stays active, and the program
    // holds no descriptor of the old terminal.
    EXPECT_FALSE(w->dialer().etLine1->Listening());
    EXPECT_TRUE(w->dialer().etLine1->DeviceActive());
    EXPECT_EQ(modem.programDescriptors(), 0);

    // The modem comes back (as a new terminal); the tries in between said nothing.
    testsupport::PtyModem back;
    // The new terminal has a different path. The retries pick it up only because they read the
    // setting again each time.
    CalendarHarness::set(QStringLiteral("ComDevice3"), back.slavePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->dialer().etLine1->Listening(); }, testsupport::kHangMs));
    EXPECT_EQ(back.readUntil("\r\n"), "AT#CID=1\r\n");
    // Once listening again, the reopen timer stops, and the retries in between showed no further
    // box.
    EXPECT_FALSE(w->dialer().etLine1->reopenTimer()->isActive());
    EXPECT_EQ(h.boxes.shown().size(), size_t(1));
    back.write("RING\r\nNMBR = 555-0100\r\nNAME = X\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines() == 1; }, testsupport::kHangMs));
}

// A report line keeps its entry beside it: with a column placed anywhere in the
// lines, a pick still shows the summary of the line's own entry.
TEST_F(CallerIdentification, APickShowsTheLinesEntryWhateverTheLineShows) {
    ring("2125550100");
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report);
    for (const int column : {0, 1, 3}) {
        SCOPED_TRACE(column);
        for (int i = 0; i < report->List1->count(); ++i) {
            QListWidgetItem *item = report->List1->item(i);
            // The text is inserted into each line's current text, so each pass builds on the last.
            // A pick must still show the line's own entry, whatever text the line shows.
            item->setText(item->text().insert(column, QStringLiteral("Wk 51\t")));
        }
        report->List1->setCurrentRow(0);
        EXPECT_TRUE(report->Label1->text().startsWith(QStringLiteral("Dr. Eva Aho\n"))) << report->Label1->text().toStdString();
        report->List1->setCurrentRow(2);
        EXPECT_TRUE(report->Label1->text().startsWith(QStringLiteral("Acme\n"))) << report->Label1->text().toStdString();
    }
}

// A summary line longer than the window is wide, here a memo, is broken at its
// blanks into lines that show whole within the summary's place.
TEST_F(CallerIdentification, ALongSummaryLineIsBrokenWithinTheWindow) {
    using F = books::Field;
    // The white book is rewritten with a single entry, so the call lists one line.
    testsupport::WriteBook(
        h.home.root() + QStringLiteral("/white/DATAW.RUQ"),
        {PersonWith("Aho", "Eva",
                    {{F::HomePhone, "2125550100"},
                     {F::Memo, "Calls about the order of the new shelves for the shop on Main Street, "
                               "asks for the invoice to be sent again and for a visit next week"}})});
    ring("2125550100");
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->List1->item(0)->text(), "W: Aho, Eva");
    report->List1->setCurrentRow(0);
    const QLabel *summary = report->Label1;
    ASSERT_TRUE(summary->text().contains(QStringLiteral("the shop on Main Street")));
    // Shows the summary fits the label in both directions: its narrowest form fits the label's
    // width, and the height it needs at that width fits the label's height.
    EXPECT_LE(summary->minimumSizeHint().width(), summary->width());
    EXPECT_LE(summary->heightForWidth(summary->width()), summary->height());
}

TEST_F(CallerIdentification, SwitchedOffWhileTheDeviceIsGoneItStopsTrying) {
    w->dialer().etLine1->reopenTimer()->setInterval(10);
    modem.vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.boxes.shown().empty(); }, testsupport::kHangMs));
    EXPECT_TRUE(w->dialer().etLine1->reopenTimer()->isActive());
    // Switching the line off while it is waiting to reopen stops the reopen timer, so no more
    // tries follow.
    w->dialer().etLine1->setDeviceActive(false);
    EXPECT_FALSE(w->dialer().etLine1->reopenTimer()->isActive());
}

TEST_F(CallerIdentification, ReportClosedDuringTheScanIsMadeAnewForTheLinesThatFollow) {
    // Fires during the scan and clicks the report's button, which closes the report. The scan must
    // go on into a new window.
    QTimer::singleShot(0, w, [] {
        ASSERT_TRUE(CallID::Existing());
        QTest::mouseClick(CallID::Existing()->Command1, Qt::LeftButton);
    });
    w->dialer().etLine1->announce(QStringLiteral("2125550100"), QString());
    CallID *report = CallID::Existing();
    ASSERT_TRUE(report);
    // The first entry was found before the close; the rest fill the new window.
    EXPECT_EQ(report->reportLines(),
              (QStringList{QStringLiteral("W: Aho, Eva"), QStringLiteral("W: Holm, Ann"), QStringLiteral("Y: Acme")}));
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->List1->isEnabled());
    EXPECT_EQ(w->bookContext().CurrentBookFile, books::WhiteBookFile);
}

TEST_F(CallerIdentification, SwitchingTheDeviceOffStopsListeningAndOnFollowsThePort) {
    // Switched off, the port is closed: the program holds no descriptor of the modem.
    w->dialer().etLine1->setDeviceActive(false);
    // The port is closed, so a call the modem reports stays unread and shows nothing.
    EXPECT_EQ(modem.programDescriptors(), 0);
    const QByteArray call = "NMBR = 2125550100\r\nNAME = X\r\nRING\r\n";
    modem.write(call);
    ASSERT_TRUE(modem.waitForSlaveInput(static_cast<int>(call.size())));
    QCoreApplication::processEvents();
    // All the written bytes are still waiting in the modem after events run, so nothing read the
    // call and no report appears.
    EXPECT_EQ(modem.slaveInputPending(), call.size());
    EXPECT_FALSE(CallID::Existing());

    // The preferences move caller identification to another modem.
    testsupport::PtyModem other;
    // Port 4 is mapped to a second modem. Switching the line on opens whichever port is set at
    // that moment and writes the start line to it.
    CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM4"));
    CalendarHarness::set(QStringLiteral("ComDevice4"), other.slavePath());
    w->dialer().etLine1->setDeviceActive(true);
    EXPECT_EQ(other.readUntil("\r\n"), "AT#CID=1\r\n");
    CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM3"));
    // Moving back to COM3 and switching on again reopens the first modem, and a call on it is
    // handled as usual.
    w->dialer().etLine1->setDeviceActive(true);
    EXPECT_EQ(modem.readUntil("\r\n"), "AT#CID=1\r\n");
    ring("555-0100");
    EXPECT_EQ(CallID::Existing()->reportLines(), QStringList{QStringLiteral("Y: Holm, Ann")});
}

TEST(CallerIdStart, ADeviceThatCannotBeOpenedIsToldWithItsReasonAndTriedAgain) {
    const struct {
        const char *why;
        // A path that does not start with a slash is joined to the harness's home folder.
        const char *device;  // under the home folder unless absolute
        const char *reason;
    } cases[] = {
        {"missing", "no-such-tty", "there is no such device"},
        {"a folder", "folder", "this is a folder, not a serial device"},
        {"a plain file", "modem.txt", "this is a plain file, not a serial device"},
        {"no terminal", "/dev/null", "this is not a serial device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        CalendarHarness h;
        QDir(h.home.root()).mkdir(QStringLiteral("folder"));
        QFile file(h.home.root() + QStringLiteral("/modem.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // A folder and an empty plain file are made under home for their cases. /dev/null exists
        // but is no terminal.
        const QString device = c.device[0] == '/' ? QString::fromLatin1(c.device)
                                                  : h.home.root() + QLatin1Char('/') + QString::fromLatin1(c.device);
        CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
        CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM3"));
        CalendarHarness::set(QStringLiteral("ComDevice3"), device);
        // The single expected box is answered with OK in advance.
        h.boxes.answer(dialogs::vbOK);
        Calendar &w = h.start();
        w.dialer().etLine1->reopenTimer()->setInterval(10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.boxes.shown().size() == size_t(1); }, testsupport::kHangMs));
        const dialogs::BoxRequest &told = h.boxes.shown().front();
        EXPECT_EQ(told.title, "Hardware Error");
        // The text names the feature, the port, the device path and the case's reason, and ends by
        // pointing to Preferences.
        EXPECT_TRUE(told.text.endsWith(QStringLiteral("Please select Preferences to set the appropriate COM port.")));
        for (const QString &part : {QStringLiteral("Caller ID"), QStringLiteral("COM3"), device,
                                    QString::fromLatin1(c.reason)})
            EXPECT_TRUE(told.text.contains(part)) << told.text.toStdString();
        // The line stays switched on but does not listen, so it keeps trying to open the device.
        EXPECT_TRUE(w.dialer().etLine1->DeviceActive());
        EXPECT_FALSE(w.dialer().etLine1->Listening());

        // A modem plugged in later is found without another word.
        testsupport::PtyModem modem;
        CalendarHarness::set(QStringLiteral("ComDevice3"), modem.slavePath());
        // Pointing the setting at a real terminal lets a retry open it, write the start line and
        // listen, without showing a second box.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialer().etLine1->Listening(); }, testsupport::kHangMs));
        EXPECT_EQ(modem.readUntil("\r\n"), "AT#CID=1\r\n");
        EXPECT_EQ(h.boxes.shown().size(), size_t(1));
    }
}

TEST(Fax, VirOdaTextIsPrintedOnThePickedDevice) {
    CalendarHarness h;
    // The recording printer offers two devices, and the fax list shows them in this order.
    testsupport::RecordingPrinter printer({QStringLiteral("Office Laser"), QStringLiteral("Fax Modem")});
    Calendar &w = h.start();
    w.viroDa().Text4->setPlainText(QStringLiteral("Dear Ann,\nthe figures follow."));
    w.menuItem(QStringLiteral("faxmnu"))->trigger();
    EXPECT_EQ(CurrentHint(), "Please Wait.");
    Faxer *fax = Faxer::Existing();
    ASSERT_TRUE(fax);
    EXPECT_EQ(fax->windowTitle(), "Send Fax");
    ASSERT_EQ(fax->List1->count(), 2);
    EXPECT_EQ(fax->List1->item(1)->text(), "Fax Modem");
    // The send button stays disabled until a device is picked.
    EXPECT_FALSE(fax->Command1->isEnabled());

    // The line keeps its device: what the line shows plays no part in the pick.
    fax->List1->item(1)->setText(QStringLiteral("Wk 51\tFax Modem"));
    fax->List1->setCurrentRow(1);
    ASSERT_TRUE(fax->Command1->isEnabled());
    // Two clicks send the text twice. Each line of the text is recorded as a text entry of its
    // own.
    QTest::mouseClick(fax->Command1, Qt::LeftButton);
    QTest::mouseClick(fax->Command1, Qt::LeftButton);
    ASSERT_EQ(printer.sent().size(), 2u);
    EXPECT_EQ(printer.sent()[0].deviceName, "Fax Modem");
    std::vector<QString> texts;
    for (const auto &e : printer.texts()) texts.push_back(e.text.text);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Dear Ann,"), QStringLiteral("the figures follow."),
                                           QStringLiteral("Dear Ann,"), QStringLiteral("the figures follow.")}));
    // The fax device stays the program's printer.
    EXPECT_EQ(printer::Printer().DeviceName(), "Fax Modem");

    // With the letter empty, a send still prints one fixed line instead of nothing.
    printer.clear();
    w.viroDa().Text4->setPlainText(QString());
    QTest::mouseClick(fax->Command1, Qt::LeftButton);
    ASSERT_EQ(printer.texts().size(), 1u);
    EXPECT_EQ(printer.texts()[0].text.text, "Ruq Tavrel and Kiv: Fax");
    // The second button closes the window, and Faxer::Existing then turns null.
    QTest::mouseClick(fax->Command2, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return Faxer::Existing() == nullptr; }, testsupport::kHangMs));
}

}  // namespace
