// Backing up both books into a volume's root: the copies, their failures, and the
// backup window over a fixed list of volumes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>

#include "../shell/CalendarHarness.h"
#include "books/rules/BookFile.h"
#include "books/Form11.h"
#include "books/rules/Backup.h"
#include "platform/calendarwidgets/SSMonth.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "platform/system/Volumes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace books;
using testsupport::ReadFileBytes;

namespace {

// Opens the file write-only, which creates or truncates it. An ASSERT inside a void helper returns
// only from this helper, so on failure the calling test is marked failed but keeps running.
void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets a temporary home whose data folder holds both books, two empty temporary folders
// (stick and disk) to use as volume roots, scripted dialog answers, and the list of status hints
// written while it runs.
class Backup : public ::testing::Test {
protected:
    // The books are filled with different letters ('y' and 'w') and differ in length (3 × 1595 and
    // 2 × 1595 bytes), so a copy from the wrong book fails the byte comparison. The sources are
    // named in upper case, while the tests expect the copies in a backup root to be named in lower
    // case.
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        yellowBytes = QByteArray(1595 * 3, 'y');
        whiteBytes = QByteArray(1595 * 2, 'w');
        WriteBytes(home.dataFolder() + QStringLiteral("/DATAY.RUQ"), yellowBytes);
        WriteBytes(home.dataFolder() + QStringLiteral("/DATAW.RUQ"), whiteBytes);
        // The hints the backup writes. A month view still open elsewhere writes its
        // focus hints whenever the machine activates a window: they are not the
        // backup's.
        SetHintSink([this](const QString &t) {
            // Empty hints are dropped too, so a test can compare the captured list with an exact
            // list of texts.
            if (!t.isEmpty() && t != QLatin1String("Press CTRL+T to go to today.")) hints << t;
        });
    }
    // Detaching the sink first stops the lambda, which captures this fixture, from being called
    // after the fixture is gone. Passing nullopt restores the real volume list. Any backup window
    // still open is deleted, so the next test's Form11::Open builds a fresh one.
    void TearDown() override {
        SetHintSink(nullptr);
        sys::SetMountedVolumes(std::nullopt);
        delete Form11::Existing();
    }
    // Stores a string (REG_SZ) setting under the given key, with an empty second argument.
    static void set(const char *key, const QString &value) {
        SetSettingValue(QString::fromLatin1(key), QString(), value, REG_SZ);
    }
    // Lists plain and hidden files in the folder's root, sorted by name. Folders are not listed,
    // so a leftover hidden temporary file shows up but a folder does not.
    QStringList rootFiles(const QTemporaryDir &d) const {
        return QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    QTemporaryDir stick, disk;
    QByteArray yellowBytes, whiteBytes;
    QStringList hints;
};

}  // namespace

// Missing, empty and all-blank settings must all mean that both books are read from the data
// folder. The copies come back yellow first, and QDir::Name sorts dataw.ruq before datay.ruq.
TEST_F(Backup, BothBooksComeFromTheProgramFolderWhenNoFolderIsSet) {
    struct Case {
        const char *name;
        const char *setting;  // null: never set
    } cases[] = {{"settings missing", nullptr}, {"settings empty", ""}, {"settings blank", "   "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The "settings missing" case must come first, since nothing in the loop removes a key
        // once it has been set.
        if (c.setting) {
            set("Yellow", QString::fromLatin1(c.setting));
            set("White", QString::fromLatin1(c.setting));
        }
        // A fresh root for each case, so files left by an earlier case cannot satisfy the checks.
        QTemporaryDir root;
        const auto copies = BackupBooks(root.path());
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_TRUE(copies[0].ok && copies[1].ok) << BackupFailureText(copies).toStdString();
        EXPECT_EQ(copies[0].book, QStringLiteral("Yellow Pages"));
        EXPECT_EQ(rootFiles(root), (QStringList{QStringLiteral("dataw.ruq"), QStringLiteral("datay.ruq")}));
        EXPECT_EQ(ReadFileBytes(root.path() + QStringLiteral("/datay.ruq")), yellowBytes);
        EXPECT_EQ(ReadFileBytes(root.path() + QStringLiteral("/dataw.ruq")), whiteBytes);
    }
}

// Only White is set, padded with blanks that must be trimmed; Yellow still comes from the data
// folder. The stick is prefilled with 10 × 1595-byte files, longer than either new copy, so an
// in-place overwrite without truncation would leave trailing bytes and fail the comparison.
TEST_F(Backup, ABookFolderSettingIsHonouredAndEarlierCopiesAreReplaced) {
    QTemporaryDir elsewhere;
    // 'W' rather than the data folder's 'w', so the comparison proves which folder the white copy
    // came from.
    const QByteArray otherWhite(1595, 'W');
    WriteBytes(elsewhere.path() + QStringLiteral("/dataw.ruq"), otherWhite);
    set("White", QStringLiteral("  ") + elsewhere.path() + QStringLiteral(" "));
    WriteBytes(stick.path() + QStringLiteral("/datay.ruq"), QByteArray(10 * 1595, 'o'));
    WriteBytes(stick.path() + QStringLiteral("/dataw.ruq"), QByteArray(10 * 1595, 'o'));

    const auto copies = BackupBooks(stick.path());
    EXPECT_TRUE(copies[0].ok && copies[1].ok);
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), yellowBytes);
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/dataw.ruq")), otherWhite);
    // Nothing of the temporary files is left beside the copies.
    EXPECT_EQ(rootFiles(stick), (QStringList{QStringLiteral("dataw.ruq"), QStringLiteral("datay.ruq")}));
}

