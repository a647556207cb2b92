// The contact search as plain functions: which fields of a record hold a text and
// what lines that gives, the tidy-up of bare prefixes, and the pass over the books.
#include <gtest/gtest.h>

#include <QDir>
#include <cstring>
#include <functional>
#include <set>

#include "books/rules/BookFile.h"
#include "books/rules/ContactSearch.h"
#include "common/Vesk.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace books;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

namespace {

// A field left as zero bytes, as in a slot that was never written.
ContactRecord Unwritten(ContactRecord r, Field f) {
    // Zeroes the field's bytes rather than blanking them; the matcher treats a zero field
    // differently from a blank one, so this builds a never-written field inside an otherwise
    // written record.
    std::memset(r.data() + Spec(f).offset, 0, static_cast<size_t>(Spec(f).width));
    return r;
}

// Ticks are indexed by position in SearchFields, not by Field value, so each table entry is
// compared with the wanted fields; any field not listed stays false.
FieldTicks Only(std::initializer_list<Field> fields) {
    FieldTicks t{};
    for (int i = 0; i < SearchFieldCount; ++i)
        for (Field f : fields)
            if (SearchFields[static_cast<size_t>(i)].field == f) t[static_cast<size_t>(i)] = true;
    return t;
}

// The declaration leaves the entries unset and fill then ticks every search field; Only and
// FieldTicks{} start from all false instead.
FieldTicks All() {
    FieldTicks t;
    t.fill(true);
    return t;
}

// Match lines show the stored field with its pad blanks to full width, so expected lines pad the
// same way; "Smithers" in the 20-byte last name gives 8 letters and 12 blanks.
QString Padded(const QString &value, Field f) {
    return value.leftJustified(Spec(f).width, u' ');
}

// A fresh matcher per call takes the text, the two custom field names and the scan step; match
// gets the record's view, the book letter and the ticks, and appends to the vector.
std::vector<SearchMatch> Matches(const ContactRecord &r, const QString &text, const FieldTicks &ticks,
                                 QChar book = u'Y', const QString &custom1 = QString(),
                                 const QString &custom2 = QString(), int widestScanStep = WidestScanStep) {
    std::vector<SearchMatch> matches;
    // The vector starts empty, so every line returned comes from this one record.
    RecordMatcher(text, custom1, custom2, widestScanStep).match(r.view(), book, ticks, matches);
    return matches;
}

QStringList LinesOf(const std::vector<SearchMatch> &matches) {
    QStringList lines;
    for (const SearchMatch &m : matches) lines << m.line;
    return lines;
}

QStringList Match(const ContactRecord &r, const QString &text, const FieldTicks &ticks, QChar book = u'Y',
                  const QString &custom1 = QString(), const QString &custom2 = QString(),
                  int widestScanStep = WidestScanStep) {
    // Only the line texts are compared by most tests; book and key are checked separately further
    // down.
    return LinesOf(Matches(r, text, ticks, book, custom1, custom2, widestScanStep));
}

}  // namespace

// The expected order is the order the matcher reports fields in; the set check catches a field
// listed twice or left out, since the table must give FieldCount distinct fields.
TEST(SearchFields, TableFollowsTheTestOrderAndCoversEveryFieldOnce) {
    const char *order[] = {"Check7",  "Check2",  "Check3",  "Check5",  "Check6",  "Check13", "Check14",
                           "Check21", "Check22", "Check23", "Check15", "Check9",  "Check4",  "Check16",
                           "Check8",  "Check18", "Check17", "Check24", "Check26", "Check10", "Check12",
                           "Check25", "Check19", "Check20", "Check27", "Check28"};
    std::set<int> fields;
    for (int i = 0; i < SearchFieldCount; ++i) {
        EXPECT_STREQ(SearchFields[static_cast<size_t>(i)].box, order[i]);
        fields.insert(static_cast<int>(SearchFields[static_cast<size_t>(i)].field));
    }
    EXPECT_EQ(fields.size(), static_cast<size_t>(FieldCount));
}

