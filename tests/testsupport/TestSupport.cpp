/*
 * Implements the shared test helpers. Most of them are objects that change one piece of process or
 * thread state in their constructor (environment variables, the message-box backend, the clock,
 * the umask, capabilities, a clipboard lock) and undo the change in their destructor. Free
 * functions read, write and plant files and read the settings store straight through SQLite.
 * ScriptedDialogs and its ScriptBackend share one State: the test fills its queues, the backend
 * pops an answer as each box opens, and the destructor checks that every answer was used.
 */
#include "tests/testsupport/TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/settings/SettingsStore.h"

// PrintToString of a std::string gives quoted, escaped text.
void PrintTo(const QString &text, std::ostream *os) {
    *os << ::testing::PrintToString(text.toStdString());
}

// For example, {"a","b"} prints as { "a", "b" } and an empty list prints as {}.
void PrintTo(const QStringList &list, std::ostream *os) {
    if (list.isEmpty()) {
        *os << "{}";
        return;
    }
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *os << (i == 0 ? " " : ", ");
        PrintTo(list[i], os);
    }
    *os << " }";
}

namespace testsupport {

TempHome::TempHome() {
    // Whether each variable is set is recorded apart from its value, because qgetenv gives an
    // empty array both for an unset variable and for one set to nothing; the destructor unsets
    // only those that were unset.
    hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldData_ = qgetenv("XDG_DATA_HOME");
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    // Only the paths are set; the data and config subfolders are not created here.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/config")));
}

TempHome::~TempHome() {
    if (hadData_)
        qputenv("XDG_DATA_HOME", oldData_);
    else
        qunsetenv("XDG_DATA_HOME");
    if (hadConfig_)
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempHome::dataFolder() const {
    return dir_.path() + QStringLiteral("/data/Dorvane");
}
QString TempHome::configFolder() const {
    return dir_.path() + QStringLiteral("/config/Dorvane");
}

// The queues are separate, so only the order within each kind of box matters: an answer() and an
// answerInput() may be given in either order.
struct ScriptedDialogs::State {
    std::deque<int> answers;
    std::deque<QString> inputs;
    std::vector<dialogs::BoxRequest> shown;
    std::function<void()> meanwhile;
};

namespace {
class ScriptBackend : public dialogs::Backend {
public:
    // The State is shared, so it lives as long as either the backend or ScriptedDialogs does.
    explicit ScriptBackend(std::shared_ptr<ScriptedDialogs::State> s) : s_(std::move(s)) {}
    int messageBox(const dialogs::BoxRequest &r) override;
    // A modeless box is recorded but takes no answer.
    void modelessBox(const dialogs::BoxRequest &r) override { s_->shown.push_back(r); }
    QString inputBox(const dialogs::BoxRequest &r) override;

private:
    std::shared_ptr<ScriptedDialogs::State> s_;
};
}  // namespace

int ScriptBackend::messageBox(const dialogs::BoxRequest &r) {
    // The box is recorded before `meanwhile` runs, so the act already sees it in shown().
    s_->shown.push_back(r);
    // std::exchange clears the callback before it is called, so it runs only once, even if it
    // opens another box itself.
    if (s_->meanwhile) std::exchange(s_->meanwhile, nullptr)();
    if (s_->answers.empty()) {
        ADD_FAILURE() << "Unexpected message box: \"" << r.text.toStdString() << "\" titled \"" << r.title.toStdString()
                      << "\"";
        // For an unscripted box the result is harmless: vbNo for a yes/no box and vbOK otherwise.
        return r.buttons() == dialogs::vbYesNo ? dialogs::vbNo : dialogs::vbOK;
    }
    const int a = s_->answers.front();
    s_->answers.pop_front();
    return a;
}

QString ScriptBackend::inputBox(const dialogs::BoxRequest &r) {
    s_->shown.push_back(r);
    if (s_->inputs.empty()) {
        ADD_FAILURE() << "Unexpected input box: \"" << r.text.toStdString() << "\"";
        // An unscripted input box gets an empty string, which the caller reads as Cancel.
        return QString();
    }
    const QString a = s_->inputs.front();
    s_->inputs.pop_front();
    return a;
}

ScriptedDialogs::ScriptedDialogs() : state_(std::make_shared<State>()) {
    // The backend in place before is kept so that the destructor can put it back.
    previous_ = dialogs::SetBackend(std::make_unique<ScriptBackend>(state_));
}

ScriptedDialogs::~ScriptedDialogs() {
    // The backend is put back before the check, so a failing expectation still leaves the earlier
    // backend installed.
    dialogs::SetBackend(std::move(previous_));
    // Answers left over mean that a box the test expected never opened.
    EXPECT_TRUE(state_->answers.empty() && state_->inputs.empty()) << "Scripted answers were not used";
}

void ScriptedDialogs::answer(int result) {
    state_->answers.push_back(result);
}
void ScriptedDialogs::answerInput(const QString &text) {
    state_->inputs.push_back(text);
}
void ScriptedDialogs::whileNextBoxIsOpen(std::function<void()> act) {
    state_->meanwhile = std::move(act);
}
const std::vector<dialogs::BoxRequest> &ScriptedDialogs::shown() const {
    return state_->shown;
}
int ScriptedDialogs::pending() const {
    return static_cast<int>(state_->answers.size() + state_->inputs.size());
}

FixedClock::FixedClock(const QDateTime &at) {
    // The destructor goes back to the system clock, not to whatever was set before, so a nested
    // FixedClock ends the fixed time for the outer one too.
    clk::SetFixed(at);
}
FixedClock::~FixedClock() {
    clk::UseSystem();
}

// umask returns the old mask, which the initializer saves.
ScopedUmask::ScopedUmask(unsigned mask) : old_(::umask(mode_t(mask))) {}
ScopedUmask::~ScopedUmask() {
    ::umask(mode_t(old_));
}

namespace {
__user_cap_header_struct capHeader() {
    // Version 3 uses two data structs per call (64-bit sets), and pid 0 means the calling thread.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}
}  // namespace

BoundByPermissions::BoundByPermissions() {
    // saved_ holds the two structs' three 32-bit words each.
    static_assert(sizeof saved_ == 2 * sizeof(__user_cap_data_struct));
    __user_cap_header_struct header = capHeader();
    __user_cap_data_struct caps[2]{};
    // When capget fails, active_ stays false and nothing is changed.
    if (syscall(SYS_capget, &header, caps) != 0) return;
    std::memcpy(saved_, caps, sizeof saved_);
    // Only the low word and only the effective set change: all three capability numbers are below
    // 32, and keeping them in the permitted set lets the destructor raise them again.
    caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    active_ = syscall(SYS_capset, &header, caps) == 0;
}

BoundByPermissions::~BoundByPermissions() {
    if (!active_) return;
    __user_cap_header_struct header = capHeader();
    __user_cap_data_struct caps[2]{};
    std::memcpy(caps, saved_, sizeof saved_);
    syscall(SYS_capset, &header, caps);
}

bool BoundByPermissions::bound() const {
    // Root whose capset failed gives false, so a test can skip there.
    return active_ || ::geteuid() != 0;
}

int ModeOf(const QString &path) {
    struct stat st {};
    // lstat looks at a link itself. The mask keeps the permission bits with setuid, setgid and
    // sticky, so 0100644 gives 0644.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

QByteArray ReadFileBytes(const QString &path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool FinishStart(QWidget &window) {
    if (!QTest::qWaitForWindowExposed(&window, kHangMs)) return false;
    // Delivers the events the start posted, such as work queued behind the first frame.
    QCoreApplication::sendPostedEvents();
    return true;
}

void WriteFileBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    f.write(bytes);
}

void WriteFileWithMode(const QString &path, const QByteArray &bytes, int mode) {
    // The old file or link is removed first, so the bytes go into a new file at `path` and not
    // through a link left there.
    QFile::remove(path);
    WriteFileBytes(path, bytes);
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

QString MakeSharedFolder(const QString &parent, const QString &name, int mode) {
    const QString folder = parent + u'/' + name;
    EXPECT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    // chmod comes after mkpath because mkpath's mode is masked by the umask; 01777 also sets the
    // sticky bit.
    EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0) << folder.toStdString();
    return folder;
}

void PlantLink(const QString &target, const QString &link, uid_t owner) {
    const QByteArray name = QFile::encodeName(link);
    ::unlink(name.constData());
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), name.constData()), 0) << std::strerror(errno);
    // lchown changes the owner of the link itself; gid -1 leaves the group as it is.
    EXPECT_EQ(::lchown(name.constData(), owner, gid_t(-1)), 0) << std::strerror(errno);
}

void ExpectOnlyAKilledWritersFileGoes(const QString &target, const std::function<void()> &write) {
    const QFileInfo info(target);
    // For example, the target /d/book.txt gives the stem /d/.book.txt.dorvane-.
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".dorvane-");
    // No process has the largest id there can be.
    const QString killed = stem + QStringLiteral("2147483647-Killed");
    // The parent process is surely alive while this test runs, so this writer looks as if it is
    // running.
    const QString running = stem + QString::number(::getppid()) + QStringLiteral("-Runs00");
    const QString held = stem + QStringLiteral("2147483646-Held00");
    for (const QString &name : {killed, running, held}) WriteFileBytes(name, "partial " + QFile::encodeName(name));
    // The process id in this name is not a live process here, so only the lock shows that the file
    // is in use.
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0) << std::strerror(errno);
    // The lock is held through write() and is released by close.
    EXPECT_EQ(::flock(lock, LOCK_EX), 0) << std::strerror(errno);
    write();
    ::close(lock);
    EXPECT_FALSE(QFileInfo::exists(killed)) << "the killed writer's file is left";
    for (const QString &name : {running, held}) {
        SCOPED_TRACE(name.toStdString());
        // Unchanged bytes show that the file was left alone; it is removed afterwards so the
        // folder is clean for later checks.
        EXPECT_EQ(ReadFileBytes(name), "partial " + QFile::encodeName(name));
        QFile::remove(name);
    }
}

