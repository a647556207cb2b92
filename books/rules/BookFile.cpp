#include "books/rules/BookFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "books/rules/BookQuery.h"
#include "common/Options.h"
#include "common/Vesk.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/DurableFile.h"
#include "platform/files/Paths.h"
#include "platform/text/VbText.h"

namespace books {

Q_LOGGING_CATEGORY(lcBookFile, "dorvane.books", QtCriticalMsg)

namespace {

BookFileCalls systemCalls() {
    BookFileCalls calls;
    static_cast<files::DiskCalls &>(calls) = files::SystemDiskCalls();
    calls.pread = [](int fd, void *buf, size_t count, off_t at) { return ::pread(fd, buf, count, at); };
    return calls;
}

// Among the files of `path`'s folder whose names differ from its own only in
// case, the one holding records: `path` itself when it does, else the largest.
QString holdingRecords(const QString &path) {
    const QFileInfo info(path);
    if (info.isFile() && info.size() >= RecordLength) return path;
    const QDir dir = info.dir();
    if (!dir.exists()) return path;
    QString best = path;
    qint64 bestSize = info.exists() ? info.size() : -1;
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n == info.fileName() || n.compare(info.fileName(), Qt::CaseInsensitive) != 0) continue;
        const qint64 size = QFileInfo(dir.filePath(n)).size();
        if (size >= RecordLength && size > bestSize) {
            best = dir.filePath(n);
            bestSize = size;
        }
    }
    return best;
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Books whose read error the user has been told of, until they read again.
QSet<QString> &toldReadErrors() {
    static QSet<QString> told;
    return told;
}

}  // namespace

// A new book's name is put on the disk with its folder before anything written
// to it counts as saved: the records a save puts on the disk are not lost with
// the name of the file that holds them.
void BookFile::SyncFolderOf(const QString &path) {
    const int folder =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || BookFileCallsInUse().syncFolder(folder) != 0)
        qCWarning(lcBookFile).noquote() << "the folder of the new book" << path
                                        << "could not be put on the disk:" << reason(errno);
    if (folder >= 0) ::close(folder);
}

namespace {

// A book that ends in part of a record, when no write to it is under way: a
// write cut short by a kill or a power cut. Readers take whole records only and
// the next record appended starts at the last whole one, so nothing is lost but
// those bytes; the user is told once for each such ending (by book and length).
// A write under way holds the book's exclusive lock, and a book that ends in
// part of a record while it does is not told.
void tellTornTail(int fd, const QString &path) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return;
    struct stat st {};
    const bool torn = ::fstat(fd, &st) == 0 && st.st_size % RecordLength != 0;
    ::flock(fd, LOCK_UN);
    if (!torn) return;
    static QSet<QString> told;
    const QString ending = path + u'\n' + QString::number(st.st_size);
    if (told.contains(ending)) return;
    told.insert(ending);
    ReportBookError(QStringLiteral("The address book \"%1\" ends in %2 bytes that are not a whole entry: a save to it "
                                   "was cut short. Its %3 whole records are read as they are; the %2 bytes are left "
                                   "out, and the next entry added at the end of the book is written over them.")
                        .arg(path)
                        .arg(st.st_size % RecordLength)
                        .arg(st.st_size / RecordLength));
}

}  // namespace

BookFileCalls &BookFileCallsInUse() {
    static BookFileCalls calls = systemCalls();
    return calls;
}

void ResetBookFileCalls() {
    BookFileCallsInUse() = systemCalls();
}

QString ProgramFolder() {
    return paths::DataFolder();
}

QString BookFilePath(const QString &bookFileName) {
    QString folder;
    if (bookFileName.contains(QLatin1String("datay"), Qt::CaseInsensitive))
        folder = vb::Trim(StoredText(Vesk::YellowOption));
    else if (bookFileName.contains(QLatin1String("dataw"), Qt::CaseInsensitive))
        folder = vb::Trim(StoredText(Vesk::WhiteOption));
    if (folder.isEmpty()) folder = vb::Trim(ProgramFolder());
    return BookFilePathIn(folder, bookFileName);
}