// Each expected line is the book letter, ": ", the record's key, a tab, "Match: ", the field's
// label, "=" and the padded stored value; when the key runs into a never-written field the line
// stops right after the key.
TEST(RecordMatcher, LinesForEachKindOfRecord) {
    struct Case {
        const char *name;
        ContactRecord record;
        const char *text;
        FieldTicks ticks;
        QStringList lines;
    } cases[] = {
        {"person, last name without regard to case, stored value padded",
         Person(QStringLiteral("Smithers"), QStringLiteral("Ann")),
         "mith",
         Only({Field::LastName}),
         {QStringLiteral("Y: Smithers, Ann\tMatch: Last Name=") + Padded(QStringLiteral("Smithers"), Field::LastName)}},
        {"blanks around the text do not count",
         Person(QStringLiteral("Smithers"), QStringLiteral("Ann")),
         "   SMITH  ",
         Only({Field::LastName}),
         {QStringLiteral("Y: Smithers, Ann\tMatch: Last Name=") + Padded(QStringLiteral("Smithers"), Field::LastName)}},
        {"blanks inside the text count",
         Person(QStringLiteral("Smithers"), QStringLiteral("Ann")),
         "smi thers",
         Only({Field::LastName}),
         {}},
        {"company listing matching in its fourth address line",
         With(Company(QStringLiteral("Acme Tools")), Field::Address4, "Springfield"),
         "field",
         All(),
         {QStringLiteral("Y: Acme Tools\tMatch: Address 4=") + Padded(QStringLiteral("Springfield"), Field::Address4)}},
        {"blank company and blank last name give an empty key",
         With(Company(QString()), Field::Memo, "call back"),
         "back",
         All(),
         {QStringLiteral("Y: \tMatch: Note=") + Padded(QStringLiteral("call back"), Field::Memo)}},
        {"deleted entry gives nothing, whatever its case",
         With(With(Person(QStringLiteral("deleted"), QStringLiteral("Ann")), Field::Memo, "x"), Field::Title, "x"),
         "x",
         All(),
         {}},
        {"the deletion marker gives nothing", ContactRecord::DeletedMarker(), " ", All(), {}},
        {"several fields, in the order of the table",
         With(With(Person(QStringLiteral("Lee"), QStringLiteral("Bo")), Field::WorkPhone, "555-1"), Field::HomePhone,
              "555-2"),
         "555",
         All(),
         {QStringLiteral("Y: Lee, Bo\tMatch: Home Phone=") + Padded(QStringLiteral("555-2"), Field::HomePhone),
          QStringLiteral("Y: Lee, Bo\tMatch: Work Phone=") + Padded(QStringLiteral("555-1"), Field::WorkPhone)}},
        {"an unticked field is not looked at",
         With(Person(QStringLiteral("Lee"), QStringLiteral("Bo")), Field::HomePhone, "555-2"),
         "555",
         Only({Field::WorkPhone}),
         {}},
        {"web page keeps its field text without a blank",
         With(Person(QStringLiteral("Lee"), QStringLiteral("Bo")), Field::WebPage, "www.lee.example"),
         "LEE.",
         Only({Field::WebPage}),
         {QStringLiteral("Y: Lee, Bo\tMatch: WebPage=") + Padded(QStringLiteral("www.lee.example"), Field::WebPage)}},
        {"a text of blanks lists every field that is not blank",
         With(Person(QStringLiteral("Lee"), QStringLiteral("Bo")), Field::Class, "VIP"),
         "   ",
         Only({Field::Title, Field::FirstName, Field::Class}),
         {QStringLiteral("Y: Lee, Bo\tMatch: First Name=") + Padded(QStringLiteral("Bo"), Field::FirstName),
          QStringLiteral("Y: Lee, Bo\tMatch: Class=") + Padded(QStringLiteral("VIP"), Field::Class)}},
        {"a first name never written cuts the line after the key",
         Unwritten(Person(QStringLiteral("Lee"), QStringLiteral("x")), Field::FirstName),
         "lee",
         Only({Field::LastName}),
         {QStringLiteral("Y: Lee, ")}},
        {"a last name never written gives the bare prefix and the company line",
         Unwritten(With(Company(QStringLiteral("Acme")), Field::Class, "Gold"), Field::LastName),
         "gold",
         Only({Field::Class}),
         {QStringLiteral("Y: "),
          QStringLiteral("Y: Acme\tMatch: Class=") + Padded(QStringLiteral("Gold"), Field::Class)}},
        {"a field never written is never blank but holds no text",
         Unwritten(Person(QStringLiteral("Lee"), QStringLiteral("Bo")), Field::Memo),
         "lee",
         Only({Field::Memo}),
         {}},
        {"accented letters compare without regard to case",
         Person(QString::fromUtf8("Ødegård"), QStringLiteral("Åse")),
         "ødegÅ",
         Only({Field::LastName}),
         {QString::fromUtf8("Y: Ødegård, Åse\tMatch: Last Name=") +
          Padded(QString::fromUtf8("Ødegård"), Field::LastName)}},
    };
    // Texts are UTF-8 literals, so the accented case reaches the matcher as the letters shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Match(c.record, QString::fromUtf8(c.text), c.ticks), c.lines);
    }
}