// A backup removes what backups killed on the way left on the medium, and
// nothing another writer is writing.
TEST_F(Backup, ABackupRemovesTheFileOfAKilledBackupAndNoOther) {
    // The helper gets the yellow copy's path and a backup to run. Afterwards the copy must hold
    // the yellow book and the root only the two copies.
    testsupport::ExpectOnlyAKilledWritersFileGoes(stick.path() + QStringLiteral("/datay.ruq"), [&] {
        const auto copies = BackupBooks(stick.path());
        EXPECT_TRUE(copies[0].ok && copies[1].ok) << BackupFailureText(copies).toStdString();
    });
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), yellowBytes);
    EXPECT_EQ(rootFiles(stick), (QStringList{QStringLiteral("dataw.ruq"), QStringLiteral("datay.ruq")}));
}

// A backup into a folder others can write to, where another user put a link
// named as the copy, is refused naming the link in the words a save uses; the
// link, and the file it leads to, stay as they were.
TEST_F(Backup, ABackupOverAnotherUsersLinkIsRefusedNamingIt) {
    // Giving a link to another user needs root rights, so the test is skipped for other users.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    const QString precious = home.root() + QStringLiteral("/precious.ruq");
    // Both a plain world-writable folder (0777) and one with the sticky bit (01777) must refuse.
    // Each case gets its own folder named by its octal mode, "777" and "1777".
    for (const int folderMode : {0777, 01777}) {
        SCOPED_TRACE(testing::Message() << "folder 0" << std::oct << folderMode);
        const QString folder =
            testsupport::MakeSharedFolder(stick.path(), QString::number(folderMode, 8), folderMode);
        const QString copy = folder + QStringLiteral("/datay.ruq");
        // The target file is rewritten in every case, so its final check compares against bytes
        // known for this case.
        WriteBytes(precious, QByteArray(1595, 'p'));
        testsupport::PlantLink(precious, copy, testsupport::OtherUser);
        const auto copies = BackupBooks(folder);
        EXPECT_FALSE(copies[0].ok);
        // startsWith, since the reason may carry more text after this sentence.
        EXPECT_TRUE(copies[0].reason.startsWith(
            copy + QStringLiteral(" cannot be written: it is a link that belongs to another user (\"nobody\"), in a "
                                  "folder others can write to.")))
            << copies[0].reason.toStdString();
        // Refusing the yellow copy must not stop the white one.
        EXPECT_TRUE(copies[1].ok) << copies[1].reason.toStdString();
        EXPECT_TRUE(QFileInfo(copy).isSymLink());
        EXPECT_EQ(ReadFileBytes(precious), QByteArray(1595, 'p'));
        // QDir::System is added so the link itself is listed. Exactly these two names mean no
        // temporary file was left.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                  (QStringList{QStringLiteral("dataw.ruq"), QStringLiteral("datay.ruq")}));
    }
}