QByteArray Utf16Bytes(const QString &text, ByteOrder order, bool mark) {
    // WriteBom puts the byte-order mark first; Default leaves it out.
    QStringEncoder encoder(order == ByteOrder::Little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QMap<QString, QString> StoredSettings(const QString &prefix) {
    QMap<QString, QString> found;
    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(settings::StorePath());
    // The store is opened read-only so that a missing store is not created; sqlite3 asks for a
    // failed open's handle to be closed too.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return found;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings WHERE app = 'Dorvane' AND section = 'Settings'", -1,
                           &st, nullptr) == SQLITE_OK) {
        // A failed prepare, such as a missing table, also gives an empty map.
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            // For example, the prefix "window" matches "WINDOWLEFT"; an empty prefix matches every
            // key.
            if (key.startsWith(prefix, Qt::CaseInsensitive))
                found.insert(key, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
        }
    }
    // sqlite3_finalize of a null statement does nothing, so this also covers a failed prepare.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return found;
}

ClipboardLock::ClipboardLock() {
    // Only an X display's clipboard is shared; the offscreen platform's is the
    // process's own. The lock is named after the display, so runs on other
    // displays go on side by side.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QString display = qEnvironmentVariable("DISPLAY");
        // A DISPLAY value that holds a path would otherwise add folders to the lock's file name.
        display.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QByteArray path =
            QDir::temp().filePath(QStringLiteral("dorvane-tests-clipboard-%1.lock").arg(display)).toLocal8Bit();
        // Mode 0666 (less the umask) lets runs of other users open the same lock.
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // The lock is retried only when a signal interrupts it; if the open fails, fd_ is -1 and
        // the test goes on without the lock.
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
        // The X server refuses a new owner whose time stamp is older than the
        // last owner's, and a test's keys never reach the server to bring this
        // process's clock forward: a title set on a window of its own does. The
        // window's first exposure comes after that change, so once it is shown the
        // clock has moved.
        QWindow stamp;
        // A 1x1 tooltip that bypasses the window manager stays out of the way of the test's own
        // windows.
        stamp.setFlags(Qt::ToolTip | Qt::X11BypassWindowManagerHint);
        stamp.setGeometry(0, 0, 1, 1);
        stamp.setTitle(QStringLiteral("clipboard %1").arg(QCoreApplication::applicationPid()));
        stamp.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&stamp, testsupport::kHangMs));
    }
    // The clipboard is cleared on every platform, so each test starts with an empty one.
    QGuiApplication::clipboard()->clear();
}

ClipboardLock::~ClipboardLock() {
    // Owning the clipboard while waiting for the lock of a later test would keep
    // the next holder waiting for an answer to its requests.
    QGuiApplication::clipboard()->clear();
    // Closing the descriptor releases the flock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace testsupport
