#include "exchange/rules/ImportStore.h"

#include <cerrno>
#include <cstring>

#include "exchange/rules/ImportMapping.h"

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

std::unique_ptr<ImportTarget> ImportTarget::Open(const QString &path, QString *error) {
    auto book = BookFile::Open(path, BookFile::Mode::ReadWrite, error, true);
    if (!book) return nullptr;
    return std::unique_ptr<ImportTarget>(new ImportTarget(std::move(*book)));
}

ImportTarget::ImportTarget(BookFile book) : book_(std::move(book)) {}

ImportTarget::~ImportTarget() {
    if (lock_) endBatch(nullptr);
}

// The same rules as the save's tests (IsSameEntry, IsFreeSlot), as keys: a person
// by both name fields upper-cased over their whole width, a company listing by its
// trimmed, upper-cased name.
ImportTarget::Keys ImportTarget::keysOf(RecordView r) {
    Keys k;
    if (!r.isAllZero(Field::LastName) && !r.isBlank(Field::LastName))
        k.person = r.get(Field::LastName).toUpper() + kJoin + r.get(Field::FirstName).toUpper();
    if ((r.isBlank(Field::LastName) || r.isAllZero(Field::LastName)) && !r.isAllZero(Field::Company)) {
        const QString company = r.trimmed(Field::Company);
        if (!company.isEmpty()) k.company = company.toUpper();
    }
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

void ImportTarget::readIndex() {
    persons_.clear();
    companies_.clear();
    free_.clear();
    keys_.clear();
    fileRecords_ = book_.recordCount();
    keys_.reserve(static_cast<size_t>(fileRecords_));
    book_.forEach([&](int n, RecordView r) {
        keys_.push_back(keysOf(r));
        addKeys(n, keys_.back());
        return true;
    });
    fileRecords_ = static_cast<int>(keys_.size());
    indexed_ = true;
}

void ImportTarget::beginBatch() {
    if (lock_) return;
    lock_.emplace(book_);
    if (!indexed_ || book_.stamp() != stamp_) readIndex();
}

bool ImportTarget::endBatch(QString *error) {
    if (!lock_) return true;
    const auto failed = [this] {
        error_ = QStringLiteral("The address book \"%1\" could not be written: %2.")
                     .arg(book_.path(), QString::fromLocal8Bit(std::strerror(errno)));
    };
    bool appended = true, synced = !unsynced_;
    if (!pending_.isEmpty()) {
        const int count = static_cast<int>(pending_.size() / RecordLength);
        // Writing the run puts the records replaced in place on the disk too.
        appended = book_.writeRecords(fileRecords_ + 1, pending_.constData(), count);
        if (appended) {
            fileRecords_ += count;
            synced = true;
        } else {
            failed();
            // What the index says of the records that were not written is wrong now.
            indexed_ = false;
        }
        pending_.clear();
    }
    if (!synced) {
        synced = book_.sync();
        if (!synced && appended) failed();
    }
    unsynced_ = false;
    if (appended) counts_ += appendedCounts_;
    if (synced) counts_ += inPlaceCounts_;
    appendedCounts_ = inPlaceCounts_ = {};
    stamp_ = book_.stamp();
    lock_.reset();
    const bool ok = appended && synced;
    if (!ok && error) *error = error_;
    return ok;
}

bool ImportTarget::writeAt(int n, const ContactRecord &entry) {
    if (n > fileRecords_) {
        const qsizetype at = static_cast<qsizetype>(n - fileRecords_ - 1) * RecordLength;
        if (at == pending_.size()) {
            pending_.append(entry.data(), RecordLength);
        } else {
            std::memcpy(pending_.data() + at, entry.data(), RecordLength);
        }
        return true;
    }
    // Records written in place reach the disk together when the batch ends.
    if (book_.write(n, entry, BookFile::Sync::Later)) {
        unsynced_ = true;
        return true;
    }
    error_ = QStringLiteral("The address book \"%1\" could not be written: %2.")
                 .arg(book_.path(), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

StoreOutcome ImportTarget::StoreImportedEntry(const ContactRecord &entry) {
    if (!IsStorableEntry(entry.view())) {
        ++counts_.skipped;
        return StoreOutcome::Skipped;
    }
    beginBatch();
    const Keys incoming = keysOf(entry.view());
    int same = 0;
    if (!incoming.person.isEmpty()) {
        auto it = persons_.constFind(incoming.person);
        if (it != persons_.constEnd()) same = it->front();
    } else if (!incoming.company.isEmpty()) {
        auto it = companies_.constFind(incoming.company);
        if (it != companies_.constEnd()) same = it->front();
    }
    const int total = fileRecords_ + static_cast<int>(pending_.size() / RecordLength);
    const int n = same ? same : !free_.empty() ? *free_.begin() : total + 1;
    if (!writeAt(n, entry)) return StoreOutcome::Failed;
    if (n <= total) removeKeys(n, keys_[static_cast<size_t>(n - 1)]);
    if (n > static_cast<int>(keys_.size())) keys_.resize(static_cast<size_t>(n));
    keys_[static_cast<size_t>(n - 1)] = incoming;
    addKeys(n, incoming);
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
