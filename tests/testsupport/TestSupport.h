#pragma once
// Shared helpers of the tests: scripted message boxes, a fixed clock, temporary
// data and config folders, files' bytes, the settings store and the clipboard.
// The book fixtures are in BookFixtures.h.
#include <sys/types.h>

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

class QWidget;

#include "platform/dialogs/MessageBox.h"

// GoogleTest prints a QString (and a list of them) as quoted text, as it does a
// std::string, instead of a dump of its bytes. Declared for every test file,
// since gtest finds a printer only where its declaration is seen.
void PrintTo(const QString &text, std::ostream *os);
void PrintTo(const QStringList &list, std::ostream *os);

namespace testsupport {

// How long a test waits for what a quiet machine does at once (a window
// exposed, a message box shown, a child's output) before it calls it a hang.
// Far beyond what any load makes of a wait of milliseconds: a wait catches a
// hang, never a slow machine.
inline constexpr int kHangMs = 120000;

// Lets a main window's start end as it does on a screen: waits until the window
// is exposed, then runs what the start queued behind its first frame (the
// "Events for Today:" window). False when the window never came up.
bool FinishStart(QWidget &window);

// Points XDG_DATA_HOME and XDG_CONFIG_HOME at a fresh temporary folder for the
// life of the object, so each test has its own settings store and data folder.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString dataFolder() const;    // .../data/Dorvane (not created)
    QString configFolder() const;  // .../config/Dorvane
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray oldData_, oldConfig_;
    bool hadData_, hadConfig_;
};

// Answers message and input boxes from a script and records every box shown.
// A box with no scripted answer fails the test; a box that does not wait
// (MsgBoxModeless) needs none.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();

    // The next message box is answered with `result` (dialogs::vbYes and so on).
    void answer(int result);
    // The next input box is answered with `text` ("" for Cancel).
    void answerInput(const QString &text);
    // Runs `act` while the next message box is open, before it is answered: what
    // another program does while the user reads the question.
    void whileNextBoxIsOpen(std::function<void()> act);

    const std::vector<dialogs::BoxRequest> &shown() const;
    int pending() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<dialogs::Backend> previous_;
};

// Fixes the clock for the life of the object.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &at);
    ~FixedClock();
};

// Sets the process's umask for the life of the object, then puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    unsigned old_;
};

// For its life this thread is bound by file permissions as any user is, root
// too: the rights to pass over them leave its effective set (and come back
// after). Threads it starts meanwhile are bound as well. Where the system
// refuses, nothing changes, and root passes over permissions still.
class BoundByPermissions {
public:
    BoundByPermissions();
    ~BoundByPermissions();
    BoundByPermissions(const BoundByPermissions &) = delete;
    BoundByPermissions &operator=(const BoundByPermissions &) = delete;
    // True when the thread is bound: not root, or root without those rights.
    bool bound() const;

private:
    unsigned saved_[6]{};  // the thread's two capability sets' words as capget gives them
    bool active_ = false;
};

// The permission bits of the file or folder at `path` itself (a link is not
// followed); -1 when it cannot be looked at.
int ModeOf(const QString &path);

QByteArray ReadFileBytes(const QString &path);
// Writes `bytes` as the whole file; a file that cannot be written fails the test.
void WriteFileBytes(const QString &path, const QByteArray &bytes);
// Writes `bytes` as a new file at `path` and gives it the permissions `mode`.
void WriteFileWithMode(const QString &path, const QByteArray &bytes, int mode);

// Another user of the machine (nobody), who plants links; giving a link to
// them needs root.
inline constexpr uid_t OtherUser = 65534;
// The folder `name` in `parent`, which others can write to: `mode` 0777, or
// 01777 as /tmp.
QString MakeSharedFolder(const QString &parent, const QString &name, int mode);
// A link made anew at `link`, leading to `target` and belonging to `owner`; a
// link that cannot be made so fails the test.
void PlantLink(const QString &target, const QString &link, uid_t owner);

// Runs `write`, the program writing the file `target` anew, with three new
// files of other writers beside it, each named as the program names a file
// while it writes it (".<name>.dorvane-<process id>-<six letters>"): one
// whose writer was killed, one whose writer runs (the test's parent process),
// and one a copy of the program running where its process id means nothing
// here holds locked. Afterwards the killed writer's file is gone, and the
// other two are there with their bytes.
void ExpectOnlyAKilledWritersFileGoes(const QString &target, const std::function<void()> &write);

// `text` as UTF-16 of one byte order, led by its byte-order mark or not, as
// other programs write it (made by Qt's own encoder).
enum class ByteOrder { Little, Big };
QByteArray Utf16Bytes(const QString &text, ByteOrder order, bool mark);
// The four forms of UTF-16 other programs write, each named for a test's trace.
struct Utf16Form {
    const char *name;
    ByteOrder order;
    bool mark;
};
inline constexpr Utf16Form Utf16Forms[] = {
    {"little-endian with its mark", ByteOrder::Little, true},
    {"big-endian with its mark", ByteOrder::Big, true},
    {"little-endian without a mark", ByteOrder::Little, false},
    {"big-endian without a mark", ByteOrder::Big, false},
};

// Every key of the program's settings that begins with `prefix` (compared
// without regard to case), with its value: tells a missing key from an empty one.
QMap<QString, QString> StoredSettings(const QString &prefix);

// The clipboard of an X display is one for every program on it: tests that run
// side by side on one display would overwrite each other's. A test that sets or
// reads the clipboard holds this lock (one per display, across processes) for
// its whole run, and starts with the clipboard its own.
class ClipboardLock {
public:
    ClipboardLock();
    ~ClipboardLock();
    ClipboardLock(const ClipboardLock &) = delete;
    ClipboardLock &operator=(const ClipboardLock &) = delete;

private:
    int fd_ = -1;
};

}  // namespace testsupport
