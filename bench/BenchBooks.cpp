/*
 * Generates the benchmarks' data and keeps their shared registries. Benchmarks and ratios are
 * recorded at static initialisation by AddBenchmark and AddRatio into function-local tables.
 * RegisterBenchmarks hands them to the benchmark library once the smoke flag is known. TimeBeside
 * alternates each turn's measured work with its floors and appends every run's turns to a table
 * that TakeTimedRuns empties for the reporter. WriteBook and WritePlanner make reproducible
 * address books and planner databases, and Home and NoPrinter point environment variables at
 * temporary folders so files and print jobs land there.
 */
#include "bench/BenchBooks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <utility>

#include "books/rules/BookFile.h"
#include "platform/files/Paths.h"
#include "platform/printer/Printer.h"

namespace benchbooks {
namespace {

// A random word of minLen to maxLen letters, both ends included: the first letter is upper case
// and the rest lower case, so word(rng, 3, 14) draws a length from bounded(12) plus 3.
QString word(QRandomGenerator &rng, int minLen, int maxLen) {
    const int len = minLen + static_cast<int>(rng.bounded(maxLen - minLen + 1));
    QString s;
    for (int i = 0; i < len; ++i) s += QChar((i == 0 ? 'A' : 'a') + static_cast<char>(rng.bounded(26)));
    return s;
}

bool smoke = false;

// Each table is a function-local static, so it is built on first use; AddBenchmark and AddRatio
// can then be called from other files' static initialisers in any order.
std::vector<Ratio> &ratioTable() {
    static std::vector<Ratio> table;
    return table;
}

std::vector<std::vector<Turn>> &timedRuns() {
    static std::vector<std::vector<Turn>> runs;
    return runs;
}

struct Registration {
    const char *name;
    void (*run)(benchmark::State &);
    int turns;
    Shape shape;
};

std::vector<Registration> &registrations() {
    static std::vector<Registration> list;
    return list;
}

std::vector<std::function<void()>> &releases() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

int Entries() {
    return smoke ? 300 : 30000;
}
void SetSmoke(bool on) {
    smoke = on;
}
bool Smoke() {
    return smoke;
}

// Only records the benchmark; nothing reaches the library until RegisterBenchmarks. The count
// returned exists to initialise a namespace-scope constant.
int AddBenchmark(const char *name, void (*run)(benchmark::State &), int turns, Shape shape) {
    registrations().push_back({name, run, turns, std::move(shape)});
    return static_cast<int>(registrations().size());
}

void RegisterBenchmarks() {
    for (const Registration &r : registrations()) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(r.name, r.run);
        // The shape runs first, so the iteration counts set after it override any the shape sets.
        if (r.shape) r.shape(b);
        if (smoke)
            b->Iterations(1)->Repetitions(1);
        else if (r.turns > 0)
            b->Iterations(r.turns);
    }
}

const std::vector<Ratio> &Ratios() {
    return ratioTable();
}

// Unjudged ratios (goal 0 or below) are skipped. The benchmark name is the measure up to its first
// '/': "BM_LoadOneDay/100000" gives "BM_LoadOneDay", and a measure with no '/' is used whole.
std::vector<std::string> JudgedTurnFaults() {
    std::vector<std::string> faults;
    for (const Ratio &r : ratioTable()) {
        if (r.goal <= 0) continue;
        const std::string name = r.measure.substr(0, r.measure.find('/'));
        const auto registered = std::find_if(registrations().begin(), registrations().end(),
                                             [&](const Registration &b) { return name == b.name; });
        if (registered == registrations().end())
            faults.push_back("\"" + r.title + "\": no benchmark " + name);
        else if (registered->turns < kLeastJudgedTurns)
            faults.push_back("\"" + r.title + "\": " + name + " times " + std::to_string(registered->turns) +
                             " turns a run, fewer than " + std::to_string(kLeastJudgedTurns));
    }
    return faults;
}

int AddRatio(std::string title, std::string measure, std::string floor, double goal) {
    ratioTable().push_back({std::move(title), std::move(measure), std::move(floor), goal});
    return static_cast<int>(ratioTable().size());
}

void AtRelease(std::function<void()> release) {
    releases().push_back(std::move(release));
}

// Each release is moved out and popped before it runs, so one that calls AtRelease does not
// disturb the function being called. Any release it adds is run next, in reverse order.
void ReleaseFixtures() {
    auto &list = releases();
    while (!list.empty()) {
        auto release = std::move(list.back());
        list.pop_back();
        release();
    }
}

namespace {

// A memo as people write one: sentences of everyday words, with a figure now
// and then, as long as the field holds with room left for three line breaks
// (CR LF) typed in where it is printed on a new line.
QString Note(QRandomGenerator &rng) {
    // 244 characters: the memo's 250 less two characters for each of three CR LF pairs.
    constexpr int room = 250 - 3 * 2;
    static const char *const words[] = {
        "call",     "after",   "the",      "office",    "about",     "order",    "spring",  "catalogue", "prices",
        "send",     "letter",  "before",   "Friday",    "Monday",    "meeting",  "at",      "their",     "new",
        "warehouse", "prefers", "calls",   "to",        "letters",   "in",       "morning", "wife",      "Anna",
        "birthday", "March",   "asked",    "for",       "samples",   "of",       "garden",  "furniture", "lamps",
        "and",      "tools",   "delivery", "address",   "changed",   "last",     "year",    "account",   "paid",
        "invoice",  "overdue", "reminder", "discount",  "agreed",    "on",       "phone",   "with",      "manager",
        "Tom",      "Avery",   "Wavell",   "Yates",     "visit",     "showroom", "every",   "quarter",   "keep",
        "copy",     "contract", "renewal", "due",       "July",      "lunch",    "was",     "good",      "likes",
        "tea",      "not",     "coffee",   "office's",  "fax",       "broken",   "use",     "e-mail",    "instead",
        "flat",     "fifth",   "floor",    "lift",      "parking",   "behind",   "building", "very",     "helpful",
    };
    constexpr int count = int(sizeof words / sizeof *words);
    QString note;
    for (;;) {
        QString sentence;
        // 4 to 12 words a sentence; about one word in twelve is a number from 1 to 499, and one
        // join in eight is a comma.
        const int length = 4 + int(rng.bounded(9));
        for (int i = 0; i < length; ++i) {
            QString word = rng.bounded(12) == 0 ? QString::number(rng.bounded(1, 500))
                                                : QString::fromLatin1(words[rng.bounded(count)]);
            // Capitalise only the first word, after the number-or-word choice, so a sentence can
            // begin with a digit.
            if (i == 0) word[0] = word[0].toUpper();
            if (i > 0) sentence += rng.bounded(8) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
            sentence += word;
        }
        sentence += QLatin1Char('.');
        const QString longer = note.isEmpty() ? sentence : note + QLatin1Char(' ') + sentence;
        // The sentence that would overflow is dropped and the note so far returned. Only when the
        // very first sentence is too long is it cut to 244 characters.
        if (longer.size() > room) return note.isEmpty() ? sentence.left(room) : note;
        note = longer;
    }
}

}  // namespace

void WriteBook(const QString &path, quint32 seed, Fill fill, int entries) {
    // Only NameAndFixedAddress leaves out the job title, generated address, phone, e-mail and
    // memo; EveryField and Notes differ only in the memo.
    const bool everyField = fill != Fill::NameAndFixedAddress;
    QRandomGenerator rng(seed);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < entries; ++i) {
        // Every record draws its random fields, even one later written as deleted, so the seed
        // alone fixes every entry's text.
        auto r = books::ContactRecord::Blank();
        // Entries 0, 10, 20, … are companies with no person's name; the rest get last and first
        // names.
        if (i % 10 == 0) {
            r.set(books::Field::Company, word(rng, 5, 30) + QStringLiteral(" Inc."));
        } else {
            r.set(books::Field::LastName, word(rng, 3, 14));
            r.set(books::Field::FirstName, word(rng, 3, 10));
            if (everyField) r.set(books::Field::JobTitle, word(rng, 5, 20));
        }
        if (everyField) {
            r.set(books::Field::Address1,
                  QString::number(rng.bounded(999)) + u' ' + word(rng, 4, 12) + QStringLiteral(" Street"));
            r.set(books::Field::Address3, word(rng, 4, 12));
            // Postal codes from 10000 to 99998; phones are 555- with four zero-padded digits, 0000
            // to 9999; house numbers 0 to 998.
            r.set(books::Field::PostalCode, QString::number(10000 + rng.bounded(89999)));
            r.set(books::Field::HomePhone, QStringLiteral("555-%1").arg(rng.bounded(10000), 4, 10, QChar(u'0')));
            r.set(books::Field::EMailAddress, word(rng, 4, 10).toLower() + QStringLiteral("@example.com"));
            r.set(books::Field::Memo, fill == Fill::EveryField ? word(rng, 10, 60) : Note(rng));
        } else {
            r.set(books::Field::HomePhone, QStringLiteral("555-0100"));
            r.set(books::Field::Address1, QStringLiteral("12 Main Street"));
        }
        // One fixed-length record per entry. Indexes 0, 97, 194, … are written as the deleted
        // marker, so 30,000 entries give 310 deleted and 29,690 live, and entry 0 is both a
        // company and deleted.
        f.write(i % 97 == 0 ? books::ContactRecord::DeletedMarker().data() : r.data(), books::RecordLength);
    }
    // On the disk before anything is measured on it, as a book written long
    // before is: otherwise the writing out of its pages, and the memory they
    // hold meanwhile, would be timed with whatever runs next.
    f.flush();
    ::fsync(f.handle());
}

