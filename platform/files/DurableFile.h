#pragma once
// Writing files so that what is reported saved is on the disk, and what is not
// leaves the file as it was. Every file the program writes goes through one of
// two forms:
//
// - a whole file replaced: the new bytes go into a file of their own beside the
//   old one, every write checked and flushed to the disk (each checked); only
//   then is the new file renamed over the old one, and the folder flushed so
//   that the new name lasts as well, and only then is the new file closed,
//   locked until it has its name. Until the rename the old file is untouched;
//   any failure removes the new file.
// - bytes written into an open file (an append, or records written in place):
//   every write checked and the file flushed; a failure cuts the file back to
//   the length it had, so no part of what failed stays in it.
//
// Either way a link is followed under one rule (FollowLinks): in a folder
// others can write to, only when the link and the file it leads to are both
// the user's.
#include <sys/types.h>
#include <sys/uio.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace files {

// The calls through which written bytes reach the disk. Tests replace them to
// make the disk fail; the program uses the system's own.
struct DiskCalls {
    std::function<ssize_t(int fd, const void *buf, size_t count, off_t at)> pwrite;
    std::function<int(int fd)> fdatasync;
    std::function<int(int folderFd)> syncFolder;  // puts a folder's names on the disk
    // Gives a finished file its name: renameat2(2) in the working folder, with
    // RENAME_NOREPLACE in `flags` where a file of that name is kept.
    std::function<int(const char *from, const char *to, unsigned flags)> rename;
};
const DiskCalls &SystemDiskCalls();

// The outcome of a write: the system's error number and its words for a person
// ("No space left on device", or WhyNotWritten's for the file) when it failed.
struct WriteResult {
    bool ok = true;
    int error = 0;
    QString reason;
    // True when a rule of the program refused the file (one the user made
    // read-only, a link another user could have put in its place): `reason`
    // then holds the rule's words.
    bool refused = false;
    // Set by the writer that failed: a file there before the write is left as
    // it was (none is kept where there was none, or where a folder has the
    // name). Every message of a failed write says so from this.
    bool fileKept = false;
    static WriteResult Failed(int error);
    // A write to `path` that failed with `error`, told as WhyNotWritten tells it.
    static WriteResult NotWrittenTo(const QString &path, int error);
    static WriteResult Refused(int error, const QString &reason);
};

// The words of the system for `error`.
QString Reason(int error);

// Why `path` could not be written after the system's `error`, in the words
// every message of a failed write uses, whichever file it is. The first of
// these that holds is the reason: a folder under the name "it is a folder, not
// a file"; a missing folder "the folder <folder> does not exist"; a write the
// permissions refused names what refused it, the file before its folder, as
// the file's mark is the user's own and the first to undo ("the file is
// read-only", then "the folder <folder> is read-only", which a read-only disk
// also gives); anything else in the system's words ("No space left on
// device").
QString WhyNotWritten(const QString &path, int error);

// The end of every message of a failed write: `why` as a sentence, followed by
// " The file on the disk is unchanged." when `fileKept`, a file there before
// being left as it was.
QString NotWrittenBecause(const QString &why, bool fileKept);

// The words that tell a person the file at `path` was not written:
// "<path> cannot be written: " and NotWrittenBecause(why, fileKept).
QString NotWritten(const QString &path, const QString &why, bool fileKept);

// Someone besides the user can put a name into `folder`: its group or everyone
// may write to it, or it belongs to another user (root aside, who can do
// anything anyway). A folder that cannot be looked at counts as such.
bool OthersCanWrite(const QString &folder);

// Where `path` leads once its links are followed. Whoever can write to a folder
// can put a link there under the name of a file the user saves, leading to any
// file of the user's; so in a folder others can write to a link is followed
// only when it belongs to the user and the file it leads to (when there is one)
// does too. Links elsewhere are followed as any. `path` is the file reached
// (`path` itself when it is no link, or when its links lead round in a circle);
// `refused` the rule's words for a person when it refused a link;
// `throughShared` true when a link followed lay in a folder others can write to.
struct FollowedPath {
    QString path;
    QString refused;
    bool throughShared = false;
};
FollowedPath FollowLinks(const QString &path);

// Opens `path` with `flags` (a new file with 0666 less the umask), its links
// followed under FollowLinks's rule; the file checked is the file opened. -1
// with errno set; with `refused` set and errno EPERM when the rule refused it.
int OpenFile(const QString &path, int flags, QString *refused);

// Puts the names in `folder` on the disk.
WriteResult SyncFolder(const QString &folder, const DiskCalls &calls = SystemDiskCalls());

