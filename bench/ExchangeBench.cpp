// Import and export against full passes over the books they make: a CSV of
// 30,000 rows imported into an empty book, into a book already holding them and
// into a book holding them with other phone numbers,
// against one pass that reads every record of the resulting book and builds every
// key; and both books exported, against a pass over each. The import into an
// empty book is also set beside the bare writing of a book of its size, put on
// the disk, which no safe import can go below.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench/BenchBooks.h"
#include "books/rules/BookFile.h"
#include "exchange/rules/ExportWriter.h"
#include "exchange/rules/TextImport.h"

namespace {

using benchbooks::FullPass;

struct Files {
    QTemporaryDir dir;
    // `csv` and `csvNewPhones` hold the same entries, each with other phone
    // numbers in the second.
    QString csv, csvNewPhones, empty, full, changing, yellow, white, out;
    exchange::TextColumns columns;

    Files() {
        csv = dir.path() + QStringLiteral("/contacts.csv");
        empty = dir.path() + QStringLiteral("/EMPTY.RUQ");
        csvNewPhones = dir.path() + QStringLiteral("/contacts-new-phones.csv");
        full = dir.path() + QStringLiteral("/FULL.RUQ");
        changing = dir.path() + QStringLiteral("/CHANGING.RUQ");
        yellow = dir.path() + QStringLiteral("/DATAY.RUQ");
        white = dir.path() + QStringLiteral("/DATAW.RUQ");
        out = dir.path() + QStringLiteral("/export.txt");
        writeCsv(csv, "555-");
        writeCsv(csvNewPhones, "556-");
        exchange::ImportAnswers a;
        for (int q = 0; q < exchange::QuestionCount; ++q) a.choice(static_cast<exchange::Question>(q)) = "10";
        a.FieldLastName = "0";
        a.FieldFirstName = "1";
        a.FieldCompany = "2";
        a.FieldStreet = "3";
        a.FieldCity = "4";
        a.FieldState = "5";
        a.FieldZip = "6";
        a.FieldHomePhone = "7";
        a.ImportEMailColumn = "8";
        a.FieldMemo = "9";
        a.SplitAddressAnswer = 6;
        columns = exchange::ResolveTextAnswers(a, 9);
        importInto(full);
        importInto(changing);
        benchbooks::WriteBook(yellow, 31, benchbooks::Fill::EveryField);
        benchbooks::WriteBook(white, 32, benchbooks::Fill::EveryField);
    }

