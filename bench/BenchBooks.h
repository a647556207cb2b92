#pragma once
// The generated address books the benchmarks run on, and a plain read of a
// file's bytes to measure them against.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace printer {
class Backend;
}

namespace benchbooks {

// Entries a generated book holds: 30,000, or a few hundred in a smoke run.
int Entries();
void SetSmoke(bool on);
bool Smoke();

// What each entry holds besides its name: a fixed phone and street, or every
// field a search reads filled with generated text, the memo one word; or every
// field with a memo of several sentences of everyday words, up to 244 of the
// field's 250 characters, as people write them, which a report prints on
// several lines.
enum class Fill { NameAndFixedAddress, EveryField, Notes };

// Writes a book of `entries` entries drawn from `seed`: one in ten a company,
// the rest people, one in 97 deleted. A seed gives the same book every time.
// The book is on the disk when it returns.
void WriteBook(const QString &path, quint32 seed, Fill fill, int entries = Entries());

// A home of its own: data and config folders in a temporary folder, made the
// ones the program uses when constructed and again by use(); the data folder
// exists.
class Home {
public:
    Home();
    void use() const;

private:
    QTemporaryDir dir_;
};

// Writes a planner database of `rows` appointments from the delivered empty one:
// `onDay` of them on `day`, the rest spread over the ten years from 2020. With
// `otherFormEvery`, every so many rows store their date as another tool does,
// "M/d/yy", instead of yyyy-MM-dd.
void WritePlanner(const QString &path, int rows, QDate day, int onDay, int otherFormEvery = 0);

// The data of a start with data in the data folder in use: both books of
// 30,000 entries (a hundredth in a smoke run) and a planner of `appointments`
// appointments (a thousandth in a smoke run), ten of them today.
void WriteStartData(int appointments);

// The floor of a book pass: the file read through one buffer of the size the
// pass itself uses, the buffer allocated once by the caller and reused; the
// bytes read.
std::vector<char> PassBuffer();
std::size_t ReadThroughBuffer(const QString &path, std::vector<char> &buffer);

// The benchmarks are registered when the run starts (RegisterBenchmarks), once
// it is known whether it is a smoke run. `turns` fixes how many turns
// (iterations) each run of the benchmark times, and so how many paired turns a
// ratio's median is taken over; 0 leaves the count to the benchmark library,
// for figures judged by no ratio. `shape` sets its arguments, unit and timing.
// A smoke run gives every benchmark one turn and one repetition.
using Shape = std::function<void(benchmark::internal::Benchmark *)>;
int AddBenchmark(const char *name, void (*run)(benchmark::State &), int turns, Shape shape);
void RegisterBenchmarks();

// The least turns a judged ratio's median is taken over: with fewer, a stall of
// the machine in one or two of them could set the figure.
constexpr int kLeastJudgedTurns = 7;

// A figure judged as a ratio: the time benchmark `measure` (its name and
// arguments, "BM_LoadOneDay/100000") took over the floor `floor` timed beside
// it by TimeBeside. Each turn of TimeBeside gives one ratio, its measured side
// over the floor timed in the same turn; the figure is the median of those
// ratios over every turn of the benchmark's repetitions, shown with the least
// and the greatest. A goal of 0 shows the figure unjudged.
struct Ratio {
    std::string title, measure, floor;
    double goal;
};
const std::vector<Ratio> &Ratios();
// What is wrong with the judged ratios' benchmarks, in words: a judged ratio
// whose benchmark is not registered, or times fewer than kLeastJudgedTurns
// turns a run. Empty when nothing is.
std::vector<std::string> JudgedTurnFaults();
// Registers a ratio at static initialisation; returns a value to bind it to.
int AddRatio(std::string title, std::string measure, std::string floor, double goal);

// The seconds each side took in one turn of TimeBeside: the measured work and
// each floor, by the floor's name.
struct Turn {
    double measured = 0;
    std::vector<std::pair<std::string, double>> floors;
    double floor(const std::string &name) const;
};
// The turns of every run of TimeBeside since the last call, oldest first, each
// run's turns in order; the calls are emptied.
std::vector<std::vector<Turn>> TakeTimedRuns();

// Objects a benchmark keeps between runs (windows, data) that must go before the
// application does: each is released in reverse order when the run ends.
void AtRelease(std::function<void()> release);
void ReleaseFixtures();

// The seconds `work` takes.
double Seconds(const std::function<void()> &work);

// A floor of TimeBeside: its name, and the work, returning the seconds it took.
struct Floor {
    std::string name;
    std::function<double()> seconds;
};

// Times `measured` as the benchmark's time (the benchmark registered with
// UseManualTime) and, in each turn beside it, every floor: one turn runs the
// measured side first, the next runs it last. Each floor's mean goes to the
// counter of its name (seconds), and every turn is kept for the ratios
// (TakeTimedRuns). The two sides of a ratio measured in the same moments move
// alike when the machine's speed drifts during the run.
void TimeBeside(benchmark::State &state, const std::function<double()> &measured, const std::vector<Floor> &floors);
void TimeBeside(benchmark::State &state, const std::function<double()> &measured, const std::function<double()> &beside,
                const char *counter);

// TimeBeside with plain work on either side, each side timed by Seconds.
void TimeWorkBeside(benchmark::State &state, const std::function<void()> &measured, const std::function<void()> &beside,
                    const char *counter);

// The program's own printer as a user with no printer installed has it: each
// job a PDF in the documents folder of a home of its own. On a machine with
// printers installed the benchmark is skipped with an error: it would print.
class NoPrinter {
public:
    explicit NoPrinter(benchmark::State &state);
    ~NoPrinter();
    // The number of files written since the last call; the folder is emptied.
    int takeFiles();

private:
    QByteArray oldHome_;
    QTemporaryDir home_;
    std::unique_ptr<printer::Backend> previous_;
};

// One full pass over a book: every record read and every live entry's key
// built. The number of live entries.
int FullPass(const QString &path);

}  // namespace benchbooks
