// The contact search over both books of 30,000 entries each with every field
// ticked, against reading both files' bytes alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "books/BookContext.h"
#include "books/BookFile.h"
#include "books/ContactSearch.h"
#include "shell/Vesk.h"

namespace {

constexpr int kEntriesPerBook = 30000;

QString word(QRandomGenerator &rng, int minLen, int maxLen) {
    const int len = minLen + static_cast<int>(rng.bounded(maxLen - minLen + 1));
    QString s;
    for (int i = 0; i < len; ++i) s += QChar((i == 0 ? 'A' : 'a') + static_cast<char>(rng.bounded(26)));
    return s;
}

void writeBook(const QString &path, quint32 seed) {
    QRandomGenerator rng(seed);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < kEntriesPerBook; ++i) {
        auto r = Vesk::ContactRecord::Blank();
        if (i % 10 == 0) {
            r.set(Vesk::Field::Company, word(rng, 5, 30) + QStringLiteral(" Inc."));
        } else {
            r.set(Vesk::Field::LastName, word(rng, 3, 14));
            r.set(Vesk::Field::FirstName, word(rng, 3, 10));
            r.set(Vesk::Field::JobTitle, word(rng, 5, 20));
        }
        r.set(Vesk::Field::Address1,
              QString::number(rng.bounded(999)) + u' ' + word(rng, 4, 12) + QStringLiteral(" Street"));
        r.set(Vesk::Field::Address3, word(rng, 4, 12));
        r.set(Vesk::Field::PostalCode, QString::number(10000 + rng.bounded(89999)));
        r.set(Vesk::Field::HomePhone, QStringLiteral("555-%1").arg(rng.bounded(10000), 4, 10, QChar(u'0')));
        r.set(Vesk::Field::EMailAddress, word(rng, 4, 10).toLower() + QStringLiteral("@example.com"));
        r.set(Vesk::Field::Memo, word(rng, 10, 60));
        f.write(i % 97 == 0 ? Vesk::ContactRecord::DeletedMarker().data() : r.data(), Vesk::RecordLength);
    }
}

// Both books in a data folder of their own, found through the folder settings.
struct Books {
    QTemporaryDir config, data;
    QString yellow, white;
    Books() {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        yellow = data.path() + QStringLiteral("/DATAY.RUQ");
        white = data.path() + QStringLiteral("/DATAW.RUQ");
        writeBook(yellow, 11);
        writeBook(white, 22);
        Vesk::SetSettingValue(QStringLiteral("Yellow"), QString(), data.path(), Vesk::REG_SZ);
        Vesk::SetSettingValue(QStringLiteral("White"), QString(), data.path(), Vesk::REG_SZ);
    }
};

Books &books() {
    static Books b;
    return b;
}

struct BenchHost : Vesk::SearchHost {
    QString text;
    int lines = 0;
    QString searchText() override { return text; }
    Vesk::FieldTicks ticks() override {
        Vesk::FieldTicks t;
        t.fill(true);
        return t;
    }
    bool bothBooks() override { return true; }
    void addLines(const QStringList &l) override { lines += static_cast<int>(l.size()); }
    bool pause() override {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        return true;
    }
};

void BM_ReadBothBooksBytes(benchmark::State &state) {
    Books &b = books();
    std::vector<char> buffer(static_cast<size_t>(kEntriesPerBook) * Vesk::RecordLength);
    for (auto _ : state) {
        size_t total = 0;
        for (const QString &path : {b.yellow, b.white}) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            size_t got = 0;
            ssize_t r;
            while ((r = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0) got += static_cast<size_t>(r);
            ::close(fd);
            total += got;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadBothBooksBytes)->Unit(benchmark::kMillisecond);

// Arg 0: a text that few entries hold; arg 1: one in every entry's address, so
// the pass also builds lines until the list is full.
void BM_SearchBothBooksEveryField(benchmark::State &state) {
    books();
    BenchHost host;
    host.text = state.range(0) == 0 ? QStringLiteral("qux") : QStringLiteral(" street ");
    for (auto _ : state) {
        host.lines = 0;
        Vesk::RunContactSearch(host, QStringLiteral("Custom 1"), QStringLiteral("Custom 2"));
        benchmark::DoNotOptimize(host.lines);
    }
    state.counters["lines"] = host.lines;
}
BENCHMARK(BM_SearchBothBooksEveryField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
