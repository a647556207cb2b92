#include "exchange/rules/ImportStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "exchange/rules/ImportMapping.h"

namespace DATAIMP {

using Vesk::BookFile;
using Vesk::ContactRecord;
using Vesk::Field;
using Vesk::RecordLength;
using Vesk::RecordView;

std::unique_ptr<ImportTarget> ImportTarget::Open(const QString &path, QString *error, int rows) {
    auto book = BookFile::Open(path, BookFile::Mode::ReadWrite, error, true);
    if (!book) return nullptr;
    std::unique_ptr<ImportTarget> target(new ImportTarget(std::move(*book)));
    target->expectedRows_ = std::max(rows, 0);
    return target;
}

ImportTarget::ImportTarget(BookFile book) : book_(std::move(book)) {}

ImportTarget::~ImportTarget() {
    if (lock_) endBatch(nullptr);
}

void ImportTarget::index(int n, RecordView r, const EntryIndex::Key &key) {
    entries_.set(n, r, key);
    const bool free = Vesk::IsFreeSlot(r);
    if (n > static_cast<int>(isFree_.size())) isFree_.push_back(false);
    char &was = isFree_[static_cast<size_t>(n - 1)];
    if (static_cast<bool>(was) == free) return;
    was = free;
    if (free)
        free_.insert(n);
    else
        free_.erase(n);
}

bool ImportTarget::readIndex() {
    free_.clear();
    isFree_.clear();
    const int count = book_.recordCount();
    entries_.clear(count, expectedRows_);
    isFree_.reserve(static_cast<size_t>(count) + static_cast<size_t>(expectedRows_));
    book_.forEach([&](int n, RecordView r) {
        entries_.add(r);
        const bool free = Vesk::IsFreeSlot(r);
        isFree_.push_back(free);
        if (free) free_.insert(free_.end(), n);
        return true;
    });
    entries_.linkAll();
    fileRecords_ = entries_.size();
    slotOf_.assign(static_cast<size_t>(fileRecords_), 0);
    // A book read only in part is not written: where its records end is unknown.
    unreadable_ = book_.readFailed();
    indexed_ = !unreadable_;
    return indexed_;
}

void ImportTarget::beginBatch() {
    if (lock_) return;
    lock_.emplace(book_);
    if (!indexed_ || book_.stamp() != stamp_) readIndex();
}

void ImportTarget::failed() {
    error_ = QStringLiteral("The address book \"%1\" could not be written: %2.")
                 .arg(book_.path(), QString::fromLocal8Bit(std::strerror(errno)));
}

// Where record n's new bytes are kept until the batch ends.
char *ImportTarget::slotFor(int n) {
    if (n > fileRecords_) {
        const size_t at = static_cast<size_t>(n - fileRecords_ - 1) * RecordLength;
        if (at == appended_.size()) {
            if (!at) appended_.reserve(static_cast<size_t>(ImportBatchRows) * RecordLength);
            appended_.resize(at + RecordLength);
        }
        return appended_.data() + at;
    }
    int &slot = slotOf_[static_cast<size_t>(n - 1)];
    if (!slot) {
        if (replacedRecords_.empty()) replaced_.reserve(static_cast<size_t>(ImportBatchRows) * RecordLength);
        replacedRecords_.push_back(n);
        slot = static_cast<int>(replacedRecords_.size());
        replaced_.resize(replacedRecords_.size() * RecordLength);
    }
    return replaced_.data() + static_cast<size_t>(slot - 1) * RecordLength;
}

// Writes the replaced records that differ from what the file holds: the file's
// records are read a stretch at a time and compared, and each changed stretch of
// neighbours is written at once. True when nothing was left unwritten.
bool ImportTarget::writeReplaced() {
    constexpr int kStretch = 64;
    std::sort(replacedRecords_.begin(), replacedRecords_.end());
    run_.resize(static_cast<size_t>(kStretch) * RecordLength);
    onDisk_.resize(static_cast<size_t>(kStretch) * RecordLength);
    const auto slot = [&](int n) {
        return replaced_.data() + static_cast<size_t>(slotOf_[static_cast<size_t>(n - 1)] - 1) * RecordLength;
    };
    bool ok = true;
    for (size_t i = 0; i < replacedRecords_.size() && ok;) {
        // A stretch of neighbours, at most kStretch long.
        size_t j = i + 1;
        while (j < replacedRecords_.size() && j - i < kStretch && replacedRecords_[j] == replacedRecords_[j - 1] + 1)
            ++j;
        const int first = replacedRecords_[i];
        const int count = static_cast<int>(j - i);
        const bool known = book_.readRecords(first, onDisk_.data(), count);
        auto same = [&](int k) {
            return known && std::memcmp(slot(first + k), onDisk_.data() + static_cast<size_t>(k) * RecordLength,
                                        RecordLength) == 0;
        };
        for (int k = 0; k < count && ok;) {
            if (same(k)) {
                ++k;
                continue;
            }
            // A changed stretch is gathered from its slots and written at once.
            int end = k;
            for (; end < count && (end == k || !same(end)); ++end)
                std::memcpy(run_.data() + static_cast<size_t>(end - k) * RecordLength, slot(first + end), RecordLength);
            ok = book_.writeRecords(first + k, run_.data(), end - k, BookFile::Sync::Later);
            unsynced_ = unsynced_ || ok;
            k = end;
        }
        i = j;
    }
    for (const int n : replacedRecords_) slotOf_[static_cast<size_t>(n - 1)] = 0;
    replacedRecords_.clear();
    replaced_.clear();
    return ok;
}

bool ImportTarget::endBatch(QString *error) {
    if (!lock_) return true;
    unsynced_ = false;
    bool inPlace = writeReplaced();
    if (!inPlace) failed();
    bool appended = true, synced = true;
    const int count = static_cast<int>(appended_.size() / RecordLength);
    if (count > 0) {
        // Writing the run puts the records replaced in place on the disk too.
        appended = inPlace && book_.writeRecords(fileRecords_ + 1, appended_.data(), count);
        if (appended) {
            fileRecords_ += count;
            slotOf_.resize(static_cast<size_t>(fileRecords_), 0);
        } else if (inPlace) {
            failed();
        }
        appended_.clear();
    } else if (unsynced_) {
        synced = book_.sync();
        if (!synced) failed();
    }
    const bool ok = inPlace && appended && synced;
    // What the index says of the records that were not written is wrong now.
    if (!ok) indexed_ = false;
    if (appended) counts_ += appendedCounts_;
    if (ok) counts_ += inPlaceCounts_;
    appendedCounts_ = inPlaceCounts_ = {};
    stamp_ = book_.stamp();
    lock_.reset();
    if (!ok && error) *error = error_;
    return ok;
}

StoreOutcome ImportTarget::StoreImportedEntry(RecordView entry, const EntryIndex::Key &key) {
    if (!IsStorableEntry(entry)) {
        ++counts_.skipped;
        return StoreOutcome::Skipped;
    }
    beginBatch();
    if (unreadable_) {
        error_ = QStringLiteral("The address book \"%1\" could not be read through; nothing was written to it.")
                     .arg(book_.path());
        return StoreOutcome::Failed;
    }
    const int same = entries_.find(entry, key);
    const int total = fileRecords_ + static_cast<int>(appended_.size() / RecordLength);
    const int n = same ? same : !free_.empty() ? *free_.begin() : total + 1;
    std::memcpy(slotFor(n), entry.bytes(), RecordLength);
    index(n, entry, key);
    recordLocation_ = n;
    // Entries count once they are on the disk, when their batch ends.
    ImportCounts &counts = n > fileRecords_ ? appendedCounts_ : inPlaceCounts_;
    if (same) {
        ++counts.replaced;
        return StoreOutcome::Replaced;
    }
    ++counts.added;
    return StoreOutcome::Added;
}

}  // namespace DATAIMP