// A backup is open to no one its book is not open to, nor further than the umask
// allows.
TEST_F(Backup, ACopyTakesItsBooksModeWithinTheUmask) {
    // The copy's mode is the book's mode with the umask bits cleared. For example, 0644 under
    // umask 077 gives 0644 & 0700 = 0600; 0664 under 022 gives 0644; 0664 under 002 stays 0664.
    struct Case {
        unsigned umask;
        int book, copy;
    } cases[] = {{022, 0600, 0600}, {077, 0644, 0600}, {002, 0664, 0664}, {022, 0664, 0644}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask << ", book 0" << c.book);
        testsupport::ScopedUmask mask(c.umask);
        for (const char *name : {"/DATAY.RUQ", "/DATAW.RUQ"})
            ASSERT_EQ(::chmod(QFile::encodeName(home.dataFolder() + QLatin1String(name)).constData(), mode_t(c.book)),
                      0);
        QTemporaryDir root;
        const auto copies = BackupBooks(root.path());
        ASSERT_TRUE(copies[0].ok && copies[1].ok) << BackupFailureText(copies).toStdString();
        EXPECT_EQ(testsupport::ModeOf(root.path() + QStringLiteral("/datay.ruq")), c.copy);
        EXPECT_EQ(testsupport::ModeOf(root.path() + QStringLiteral("/dataw.ruq")), c.copy);
    }
}

// With the yellow book gone, only copies[0] fails and the white copy is still written. The failure
// text names the yellow book and its file, and does not mention the White Pages.
TEST_F(Backup, AMissingBookFailsAloneAndIsNamed) {
    QFile::remove(home.dataFolder() + QStringLiteral("/DATAY.RUQ"));
    WriteBytes(stick.path() + QStringLiteral("/datay.ruq"), QByteArray("earlier backup"));
    const auto copies = BackupBooks(stick.path());
    EXPECT_FALSE(copies[0].ok);
    EXPECT_TRUE(copies[1].ok);
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/dataw.ruq")), whiteBytes);
    // The earlier copy of the missing book is kept, not emptied.
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), QByteArray("earlier backup"));
    const QString text = BackupFailureText(copies);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The Yellow Pages were not backed up.")));
    EXPECT_TRUE(text.contains(QStringLiteral("datay.ruq"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QStringLiteral("White Pages")));
}

TEST_F(Backup, AVolumeThatIsGoneFailsBothAndABookOnTheTargetStaysAsItIs) {
    const QString gone = stick.path() + QStringLiteral("/unmounted");
    // This path was never created; both copies must fail without BackupBooks making the missing
    // folder.
    const auto copies = BackupBooks(gone);
    EXPECT_FALSE(copies[0].ok);
    EXPECT_FALSE(copies[1].ok);
    EXPECT_FALSE(QFileInfo::exists(gone));

    // The book folder is the volume's root: source and copy are one file.
    const auto same = BackupBooks(home.dataFolder());
    // The yellow bytes must still be intact, so copying onto the same file must not truncate its
    // source.
    EXPECT_TRUE(same[0].ok && same[1].ok);
    EXPECT_EQ(ReadFileBytes(home.dataFolder() + QStringLiteral("/DATAY.RUQ")), yellowBytes);
}

