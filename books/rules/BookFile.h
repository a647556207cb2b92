#pragma once
// The two address-book files: a headerless run of 1595-byte records. Every
// operation opens the file, does its one pass and closes it again; no record
// number outlives a call.
#include <sys/types.h>

#include <QString>
#include <functional>
#include <optional>

#include "books/rules/ContactRecord.h"
#include "platform/files/DurableFile.h"

namespace books {

inline const QString YellowBookFile = QStringLiteral("\\DATAY.RUQ");
inline const QString WhiteBookFile = QStringLiteral("\\DATAW.RUQ");

// The full path of a book file name ("\DATAY.RUQ" or "\DATAW.RUQ"): the folder in
// the setting "Yellow" or "White" when set, else the program's own folder. Names
// compare without regard to case; where the folder holds several files of the
// name differing only in case, the one holding records is used (a book restored
// as "datay.ruq" beside an empty "DATAY.RUQ").
QString BookFilePath(const QString &bookFileName);
// The same path in `folder`, whatever the setting says.
QString BookFilePathIn(const QString &folder, const QString &bookFileName);

// The program's own folder (where books lie unless a setting moves them).
QString ProgramFolder();

class BookFile {
public:
    enum class Mode { Read, ReadWrite };

    // Opens the book. A missing book read holds no entries and is not created;
    // opened for writing, it is created. On failure nothing has been read or
    // written; `error` names the path and the reason, and the user has been told
    // unless `quiet`. A book that ends in part of a record (a write cut short)
    // opens with its whole records, and the user is told, quiet or not, once
    // for that ending, which book and how many bytes are left over; the next
    // record appended is written over them. A book made is open to others no
    // further than the umask allows. In a folder others can write to, a book
    // that is a link opens only when the link and the file it leads to are both
    // the user's; any other is refused, and `error` says so.
    //
    // The name of a book created is put on the disk with its folder before Open
    // returns, unless `newName` leaves that to the caller: SyncFolderOf, before
    // anything written to the book counts as saved.
    enum class NewName { OnDiskNow, CallerPutsOnDisk };
    static std::optional<BookFile> Open(const QString &path, Mode mode, QString *error = nullptr, bool quiet = false,
                                        NewName newName = NewName::OnDiskNow);
    // Puts the names in `path`'s folder on the disk; a failure is logged.
    static void SyncFolderOf(const QString &path);
    // Whether Open made the file.
    bool created() const { return created_; }
    BookFile(BookFile &&o) noexcept;
    BookFile &operator=(BookFile &&) = delete;
    ~BookFile();

    const QString &path() const { return path_; }
    // Whole records only: a trailing partial record is not a record.
    int recordCount() const;

    bool read(int n, ContactRecord &out) const;
    // Reads `count` whole records from n into `bytes`; false unless all were read.
    bool readRecords(int n, char *bytes, int count) const;
    // Writes one whole record at n, 1 <= n <= count + 1 (count + 1 appends). With
    // Sync::Later the record is on the disk only after the next sync(). A record
    // that cannot be written (or, with Sync::Now, put on the disk) whole leaves
    // the book cut to its whole records, as long as it was.
    enum class Sync { Now, Later };
    bool write(int n, const ContactRecord &record, Sync when = Sync::Now);
    // Puts every record written so far on the disk.
    bool sync();

    // Records a pass reads at a time.
    static constexpr int kPassBatch = 256;

    // Writes `count` whole records from `bytes` starting at n, 1 <= n <= count + 1.
    // A run that cannot be written whole leaves the book cut to its whole
    // records, as long as it was (a torn tail goes with it). With
    // Sync::Later the records are on the disk only after the next sync().
    bool writeRecords(int n, const char *bytes, int count, Sync when = Sync::Now);
    // Ends the file after record `records`, taking away the records written after
    // it: runs written one after another that must stand or fall together.
    bool truncateRecords(int records);

    // What changes whenever the file is written by anyone: length, change and
    // modification times, identity.
    struct Stamp {
        long long size = -1, inode = -1, mtimeNs = -1, ctimeNs = -1;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stamp() const;

