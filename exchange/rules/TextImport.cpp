#include "exchange/rules/TextImport.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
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

namespace {

// A separator as a person names it, and the files it separates.
struct SeparatorWords {
    QString noun, kind;
};
SeparatorWords WordsFor(const QString &separator) {
    if (separator == QLatin1String("\t")) return {QStringLiteral("tab"), QStringLiteral("tab-delimited")};
    if (separator == QLatin1String(",")) return {QStringLiteral("comma"), QStringLiteral("comma-delimited")};
    return {QStringLiteral("\"%1\"").arg(separator), QStringLiteral("separated by \"%1\"").arg(separator)};
}

// Why the first line of `text` names fewer than two columns, for a person.
QString NoColumnsReason(const QString &file, const QByteArray &text, const QString &separator) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const QByteArray first = text.left(end);
    if (first.count(' ') == first.size())
        return QStringLiteral("The first line of %1 is blank, so it names no columns to import.").arg(file);
    const SeparatorWords words = WordsFor(separator);
    QString why = QStringLiteral("The first line of %1 holds no %2 between column names, so the file is not %3.")
                      .arg(file, words.noun, words.kind);
    // The other separator the wizard offers, where the line holds it.
    const QString other = separator == QLatin1String(",") ? QStringLiteral("\t") : QStringLiteral(",");
    if (first.contains(cp1252::encode(other))) {
        const SeparatorWords otherWords = WordsFor(other);
        why += QStringLiteral(" It holds %1s: the file may be %2.").arg(otherWords.noun, otherWords.kind);
    }
    return why;
}

}  // namespace

std::optional<TextSource> ReadTextSource(const QString &path, const QString &separator, QString *why) {
    const QString file = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString &reason) -> std::optional<TextSource> {
        if (why) *why = reason;
        qCWarning(lcExchange).noquote() << "text import:" << reason;
        return std::nullopt;
    };
    QFile in(path);
    if (separator.isEmpty()) return fail(QStringLiteral("No separator of columns was chosen for %1.").arg(file));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("%1 cannot be read: %2.").arg(file, in.errorString()));
    Kept<FileBytes> raw;
    if (!ReadWhole(in, raw->data)) return fail(QStringLiteral("%1 cannot be read: %2.").arg(file, in.errorString()));
    TextSource source;
    BookText text = ToBookText(raw->data);
    // No entry is made of bytes that are not text.
    if (text.holdsNul)
        return fail(QStringLiteral("%1 holds NUL bytes, so it is no text file the import can read. Save it as "
                                   "text (Windows-1252, UTF-8, or UTF-16 with a byte-order mark) and import it "
                                   "again.")
                        .arg(file));
    source.text = std::move(text.bytes);
    source.replacedAt = std::move(text.replacedAt);
    source.reading = text.reading;
    if (source.text.isEmpty()) return fail(QStringLiteral("%1 is empty.").arg(file));
    const QByteArray sep = cp1252::encode(separator);
    source.columns = HeaderColumns(source.text, std::string_view(sep.constData(), sep.size()));
    if (source.columns.size() < 2) return fail(NoColumnsReason(file, source.text, separator));
    return source;
}

namespace {

// How many times `byte` occurs in `text`, counted up to `most`.
qsizetype CountByte(const QByteArray &text, char byte, qsizetype most) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kLow = kOnes * 0x7F, kPairs = 0x00FF00FF00FF00FFULL;
    const uint64_t bytes = kOnes * static_cast<unsigned char>(byte);
    qsizetype n = 0;
    const char *p = text.constData();
    const char *const end = p + text.size();
    // Eight bytes at a time, each byte of `lanes` counting how many were `byte`
    // in its place, summed up every 255 words before a lane can overflow.
    while (end - p >= 8 && n < most) {
        uint64_t lanes = 0;
        for (int i = 0; i < 255 && end - p >= 8; ++i, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            w ^= bytes;
            lanes += ~(((w & kLow) + kLow) | w | kLow) >> 7;
        }
        const uint64_t pairs = (lanes & kPairs) + (lanes >> 8 & kPairs);
        n += static_cast<qsizetype>((pairs * 0x0001000100010001ULL) >> 48);
    }
    for (; p < end && n < most; ++p) n += *p == byte;
    return std::min(n, most);
}

// How many lines `text` holds, counted up to `most`: each is at most one entry.
// Lines end at LF, or at CR alone.
int CountLines(const QByteArray &text, int most) {
    const qsizetype lf = CountByte(text, '\n', most);
    return static_cast<int>(lf ? lf : CountByte(text, '\r', most));
}