// Writes all of `bytes` into `fd` at `at` and, with `sync`, flushes the file to
// the disk. On any failure the file is cut back to `lengthBefore` when it grew
// beyond it (bytes in place before `lengthBefore` are the caller's to mend).
WriteResult WriteWhole(int fd, off_t at, const char *bytes, size_t size, off_t lengthBefore, bool sync,
                       const DiskCalls &calls = SystemDiskCalls());

// Appends `bytes` to the file at `path` (made when missing, with the
// permissions the umask leaves; a link followed as OpenFile does), under the
// file's exclusive lock, and flushes it to the disk; a new file's name is
// flushed with its folder. On failure the file keeps its old length and bytes
// (`fileKept` when there was one) and the result tells why as WhyNotWritten.
WriteResult AppendToFile(const QString &path, const QByteArray &bytes, const DiskCalls &calls = SystemDiskCalls());

// A whole file written anew and put in place of `path` only once it is complete
// on the disk. The new file takes the old one's permissions, or for a file that
// did not exist those the umask leaves. Destroyed before commit(), it removes
// its new file.
class Replacement {
public:
    // What a link at `path` means: the file it names is replaced (a document
    // kept elsewhere, the link followed under FollowLinks's rule, and open()
    // fails with the rule's words where it refuses), or the link itself is
    // (in a folder others can write to, only the user's own link: open()
    // refuses another user's in the same words).
    enum class Link { Follow, Replace };
    // What a file the user made read-only means: the file is kept and open()
    // fails with the words "the file is read-only" (a file the user saves over
    // on their command), or it is replaced as any other (a copy the program
    // makes, which takes the permissions of what it copies). Read-only is the
    // user's mark on the file: no write permission for its owner, or none the
    // user has; judged so for root too, whom the permissions do not stop.
    enum class ReadOnly { Refuse, Replace };
    explicit Replacement(const QString &path, Link link = Link::Follow, ReadOnly readOnly = ReadOnly::Refuse,
                         const DiskCalls &calls = SystemDiskCalls());
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Makes the new file beside the target (none where a folder has the
    // target's name), first removing from its folder the
    // new files of writers that were killed (files::RemoveKilledWritersFiles).
    // The new file's name carries this running program's mark
    // (files::WriterMark) and it is locked from the moment it has that name
    // until it has its own or is removed, so that one left by a writer killed
    // on the way is told from one being written, also by a copy of the
    // program for which the mark's process id means nothing. False when no
    // file can be made there.
    bool open();
    // The new file's descriptor, for writers that hand it on (-1 before open()).
    int handle() const { return fd_; }
    // Writes at the end of what was written so far; false once anything failed.
    bool write(const char *bytes, size_t size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), static_cast<size_t>(bytes.size())); }
    // Writes every piece whole, in order (the pieces are used up on the way).
    bool write(std::vector<iovec> &pieces);

    enum class Existing { Replace, Keep };
    // Flushes the new file, puts it in place of the target, flushes the folder
    // and then closes the new file: it stays locked while it has its own
    // name. With Existing::Keep a file that exists under the name is left
    // alone and commit() fails with EEXIST; the finished new file then waits,
    // locked still, for commitAs() to put it under another name in the same
    // folder.
    bool commit(Existing existing = Existing::Replace);
    bool commitAs(const QString &path, Existing existing);
    // Gives up: the new file is removed and the target stays as it was.
    void cancel();

    // The failure, when there was one: why, in WhyNotWritten's words, and
    // whether the file there before is kept.
    const WriteResult &result() const { return result_; }
    // A file had the target's name and is left as it was: nothing was put in
    // its place.
    bool fileKept() const { return hadFile_ && !placed_; }
    // The words that tell a person the write failed: NotWritten for the path
    // given, the failure's reason and whether the file there before is kept.
    QString notWritten() const;
    // True when the new file was put in place (a failure after that, in
    // flushing the folder, leaves the new file in place of the old).
    bool placed() const { return placed_; }
    // The file replaced: the target, or the file a link at it named.
    const QString &target() const { return target_; }

private:
    bool failNow(int error);
    void failWith(WriteResult result);
    void closeFile();

    QString named_;   // the path given
    QString target_;
    ReadOnly readOnly_;
    QByteArray temp_;
    const DiskCalls &calls_;
    int fd_ = -1;
    off_t written_ = 0;
    bool existed_ = false;
    bool hadFile_ = false;  // a file (not a folder) had the target's name
    bool finished_ = false;  // written whole and on the disk
    bool placed_ = false;
    WriteResult result_;
};

}  // namespace files