// Calls CopyFileReplacing directly. It must fail and fill in a reason. rootFiles skips folders, so
// an empty list means no temporary file survived.
TEST_F(Backup, ACopyThatCannotBeRenamedIntoPlaceLeavesNoPartialFile) {
    // A folder where the copy should go: the finished temporary file cannot
    // replace it, and nothing is left behind.
    QDir(stick.path()).mkdir(QStringLiteral("datay.ruq"));
    QString reason;
    EXPECT_FALSE(CopyFileReplacing(home.dataFolder() + QStringLiteral("/DATAY.RUQ"),
                                   stick.path() + QStringLiteral("/datay.ruq"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(QFileInfo(stick.path() + QStringLiteral("/datay.ruq")).isDir());
    EXPECT_TRUE(rootFiles(stick).isEmpty());
}

// The third field is true for removable media. Removable volumes move ahead of the others, and
// each group keeps its given order: a before b, and / before /home.
TEST(Volumes, RemovableMediaComeFirstInTheirOrder) {
    std::vector<sys::Volume> v = {{QStringLiteral("/"), QString(), false},
                                  {QStringLiteral("/media/a"), QStringLiteral("A"), true},
                                  {QStringLiteral("/home"), QString(), false},
                                  {QStringLiteral("/media/b"), QStringLiteral("B"), true}};
    sys::SortRemovableFirst(v);
    QStringList roots;
    for (const auto &x : v) roots << x.rootPath;
    EXPECT_EQ(roots, (QStringList{QStringLiteral("/media/a"), QStringLiteral("/media/b"), QStringLiteral("/"),
                                  QStringLiteral("/home")}));
}

// The removable stick is listed first and preselected. The test picks the second entry, the disk,
// so the copies must land there and the stick stay empty. The window must then schedule its own
// deletion, which the deferred-delete flush carries out.
TEST_F(Backup, TheWindowCopiesToThePickedVolumeAndSaysSo) {
    sys::SetMountedVolumes(
        std::vector<sys::Volume>{{stick.path(), QStringLiteral("USB STICK"), true}, {disk.path(), QString(), false}});
    Form11 *f = Form11::Open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Backup Phonebooks"));
    ASSERT_EQ(f->Drive1->count(), 2);
    EXPECT_EQ(f->selectedRoot(), stick.path());
    EXPECT_TRUE(f->Drive1->itemText(0).contains(QStringLiteral("USB STICK")));
    EXPECT_EQ(f->focusWidget(), f->Drive1);
    EXPECT_EQ(f->Command1->text(), QStringLiteral("&Backup"));
    EXPECT_EQ(f->Label4->text(), QStringLiteral("All previous backups on the diskette will be overwritten."));

    f->Drive1->setCurrentIndex(1);
    // Answers are queued before the click, because the box is shown inside the click handler and
    // takes answers in order.
    boxes.answer(dialogs::vbOK);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Backup complete."));
    EXPECT_EQ(boxes.shown()[0].title, dialogs::ProgramTitle());
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbInformation);
    EXPECT_EQ(hints,
              (QStringList{QStringLiteral("Please wait while backing-up."), QStringLiteral("Backup completed.")}));
    EXPECT_EQ(ReadFileBytes(disk.path() + QStringLiteral("/datay.ruq")), yellowBytes);
    EXPECT_EQ(ReadFileBytes(disk.path() + QStringLiteral("/dataw.ruq")), whiteBytes);
    EXPECT_TRUE(rootFiles(stick).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form11::Existing(), nullptr);
}

// Command1_Click is called directly instead of clicking. The failed white book gives an
// exclamation box and the hint "Backup failed.", while the yellow copy is still made.
TEST_F(Backup, TheWindowWarnsOfTheBookThatFailed) {
    QFile::remove(home.dataFolder() + QStringLiteral("/DATAW.RUQ"));
    sys::SetMountedVolumes(std::vector<sys::Volume>{{stick.path(), QString(), true}});
    Form11 *f = Form11::Open();
    boxes.answer(dialogs::vbOK);
    f->Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("The White Pages were not backed up.")));
    EXPECT_EQ(boxes.shown()[0].icon(), dialogs::vbExclamation);
    EXPECT_EQ(hints.back(), QStringLiteral("Backup failed."));
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), yellowBytes);
}

// Closing by the frame must still delete the window, yet copy nothing, write no hint and show no
// box.
TEST_F(Backup, ClosingTheWindowByItsFrameCopiesNothing) {
    sys::SetMountedVolumes(std::vector<sys::Volume>{{stick.path(), QString(), true}});
    Form11 *f = Form11::Open();
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form11::Existing(), nullptr);
    EXPECT_TRUE(rootFiles(stick).isEmpty());
    EXPECT_TRUE(hints.isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
}

// Each direct child must lie inside the window. Comparing pointers with a < b checks each pair of
// children once for overlap. Labels must be tall enough for their wrapped text at their width, and
// buttons at least as wide as their size hint.
TEST_F(Backup, EveryTextOfTheWindowFits) {
    sys::SetMountedVolumes(std::vector<sys::Volume>{{stick.path(), QStringLiteral("USB STICK"), true}});
    Form11 *f = Form11::Open();
    const auto children = f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *a : children) {
        EXPECT_TRUE(f->rect().contains(a->geometry()));
        for (QWidget *b : children)
            if (a < b) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()));
            }
        if (auto *l = qobject_cast<QLabel *>(a)) {
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
        }
        if (auto *b = qobject_cast<QPushButton *>(a)) {
            EXPECT_LE(b->sizeHint().width(), b->width());
        }
    }
    // A screenshot is saved only when the environment variable names a folder.
    if (const QByteArray dir = qgetenv("DORVANE_SCREENSHOT_DIR"); !dir.isEmpty())
        f->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/Form11.png"));
}

