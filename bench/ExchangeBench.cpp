// Import and export against full passes over the books they make: a CSV of
// 30,000 rows imported into an empty book and into a book already holding them,
// against one pass that reads every record of the resulting book and builds every
// key; and both books exported, against a pass over each. The import into an
// empty book is also set beside the bare writing of a book of its size, each
// batch put on the disk, which no safe import can go below.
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

// One full pass over a book: every record read and every live entry's key built.
int FullPass(const QString &path) {
    int n = 0;
    auto book = Vesk::BookFile::Open(path, Vesk::BookFile::Mode::Read);
    book->forEach([&](int, Vesk::RecordView r) {
        if (r.isLive()) {
            benchmark::DoNotOptimize(Vesk::ContactKey(r));
            ++n;
        }
        return true;
    });
    return n;
}

struct Files {
    QTemporaryDir dir;
    QString csv, empty, full, yellow, white, out;
    DATAIMP::TextColumns columns;

    Files() {
        csv = dir.path() + QStringLiteral("/contacts.csv");
        empty = dir.path() + QStringLiteral("/EMPTY.RUQ");
        full = dir.path() + QStringLiteral("/FULL.RUQ");
        yellow = dir.path() + QStringLiteral("/DATAY.RUQ");
        white = dir.path() + QStringLiteral("/DATAW.RUQ");
        out = dir.path() + QStringLiteral("/export.txt");
        writeCsv();
        DATAIMP::ImportAnswers a;
        for (int q = 0; q < DATAIMP::QuestionCount; ++q) a.choice(static_cast<DATAIMP::Question>(q)) = "10";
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
        columns = DATAIMP::ResolveTextAnswers(a, 9);
        importInto(full);
        benchbooks::WriteBook(yellow, 31, benchbooks::Fill::EveryField);
        benchbooks::WriteBook(white, 32, benchbooks::Fill::EveryField);
    }

    void writeCsv() {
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
                    word(4, 12) + ",IL," + QByteArray::number(60000 + i % 999) + ",555-" +
                    QByteArray::number(1000 + i % 9000) + ',' + word(4, 8).toLower() + "@example.com,\"" +
                    word(10, 40) + "\r\n" + word(5, 20) + "\"\r\n";
        }
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }

    // The whole import: the file read and converted, every line stored.
    bool importInto(const QString &book) const {
        auto source = DATAIMP::ReadTextSource(csv, QStringLiteral(","));
        return source && DATAIMP::ImportTextSource(*source, QStringLiteral(","), columns, book).ok();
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

void BM_ImportCsvIntoEmptyBook(benchmark::State &state) {
    Files &f = files();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(f.empty);
        state.ResumeTiming();
        if (!f.importInto(f.empty)) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportCsvIntoEmptyBook)->Unit(benchmark::kMillisecond);

void BM_ImportCsvIntoBookHoldingThem(benchmark::State &state) {
    Files &f = files();
    for (auto _ : state)
        if (!f.importInto(f.full)) state.SkipWithError("import failed");
}
BENCHMARK(BM_ImportCsvIntoBookHoldingThem)->Unit(benchmark::kMillisecond);

void BM_FullPassImportedBook(benchmark::State &state) {
    Files &f = files();
    for (auto _ : state) benchmark::DoNotOptimize(FullPass(f.full));
}
BENCHMARK(BM_FullPassImportedBook)->Unit(benchmark::kMillisecond);

// The least any import into an empty book must do: the resulting book's bytes
// written to a new file from one reused buffer, in the import's batches, each
// batch put on the disk before the next.
void BM_WriteBookSizeSafely(benchmark::State &state) {
    Files &f = files();
    const qint64 size = QFileInfo(f.full).size();
    std::vector<char> batch(static_cast<size_t>(DATAIMP::ImportBatchRows) * Vesk::RecordLength, ' ');
    const QString path = f.dir.path() + QStringLiteral("/FLOOR.RUQ");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (qint64 done = 0; done < size;) {
            const auto n = static_cast<size_t>(std::min<qint64>(size - done, static_cast<qint64>(batch.size())));
            if (::write(fd, batch.data(), n) != static_cast<ssize_t>(n) || ::fdatasync(fd) != 0) {
                state.SkipWithError("write failed");
                break;
            }
            done += static_cast<qint64>(n);
        }
        ::close(fd);
    }
}
BENCHMARK(BM_WriteBookSizeSafely)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kImportEmpty =
    benchbooks::AddRatio("CSV import into an empty book / full pass over the book", "BM_ImportCsvIntoEmptyBook",
                         "BM_FullPassImportedBook", 4.0);
// Not judged: how the import compares with writing its bytes alone.
[[maybe_unused]] const int kImportEmptyFloor =
    benchbooks::AddRatio("CSV import into an empty book / writing a book of its size safely",
                         "BM_ImportCsvIntoEmptyBook", "BM_WriteBookSizeSafely", 0.0);
[[maybe_unused]] const int kImportFull =
    benchbooks::AddRatio("CSV import into a book holding the same entries / full pass over the book",
                         "BM_ImportCsvIntoBookHoldingThem", "BM_FullPassImportedBook", 6.0);

void BM_ExportBothBooks(benchmark::State &state) {
    Files &f = files();
    QString error;
    for (auto _ : state)
        if (!DATAIMP::WriteExportFile(f.out, QStringLiteral("\t"), QStringLiteral("Custom 1"),
                                      QStringLiteral("Custom 2"), {f.yellow, f.white}, &error))
            state.SkipWithError("export failed");
}
BENCHMARK(BM_ExportBothBooks)->Unit(benchmark::kMillisecond);

void BM_FullPassBothBooks(benchmark::State &state) {
    Files &f = files();
    for (auto _ : state) benchmark::DoNotOptimize(FullPass(f.yellow) + FullPass(f.white));
}
BENCHMARK(BM_FullPassBothBooks)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kExport = benchbooks::AddRatio("export of both books / full pass over each",
                                                          "BM_ExportBothBooks", "BM_FullPassBothBooks", 3.0);

}  // namespace