QString BookFilePathIn(const QString &folder, const QString &bookFileName) {
    return holdingRecords(paths::JoinName(folder, vb::Trim(bookFileName)));
}

void ReportBookError(const QString &message) {
    qCWarning(lcBookFile).noquote() << message;
    dialogs::MsgBox(message, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Address Book"));
}

std::optional<BookFile> BookFile::Open(const QString &path, Mode mode, QString *error, bool quiet, NewName newName) {
    // A link in the book's place is followed under the rule of every file the
    // program opens (files::OpenFile); `refused` holds its words when it refuses.
    QString refused;
    // Only a write creates the book: an empty file made by a read would shadow a
    // book copied in later under another case of its name.
    int fd = mode == Mode::ReadWrite ? files::OpenFile(path, O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, &refused) : -1;
    const bool created = fd >= 0;
    if (!created && refused.isEmpty())
        fd = files::OpenFile(path, O_RDWR | O_CLOEXEC | (mode == Mode::ReadWrite ? O_CREAT : 0), &refused);
    if (fd < 0 && refused.isEmpty() && mode == Mode::Read && (errno == EACCES || errno == EROFS))
        fd = files::OpenFile(path, O_RDONLY | O_CLOEXEC, &refused);
    if (fd < 0 && mode == Mode::Read && errno == ENOENT && QFileInfo(path).dir().exists()) return BookFile(-1, path);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd >= 0 && st.st_size % RecordLength != 0) tellTornTail(fd, path);
    if (fd >= 0 && created && newName == NewName::OnDiskNow) SyncFolderOf(path);
    if (fd < 0) {
        const int failure = errno;
        // A book opened to be written tells why it cannot be, as every failed
        // write does; a link the rule refuses is refused to reading and writing alike.
        const QString msg =
            refused.isEmpty() && mode == Mode::ReadWrite
                ? QStringLiteral("The address book \"%1\" cannot be written: %2")
                      .arg(path, files::NotWrittenBecause(files::WhyNotWritten(path, failure), QFileInfo(path).isFile()))
                : QStringLiteral("The address book \"%1\" cannot be opened: %2.")
                      .arg(path, !refused.isEmpty() ? refused
                                 : failure == EISDIR ? QStringLiteral("it is a folder, not a file")
                                                     : reason(failure));
        if (error) *error = msg;
        if (quiet) qCInfo(lcBookFile).noquote() << msg << "(not told: the caller tells it)";
        if (!quiet) ReportBookError(msg);
        return std::nullopt;
    }
    return BookFile(fd, path, created);
}

BookFile::BookFile(BookFile &&o) noexcept
    : fd_(o.fd_), path_(std::move(o.path_)), created_(o.created_), readFailed_(o.readFailed_) {
    o.fd_ = -1;
}

BookFile::~BookFile() {
    if (fd_ >= 0) ::close(fd_);
}

int BookFile::recordCount() const {
    if (fd_ < 0) return 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<int>(st.st_size / RecordLength);
}

bool BookFile::read(int n, ContactRecord &out) const {
    return readRecords(n, out.data(), 1);
}

