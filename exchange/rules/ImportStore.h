#pragma once
// Storing imported entries into one book file, by the book's own path. Each entry
// goes over the record holding the same person or company listing anywhere in
// the book, else into the first free slot, else after the last record; an entry
// with neither a last name nor a company is skipped. An index of the book's keys
// and free slots, read once and kept while the import runs, answers where each
// entry goes.
//
// Entries are stored in batches: a batch holds the book's exclusive lock, and the
// next batch reads the index again when anyone else wrote the file meanwhile.
// A batch keeps its records in memory and writes them when it ends: the records
// replaced in place, in runs of neighbours, then the appended records as one run
// that is written whole or not at all; all of it is on the disk before the
// batch's entries count as stored. Entries whose bytes stay as they are until
// their batch ends are not copied: the records appended from them are written
// from those bytes, in runs, on a thread of their own while the batch goes on;
// the runs of a batch stand or fall together, and a batch whose writing failed
// leaves the file as it was before the batch. Batches may leave their records on their way
// to the disk while the next are made: the system starts writing them at once,
// and they are put on the disk, and counted, together when the import ends, is
// stopped or fails. A replaced record that the file already holds byte
// for byte is not written again. A book that cannot be read through is never
// written.
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "books/rules/BookFile.h"
#include "books/rules/ContactRecord.h"
#include "exchange/rules/EntryIndex.h"
#include "exchange/rules/ImportMapping.h"
#include "exchange/rules/KeptBuffers.h"