Home::Home() {
    // Points the XDG variables at the temporary folder before EnsureDataFolder runs, so the data
    // folder is made there.
    use();
    paths::EnsureDataFolder();
}

void Home::use() const {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/config")));
}

void WritePlanner(const QString &path, int rows, QDate onDay, int rowsOnDay, int otherFormEvery) {
    const QDate first(2020, 1, 1);
    // QFile::copy does not overwrite an existing file, so the old one is removed first. The copy
    // can carry the share's read-only permissions, which setPermissions replaces so SQLite can
    // write.
    QFile::remove(path);
    QFile::copy(paths::ShareFolder() + QStringLiteral("/ruq.mdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // All rows go in one transaction, committed once, instead of one commit per insert.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Appoint VALUES (?1, ?2, ?3, ?4, ?5, 'Event')", -1, &st, nullptr);
    // A fixed seed, so the same arguments always give the same planner.
    QRandomGenerator rng(42);
    const QDateTime tagBase(QDate(2019, 1, 1), QTime(0, 0));
    for (int i = 0; i < rows; ++i) {
        QDate day = i < rowsOnDay ? onDay : first.addDays(rng.bounded(3652));
        // A spread row that lands on onDay is moved a day later, so exactly rowsOnDay rows fall on
        // it (when rows ≥ rowsOnDay).
        if (i >= rowsOnDay && day == onDay) day = day.addDays(1);
        // Starts on the half hour from 07:00 to 16:30, each appointment one hour long, ending
        // 17:30 at the latest.
        const int begin = 7 * 60 + int(rng.bounded(20)) * 30;
        // The first column is unique per row: row 2 gives 2019-01-01T00:00:02.001. When
        // otherFormEvery is set, row 0 and every multiple of it store M/d/yy.
        const QByteArray v[] = {
            tagBase.addMSecs(qint64(i) * 1000 + 1).toString(Qt::ISODateWithMs).toUtf8(),
            day.toString(otherFormEvery > 0 && i % otherFormEvery == 0 ? QStringLiteral("M/d/yy")
                                                                       : QStringLiteral("yyyy-MM-dd"))
                .toUtf8(),
            QTime(begin / 60, begin % 60).toString(QStringLiteral("hh:mm AP")).toUtf8(),
            QTime(begin / 60 + 1, begin % 60).toString(QStringLiteral("hh:mm AP")).toUtf8(),
            QStringLiteral("Appointment %1").arg(i).toUtf8(),
        };
        // SQLITE_TRANSIENT makes SQLite copy each value, since v is destroyed at the end of the
        // iteration. Resetting after each step reuses the one prepared statement.
        for (int k = 0; k < 5; ++k) sqlite3_bind_text(st, k + 1, v[k].constData(), v[k].size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void WriteStartData(int appointments) {
    WriteBook(books::BookFilePath(books::YellowBookFile), 1234, Fill::NameAndFixedAddress);
    WriteBook(books::BookFilePath(books::WhiteBookFile), 4321, Fill::NameAndFixedAddress);
    // 100,000 appointments give 100 rows in a smoke run, with the ten on today still among them.
    const int rows = Smoke() ? appointments / 1000 : appointments;
    WritePlanner(paths::DataFolder() + QStringLiteral("/ruq.mdb"), rows, QDate::currentDate(), 10);
}

std::vector<char> PassBuffer() {
    return std::vector<char>(static_cast<size_t>(books::BookFile::kPassBatch) * books::RecordLength);
}

// Returns 0 when the file cannot be opened. Reads stop at end of file or on the first error, and
// the result is the number of bytes read.
std::size_t ReadThroughBuffer(const QString &path, std::vector<char> &buffer) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return 0;
    std::size_t total = 0;
    for (;;) {
        const ssize_t r = ::read(fd, buffer.data(), buffer.size());
        if (r <= 0) break;
        total += static_cast<std::size_t>(r);
    }
    ::close(fd);
    return total;
}

double Seconds(const std::function<void()> &work) {
    // steady_clock, so changes to the wall clock during the work do not enter the figure.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Turn::floor(const std::string &name) const {
    for (const auto &[floorName, seconds] : floors)
        if (floorName == name) return seconds;
    // 0 for a floor not timed in this turn; the reporter skips turns whose floor is not positive.
    return 0;
}

std::vector<std::vector<Turn>> TakeTimedRuns() {
    return std::exchange(timedRuns(), {});
}

void TimeBeside(benchmark::State &state, const std::function<double()> &measured, const std::vector<Floor> &floors) {
    std::vector<Turn> turns;
    bool floorsFirst = false;
    // Each floor is timed in the order given and recorded under its name.
    const auto timeFloors = [&](Turn &turn) {
        for (const Floor &f : floors) turn.floors.emplace_back(f.name, f.seconds());
    };
    for (auto _ : state) {
        Turn turn;
        // The first turn runs the measured side first, the second runs it last, and so on
        // alternately.
        if (floorsFirst) timeFloors(turn);
        turn.measured = measured();
        if (!floorsFirst) timeFloors(turn);
        // Only the measured side is the benchmark's own time; the floors go to counters.
        state.SetIterationTime(turn.measured);
        turns.push_back(std::move(turn));
        floorsFirst = !floorsFirst;
    }
    for (const Floor &f : floors) {
        double total = 0;
        for (const Turn &turn : turns) total += turn.floor(f.name);
        // kAvgIterations divides the summed floor seconds by the iteration count, giving the mean
        // per turn.
        state.counters[f.name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    }
    // One entry per call: the library's trial runs and each repetition each add a run of turns.
    timedRuns().push_back(std::move(turns));
}

void TimeBeside(benchmark::State &state, const std::function<double()> &measured, const std::function<double()> &beside,
                const char *counter) {
    TimeBeside(state, measured, {{counter, beside}});
}

void TimeWorkBeside(benchmark::State &state, const std::function<void()> &measured, const std::function<void()> &beside,
                    const char *counter) {
    // The lambdas capture by reference, which is valid because TimeBeside returns before this
    // function does.
    TimeBeside(
        state, [&] { return Seconds(measured); }, [&] { return Seconds(beside); }, counter);
}

// The old HOME is saved in the initialiser, before the body changes it. The backend SetBackend
// returns is kept for the destructor to put back, and the output file name is cleared.
NoPrinter::NoPrinter(benchmark::State &state) : oldHome_(qgetenv("HOME")) {
    qputenv("HOME", QFile::encodeName(home_.path()));
    previous_ = printer::SetBackend(nullptr);
    printer::Printer().setOutputFileName(QString());
    if (!printer::Printers().empty()) state.SkipWithError("this machine has printers installed");
}

// Restores in reverse: the saved backend first, then HOME.
NoPrinter::~NoPrinter() {
    printer::SetBackend(std::move(previous_));
    qputenv("HOME", oldHome_);
}

int NoPrinter::takeFiles() {
    QDir documents(home_.path() + QStringLiteral("/Documents"));
    // Hidden files are counted too; removing the folder makes the next call count only later
    // files.
    const int files = static_cast<int>(documents.entryList(QDir::Files | QDir::Hidden).size());
    documents.removeRecursively();
    return files;
}

int FullPass(const QString &path) {
    int n = 0;
    auto book = books::BookFile::Open(path, books::BookFile::Mode::Read);
    book->forEach([&](int, books::RecordView r) {
        if (r.isLive()) {
            // DoNotOptimize keeps the key's construction from being dropped as unused.
            benchmark::DoNotOptimize(books::ContactKey(r));
            ++n;
        }
        return true;
    });
    return n;
}

}  // namespace benchbooks
