// Import and export against full passes over the books they produce, each pair
// measured in the same iteration: "ratio" is the import (or export) time divided
// by the pass time.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>

#include "bench/BenchBooks.h"
#include "books/rules/BookFile.h"
#include "exchange/rules/TextImport.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One full pass over a book: every record read and every live entry's key built.
int FullPass(const QString &path) {
    int n = 0;
    auto book = Vesk::BookFile::Open(path, Vesk::BookFile::Mode::Read);
    book->forEach([&](int, Vesk::RecordView r) {
        if (r.isLive()) benchmark::DoNotOptimize(Vesk::ContactKey(r)), ++n;
        return true;
    });
    return n;
}

struct CsvFixture {
    QTemporaryDir dir;
    QString csv, book;
    CsvFixture() {
        csv = dir.path() + QStringLiteral("/contacts.csv");
        book = dir.path() + QStringLiteral("/DATAY.RUQ");
        QRandomGenerator rng(42);
        auto word = [&](int lo, int hi) {
            QByteArray w;
            const int len = lo + static_cast<int>(rng.bounded(hi - lo + 1));
            for (int i = 0; i < len; ++i) w += static_cast<char>((i ? 'a' : 'A') + rng.bounded(26));
            return w;
        };
        QByteArray text = "Last,First,Company,Street,City,State,Zip,Phone,EMail,Memo\r\n";
        for (int i = 0; i < benchbooks::kEntries; ++i) {
            const bool company = i % 10 == 0;
            text += (company ? QByteArray() : word(3, 14)) + ',' + (company ? QByteArray() : word(3, 10)) + ',' +
                    (company ? "\"" + word(5, 20) + ", Inc.\"" : QByteArray()) + ',' + QByteArray::number(i) + ' ' +
                    word(4, 12) + " Street," + word(4, 12) + ",IL," + QByteArray::number(60000 + i % 999) + ",555-" +
                    QByteArray::number(1000 + i % 9000) + ',' + word(4, 8).toLower() + "@example.com,\"" +
                    word(10, 40) + "\r\n" + word(5, 20) + "\"\r\n";
        }
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    DATAIMP::TextColumns columns() const {
        DATAIMP::ImportAnswers a;
        for (int q = 0; q < DATAIMP::QuestionCount; ++q) a.choice(static_cast<DATAIMP::Question>(q)) = "11";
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
        return DATAIMP::ResolveTextAnswers(a, 9);
    }
};

CsvFixture &Csv() {
    static CsvFixture f;
    return f;
}

// The whole import: the file read and converted, every line stored.
DATAIMP::ImportResult ImportCsv() {
    const CsvFixture &f = Csv();
    auto source = DATAIMP::ReadTextSource(f.csv, QStringLiteral(","));
    return DATAIMP::ImportTextSource(*source, QStringLiteral(","), f.columns(), f.book);
}

void RunImport(benchmark::State &state, bool emptyBook) {
    CsvFixture &f = Csv();
    QFile::remove(f.book);
    if (!emptyBook) ImportCsv();
    double ratios = 0;
    for (auto _ : state) {
        if (emptyBook) QFile::remove(f.book);
        const auto t0 = Clock::now();
        const DATAIMP::ImportResult r = ImportCsv();
        const auto t1 = Clock::now();
        const int live = FullPass(f.book);
        const auto t2 = Clock::now();
        if (!r.ok() || live != benchbooks::kEntries) state.SkipWithError("import incomplete");
        state.SetIterationTime(Seconds(t0, t1));
        ratios += Seconds(t0, t1) / Seconds(t1, t2);
        state.counters["pass_ms"] = Seconds(t1, t2) * 1000;
    }
    state.counters["ratio"] = benchmark::Counter(ratios, benchmark::Counter::kAvgIterations);
}

void BM_ImportCsvIntoEmptyBook(benchmark::State &state) {
    RunImport(state, true);
}
BENCHMARK(BM_ImportCsvIntoEmptyBook)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImportCsvIntoBookHoldingThem(benchmark::State &state) {
    RunImport(state, false);
}
BENCHMARK(BM_ImportCsvIntoBookHoldingThem)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
