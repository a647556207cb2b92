#include "exchange/rules/ImportStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "exchange/rules/ImportMapping.h"

namespace exchange {

using books::BookFile;
using books::ContactRecord;
using books::Field;
using books::RecordLength;
using books::RecordView;

// Writes the runs given to it in their order, on a thread of its own (or at once
// when no thread is to be had). After a run fails, nothing more is written until
// the failure has been taken. Asked to, it starts the disk writing what it has
// written, through `hintFd` (when not -1), and goes on with the next runs while
// the disk does.
class ImportTarget::RunWriter {
public:
    RunWriter(BookFile &book, int hintFd) : book_(book), hintFd_(hintFd) {}
    ~RunWriter() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    RunWriter(const RunWriter &) = delete;
    RunWriter &operator=(const RunWriter &) = delete;

    // Starts the thread (once); without one, each run is written when given.
    void start() {
        if (thread_.joinable() || alone_) return;
        try {
            thread_ = std::thread([this] { writeAll(); });
        } catch (const std::system_error &) {
            alone_ = true;
        }
    }
    void post(const Run &run) {
        start();
        if (alone_) {
            if (!run.count)
                startOnDisk();
            else if (!error_)
                error_ = write(run);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            runs_.push_back(run);
            ++outstanding_;
        }
        changed_.notify_all();
    }
    // Whether every run given is written: the writer waits for the next.
    bool idle() const { return outstanding_.load(std::memory_order_relaxed) == 0; }
    // Once the runs given so far are written, their writing to the disk starts.
    void postStartOnDisk() { post(Run{}); }
    // Waits until every run given is written or passed over; the errno of the
    // run that failed, or 0.
    int finish() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return outstanding_ == 0; });
        return std::exchange(error_, 0);
    }

private:
    int write(const Run &run) {
        errno = 0;
        if (!book_.writeRecords(run.first, run.bytes, run.count, BookFile::Sync::Later)) return errno ? errno : EIO;
        // The runs written one after another are started on the disk together.
        const off_t from = static_cast<off_t>(run.first - 1) * RecordLength;
        if (from != unstartedTo_) startOnDisk();
        if (unstartedFrom_ == unstartedTo_) unstartedFrom_ = from;
        unstartedTo_ = from + static_cast<off_t>(run.count) * RecordLength;
        return 0;
    }
    // Only a request to start: the records are on the disk once the book is synced.
    void startOnDisk() {
        if (hintFd_ >= 0 && unstartedTo_ > unstartedFrom_)
            ::sync_file_range(hintFd_, unstartedFrom_, unstartedTo_ - unstartedFrom_, SYNC_FILE_RANGE_WRITE);
        unstartedFrom_ = unstartedTo_;
    }
    void writeAll() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stop_ || !runs_.empty(); });
            if (stop_) return;
            const Run run = runs_.front();
            runs_.pop_front();
            if (!run.count) {
                // Not waited for: finish() returns meanwhile.
                if (--outstanding_ == 0) changed_.notify_all();
                lock.unlock();
                startOnDisk();
                lock.lock();
                continue;
            }
            if (!error_) {
                lock.unlock();
                const int error = write(run);
                lock.lock();
                error_ = error;
            }
            if (--outstanding_ == 0) changed_.notify_all();
        }
    }

    BookFile &book_;
    const int hintFd_;
    // What the thread wrote and has not yet started on the disk, in bytes.
    off_t unstartedFrom_ = 0, unstartedTo_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Run> runs_;
    // Runs and requests given and not yet taken care of; read unlocked by idle().
    std::atomic<int> outstanding_{0};
    bool stop_ = false, alone_ = false;
    int error_ = 0;
    std::thread thread_;
};

