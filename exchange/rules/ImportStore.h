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
// Records a batch appends are written together when the batch ends; a run that
// cannot be written whole leaves the file as it was. Records replaced in place are
// written at once and put on the disk together when the batch ends.
#include <QHash>
#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "books/rules/BookFile.h"
#include "books/rules/ContactRecord.h"

namespace DATAIMP {

enum class StoreOutcome { Added, Replaced, Skipped, Failed };

struct ImportCounts {
    int added = 0;
    int replaced = 0;
    int skipped = 0;
    ImportCounts &operator+=(const ImportCounts &o) {
        added += o.added;
        replaced += o.replaced;
        skipped += o.skipped;
        return *this;
    }
};

class ImportTarget {
public:
    // Opens the book file (created empty when missing); empty with `error` set
    // when it cannot be opened.
    static std::unique_ptr<ImportTarget> Open(const QString &path, QString *error);
    ~ImportTarget();

    // Takes the lock; reads the index when it is new or the file changed.
    void beginBatch();
    // Writes what the batch holds back and releases the lock. False with `error`
    // when the writing failed: the batch's appended entries are then not stored.
    bool endBatch(QString *error);

    StoreOutcome StoreImportedEntry(const Vesk::ContactRecord &entry);

    const ImportCounts &counts() const { return counts_; }
    // The record written last (0 before any).
    int recordLocation() const { return recordLocation_; }
    const QString &path() const { return book_.path(); }
    QString lastError() const { return error_; }

private:
    explicit ImportTarget(Vesk::BookFile book);
    struct Keys {
        QString person;   // empty: no person key
        QString company;  // empty: no company key
        bool free = false;
    };
    static Keys keysOf(Vesk::RecordView r);
    void readIndex();
    void addKeys(int n, const Keys &k);
    void removeKeys(int n, const Keys &k);
    bool writeAt(int n, const Vesk::ContactRecord &entry);

    Vesk::BookFile book_;
    std::optional<Vesk::BookFile::ExclusiveLock> lock_;
    Vesk::BookFile::Stamp stamp_;
    bool indexed_ = false;
    QHash<QString, QVarLengthArray<int, 1>> persons_, companies_;
    std::set<int> free_;
    std::vector<Keys> keys_;  // by record number - 1
    int fileRecords_ = 0;
    QByteArray pending_;     // appended records not yet written, from fileRecords_ + 1
    bool unsynced_ = false;  // records written in place since the last sync
    ImportCounts counts_, appendedCounts_, inPlaceCounts_;
    int recordLocation_ = 0;
    QString error_;
};

}  // namespace DATAIMP
