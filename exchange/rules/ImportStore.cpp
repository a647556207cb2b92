#include "exchange/rules/ImportStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "exchange/rules/ImportMapping.h"
#include "exchange/rules/UpperText.h"

namespace DATAIMP {

using Vesk::BookFile;
using Vesk::ContactRecord;
using Vesk::Field;
using Vesk::RecordLength;
using Vesk::RecordView;

namespace {

// A book never written at that moment has this key for no record.
const QChar kJoin(0xFFFF);

void insertSorted(QVarLengthArray<int, 1> &list, int n) {
    auto at = std::lower_bound(list.begin(), list.end(), n);
    if (at == list.end() || *at != n) list.insert(at, n);
}

}  // namespace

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

namespace {

std::string_view TrimBlanks(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// The same rules as the save's tests (IsSameEntry, IsFreeSlot), as keys: a person
// by both name fields upper-cased over their whole width, a company listing by its
// trimmed, upper-cased name.
ImportTarget::Keys ImportTarget::keysOf(RecordView r) {
    Keys k;
    const bool lastZero = r.isAllZero(Field::LastName), lastBlank = r.isBlank(Field::LastName);
    if (!lastZero && !lastBlank) {
        exchange::AppendUpper(k.person, r.raw(Field::LastName));
        k.person += kJoin;
        exchange::AppendUpper(k.person, r.raw(Field::FirstName));
    }
    if ((lastBlank || lastZero) && !r.isAllZero(Field::Company))
        exchange::AppendUpper(k.company, TrimBlanks(r.raw(Field::Company)));
    k.free = Vesk::IsFreeSlot(r);
    return k;
}

void ImportTarget::addKeys(int n, const Keys &k) {
    if (!k.person.isEmpty()) insertSorted(persons_[k.person], n);
    if (!k.company.isEmpty()) insertSorted(companies_[k.company], n);
    if (k.free) free_.insert(n);
}

void ImportTarget::removeKeys(int n, const Keys &k) {
    auto drop = [n](QHash<QString, QVarLengthArray<int, 1>> &index, const QString &key) {
        if (key.isEmpty()) return;
        auto it = index.find(key);
        if (it == index.end()) return;
        auto &list = it.value();
        auto at = std::lower_bound(list.begin(), list.end(), n);
        if (at != list.end() && *at == n) list.erase(at);
        if (list.isEmpty()) index.erase(it);
    };
    drop(persons_, k.person);
    drop(companies_, k.company);
    free_.erase(n);
}

bool ImportTarget::readIndex() {
    persons_.clear();
    companies_.clear();
    free_.clear();
    keys_.clear();
    const int count = book_.recordCount();
    keys_.reserve(static_cast<size_t>(count) + static_cast<size_t>(expectedRows_));
    persons_.reserve(count + expectedRows_);
    book_.forEach([&](int n, RecordView r) {
        keys_.push_back(keysOf(r));
        addKeys(n, keys_.back());
        return true;
    });
    fileRecords_ = static_cast<int>(keys_.size());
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
        if (at == appended_.size()) appended_.resize(at + RecordLength);
        return appended_.data() + at;
    }
    int &slot = slotOf_[static_cast<size_t>(n - 1)];
    if (!slot) {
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
        for (int k = 0; k < count; ++k)
            std::memcpy(run_.data() + static_cast<size_t>(k) * RecordLength, slot(first + k), RecordLength);
        const bool known = book_.readRecords(first, onDisk_.data(), count);
        for (int k = 0; k < count && ok;) {
            auto same = [&](int r) {
                const size_t at = static_cast<size_t>(r) * RecordLength;
                return known && std::memcmp(run_.data() + at, onDisk_.data() + at, RecordLength) == 0;
            };
            if (same(k)) {
                ++k;
                continue;
            }
            int end = k + 1;
            while (end < count && !same(end)) ++end;
            ok = book_.writeRecords(first + k, run_.data() + static_cast<size_t>(k) * RecordLength, end - k,
                                    BookFile::Sync::Later);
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

StoreOutcome ImportTarget::StoreImportedEntry(const ContactRecord &entry) {
    if (!IsStorableEntry(entry.view())) {
        ++counts_.skipped;
        return StoreOutcome::Skipped;
    }
    beginBatch();
    if (unreadable_) {
        error_ = QStringLiteral("The address book \"%1\" could not be read through; nothing was written to it.")
                     .arg(book_.path());
        return StoreOutcome::Failed;
    }
    const Keys incoming = keysOf(entry.view());
    int same = 0;
    if (!incoming.person.isEmpty()) {
        auto it = persons_.constFind(incoming.person);
        if (it != persons_.constEnd()) same = it->front();
    } else if (!incoming.company.isEmpty()) {
        auto it = companies_.constFind(incoming.company);
        if (it != companies_.constEnd()) same = it->front();
    }
    const int total = fileRecords_ + static_cast<int>(appended_.size() / RecordLength);
    const int n = same ? same : !free_.empty() ? *free_.begin() : total + 1;
    std::memcpy(slotFor(n), entry.data(), RecordLength);
    if (n > static_cast<int>(keys_.size())) keys_.resize(static_cast<size_t>(n));
    Keys &held = keys_[static_cast<size_t>(n - 1)];
    // An entry over one of the same keys leaves the index as it is.
    if (n > total || held.person != incoming.person || held.company != incoming.company || held.free != incoming.free) {
        if (n <= total) removeKeys(n, held);
        held = incoming;
        addKeys(n, incoming);
    }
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