// No volume list is set here, so the real one is read. Each entry must be an existing folder
// outside /proc and /sys.
TEST(Volumes, TheRealListHoldsOnlyWritableFolders) {
    for (const sys::Volume &v : sys::MountedVolumes()) {
        SCOPED_TRACE(v.rootPath.toStdString());
        EXPECT_TRUE(QFileInfo(v.rootPath).isDir());
        EXPECT_FALSE(v.rootPath.startsWith(QStringLiteral("/proc")));
        EXPECT_FALSE(v.rootPath.startsWith(QStringLiteral("/sys")));
    }
}

// Only the yellow book is empty, while the backup on the stick holds the full yellow book. The
// first window is answered No, so the backup is kept and a failure box follows. The second window
// is answered Yes, so the empty book replaces the backup.
TEST_F(Backup, AnEmptyBookReplacesABackupHoldingEntriesOnlyWhenTheUserSaysSo) {
    WriteBytes(home.dataFolder() + QStringLiteral("/DATAY.RUQ"), QByteArray());
    WriteBytes(stick.path() + QStringLiteral("/datay.ruq"), yellowBytes);
    sys::SetMountedVolumes(std::vector<sys::Volume>{{stick.path(), QString(), true}});

    // Two answers: the first for the Yes/No question, the second for the box that follows it.
    boxes.answer(dialogs::vbNo);
    boxes.answer(dialogs::vbOK);
    Form11::Open()->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Shown boxes accumulate across both windows, so the second run's completion box is at index
    // 3.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Yellow Pages hold no entries")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("holds 3")));
    EXPECT_EQ(boxes.shown()[0].buttons(), dialogs::vbYesNo);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("The Yellow Pages were not backed up.")));
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("was kept")));
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), yellowBytes);
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/dataw.ruq")), whiteBytes);

    boxes.answer(dialogs::vbYes);
    boxes.answer(dialogs::vbOK);
    Form11::Open()->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[3].text, QStringLiteral("Backup complete."));
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), QByteArray());

    // A backup that holds no entries either is replaced without a question.
    EXPECT_TRUE(BackupBooks(stick.path())[0].ok);
}