// What a jump to a match needs comes with its line: the book and the key, cut
// where the line is cut.
TEST(RecordMatcher, EachMatchNamesItsBookAndTheKeyItsLineShows) {
    using Named = std::vector<std::pair<QChar, QString>>;
    // A company listing whose class holds the searched text, used as is and again with its last
    // name zeroed.
    const ContactRecord gold = With(Company(QStringLiteral("Acme")), Field::Class, "Gold");
    struct Case {
        const char *name;
        ContactRecord record;
        QChar book;
        Named named;
    } cases[] = {
        {"a person of the white book", With(Person(QStringLiteral("smith"), QStringLiteral("Ann")), Field::Class, "Gold"),
         u'W', {{u'W', QStringLiteral("smith, Ann")}}},
        {"a company listing", gold, u'Y', {{u'Y', QStringLiteral("Acme")}}},
        {"blank company and last name", With(Company(QString()), Field::Class, "Gold"), u'Y', {{u'Y', QString()}}},
        {"a first name never written",
         Unwritten(With(Person(QStringLiteral("Lee"), QStringLiteral("x")), Field::Class, "Gold"), Field::FirstName),
         u'Y', {{u'Y', QStringLiteral("Lee, ")}}},
        {"a last name never written", Unwritten(gold, Field::LastName), u'Y',
         {{u'Y', QString()}, {u'Y', QStringLiteral("Acme")}}},
    };
    // Gathers each match's book and key in order; the key is cut like the line, so a never-written
    // first name leaves "Lee, " and a never-written last name gives an empty key ahead of the
    // company's own match.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Named named;
        for (const SearchMatch &m : Matches(c.record, QStringLiteral("gold"), Only({Field::Class}), c.book))
            named.emplace_back(m.book, m.key);
        EXPECT_EQ(named, c.named);
    }
}

// The first custom field's label is its setting name with outer blanks trimmed; an empty second
// name leaves nothing between "Match: " and "=". The book letter W heads both lines.
TEST(RecordMatcher, CustomFieldsGoByTheirTrimmedSettingNames) {
    const ContactRecord r = With(With(Person(QStringLiteral("Lee"), QStringLiteral("Bo")), Field::CustomField1, "blue"),
                                 Field::CustomField2, "blue sky");
    EXPECT_EQ(Match(r, QStringLiteral("blue"), All(), u'W', QStringLiteral("  Colour "), QString()),
              (QStringList{
                  QStringLiteral("W: Lee, Bo\tMatch: Colour=") + Padded(QStringLiteral("blue"), Field::CustomField1),
                  QStringLiteral("W: Lee, Bo\tMatch: =") + Padded(QStringLiteral("blue sky"), Field::CustomField2)}));
}

// A CJK character matches nothing although the note holds a question mark, so the text is not
// reduced to "?" before comparing; a literal "?" does find the note.
TEST(RecordMatcher, ATextNoBookCanHoldMatchesNothing) {
    const ContactRecord r = With(Person(QStringLiteral("Lee"), QStringLiteral("Bo")), Field::Memo, "? mark");
    EXPECT_TRUE(Match(r, QString::fromUtf8("\u4e2d"), All()).isEmpty());
    EXPECT_EQ(Match(r, QStringLiteral("?"), Only({Field::Memo})).size(), 1);
}