    // Walks records 1..N in order; `visit` returns false to stop the pass. A
    // read error ends the pass early: it is reported to the user (once until the
    // book reads again) and readFailed() is true from then on, so that no slot
    // chosen by such a pass is written.
    void forEach(const std::function<bool(int n, RecordView r)> &visit) const;
    bool readFailed() const { return readFailed_; }

    // Holds the file's exclusive lock until the guard ends, so a slot chosen by a
    // scan is still free when it is written, whatever another running copy does.
    class ExclusiveLock {
    public:
        explicit ExclusiveLock(const BookFile &f);
        ~ExclusiveLock();
        ExclusiveLock(const ExclusiveLock &) = delete;
        ExclusiveLock &operator=(const ExclusiveLock &) = delete;

    private:
        int fd_;
    };

private:
    BookFile(int fd, QString path, bool created = false) : fd_(fd), path_(std::move(path)), created_(created) {}
    int fd_ = -1;  // -1: a book that does not exist, read as empty
    QString path_;
    bool created_ = false;
    mutable bool readFailed_ = false;
};

// The file calls the books make: reads, and the calls every written file
// reaches the disk through. Tests replace them to inject failures of the disk;
// the program keeps the system's own.
struct BookFileCalls : files::DiskCalls {
    std::function<ssize_t(int fd, void *buf, size_t count, off_t at)> pread;
};
BookFileCalls &BookFileCallsInUse();
void ResetBookFileCalls();

// Shows the message that a book cannot be used (an exclamation box naming the path).
void ReportBookError(const QString &message);

// Which records a key matches.
struct MatchRule {
    bool personIgnoreCase = false;
    bool companyIgnoreCase = false;
    // Most lookups want a company listing's first name blank too; some test only
    // the last name.
    bool companyNeedsBlankFirstName = true;

    static MatchRule Exact() { return {}; }
    static MatchRule IgnoreCase() { return {true, true, true}; }
    // A company listing matches whatever its first name holds.
    static MatchRule ExactAnyFirstName() { return {false, false, false}; }
    static MatchRule IgnoreCaseAnyFirstName() { return {true, true, false}; }
};

bool RecordMatchesKey(RecordView r, const SplitKey &key, const MatchRule &rule);

// The tests of a save: `stored` holds the same person (names compared upper-cased
// over the fields' whole width) or the same company listing as `incoming`; or
// `stored` is a slot a new entry may take (deleted, or never written).
bool IsSameEntry(RecordView stored, RecordView incoming);
bool IsFreeSlot(RecordView stored);

enum class SlotKind { SameEntry, FreeSlot, AppendSlot };
struct SaveSlot {
    SlotKind kind = SlotKind::AppendSlot;
    int number = 1;
};

// Where a new or changed entry goes: the record holding the same person or company
// listing anywhere in the book, else the first deleted or never-written slot, else
// after the last record. Empty when the book cannot be opened.
std::optional<SaveSlot> FindSaveSlot(const QString &bookFileName, const ContactRecord &record);
// `freedRecord` (when not 0) is taken as already freed: an edit asks where its changed
// entry goes once its old slot is free, before it frees that slot.
SaveSlot FindSaveSlot(const BookFile &book, const ContactRecord &record, int freedRecord = 0);

enum class SameEntryPolicy { Overwrite, Refuse };
struct SaveOutcome {
    bool ok = false;       // false: the book could not be opened or written
    bool written = false;  // false with ok: the same entry exists and the policy refused
    SaveSlot slot;
    ContactRecord held;  // refused: the same entry as the book holds it
};

// Chooses the slot and writes the record under the book's exclusive lock.
SaveOutcome SaveRecord(const QString &bookFileName, const ContactRecord &record, SameEntryPolicy policy);

// The entries a book file holds (records neither deleted nor never written): 0
// for a missing file, -1 when it cannot be opened or read through.
int EntryCount(const QString &path);

// Frees record n: "DELETED" in LastName, zero bytes elsewhere.
bool MarkRecordDeleted(const QString &bookFileName, int n);

}  // namespace books