bool BookFile::readRecords(int n, char *bytes, int count) const {
    if (n < 1 || count < 0 || n + count - 1 > recordCount()) return false;
    const off_t at = static_cast<off_t>(n - 1) * RecordLength;
    const size_t total = static_cast<size_t>(count) * RecordLength;
    size_t done = 0;
    while (done < total) {
        const ssize_t r = BookFileCallsInUse().pread(fd_, bytes + done, total - done, at + off_t(done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += size_t(r);
    }
    return true;
}

bool BookFile::write(int n, const ContactRecord &record, Sync when) {
    return writeRecords(n, record.data(), 1, when);
}

bool BookFile::sync() {
    return BookFileCallsInUse().fdatasync(fd_) == 0;
}

bool BookFile::writeRecords(int n, const char *bytes, int count, Sync when) {
    const int before = recordCount();
    if (n < 1 || n > before + 1 || count < 0) return false;
    // Records that cannot be written whole (and, written now, put on the disk)
    // take their bytes back: the book is cut to its whole records before the
    // failure is reported, so no part of a record is left at its end.
    const files::WriteResult written = files::WriteWhole(
        fd_, static_cast<off_t>(n - 1) * RecordLength, bytes, static_cast<size_t>(count) * RecordLength,
        static_cast<off_t>(before) * RecordLength, when == Sync::Now, BookFileCallsInUse());
    if (!written.ok) {
        qCWarning(lcBookFile).noquote() << "writing to" << path_ << "failed:" << written.reason;
        errno = written.error;
    }
    return written.ok;
}

bool BookFile::truncateRecords(int records) {
    if (fd_ < 0 || records < 0 || records > recordCount()) return false;
    return ::ftruncate(fd_, static_cast<off_t>(records) * RecordLength) == 0;
}

BookFile::Stamp BookFile::stamp() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return {};
    return {static_cast<long long>(st.st_size), static_cast<long long>(st.st_ino),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}

void BookFile::forEach(const std::function<bool(int, RecordView)> &visit) const {
    if (fd_ < 0) return;
    // A small book needs no more than its own size (and one record to see the end).
    const int batch = std::clamp(recordCount() + 1, 1, kPassBatch);
    std::vector<char> buffer(static_cast<size_t>(batch) * RecordLength);
    const BookFileCalls &calls = BookFileCallsInUse();
    off_t at = 0;
    int n = 0;
    for (;;) {
        ssize_t got = 0;
        int error = 0;
        while (got < static_cast<ssize_t>(buffer.size())) {
            const ssize_t r = calls.pread(fd_, buffer.data() + got, buffer.size() - static_cast<size_t>(got), at + got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) error = errno;
            if (r <= 0) break;
            got += r;
        }
        const int whole = static_cast<int>(got / RecordLength);
        for (int i = 0; i < whole; ++i)
            if (!visit(++n, RecordView(buffer.data() + static_cast<size_t>(i) * RecordLength))) return;
        if (error) {
            // Not the end of the book: what lies beyond is unknown.
            readFailed_ = true;
            if (!toldReadErrors().contains(path_)) {
                toldReadErrors().insert(path_);
                ReportBookError(QStringLiteral("The address book \"%1\" cannot be read beyond entry %2: %3. The "
                                               "entries after it are not shown, and nothing is saved to this book "
                                               "until it reads again.")
                                    .arg(path_)
                                    .arg(n)
                                    .arg(reason(error)));
            }
            return;
        }
        if (got < static_cast<ssize_t>(buffer.size())) {
            toldReadErrors().remove(path_);
            return;
        }
        at += got;
    }
}

BookFile::ExclusiveLock::ExclusiveLock(const BookFile &f) : fd_(f.fd_) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

BookFile::ExclusiveLock::~ExclusiveLock() {
    ::flock(fd_, LOCK_UN);
}

bool RecordMatchesKey(RecordView r, const SplitKey &key, const MatchRule &rule) {
    if (key.isCompany) {
        if (!r.isBlank(Field::LastName)) return false;
        if (rule.companyNeedsBlankFirstName && !r.isBlank(Field::FirstName)) return false;
        const QString company = ListedName(r, Field::Company);
        return rule.companyIgnoreCase ? company.toUpper() == key.company.toUpper() : company == key.company;
    }
    // Keys name an entry as the lists show it.
    const QString last = ListedName(r, Field::LastName);
    const QString first = ListedName(r, Field::FirstName);
    if (rule.personIgnoreCase)
        return last.toUpper() == key.lastName.toUpper() && first.toUpper() == key.firstName.toUpper();
    return last == key.lastName && first == key.firstName;
}

bool IsSameEntry(RecordView r, RecordView incoming) {
    // Same person: names compared upper-cased as stored, so leading blanks count
    // and trailing ones do not (they are padding).
    if (!r.isAllZero(Field::LastName) && !r.isBlank(Field::LastName) &&
        r.get(Field::FirstName).toUpper() == incoming.get(Field::FirstName).toUpper() &&
        r.get(Field::LastName).toUpper() == incoming.get(Field::LastName).toUpper())
        return true;
    // Same company listing.
    if (IsBlankOrNeverWritten(incoming, Field::LastName) && IsBlankOrNeverWritten(r, Field::LastName) &&
        !r.isAllZero(Field::Company)) {
        const QString company = r.trimmed(Field::Company);
        if (!company.isEmpty() && company.toUpper() == incoming.trimmed(Field::Company).toUpper()) return true;
    }
    return false;
}

bool IsFreeSlot(RecordView r) {
    const RecordState state = r.state();
    if (state == RecordState::Deleted) return true;
    // Never written; a company of zero bytes is not blank, so such a slot is free.
    // Zero-byte names with a company are a listed entry (state Live), never free.
    return state == RecordState::NeverWritten && r.isAllZero(Field::FirstName) && !r.isBlank(Field::Company);
}

SaveSlot FindSaveSlot(const BookFile &book, const ContactRecord &record, int freedRecord) {
    // The whole book is searched for the same entry before a free slot is taken:
    // a free slot in front must not hide the entry and leave a duplicate.
    int firstFree = 0;
    int same = 0;
    const RecordView incoming = record.view();
    book.forEach([&](int n, RecordView r) {
        if (n == freedRecord) {
            if (!firstFree) firstFree = n;
            return true;
        }
        if (IsSameEntry(r, incoming)) {
            same = n;
            return false;
        }
        if (!firstFree && IsFreeSlot(r)) firstFree = n;
        return true;
    });
    if (same) return {SlotKind::SameEntry, same};
    if (firstFree) return {SlotKind::FreeSlot, firstFree};
    return {SlotKind::AppendSlot, book.recordCount() + 1};
}

std::optional<SaveSlot> FindSaveSlot(const QString &bookFileName, const ContactRecord &record) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read);
    if (!book) return std::nullopt;
    return FindSaveSlot(*book, record);
}