// Entries of RecordLength bytes each, their keys, and what replaced characters
// changed in each; `last`: the source ended in the batch.
struct EntryBatch {
    RecordBytes entries;
    std::vector<EntryIndex::Key> keys;
    std::vector<EntryChanges> changes;
    bool last = false;
};

// The batches being made and stored: a few, of ImportBatchRows entries each.
struct BatchBuffers {
    static constexpr size_t kBatches = 4;
    std::array<EntryBatch, kBatches> batches;
    static constexpr std::size_t KeptBytes = std::size_t(16) << 20;
    std::size_t bytes() const {
        std::size_t n = 0;
        for (const EntryBatch &b : batches) n += b.entries.capacity() + b.keys.capacity() * sizeof(EntryIndex::Key);
        return n;
    }
};

// The threads that make batches ahead: two where the machine has the cores for
// them besides the storing and the writing, else one. Each holds a batch being
// made, the caller one being stored, and one more is ready.
int Makers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 4, 1, static_cast<int>(BatchBuffers::kBatches) - 2);
}

// The source's lines after the header made into entries, a batch of
// ImportBatchRows lines at a time (the last batch may hold fewer). Where there is
// more than one batch, the caller makes the first as it stores it, and the next
// are made on threads of their own while the last is stored and put on the
// disk: one thread at a time passes over the lines of the next batch to find
// where the one after it begins, and then makes its batch from where it began
// while the others do the same with theirs. The entries and their order are the
// same either way.
class EntryBatches {
public:
    // `makers`: how many threads make batches ahead; with none, each batch is
    // made when it is asked for.
    EntryBatches(const TextSource &source, std::string_view separator, const TextColumns &columns, int makers)
        : cursor_(std::string_view(source.text.constData(), static_cast<size_t>(source.text.size())), separator),
          firstReader_(cursor_),
          columns_(columns),
          firstMapper_(columns),
          single_(makers == 1) {
        cursor_.markReplaced(&source.replacedAt);
        cursor_.next(values_, true);  // the header line
        if (makers <= 0) return;
        // The first batch is made by the caller, a part at a time as it stores
        // them, while the makers start on the next: the first of them to take
        // the cursor passes over its lines.
        firstReader_ = cursor_;
        Clear(batches_[0]);
        claimed_ = 1;
        passFirst_ = true;
        for (int i = 0; i < makers; ++i) {
            try {
                makers_.emplace_back([this] { makeAhead(); });
            } catch (const std::system_error &) {
                // No more threads to be had: those there are make the batches.
                break;
            }
        }
        if (makers_.empty()) {
            claimed_ = 0;
            passFirst_ = false;
            return;
        }
        makingFirst_ = true;
    }
    ~EntryBatches() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread &maker : makers_) maker.join();
    }
    EntryBatches(const EntryBatches &) = delete;
    EntryBatches &operator=(const EntryBatches &) = delete;

    using Batch = EntryBatch;

    // The next batch; null after the last. The batch stays as it is until the
    // next call; the first may be given before it is whole, and grows.
    const Batch *next() {
        if (makers_.empty()) {
            Batch &batch = batches_[0];
            make(cursor_, values_, batch);
            return batch.keys.empty() ? nullptr : &batch;
        }
        std::unique_lock lock(mutex_);
        if (holding_) {
            holding_ = false;
            ++taken_;
            changed_.notify_all();
        }
        if (makingFirst_) {
            holding_ = true;
            return &batches_[0];
        }
        const size_t slot = taken_ % kBatches;
        changed_.wait(lock, [&] { return made_[slot] == taken_ + 1 || (ended_ && taken_ >= count_); });
        if (made_[slot] != taken_ + 1 || batches_[slot].keys.empty()) return nullptr;
        holding_ = true;
        return &batches_[slot];
    }

    // Adds the next entries to the first batch while it is not whole; false
    // when it is (or no longer the caller's to make). Its entries and keys stay
    // where they are as it grows.
    bool grow() {
        if (!makingFirst_) return false;
        constexpr int kPart = 256;
        Batch &batch = batches_[0];
        const int had = static_cast<int>(batch.keys.size());
        add(firstReader_, values_, batch, std::min(kPart, ImportBatchRows - had), firstMapper_);
        if (batch.last || static_cast<int>(batch.keys.size()) == ImportBatchRows) {
            makingFirst_ = false;
            std::lock_guard lock(mutex_);
            made_[0] = 1;
        }
        return static_cast<int>(batch.keys.size()) > had;
    }

