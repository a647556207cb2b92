// Fuzz target: the delimited-text import from raw file bytes to stored records.
// The first byte picks the separator and the answers; the rest is the file. Every
// record the import writes must be whole, carry a name or a company and hold no
// NUL byte, and the fields told as changed must be fields of stored entries.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "books/rules/BookFile.h"
#include "exchange/rules/DelimitedText.h"
#include "exchange/rules/ImportMapping.h"
#include "exchange/rules/TextImport.h"

namespace {

// The book lies in memory-backed storage where there is one: the target writes
// it for every input.
QString BookPath() {
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/dorvane-fuzz-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/dorvane-fuzz-XXXXXX"));
    return dir.path() + QStringLiteral("/DATAY.RUQ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const uint8_t control = data[0];
    const QByteArray raw(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const QString separator = control & 1 ? QStringLiteral("\t") : QStringLiteral(",");

    exchange::TextSource source;
    exchange::BookText text = exchange::ToBookText(raw);
    if (text.holdsNul) return 0;  // the import refuses it
    source.text = std::move(text.bytes);
    source.replacedAt = std::move(text.replacedAt);
    source.columns = exchange::HeaderColumns(source.text, control & 1 ? "\t" : ",");
    if (source.columns.size() < 2) return 0;

    exchange::ImportAnswers answers;
    for (int q = 0; q < exchange::QuestionCount; ++q)
        answers.choice(static_cast<exchange::Question>(q)) = QString::number((q * (control >> 1) + q) % 9 - 1);
    answers.SplitAddressAnswer = control & 2 ? 6 : 7;

    const QString book = BookPath();
    QFile::remove(book);
    const exchange::ImportResult result = exchange::ImportTextSource(
        source, separator, exchange::ResolveTextAnswers(answers, static_cast<int>(source.columns.size()) - 1), book);
    if (!result.ok()) abort();

    QFile f(book);
    if (f.size() % books::RecordLength != 0) abort();
    auto file = books::BookFile::Open(book, books::BookFile::Mode::Read, nullptr, true);
    int stored = 0;
    file->forEach([&](int, books::RecordView r) {
        if (!exchange::IsStorableEntry(r) || !r.isLive()) abort();
        if (std::memchr(r.bytes(), 0, books::RecordLength)) abort();
        ++stored;
        return true;
    });
    if (stored != result.counts.added) abort();
    // A field is counted once at most, and only in entries stored.
    const int stores = result.counts.added + result.counts.replaced;
    if (result.counts.changedFields < 0 || result.counts.changedFields > stores * books::FieldCount) abort();
    if (source.replacedAt.empty() && result.counts.changedFields != 0) abort();
    return 0;
}