// The record is scanned in steps of 64 or 16 bytes, or one at a time, from the
// first ticked field to the last; every scan must find the same fields, at the
// record's ends, at a field's ends and across the steps' seams.
TEST(RecordMatcher, EveryScanFindsTextsAtTheEdgesOfFieldsAndSteps) {
    // "abcdefghijklmno" fills the first name (bytes 0-14); the last name starts at
    // byte 15, so its 17th and 18th characters lie at bytes 31 and 32; the
    // company's 19th and 20th lie at bytes 63 and 64.
    const ContactRecord edges =
        With(With(With(Person(QStringLiteral("pqrstuvwrstuvwrsXY"), QStringLiteral("abcdefghijklmno")),
                       Field::SpouseName, QString(23, u' ') + QStringLiteral("zq")),
                  Field::Company, QString(18, u'-') + QStringLiteral("78")),
             Field::Memo, "ab ab abd");
    // Letters with carons and acutes, ÿ and œ, and ß check that case folding holds at every step
    // width, and that ß folds only to itself and never to "ss".
    const ContactRecord accented = With(With(With(Person(QString::fromUtf8("Šárka"), QStringLiteral("Bo")),
                                                  Field::Address1, QString::fromUtf8("Große Straße 1")),
                                             Field::Class, QString::fromUtf8("ÿœ")),
                                        Field::Memo, QString::fromUtf8("ÉTÉ"));
    // The record is held by reference to the two records above, which outlive the cases; ticks
    // default to every field, and cases that narrow them test where the scan starts and stops.
    struct Case {
        const char *name;
        const ContactRecord &record;
        std::string text;
        QStringList fields;
        FieldTicks ticks = All();
    } cases[] = {
        {"the record's first byte", edges, "ABC", {QStringLiteral("First Name")}},
        {"a field's last byte", edges, "no", {QStringLiteral("First Name")}},
        {"a field's first byte, across the 16-byte seam", edges, "PQ", {QStringLiteral("Last Name")}},
        {"across the 32-byte seam", edges, "xy", {QStringLiteral("Last Name")}},
        {"across the 64-byte seam", edges, "78", {QStringLiteral("Company")}},
        {"the record's last two bytes", edges, "ZQ", {QStringLiteral("Spouse Name")}},
        {"one character, at the record's last byte and elsewhere",
         edges,
         "q",
         {QStringLiteral("Last Name"), QStringLiteral("Spouse Name")}},
        {"one character, at the record's first byte",
         edges,
         "A",
         {QStringLiteral("First Name"), QStringLiteral("Note")}},
        {"never across two fields", edges, "op", {}},
        {"never across two fields, longer", edges, "mnopq", {}},
        {"longer than the field that holds its start", edges, "abcdefghijklmnop", {}},
        {"longer than any field", edges, std::string(300, 'a'), {}},
        {"a later place in the field after near misses", edges, "abd", {QStringLiteral("Note")}},
        {"capital and small S with caron", accented, "šÁR", {QStringLiteral("Last Name")}},
        {"small y with diaeresis and small oe, capitals asked", accented, "ŸŒ", {QStringLiteral("Class")}},
        {"small letters asked of capitals", accented, "été", {QStringLiteral("Note")}},
        {"sharp s folds to itself only", accented, "STRAßE", {QStringLiteral("Address 1")}},
        {"sharp s is not a double s", accented, "strasse", {}},
        {"one ticked field at the record's end",
         edges,
         "zq",
         {QStringLiteral("Spouse Name")},
         Only({Field::SpouseName})},
        {"one character in one ticked field at the record's end",
         edges,
         "Q",
         {QStringLiteral("Spouse Name")},
         Only({Field::SpouseName})},
        {"one ticked field at the record's start, at its last byte",
         edges,
         "no",
         {QStringLiteral("First Name")},
         Only({Field::FirstName})},
        {"never from a ticked field into the next", edges, "op", {}, Only({Field::FirstName})},
        {"one ticked field narrower than a step", edges, "xy", {QStringLiteral("Last Name")}, Only({Field::LastName})},
        {"one ticked field across the 64-byte seam", edges, "78", {QStringLiteral("Company")}, Only({Field::Company})},
        {"an unticked field between ticked ones gives no line",
         edges,
         "xy",
         {},
         Only({Field::FirstName, Field::SpouseName})},
        {"no field ticked", edges, "abc", {}, FieldTicks{}},
    };
    // Every case runs at each step width, so a find that depends on where a step's seam falls
    // fails for that width alone.
    for (const int width : {64, 16, 1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(width));
            QStringList fields;
            // The label is cut out between "\tMatch: " and the first "="; a line with no match
            // part adds an empty label.
            for (const QString &line :
                 Match(c.record, QString::fromStdString(c.text), c.ticks, u'Y', QString(), QString(), width))
                fields.append(line.section(QStringLiteral("\tMatch: "), 1).section(u'=', 0, 0));
            EXPECT_EQ(fields, c.fields);
        }
        // One matcher follows the ticks as they change from record to record.
        const RecordMatcher matcher(QStringLiteral("78"), QString(), QString(), width);
        for (const auto &[ticks, count] : {std::pair{Only({Field::FirstName}), 0}, std::pair{Only({Field::Company}), 1},
                                           std::pair{FieldTicks{}, 0}, std::pair{All(), 1}}) {
            std::vector<SearchMatch> matches;
            matcher.match(edges.view(), u'Y', ticks, matches);
            EXPECT_EQ(matches.size(), static_cast<size_t>(count)) << "step " << width;
        }
    }
}