std::unique_ptr<ImportTarget> ImportTarget::Open(const QString &path, QString *error, int rows) {
    auto book = BookFile::Open(path, BookFile::Mode::ReadWrite, error, true, BookFile::NewName::CallerPutsOnDisk);
    if (!book) return nullptr;
    const bool created = book->created();
    std::unique_ptr<ImportTarget> target(new ImportTarget(std::move(*book)));
    if (created) {
        try {
            target->nameOnDisk_ = std::thread([path] { BookFile::SyncFolderOf(path); });
        } catch (const std::system_error &) {
            BookFile::SyncFolderOf(path);
        }
    }
    target->expectedRows_ = std::max(rows, 0);
    // A second, read-only descriptor of the same file, through which the writing
    // of a batch to the disk is started early (the book keeps its own to itself).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && static_cast<long long>(st.st_ino) == target->book_.stamp().inode)
        target->hintFd_ = fd;
    else if (fd >= 0)
        ::close(fd);
    return target;
}

ImportTarget::ImportTarget(BookFile book) : book_(std::move(book)) {
    // Kept buffers hold what the last import left in them.
    appended_.clear();
    replaced_.clear();
    replacedRecords_.clear();
}

ImportTarget::~ImportTarget() {
    if (lock_ || unsynced_) endBatch(nullptr);
    joinNameOnDisk();
    // The writer may still be starting records on their way through hintFd_.
    writer_.reset();
    if (hintFd_ >= 0) ::close(hintFd_);
}

void ImportTarget::index(int n, RecordView r, const EntryIndex::Key &key) {
    entries_.set(n, r, key);
    const bool free = books::IsFreeSlot(r);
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
        const bool free = books::IsFreeSlot(r);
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
            // A changed stretch is written at once: from its slots where they
            // lie in order one after another (entries stored in the book's
            // order), else gathered from them first.
            int end = k + 1;
            bool inOrder = true;
            for (; end < count && !same(end); ++end)
                inOrder = inOrder && slot(first + end) == slot(first + end - 1) + RecordLength;
            const char *from = slot(first + k);
            if (!inOrder) {
                for (int i = k; i < end; ++i)
                    std::memcpy(run_.data() + static_cast<size_t>(i - k) * RecordLength, slot(first + i), RecordLength);
                from = run_.data();
            }
            ok = book_.writeRecords(first + k, from, end - k, BookFile::Sync::Later);
            unsynced_ = unsynced_ || ok;
            k = end;
        }
        i = j;
    }
    return ok;
}

// Forgets the records the batch holds back, unwritten.
void ImportTarget::dropBatch() {
    lent_ = 0;
    open_ = {};
    lentAgain_.clear();
    for (const int n : replacedRecords_) slotOf_[static_cast<size_t>(n - 1)] = 0;
    replacedRecords_.clear();
    replaced_.clear();
    appended_.clear();
    batchCounts_ = {};
}

void ImportTarget::joinNameOnDisk() {
    if (nameOnDisk_.joinable()) nameOnDisk_.join();
}

// Puts the records written and not yet synced on the disk, and a new book's
// name with them; the entries of the batches written since the last sync count
// from then on.
bool ImportTarget::syncWritten() {
    joinNameOnDisk();
    const bool ok = !unsynced_ || book_.sync();
    if (!ok) failed();
    unsynced_ = false;
    if (ok) counts_ += writtenCounts_;
    writtenCounts_ = {};
    return ok;
}