private:
    static constexpr size_t kBatches = BatchBuffers::kBatches;

    // Empties `batch`, ready for ImportBatchRows entries that stay where they are.
    static void Clear(Batch &batch) {
        batch.entries.clear();
        batch.entries.reserve(static_cast<size_t>(ImportBatchRows) * books::RecordLength);
        batch.keys.clear();
        batch.keys.reserve(static_cast<size_t>(ImportBatchRows));
        batch.changes.clear();
        batch.last = false;
    }

    // Adds up to `rows` entries read by `reader` to `batch`; where the text ends
    // first, the batch is the last.
    void add(DelimitedReader &reader, std::vector<std::string_view> &values, Batch &batch, int rows,
             TextRowMapper &mapper) const {
        RecordBytes &entries = batch.entries;
        for (int row = 0; row < rows; ++row) {
            if (!reader.next(values)) {
                batch.last = true;
                return;
            }
            entries.resize(entries.size() + books::RecordLength);
            char *entry = entries.data() + entries.size() - books::RecordLength;
            batch.changes.push_back(mapper.map(values, entry, &reader.replacedValues()));
            batch.keys.push_back(EntryIndex::keyOf(books::RecordView(entry)));
        }
    }

    // Fills `batch` with up to ImportBatchRows entries read by `reader`.
    void make(DelimitedReader &reader, std::vector<std::string_view> &values, Batch &batch) const {
        TextRowMapper mapper(columns_);
        Clear(batch);
        add(reader, values, batch, ImportBatchRows, mapper);
    }

    // A thread that makes batches ahead: at most kBatches claimed and not yet
    // passed over by the caller, the one being stored among them.
    void makeAhead() {
        std::vector<std::string_view> values;
        while (makeNext(values)) {
        }
    }

    // Claims the next batch and makes it: at most kBatches claimed and not yet
    // passed over by the caller, the one being stored among them. False when
    // there is none left to make.
    bool makeNext(std::vector<std::string_view> &values) {
        // The batches are claimed in the order of their lines: the thread that
        // holds the cursor claims the next and moves the cursor past it.
        std::unique_lock cursor(cursorMutex_);
        if (passFirst_) {
            passFirst_ = false;
            int rows = 0;
            while (rows < ImportBatchRows && cursor_.skip()) ++rows;
            if (rows < ImportBatchRows) end(0);
        }
        size_t seq = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || ended_ || claimed_ < taken_ + kBatches; });
            if (stop_ || ended_) return false;
            seq = claimed_++;
        }
        Batch &batch = batches_[seq % kBatches];
        if (single_) {
            // No other maker to hand the cursor to: the batch is made by it.
            make(cursor_, values, batch);
            if (batch.last) end(seq);
        } else {
            DelimitedReader reader = cursor_;
            int rows = 0;
            while (rows < ImportBatchRows && cursor_.skip()) ++rows;
            if (rows < ImportBatchRows) end(seq);
            cursor.unlock();
            make(reader, values, batch);
            Q_ASSERT(batch.keys.size() == static_cast<size_t>(rows));
        }
        {
            std::lock_guard lock(mutex_);
            made_[seq % kBatches] = seq + 1;
        }
        changed_.notify_all();
        return true;
    }

    // Batch `seq` is the last: the source ends in it.
    void end(size_t seq) {
        std::lock_guard lock(mutex_);
        ended_ = true;
        count_ = seq + 1;
    }

    // Where the next batch to be claimed begins: what the makers change all the
    // time lies apart from what the storing side reads, in lines of memory of
    // its own.
    alignas(128) DelimitedReader cursor_;
    // The caller's: where the first batch goes on, and the values it reads.
    DelimitedReader firstReader_;
    std::vector<std::string_view> values_;
    const TextColumns &columns_;
    TextRowMapper firstMapper_;
    bool makingFirst_ = false;  // the caller makes the first batch and it is not whole
    bool passFirst_ = false;    // the cursor is still to pass over the first batch's lines
    const bool single_;         // one maker: it reads the batches with the cursor itself
    std::mutex cursorMutex_;
    // The batches live in kept memory of their own, apart from both.
    Kept<BatchBuffers> kept_;
    std::array<Batch, kBatches> &batches_ = kept_->batches;
    alignas(128) std::mutex mutex_;
    std::condition_variable changed_;
    size_t claimed_ = 0, taken_ = 0;       // batches claimed by a maker, and passed over by the caller
    std::array<size_t, kBatches> made_{};  // by slot: the number of the batch made in it, plus one
    size_t count_ = 0;                     // the batches there are, once the cursor reached the end
    bool holding_ = false;                 // the caller holds batch `taken_`
    bool ended_ = false, stop_ = false;
    std::vector<std::thread> makers_;
};

}  // namespace