SaveOutcome SaveRecord(const QString &bookFileName, const ContactRecord &record, SameEntryPolicy policy) {
    SaveOutcome out;
    const QString path = BookFilePath(bookFileName);
    auto book = BookFile::Open(path, BookFile::Mode::ReadWrite);
    if (!book) return out;
    BookFile::ExclusiveLock lock(*book);
    out.slot = FindSaveSlot(*book, record);
    // A scan that met a read error may have missed the same entry: nothing is written.
    if (book->readFailed()) return out;
    out.ok = true;
    if (out.slot.kind == SlotKind::SameEntry && policy == SameEntryPolicy::Refuse) {
        book->read(out.slot.number, out.held);
        return out;
    }
    out.written = book->write(out.slot.number, record);
    if (!out.written) {
        out.ok = false;
        ReportBookError(QStringLiteral("The entry could not be written to the address book \"%1\": %2.")
                            .arg(path, files::WhyNotWritten(path, errno)));
    }
    return out;
}

int EntryCount(const QString &path) {
    auto book = BookFile::Open(path, BookFile::Mode::Read, nullptr, true);
    if (!book) return -1;
    int count = 0;
    book->forEach([&](int, RecordView r) {
        if (!IsFreeSlot(r)) ++count;
        return true;
    });
    return book->readFailed() ? -1 : count;
}

bool MarkRecordDeleted(const QString &bookFileName, int n) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::ReadWrite);
    if (!book) return false;
    BookFile::ExclusiveLock lock(*book);
    return book->write(n, ContactRecord::DeletedMarker());
}

}  // namespace books