// Every match here has book Y and an empty key, so bareness is decided by the line text alone;
// "abc" counts as bare while "" and "Y:   \t" do not, and Filterit must return the remaining lines
// in their input order.
TEST(Filterit, RemovesBarePrefixesAndKeepsTheRestInOrder) {
    struct Case {
        const char *line;
        bool bare;
    } cases[] = {
        {"Y: ", true},       {"W: ", true},
        {"Y:", true},        {"  W:  ", true},
        {"Y: \t", true},     {"W:  \t", true},
        {"Y:   \t", false},  {"Y: A\tMatch", false},
        {"Y: Lee, ", false}, {"Y: \tMatch: Note=x", false},
        {"abc", true},       {"", false},
        {"Y: ab", false},
    };
    std::vector<SearchMatch> matches;
    QStringList kept;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(IsBarePrefixLine(line), c.bare);
        matches.push_back({u'Y', QString(), line});
        if (!c.bare) kept << line;
    }
    EXPECT_EQ(LinesOf(Filterit(matches)), kept);
}

namespace {

// Plays the search window for the pass.
struct FakeHost : SearchHost {
    QString text = QStringLiteral("a");
    FieldTicks fieldTicks = All();
    bool both = true;
    QStringList lines;
    int pauses = 0;
    int stopAfterPauses = -1;
    std::function<void()> onPause;
    QString searchText() override { return text; }
    FieldTicks ticks() override { return fieldTicks; }
    bool bothBooks() override { return both; }
    void addMatches(const std::vector<SearchMatch> &m) override { lines << LinesOf(m); }
    // Returning false asks the pass to stop; with stopAfterPauses at N the Nth pause is the first
    // to do so, and a negative value never stops it.
    bool pause() override {
        ++pauses;
        if (onPause) onPause();
        return stopAfterPauses < 0 || pauses < stopAfterPauses;
    }
};

class SearchPass : public ::testing::Test {
protected:
    // Yellow holds Adams and the Acme company listing, White holds Baker; with last name and
    // company ticked and the text "a", each of the three gives one line.
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        testsupport::WriteBook(
            home.dataFolder() + QStringLiteral("/DATAY.RUQ"),
            {Person(QStringLiteral("Adams"), QStringLiteral("Al")), Company(QStringLiteral("Acme"))});
        testsupport::WriteBook(home.dataFolder() + QStringLiteral("/DATAW.RUQ"),
                               {Person(QStringLiteral("Baker"), QStringLiteral("Ann"))});
        host.fieldTicks = Only({Field::LastName, Field::Company});
    }
    // Lets events run after every record unless a test says otherwise.
    SearchEnd run() { return RunContactSearch(host, {}, {}, pauseEveryMs); }
    testsupport::TempHome home;
    FakeHost host;
    // Zero lets events run after every record, which the tests that count pauses depend on.
    int pauseEveryMs = 0;
};

// The part before the tab is the book letter and the key, enough to tell which records matched and
// in what order.
QStringList Keys(const QStringList &lines) {
    QStringList keys;
    for (const QString &l : lines) keys << l.section(u'\t', 0, 0);
    return keys;
}

}  // namespace

// Yellow lines precede White ones, record order within a book is kept, and the host is paused at
// least once.
TEST_F(SearchPass, YellowLinesComeBeforeWhiteLines) {
    EXPECT_EQ(run(), SearchEnd::Finished);
    EXPECT_EQ(Keys(host.lines), (QStringList{QStringLiteral("Y: Adams, Al"), QStringLiteral("Y: Acme"),
                                             QStringLiteral("W: Baker, Ann")}));
    EXPECT_GT(host.pauses, 0);
}

