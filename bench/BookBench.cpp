// A book of 30,000 entries: a full pass that builds every key, against reading
// the file's bytes alone; and the comb sort against std::sort on the same keys.
#include "books/BookFile.h"
#include "shell/Sorts.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 30000;

QString randomWord(QRandomGenerator &rng, int minLen, int maxLen) {
    const int len = minLen + static_cast<int>(rng.bounded(maxLen - minLen + 1));
    QString s;
    for (int i = 0; i < len; ++i) {
        const char base = i == 0 ? 'A' : 'a';
        s += QChar(base + static_cast<char>(rng.bounded(26)));
    }
    return s;
}

const QString &bookPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/DATAY.RUQ");
        QRandomGenerator rng(1234);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < kEntries; ++i) {
            auto r = Vesk::ContactRecord::Blank();
            if (i % 10 == 0) {
                r.set(Vesk::Field::Company, randomWord(rng, 5, 30) + QStringLiteral(" Inc."));
            } else {
                r.set(Vesk::Field::LastName, randomWord(rng, 3, 14));
                r.set(Vesk::Field::FirstName, randomWord(rng, 3, 10));
            }
            r.set(Vesk::Field::HomePhone, QStringLiteral("555-0100"));
            r.set(Vesk::Field::Address1, QStringLiteral("12 Main Street"));
            f.write(i % 97 == 0 ? Vesk::ContactRecord::DeletedMarker().data() : r.data(), Vesk::RecordLength);
        }
        return p;
    }();
    return path;
}

std::vector<QString> allKeys() {
    std::vector<QString> keys;
    auto book = Vesk::BookFile::Open(bookPath(), Vesk::BookFile::Mode::Read);
    book->forEach([&](int, Vesk::RecordView r) {
        if (r.isLive()) keys.push_back(Vesk::ContactKey(r));
        return true;
    });
    return keys;
}

void BM_ReadBookBytes(benchmark::State &state) {
    const QByteArray name = QFile::encodeName(bookPath());
    std::vector<char> buffer(static_cast<size_t>(kEntries) * Vesk::RecordLength);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY);
        size_t got = 0;
        ssize_t r;
        while ((r = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0) got += static_cast<size_t>(r);
        ::close(fd);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_ReadBookBytes)->Unit(benchmark::kMillisecond);

void BM_BuildAllContactKeys(benchmark::State &state) {
    for (auto _ : state) {
        int n = 0;
        auto book = Vesk::BookFile::Open(bookPath(), Vesk::BookFile::Mode::Read);
        book->forEach([&](int, Vesk::RecordView r) {
            if (r.isLive()) {
                Vesk::ContactKeys[n++] = Vesk::ContactKey(r);
            }
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BuildAllContactKeys)->Unit(benchmark::kMillisecond);

void BM_SortKeysCombMode5(benchmark::State &state) {
    const std::vector<QString> keys = allKeys();
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < keys.size(); ++i) Vesk::ContactKeys[static_cast<int>(i)] = keys[i];
        state.ResumeTiming();
        SORTS::SortKeys(0, static_cast<int>(keys.size()) - 1, 5);
    }
}
BENCHMARK(BM_SortKeysCombMode5)->Unit(benchmark::kMillisecond);

void BM_StdSortUpperCased(benchmark::State &state) {
    const std::vector<QString> keys = allKeys();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> copy = keys;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), [](const QString &a, const QString &b) {
            return QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive) < 0;
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdSortUpperCased)->Unit(benchmark::kMillisecond);

// The same order with the upper-cased keys made once, as the comb sort does.
void BM_StdSortPrecomputedUpper(benchmark::State &state) {
    const std::vector<QString> keys = allKeys();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::pair<QString, QString>> copy;
        copy.reserve(keys.size());
        state.ResumeTiming();
        for (const QString &k : keys) copy.emplace_back(k.toUpper(), k);
        std::sort(copy.begin(), copy.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdSortPrecomputedUpper)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