bool ImportTarget::endBatch(QString *error, OnDisk when) {
    if (!lock_ && !unsynced_) return true;
    bool ok = true;
    // Whether this thread writes records of the batch itself, besides the writer's runs.
    const bool writesHere = !replacedRecords_.empty() || !lentAgain_.empty() || !appended_.empty();
    if (lock_) {
        if (lent_) {
            postRun();
            // The writer starts the batch's runs on the disk as soon as it has
            // written them, while this thread goes on.
            if (when == OnDisk::Later) writer_->postStartOnDisk();
            const int lentError = writer_->finish();
            ok = lentError == 0;
            errno = lentError;
        }
        ok = ok && writeReplaced();
        for (size_t i = 0; ok && i < lentAgain_.size(); ++i)
            ok = book_.writeRecords(lentAgain_[i].first, lentAgain_[i].second, 1, BookFile::Sync::Later);
        const int count = static_cast<int>(appended_.size() / RecordLength);
        if (ok && count > 0) ok = book_.writeRecords(fileRecords_ + 1, appended_.data(), count, BookFile::Sync::Later);
        if (ok && count + lent_ > 0) {
            fileRecords_ += count + lent_;
            slotOf_.resize(static_cast<size_t>(fileRecords_), 0);
            unsynced_ = true;
        } else if (!ok && lent_) {
            // The runs written before the one that failed go with it.
            const int saved = errno;
            book_.truncateRecords(fileRecords_);
            errno = saved;
        }
        if (ok) {
            writtenCounts_ += batchCounts_;
        } else {
            failed();
            // The batches written before this one still go on the disk, and
            // count once they are there; the error told is this batch's.
            const QString writeError = error_;
            syncWritten();
            error_ = writeError;
        }
    }
    if (ok && (when == OnDisk::Now || !unsynced_)) {
        ok = syncWritten();
    } else if (ok) {
        // Only a request to start: the entries count once syncWritten has put
        // the records on the disk.
        if (writesHere && hintFd_ >= 0) ::sync_file_range(hintFd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    dropBatch();
    // What the index says of records that were not written is wrong now.
    if (!ok) indexed_ = false;
    stamp_ = book_.stamp();
    lock_.reset();
    if (!ok && error) *error = error_;
    return ok;
}

void ImportTarget::expectLastingEntries() {
    if (!writer_) writer_ = std::make_unique<RunWriter>(book_, hintFd_);
    writer_->start();
}

// Hands the run grown so far to the writer.
void ImportTarget::postRun() {
    if (open_.count) {
        if (!writer_) writer_ = std::make_unique<RunWriter>(book_, hintFd_);
        writer_->post(open_);
    }
    open_ = {};
}

// Record n, after every record of the file and of the batch, is written from
// `bytes`.
void ImportTarget::lend(int n, const char *bytes) {
    if (open_.count && bytes == open_.bytes + static_cast<size_t>(open_.count) * RecordLength)
        ++open_.count;
    else {
        postRun();
        open_ = {n, bytes, 1};
    }
    ++lent_;
    if (open_.count == kRunRecords || (open_.count % kIdleCheck == 0 && (!writer_ || writer_->idle()))) postRun();
}

StoreOutcome ImportTarget::store(RecordView entry, const EntryIndex::Key &typedKey, EntryChanges changes,
                                 bool lasting) {
    if (const Storable storable = CheckStorable(entry); storable != Storable::Yes) {
        ++(storable == Storable::DeletedMark ? counts_.skippedDeleted : counts_.skipped);
        return StoreOutcome::Skipped;
    }
    beginBatch();
    if (unreadable_) {
        error_ = QStringLiteral("The address book \"%1\" could not be read through; nothing was written to it.")
                     .arg(book_.path());
        return StoreOutcome::Failed;
    }
    // A changed name is found by no key: it matches no entry, and none matches it.
    const EntryIndex::Key key = changes.name ? EntryIndex::Key{} : typedKey;
    const int same = entries_.find(entry, key);
    const int total = fileRecords_ + lent_ + static_cast<int>(appended_.size() / RecordLength);
    const int n = same ? same : !free_.empty() ? *free_.begin() : total + 1;
    if (!lasting || n <= fileRecords_) {
        Q_ASSERT(n <= fileRecords_ || !lent_);
        std::memcpy(slotFor(n), entry.bytes(), RecordLength);
    } else {
        Q_ASSERT(appended_.empty());
        if (n <= total)
            lentAgain_.emplace_back(n, entry.bytes());
        else
            lend(n, entry.bytes());
    }
    index(n, entry, key);
    recordLocation_ = n;
    // Entries count once they are on the disk, when their batch ends.
    ImportCounts &counts = batchCounts_;
    counts.changedFields += changes.fields;
    counts.changedNames += changes.name;
    if (same) {
        ++counts.replaced;
        return StoreOutcome::Replaced;
    }
    ++counts.added;
    return StoreOutcome::Added;
}

}  // namespace exchange