TEST_F(SearchPass, OneBookUnlessBothAreAskedForWhenTheFirstEnds) {
    // With one book asked for when Yellow ends, the White Pages add no line.
    host.both = false;
    run();
    EXPECT_EQ(Keys(host.lines), (QStringList{QStringLiteral("Y: Adams, Al"), QStringLiteral("Y: Acme")}));

    // The box is read once the first book is done, so ticking it meanwhile counts.
    host.lines.clear();
    host.onPause = [&] { host.both = true; };
    run();
    // The first pause already ticks both books, so when Yellow ends the White Pages are searched
    // and Baker adds the third line.
    EXPECT_EQ(host.lines.size(), 3);
}

TEST_F(SearchPass, TickChangesCountFromTheNextRecordAndTextChangesFromTheNextBook) {
    testsupport::WriteBook(home.dataFolder() + QStringLiteral("/DATAW.RUQ"),
                           {Person(QStringLiteral("Quill"), QStringLiteral("Bo"))});
    host.fieldTicks = Only({Field::LastName});
    // Events run before each record is tested; the second pause falls after Adams.
    host.onPause = [&] {
        if (host.pauses != 2) return;
        host.fieldTicks = Only({Field::LastName, Field::Company});
        host.text = QStringLiteral("quil");
    };
    run();
    // Acme matches "a" by its company, ticked only after Adams; Quill matches the
    // new text, read when the White Pages begin.
    EXPECT_EQ(Keys(host.lines),
              (QStringList{QStringLiteral("Y: Adams, Al"), QStringLiteral("Y: Acme"), QStringLiteral("W: Quill, Bo")}));

    host.lines.clear();
    host.pauses = 0;
    host.text = QStringLiteral("a");
    host.fieldTicks = Only({Field::LastName});
    host.onPause = [&] { host.text.clear(); };
    // Clearing the text at every pause leaves Yellow searched for "a", read at its start, while
    // White is read with an empty text and adds no line; the pass still reports Finished. Acme is
    // absent because only the last name is ticked.
    EXPECT_EQ(run(), SearchEnd::Finished);
    EXPECT_EQ(Keys(host.lines), QStringList{QStringLiteral("Y: Adams, Al")});
}

TEST_F(SearchPass, AStopEndsThePassAtOnce) {
    host.stopAfterPauses = 2;
    // The first pause comes before Adams and the second after it, so the stop falls before Acme is
    // tested and no further line is added.
    EXPECT_EQ(run(), SearchEnd::Stopped);
    EXPECT_EQ(host.pauses, 2);
    EXPECT_EQ(Keys(host.lines), QStringList{QStringLiteral("Y: Adams, Al")});
}

TEST_F(SearchPass, AMissingWhiteFolderOnlyLosesItsOwnLines) {
    // Points the White setting at a folder that does not exist; Yellow still gives its lines and
    // the pass ends Finished rather than Stopped.
    SetSettingValue(QStringLiteral("White"), QString(), home.root() + QStringLiteral("/no/such/folder"), REG_SZ);
    EXPECT_EQ(run(), SearchEnd::Finished);
    EXPECT_EQ(Keys(host.lines), (QStringList{QStringLiteral("Y: Adams, Al"), QStringLiteral("Y: Acme")}));
}

TEST_F(SearchPass, TheListTakesAtMostItsLineLimit) {
    // Each copy of "Adams, Al" matches "a" in both ticked name fields, so MaxMatchLines / 2 + 10
    // records give at least 19 lines beyond the limit; the list must hold exactly MaxMatchLines.
    std::vector<ContactRecord> many(MaxMatchLines / 2 + 10, Person(QStringLiteral("Adams"), QStringLiteral("Al")));
    testsupport::WriteBook(home.dataFolder() + QStringLiteral("/DATAY.RUQ"), many);
    host.fieldTicks = Only({Field::LastName, Field::FirstName});
    // Pauses then come by elapsed time rather than after every record, so the cap cannot rest on a
    // pause per record.
    pauseEveryMs = SearchPauseEveryMs;
    run();
    EXPECT_EQ(host.lines.size(), MaxMatchLines);
}
