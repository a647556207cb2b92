#include "exchange/rules/TextImport.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "exchange/rules/DelimitedText.h"
#include "exchange/rules/ExchangeLog.h"
#include "platform/text/Windows1252.h"

namespace exchange {

namespace {

// The bytes of the file last read. A source read in Windows-1252 shares them, and
// they are read into again once that source has ended.
struct FileBytes {
    QByteArray data;
    static constexpr std::size_t KeptBytes = std::size_t(16) << 20;
    std::size_t bytes() const { return static_cast<std::size_t>(data.capacity()); }
};

// Reads the whole file into `out`, reusing its memory where no one else shares it.
bool ReadWhole(QFile &file, QByteArray &out) {
    if (!out.isDetached()) out = QByteArray();
    // One byte more than the file holds, to see its end in one pass.
    qint64 got = 0;
    out.resize(std::max<qint64>(file.size(), 0) + 1);
    for (;;) {
        if (got == out.size()) out.resize(got + std::max<qint64>(got, 1 << 16));
        const qint64 n = file.read(out.data() + got, out.size() - got);
        if (n < 0) return false;
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    return true;
}

}  // namespace

std::optional<TextSource> ReadTextSource(const QString &path, const QString &separator, QString *notText) {
    QFile file(path);
    if (separator.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    Kept<FileBytes> raw;
    if (!ReadWhole(file, raw->data)) return std::nullopt;
    TextSource source;
    BookText text = ToBookText(raw->data);
    // No entry is made of bytes that are not text.
    if (text.holdsNul) {
        if (notText)
            *notText = QStringLiteral(
                           "%1 holds NUL bytes, so it is no text file the import can read. Save it as "
                           "text (Windows-1252, UTF-8, or UTF-16 with a byte-order mark) and import it "
                           "again.")
                           .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    source.text = std::move(text.bytes);
    source.replacedAt = std::move(text.replacedAt);
    const QByteArray sep = cp1252::encode(separator);
    source.columns = HeaderColumns(source.text, std::string_view(sep.constData(), sep.size()));
    if (source.columns.size() < 2) return std::nullopt;
    return source;
}

namespace {

// How many times `byte` occurs in `text`.
qsizetype CountByte(const QByteArray &text, char byte) {
    qsizetype n = 0;
    const char *p = text.constData();
    const char *const end = p + text.size();
    while ((p = static_cast<const char *>(std::memchr(p, byte, static_cast<size_t>(end - p))))) {
        ++n;
        ++p;
    }
    return n;
}

// Entries of RecordLength bytes each, their keys, and how many of each entry's
// fields hold replaced characters.
struct EntryBatch {
    RecordBytes entries;
    std::vector<EntryIndex::Key> keys;
    std::vector<unsigned char> changedFields;
};

// The batches being made and stored: a few, of ImportBatchRows entries each.
struct BatchBuffers {
    static constexpr size_t kBatches = 3;
    std::array<EntryBatch, kBatches> batches;
    static constexpr std::size_t KeptBytes = std::size_t(16) << 20;
    std::size_t bytes() const {
        std::size_t n = 0;
        for (const EntryBatch &b : batches) n += b.entries.capacity() + b.keys.capacity() * sizeof(EntryIndex::Key);
        return n;
    }
};

// The source's lines after the header made into entries, a batch of
// ImportBatchRows lines at a time (the last batch may hold fewer). Where there is
// more than one batch, the next batches are made on a thread of their own while
// the last is stored and put on the disk; the entries and their order are the
// same either way.
class EntryBatches {
public:
    EntryBatches(const TextSource &source, std::string_view separator, const TextColumns &columns, bool ahead)
        : reader_(std::string_view(source.text.constData(), static_cast<size_t>(source.text.size())), separator),
          columns_(columns) {
        reader_.markReplaced(&source.replacedAt);
        reader_.next(values_, true);  // the header line
        if (!ahead) return;
        try {
            worker_ = std::thread([this] { makeAhead(); });
        } catch (const std::system_error &) {
            // No thread to be had: the batches are made in turn.
        }
    }
    ~EntryBatches() {
        if (!worker_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    EntryBatches(const EntryBatches &) = delete;
    EntryBatches &operator=(const EntryBatches &) = delete;

    using Batch = EntryBatch;

    // The next batch; null after the last. The batch stays as it is until the
    // next call.
    const Batch *next() {
        if (!worker_.joinable()) {
            Batch &batch = batches_[0];
            return make(batch) || !batch.keys.empty() ? &batch : nullptr;
        }
        std::unique_lock lock(mutex_);
        if (holding_) {
            holding_ = false;
            ++taken_;
            changed_.notify_all();
        }
        changed_.wait(lock, [&] { return made_ > taken_ || ended_; });
        if (made_ == taken_) return nullptr;
        holding_ = true;
        return &batches_[taken_ % kBatches];
    }

private:
    static constexpr size_t kBatches = BatchBuffers::kBatches;

    // Fills `batch` with up to ImportBatchRows entries; false when the text ended.
    bool make(Batch &batch) {
        RecordBytes &entries = batch.entries;
        entries.clear();
        entries.reserve(static_cast<size_t>(ImportBatchRows) * books::RecordLength);
        batch.keys.clear();
        batch.keys.reserve(static_cast<size_t>(ImportBatchRows));
        batch.changedFields.clear();
        for (int row = 0; row < ImportBatchRows; ++row) {
            if (!reader_.next(values_)) return false;
            entries.resize(entries.size() + books::RecordLength);
            char *entry = entries.data() + entries.size() - books::RecordLength;
            batch.changedFields.push_back(
                static_cast<unsigned char>(MapTextRow(values_, columns_, entry, &reader_.replacedValues())));
            batch.keys.push_back(EntryIndex::keyOf(books::RecordView(entry)));
        }
        return true;
    }

    // The thread that makes batches ahead: at most kBatches made and not yet
    // passed over, the one being stored among them.
    void makeAhead() {
        for (;;) {
            size_t slot = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || made_ - taken_ < kBatches; });
                if (stop_) return;
                slot = made_ % kBatches;
            }
            Batch &batch = batches_[slot];
            const bool more = make(batch);
            {
                std::lock_guard lock(mutex_);
                if (!batch.keys.empty()) ++made_;
                ended_ = !more;
            }
            changed_.notify_all();
            if (!more) return;
        }
    }

    // What the thread making the batches changes all the time lies apart from
    // what the storing side reads, in lines of memory of its own.
    alignas(128) DelimitedReader reader_;
    std::vector<std::string> values_;
    const TextColumns &columns_;
    // The batches live in kept memory of their own, apart from both.
    Kept<BatchBuffers> kept_;
    std::array<Batch, kBatches> &batches_ = kept_->batches;
    alignas(128) std::mutex mutex_;
    std::condition_variable changed_;
    size_t made_ = 0, taken_ = 0;  // batches made, and passed over by the caller
    bool holding_ = false;         // the caller holds batch `taken_`
    bool ended_ = false, stop_ = false;
    std::thread worker_;
};

}  // namespace

ImportResult ImportTextSource(const TextSource &source, const QString &separator, const TextColumns &columns,
                              const QString &bookPath, const ImportProgress &progress) {
    ImportResult result;
    QString error;
    // Each line is at most one entry: lines end at LF, or at CR alone.
    const auto lines = [&] {
        const qsizetype lf = CountByte(source.text, '\n');
        return static_cast<int>(std::min<qsizetype>(lf ? lf : CountByte(source.text, '\r'), 1 << 24));
    }();
    auto target = ImportTarget::Open(bookPath, &error, lines);
    if (!target) {
        result.error = error;
        qCWarning(lcExchange).noquote() << "text import into" << bookPath << error;
        return result;
    }
    const QByteArray sep = cp1252::encode(separator);
    EntryBatches batches(source, std::string_view(sep.constData(), static_cast<size_t>(sep.size())), columns,
                         lines > ImportBatchRows);
    // The book's index is read while the first entries are made.
    target->beginBatch();
    while (const EntryBatches::Batch *batch = batches.next()) {
        const size_t rows = batch->keys.size();
        const char *const entries = batch->entries.data();
        const EntryIndex::Key *const keys = batch->keys.data();
        bool failed = false;
        // Where each entry goes is looked up a few entries ahead of its storing.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < std::min(rows, kAhead); ++i) target->prefetch(keys[i]);
        for (size_t i = 0; i < rows && !failed; ++i) {
            if (i + kAhead < rows) target->prefetch(keys[i + kAhead]);
            const books::RecordView entry(entries + i * books::RecordLength);
            if (target->StoreLastingEntry(entry, keys[i], batch->changedFields[i]) == StoreOutcome::Failed) {
                result.error = target->lastError();
                failed = true;
            }
        }
        if (failed || rows < static_cast<size_t>(ImportBatchRows)) break;
        // The batch goes to the disk while the next are stored, and counts once
        // the last end, below, has put every batch there.
        if (!target->endBatch(&error, ImportTarget::OnDisk::Later)) {
            result.error = error;
            break;
        }
        if (progress.caption) progress.caption(target->recordLocation());
        if (progress.pause && !progress.pause()) {
            result.stopped = true;
            break;
        }
    }
    if (!target->endBatch(&error) && result.error.isEmpty()) result.error = error;
    result.counts = target->counts();
    if (!result.error.isEmpty()) qCWarning(lcExchange).noquote() << "text import into" << bookPath << result.error;
    if (result.stopped) qCInfo(lcExchange).noquote() << "text import into" << bookPath << "stopped by the user";
    return result;
}

namespace {

// ", 3 skipped (no last name or company)" and the like, or nothing.
QString SkippedText(const ImportCounts &c) {
    QString text;
    if (c.skipped) text += QStringLiteral(", %1 skipped (no last name or company)").arg(c.skipped);
    if (c.skippedDeleted)
        text += QStringLiteral(", %1 skipped (the last name \"DELETED\" marks removed entries)").arg(c.skippedDeleted);
    return text;
}

// " 2 fields held characters ...", or nothing.
QString ChangedFieldsText(const ImportCounts &c) {
    if (!c.changedFields) return {};
    return (c.changedFields == 1 ? QStringLiteral(" 1 field") : QStringLiteral(" %1 fields").arg(c.changedFields)) +
           QStringLiteral(
               " held characters the address book cannot store: they were changed to the closest "
               "letter, or to \"?\".");
}

}  // namespace

QString ImportCountsText(const ImportCounts &c) {
    return QStringLiteral("%1 added, %2 replaced").arg(c.added).arg(c.replaced) + SkippedText(c) + u'.' +
           ChangedFieldsText(c);
}

QString ImportStoppedText(const ImportCounts &c, const QString &source) {
    return QStringLiteral("The import was stopped. %1 added and %2 replaced%3; the rest of the %4 was not imported.")
               .arg(c.added == 1 ? QStringLiteral("1 entry was") : QStringLiteral("%1 entries were").arg(c.added))
               .arg(c.replaced)
               .arg(SkippedText(c), source) +
           ChangedFieldsText(c);
}

}  // namespace exchange