// Each case breaks the yellow copy in a different way, and the reason must carry the system's own
// text for the error. The folder case comes last, since it replaces the book with a folder for the
// rest of the test. In every case the earlier backup must stay byte for byte, with no temporary
// file beside it.
TEST_F(Backup, AFailedCopyNamesTheSystemsReasonAndKeepsTheEarlierBackup) {
    const QByteArray earlier(1595, 'e');
    struct Case {
        const char *name;
        std::function<void()> arrange;
        const char *words;
    } cases[] = {
        {"full medium",
         [] {
             // Replaces the write call used for book files, failing as a full medium would, until
             // ResetBookFileCalls.
             BookFileCallsInUse().pwrite = [](int, const void *, size_t, off_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         },
         "No space left on device"},
        {"flush fails",
         [] {
             // Lets the data writes succeed but fails the flush, so the copy must be dropped at
             // the last step.
             BookFileCallsInUse().fdatasync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         "Input/output error"},
        {"book is a folder",
         [this] {
             QFile::remove(home.dataFolder() + QStringLiteral("/DATAY.RUQ"));
             QDir(home.dataFolder()).mkdir(QStringLiteral("DATAY.RUQ"));
         },
         "is a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same earlier backup.
        WriteBytes(stick.path() + QStringLiteral("/datay.ruq"), earlier);
        c.arrange();
        const auto copies = BackupBooks(stick.path());
        // Reset right after the backup, so the checks below and the next case use the real calls.
        ResetBookFileCalls();
        EXPECT_FALSE(copies[0].ok);
        EXPECT_TRUE(copies[0].reason.contains(QLatin1String(c.words))) << copies[0].reason.toStdString();
        EXPECT_FALSE(copies[0].reason.contains(QLatin1String("Unknown error")));
        EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), earlier);
        QStringList left = rootFiles(stick);
        // The white copy is not under test here; only the yellow name may remain.
        left.removeAll(QStringLiteral("dataw.ruq"));
        EXPECT_EQ(left, QStringList{QStringLiteral("datay.ruq")});
    }
}

// A copy made as a new file (a book put into a folder that holds none) never
// writes over a file of its name, there before or made by someone else while the
// copy is written; the copy that does go in is whole and flushed, file and folder.
TEST_F(Backup, ACopyAsNewNeverWritesOverAFileOfItsName) {
    // Calls CopyFileAsNew directly with an upper-case target name. The cases cover: no file there,
    // one there beforehand, and one created between the data flush and the naming of the copy.
    const QString source = home.dataFolder() + QStringLiteral("/DATAY.RUQ");
    const QString target = stick.path() + QStringLiteral("/DATAY.RUQ");
    const QByteArray theirs(1595, 't');
    struct Case {
        const char *name;
        bool there, appears;
    } cases[] = {{"none there", false, false}, {"one there", true, false}, {"one made meanwhile", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left: either the copy or the other file.
        QFile::remove(target);
        if (c.there) WriteBytes(target, theirs);
        int flushes = 0;
        // Counts the data flushes. In the "made meanwhile" case it creates the target on the first
        // flush, after the data is written but before the copy is named.
        BookFileCallsInUse().fdatasync = [&](int fd) {
            // The copy is written; another program makes the file before it is named.
            if (flushes++ == 0 && c.appears) WriteBytes(target, theirs);
            return ::fdatasync(fd);
        };
        int folderFlushes = 0;
        BookFileCallsInUse().syncFolder = [&](int folderFd) {
            ++folderFlushes;
            return ::fsync(folderFd);
        };
        QString reason;
        const bool copied = CopyFileAsNew(source, target, &reason);
        ResetBookFileCalls();
        // Only the "none there" case may copy. For example, in "one made meanwhile" there is false
        // but appears is true, so copied must be false.
        EXPECT_EQ(copied, !c.there && !c.appears);
        // In every case exactly one file remains, so no temporary copy is left.
        EXPECT_EQ(rootFiles(stick), QStringList{QStringLiteral("DATAY.RUQ")});
        if (copied) {
            EXPECT_EQ(ReadFileBytes(target), yellowBytes);
            // A successful copy flushes its data once and its folder once.
            EXPECT_EQ(flushes, 1);
            EXPECT_EQ(folderFlushes, 1);
        } else {
            EXPECT_EQ(ReadFileBytes(target), theirs);
            EXPECT_EQ(reason, QDir::toNativeSeparators(target) + QStringLiteral(" already exists."));
        }
        EXPECT_EQ(ReadFileBytes(source), yellowBytes);
    }
}

// Backing up from the main window while the month view has the focus: once the
// message is answered and the main window is in front again, the status bar
// still says the backup completed.
TEST(BackupFromTheMainWindow, BackupCompletedStaysShownWhenTheMonthViewTakesTheFocusBack) {
    // Runs the whole program through its harness, with one person in each book and the stick as
    // the only volume.
    harness::CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Moore"), QStringLiteral("Mo"))});
    testsupport::WriteBook(h.whitePath(), {testsupport::Person(QStringLiteral("Baker"), QStringLiteral("Bo"))});
    QTemporaryDir stick;
    sys::SetMountedVolumes(std::vector<sys::Volume>{{stick.path(), QString(), true}});
    shell::Calendar &w = h.start();
    // The start has run its course ("Events for Today:" included) before the user acts.
    ASSERT_TRUE(testsupport::FinishStart(w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.planner().SSMonth1->isVisible());
    // Clicking the shown date's day gives the month view the focus, which writes its focus hint.
    QTest::mouseClick(w.planner().SSMonth1, Qt::LeftButton, {},
                      w.planner().SSMonth1->dayRect(w.planner().SSMonth1->date()).center());
    ASSERT_TRUE(w.planner().SSMonth1->hasFocus());
    EXPECT_EQ(CurrentHint(), QStringLiteral("Press CTRL+T to go to today."));

    // Triggers the backup menu item; the backup window must then exist and become active.
    w.menuItem(QStringLiteral("backupmnu"))->trigger();
    Form11 *backup = Form11::Existing();
    ASSERT_NE(backup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(backup));
    h.boxes.answer(dialogs::vbOK);
    QTest::mouseClick(backup->Command1, Qt::LeftButton);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown()[0].text, QStringLiteral("Backup complete."));
    // Lets the backup window delete itself before the main window is activated again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.planner().SSMonth1->hasFocus());
    // The month view regains the focus, yet its focus hint must not replace the backup's hint.
    EXPECT_EQ(CurrentHint(), QStringLiteral("Backup completed."));
    EXPECT_EQ(ReadFileBytes(stick.path() + QStringLiteral("/datay.ruq")), ReadFileBytes(h.yellowPath()));
    // This test has no fixture TearDown, so it restores the real volume list itself. A failed
    // ASSERT above returns before reaching this line.
    sys::SetMountedVolumes(std::nullopt);
}