ImportResult ImportTextSource(const TextSource &source, const QString &separator, const TextColumns &columns,
                              const QString &bookPath, const ImportProgress &progress) {
    ImportResult result;
    result.reading = source.reading;
    QString error;
    // Where there is more than one batch, the batches after the first are made
    // on threads of their own from now on, while the book is opened and its
    // index read. The lines are counted only that far: the index is made ready
    // for a batch of entries and grows with the rest, while this thread waits
    // for the writing.
    const QByteArray sep = cp1252::encode(separator);
    const int lines = CountLines(source.text, ImportBatchRows + 1);
    EntryBatches batches(source, std::string_view(sep.constData(), static_cast<size_t>(sep.size())), columns,
                         lines > ImportBatchRows ? Makers() : 0);
    auto target = ImportTarget::Open(bookPath, &error, lines);
    if (!target) {
        result.error = error;
        qCWarning(lcExchange).noquote() << "text import into" << bookPath << error;
        return result;
    }
    target->expectLastingEntries();
    target->beginBatch();
    while (const EntryBatches::Batch *batch = batches.next()) {
        const char *const entries = batch->entries.data();
        const EntryIndex::Key *const keys = batch->keys.data();
        bool failed = false;
        // Where each entry goes is looked up a few entries ahead of its storing,
        // and its names (which a maker's thread wrote) fetched.
        constexpr size_t kAhead = 8;
        const auto ahead = [&](size_t i) {
            target->prefetch(keys[i]);
            const char *names = entries + i * books::RecordLength;
            __builtin_prefetch(names);
            __builtin_prefetch(names + 64);
        };
        size_t rows = batch->keys.size();
        for (size_t i = 0; i < std::min(rows, kAhead); ++i) ahead(i);
        for (size_t i = 0; !failed; ++i) {
            // The first batch is made here as it is stored.
            if (i == rows) {
                if (!batches.grow()) break;
                rows = batch->keys.size();
                for (size_t j = i; j < std::min(rows, i + kAhead); ++j) ahead(j);
            }
            if (i + kAhead < rows) ahead(i + kAhead);
            const books::RecordView entry(entries + i * books::RecordLength);
            if (target->StoreLastingEntry(entry, keys[i], batch->changes[i]) == StoreOutcome::Failed) {
                result.error = target->lastError();
                failed = true;
            }
        }
        if (failed || batch->last) break;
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

// " 2 names were changed: ...", or nothing.
QString ChangedNamesText(const ImportCounts &c) {
    if (!c.changedNames) return {};
    return c.changedNames == 1
               ? QStringLiteral(" 1 name was changed so: it was added as an entry of its own, not in place of another.")
               : QStringLiteral(
                     " %1 names were changed so: each was added as an entry of its own, not in place of "
                     "another.")
                     .arg(c.changedNames);
}

}  // namespace

QString ImportCountsText(const ImportCounts &c) {
    return QStringLiteral("%1 added, %2 replaced").arg(c.added).arg(c.replaced) + SkippedText(c) + u'.' +
           ChangedFieldsText(c) + ChangedNamesText(c);
}

QString ImportStoppedText(const ImportCounts &c, const QString &source) {
    return QStringLiteral("The import was stopped. %1 added and %2 replaced%3; the rest of the %4 was not imported.")
               .arg(c.added == 1 ? QStringLiteral("1 entry was") : QStringLiteral("%1 entries were").arg(c.added))
               .arg(c.replaced)
               .arg(SkippedText(c), source) +
           ChangedFieldsText(c) + ChangedNamesText(c);
}

QString ReadingText(const filetext::Reading &reading) {
    QString text;
    if (reading.singleBytes == 1)
        text += QStringLiteral(" The file is UTF-8 but for 1 byte, which was read as Windows-1252.");
    else if (reading.singleBytes > 1)
        text += QStringLiteral(" The file is UTF-8 but for %1 bytes, which were read as Windows-1252.")
                    .arg(reading.singleBytes);
    if (reading.dropped)
        text += QStringLiteral(" The file ends with 1 byte that is half a UTF-16 character: it was dropped.");
    return text;
}

}  // namespace exchange