namespace exchange {

// Bytes left as they are when a buffer grows: each record is copied in whole.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    template <class U>
    void construct(U *p) noexcept {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args) {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
using RecordBytes = std::vector<char, UninitializedAllocator<char>>;

// Rows stored per batch: the book stays locked for one batch at a time.
inline constexpr int ImportBatchRows = 2000;

enum class StoreOutcome { Added, Replaced, Skipped, Failed };

struct ImportCounts {
    int added = 0;
    int replaced = 0;
    int skipped = 0;         // neither a last name nor a company
    int skippedDeleted = 0;  // the last name that marks a freed slot
    int changedFields = 0;   // fields stored with characters replaced on the way in
    int changedNames = 0;    // entries added because their names were changed so
    ImportCounts &operator+=(const ImportCounts &o) {
        added += o.added;
        replaced += o.replaced;
        skipped += o.skipped;
        skippedDeleted += o.skippedDeleted;
        changedFields += o.changedFields;
        changedNames += o.changedNames;
        return *this;
    }
};

// The memory of an import target that grows with the book: the index of its
// keys and slots, and the records a batch holds back. Kept for the next import
// while it holds no more than a book of some 100,000 entries needs.
struct StoreBuffers {
    EntryIndex entries;
    std::vector<char> isFree;  // by record number - 1
    // The batch's records: those appended after the file's records, in order, and
    // those replacing records of the file, each in a slot of its own.
    RecordBytes appended, replaced;
    std::vector<int> slotOf;           // by record number - 1: slot in replaced + 1, or 0
    std::vector<int> replacedRecords;  // records of the file with a slot, in the order taken
    std::vector<char> run, onDisk;     // a run of replaced records being written, and the file's

    static constexpr std::size_t KeptBytes = std::size_t(48) << 20;
    std::size_t bytes() const {
        return entries.bytes() + isFree.capacity() + appended.capacity() + replaced.capacity() +
               (slotOf.capacity() + replacedRecords.capacity()) * sizeof(int) + run.capacity() + onDisk.capacity();
    }
};

class ImportTarget {
public:
    // Opens the book file (created empty when missing); empty with `error` set
    // when it cannot be opened. `rows`: about how many entries will come.
    static std::unique_ptr<ImportTarget> Open(const QString &path, QString *error, int rows = 0);
    ~ImportTarget();

    // Takes the lock; reads the index when it is new or the file changed.
    void beginBatch();
    // Writes what the batch holds back and releases the lock. With OnDisk::Now
    // the records of this batch and of every batch left on its way are put on
    // the disk; with OnDisk::Later this batch's writing to the disk only starts,
    // and its entries count as stored once a later endBatch with OnDisk::Now (or
    // a failure, or the target's end) has put them there. False with `error`
    // when the writing failed: the batches written before are then put on the
    // disk and count, this batch's entries do not, and nothing more is written.
    enum class OnDisk { Now, Later };
    bool endBatch(QString *error, OnDisk when = OnDisk::Now);

    // `changes`: what characters replaced on the way in changed in the entry; they
    // count once the entry is stored. An entry whose names were changed so is not
    // the person or company listing of any other: it is added, never replaces an
    // entry, and no later entry of the import replaces it.
    StoreOutcome StoreImportedEntry(const books::ContactRecord &entry, EntryChanges changes = {}) {
        return StoreImportedEntry(entry.view(), changes);
    }
    StoreOutcome StoreImportedEntry(books::RecordView entry, EntryChanges changes = {}) {
        return StoreImportedEntry(entry, EntryIndex::keyOf(entry), changes);
    }
    // The same, with the entry's key already made.
    StoreOutcome StoreImportedEntry(books::RecordView entry, const EntryIndex::Key &key, EntryChanges changes = {}) {
        return store(entry, key, changes, false);
    }
    // The same for an entry whose bytes stay as they are until the batch ends:
    // appended, it is written from them. A batch stores its entries one way only.
    StoreOutcome StoreLastingEntry(books::RecordView entry, const EntryIndex::Key &key, EntryChanges changes = {}) {
        return store(entry, key, changes, true);
    }
    // Entries will come through StoreLastingEntry: the thread that writes them
    // starts now, while the first are made.
    void expectLastingEntries();
    // Asks for what storing an entry of `key` reads, a few entries ahead of time.
    void prefetch(const EntryIndex::Key &key) const { entries_.prefetch(key); }

    const ImportCounts &counts() const { return counts_; }
    // The record written last (0 before any).
    int recordLocation() const { return recordLocation_; }
    const QString &path() const { return book_.path(); }
    QString lastError() const { return error_; }

private:
    class RunWriter;
    // Appended records written from the bytes of lasting entries: record `first`
    // and the `count` after it lie one after another from `bytes`.
    struct Run {
        int first = 0;
        const char *bytes = nullptr;
        int count = 0;
    };
    // Records a run holds at most: its writing starts as soon as it is full, or
    // sooner, every kIdleCheck records, when the writer has nothing to write.
    // The runs are as long as the writer leaves them time to grow: each costs
    // the system a call of its own.
    static constexpr int kRunRecords = 1024, kIdleCheck = 32;

    explicit ImportTarget(books::BookFile book);
    StoreOutcome store(books::RecordView entry, const EntryIndex::Key &key, EntryChanges changes, bool lasting);
    void lend(int n, const char *bytes);
    void postRun();
    bool readIndex();
    // Record n (at most one after the last) holds `r` from now on.
    void index(int n, books::RecordView r) { index(n, r, EntryIndex::keyOf(r)); }
    void index(int n, books::RecordView r, const EntryIndex::Key &key);
    char *slotFor(int n);
    bool writeReplaced();
    void dropBatch();
    bool syncWritten();
    void failed();

    books::BookFile book_;
    std::optional<books::BookFile::ExclusiveLock> lock_;
    books::BookFile::Stamp stamp_;
    bool indexed_ = false;
    Kept<StoreBuffers> kept_;
    EntryIndex &entries_ = kept_->entries;
    std::set<int> free_;
    std::vector<char> &isFree_ = kept_->isFree;
    int fileRecords_ = 0;
    int expectedRows_ = 0;
    RecordBytes &appended_ = kept_->appended, &replaced_ = kept_->replaced;
    std::vector<int> &slotOf_ = kept_->slotOf, &replacedRecords_ = kept_->replacedRecords;
    std::vector<char> &run_ = kept_->run, &onDisk_ = kept_->onDisk;
    bool unreadable_ = false;  // the book could not be read through: nothing is written
    bool unsynced_ = false;    // records written since the last sync
    // The entries of the batch being stored, and of a batch written and on its
    // way to the disk.
    ImportCounts counts_, batchCounts_, writtenCounts_;
    int hintFd_ = -1;  // the book's file, read-only: asks for writing to the disk to start
    int recordLocation_ = 0;
    QString error_;
    // The batch's records appended from lasting entries, the run still growing,
    // and those records replaced again by later lasting entries of the batch.
    int lent_ = 0;
    Run open_;
    std::vector<std::pair<int, const char *>> lentAgain_;
    std::unique_ptr<RunWriter> writer_;  // made with the first run
    // A new book's name going on the disk with its folder while the first
    // batches are stored; joined before anything counts.
    std::thread nameOnDisk_;
    void joinNameOnDisk();
};

}  // namespace exchange
