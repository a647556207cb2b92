// A driver for the fuzz targets without libFuzzer: runs every file of the seed
// folder, then a fixed number of inputs made from them by random edits (the same
// ones every run), so a short run of the target is part of the tests.
// Usage: <target> <seed folder> <count>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

void Run(const QByteArray &input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), static_cast<size_t>(input.size()));
}

QByteArray Mutate(QByteArray input, QRandomGenerator &rng) {
    static const QByteArray pieces[] = {
        "\"",      "\"\"",    ",", "\t", "\r", "\n", "\r\n", " ", "\xC3", "\xEF\xBB\xBF", QByteArray(1, '\0'),
        "DELETED", "\xFF\xFE"};
    const int edits = 1 + static_cast<int>(rng.bounded(8));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at =
            input.isEmpty() ? 0 : static_cast<qsizetype>(rng.bounded(static_cast<quint32>(input.size())));
        switch (rng.bounded(5)) {
            case 0:
                if (!input.isEmpty()) input[at] = static_cast<char>(rng.bounded(256));
                break;
            case 1:
                input.insert(at, pieces[rng.bounded(static_cast<quint32>(std::size(pieces)))]);
                break;
            case 2:
                input.remove(at, 1 + static_cast<qsizetype>(rng.bounded(16)));
                break;
            case 3:
                input.insert(at, input.mid(at, 1 + static_cast<qsizetype>(rng.bounded(64))));
                break;
            default:
                input.append(input.left(static_cast<qsizetype>(rng.bounded(128))));
                break;
        }
    }
    return input;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <seed folder> <count>\n", argv[0]);
        return 2;
    }
    std::vector<QByteArray> seeds;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) seeds.push_back(f.readAll());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 2;
    }
    for (const QByteArray &s : seeds) Run(s);
    QRandomGenerator rng(20261214);
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) Run(Mutate(seeds[rng.bounded(static_cast<quint32>(seeds.size()))], rng));
    std::printf("%d passed, 0 failed\n", static_cast<int>(seeds.size()) + count);
    return 0;
}