    void writeCsv(const QString &path, const QByteArray &phonePrefix) {
        QRandomGenerator rng(42);
        auto word = [&](int lo, int hi) {
            QByteArray w;
            const int len = lo + static_cast<int>(rng.bounded(hi - lo + 1));
            for (int i = 0; i < len; ++i) w += static_cast<char>((i ? 'a' : 'A') + rng.bounded(26));
            return w;
        };
        QByteArray text = "Last,First,Company,Street,City,State,Zip,Phone,EMail,Memo\r\n";
        for (int i = 0; i < benchbooks::Entries(); ++i) {
            const bool company = i % 10 == 0;
            const QByteArray last = company ? QByteArray() : word(3, 14) + QByteArray::number(i);
            const QByteArray first = company ? QByteArray() : word(3, 10);
            const QByteArray firm = company ? "\"" + word(5, 20) + QByteArray::number(i) + ", Inc.\"" : QByteArray();
            text += last + ',' + first + ',' + firm + ',' + QByteArray::number(i) + ' ' + word(4, 12) + " Street," +
                    word(4, 12) + ",IL," + QByteArray::number(60000 + i % 999) + ',' + phonePrefix +
                    QByteArray::number(1000 + i % 9000) + ',' + word(4, 8).toLower() + "@example.com,\"" +
                    word(10, 40) + "\r\n" + word(5, 20) + "\"\r\n";
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }

    // The whole import: the file read and converted, every line stored.
    bool importInto(const QString &book) const { return importFrom(csv, book); }
    bool importFrom(const QString &from, const QString &book) const {
        auto source = exchange::ReadTextSource(from, QStringLiteral(","));
        return source && exchange::ImportTextSource(*source, QStringLiteral(","), columns, book).ok();
    }
};

Files &files() {
    static Files *f = [] {
        auto *made = new Files;
        benchbooks::AtRelease([made] { delete made; });
        return made;
    }();
    return *f;
}

// The least any import into an empty book must do: the resulting book's bytes
// written to a new file from one reused buffer, in the import's batches, each
// batch's writing to the disk started when it is written, and all of it put on
// the disk at the end.
class WriteBookSizeSafely {
public:
    explicit WriteBookSizeSafely(const Files &f)
        : size_(QFileInfo(f.full).size()),
          batch_(static_cast<size_t>(exchange::ImportBatchRows) * books::RecordLength, ' '),
          path_(f.dir.path() + QStringLiteral("/FLOOR.RUQ")) {}
    double seconds() {
        QFile::remove(path_);
        return benchbooks::Seconds([&] {
            const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            for (qint64 done = 0; done < size_;) {
                const auto n = static_cast<size_t>(std::min<qint64>(size_ - done, static_cast<qint64>(batch_.size())));
                if (::write(fd, batch_.data(), n) != static_cast<ssize_t>(n)) break;
                ::sync_file_range(fd, done, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
                done += static_cast<qint64>(n);
            }
            benchmark::DoNotOptimize(::fdatasync(fd));
            ::close(fd);
        });
    }

private:
    qint64 size_;
    std::vector<char> batch_;
    QString path_;
};

double fullPassSeconds(const QString &book) {
    return benchbooks::Seconds([&] { benchmark::DoNotOptimize(FullPass(book)); });
}

// Each import is timed beside a full pass over the book it made, the counter
// "pass", and beside the bare writing of a book of its size, the counter "write".
void BM_ImportCsvIntoEmptyBook(benchmark::State &state) {
    Files &f = files();
    WriteBookSizeSafely write(f);
    benchbooks::TimeBeside(
        state,
        [&] {
            QFile::remove(f.empty);
            return benchbooks::Seconds([&] {
                if (!f.importInto(f.empty)) state.SkipWithError("import failed");
            });
        },
        {{"pass", [&] { return fullPassSeconds(f.full); }}, {"write", [&] { return write.seconds(); }}});
}
[[maybe_unused]] const int kImportCsvIntoEmptyBook = benchbooks::AddBenchmark(
    "BM_ImportCsvIntoEmptyBook", BM_ImportCsvIntoEmptyBook, 12,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });

// Every entry already in the book as the file has it: nothing changes. Timed
// beside a full pass over the book, the counter "pass".
void BM_ImportCsvIntoBookHoldingThem(benchmark::State &state) {
    Files &f = files();
    benchbooks::TimeBeside(
        state,
        [&] {
            return benchbooks::Seconds([&] {
                if (!f.importInto(f.full)) state.SkipWithError("import failed");
            });
        },
        [&] { return fullPassSeconds(f.full); }, "pass");
}
[[maybe_unused]] const int kImportCsvIntoBookHoldingThem = benchbooks::AddBenchmark(
    "BM_ImportCsvIntoBookHoldingThem", BM_ImportCsvIntoBookHoldingThem, 10,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });

// Every entry already in the book with other phone numbers: each import
// replaces all of them, from the two files in turn. Timed beside a full pass
// over the book, the counter "pass".
void BM_ImportCsvChangingEveryEntry(benchmark::State &state) {
    Files &f = files();
    bool newPhones = true;
    benchbooks::TimeBeside(
        state,
        [&] {
            const QString &from = newPhones ? f.csvNewPhones : f.csv;
            newPhones = !newPhones;
            return benchbooks::Seconds([&] {
                if (!f.importFrom(from, f.changing)) state.SkipWithError("import failed");
            });
        },
        [&] { return fullPassSeconds(f.changing); }, "pass");
    state.counters["entries"] = FullPass(f.changing);
}
[[maybe_unused]] const int kImportCsvChangingEveryEntry = benchbooks::AddBenchmark(
    "BM_ImportCsvChangingEveryEntry", BM_ImportCsvChangingEveryEntry, 10,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });

[[maybe_unused]] const int kImportEmpty = benchbooks::AddRatio(
    "CSV import into an empty book / full pass over the book", "BM_ImportCsvIntoEmptyBook", "pass", 4.0);
// What the import adds to the writing of its bytes, which no safe import can
// go below.
[[maybe_unused]] const int kImportEmptyFloor = benchbooks::AddRatio(
    "CSV import into an empty book / writing a book of its size safely", "BM_ImportCsvIntoEmptyBook", "write", 1.3);
[[maybe_unused]] const int kImportFull =
    benchbooks::AddRatio("CSV import into a book holding the same entries / full pass over the book",
                         "BM_ImportCsvIntoBookHoldingThem", "pass", 6.0);
[[maybe_unused]] const int kImportChanging =
    benchbooks::AddRatio("CSV import changing every entry's phone numbers / full pass over the book",
                         "BM_ImportCsvChangingEveryEntry", "pass", 5.0);

// Both books exported, timed beside a full pass over each, the counter "pass".
void BM_ExportBothBooks(benchmark::State &state) {
    Files &f = files();
    QString error;
    benchbooks::TimeWorkBeside(
        state,
        [&] {
            if (!exchange::WriteExportFile(f.out, QStringLiteral("\t"), QStringLiteral("Custom 1"),
                                           QStringLiteral("Custom 2"), {f.yellow, f.white}, &error))
                state.SkipWithError("export failed");
        },
        [&] { benchmark::DoNotOptimize(FullPass(f.yellow) + FullPass(f.white)); }, "pass");
}
[[maybe_unused]] const int kExportBothBooks = benchbooks::AddBenchmark(
    "BM_ExportBothBooks", BM_ExportBothBooks, 8,
    [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); });

[[maybe_unused]] const int kExport =
    benchbooks::AddRatio("export of both books / full pass over each", "BM_ExportBothBooks", "pass", 3.0);

}  // namespace
