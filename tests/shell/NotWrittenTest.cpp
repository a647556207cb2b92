// Every kind of file the program writes tells a write that failed in one box,
// in the same words: the true reason for the fault, and that the file on the
// disk is unchanged exactly where an old file is kept. Each box read as the
// user sees it, after the user's own steps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <iterator>

#include "books/Form11.h"
#include "books/rules/BookFile.h"
#include "planner/PlannerPane.h"
#include "planner/rules/AppointStore.h"
#include "platform/printer/Printer.h"
#include "platform/system/Volumes.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/PlannerDatabase.h"
#include "tests/testsupport/SmallDisk.h"
#include "viroda/ViroDaPane.h"

namespace notwrittentest {

namespace {

using harness::CalendarHarness;

void SetMode(const QString &path, int mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

enum class Fault {
    ReadOnlyFolder,
    NewFileInReadOnlyFolder,
    ReadOnlyFile,
    ReadOnlyFileInReadOnlyFolder,
    MissingFolder,
    FolderInItsPlace,
    FullDisk,
};

// Each kind of file: its folder (a fixed one, or one of its own under each
// fault's) and name, the old file there, how the user
// comes to write it (`fails`: a box is to be answered), and the words that
// lead its box before the reason.
struct Kind {
    const char *name;
    QString folder, file;
    std::function<void(const QString &path, bool fails)> write;
    std::function<QString(const QString &path, Fault)> lead;
    std::function<void(const QString &path)> makeOld;
    bool inPlace = false;           // written into the open file, which needs no new name in the folder
    bool replacesReadOnly = false;  // a copy, which takes the place of a read-only one
    bool makesNoFile = false;       // the file is only ever written when it is there
    bool besideFullDisk = true;
};

// Runs every writer into every fault of `faults`, the files in folders under `base`.
void TellEveryFault(CalendarHarness &h, const QString &base, std::initializer_list<Fault> faults) {
    shell::Calendar &w = h.start();
    w.show();
    testsupport::WriteBook(books::BookFilePath(books::YellowBookFile), {testsupport::Person("Lee", "Ann")});
    testsupport::WriteBook(books::BookFilePath(books::WhiteBookFile), {testsupport::Person("Day", "Bo")});
    const QByteArray old("the old bytes\r\n");
    const auto oldBytes = [&](const QString &path) { testsupport::WriteFileBytes(path, old); };
    const auto lead = [](const char *words) {
        return [words](const QString &path, Fault) { return QString::fromUtf8(words).arg(path); };
    };
    planner::PlannerPane &planner = w.planner();
    const QString plannerFile = planner.store().file();
    QDate plannerDay(2026, 12, 14);

    Kind kinds[] = {
        {"a VirOda document", QStringLiteral("letters"), QStringLiteral("letter.txt"),
         [&](const QString &path, bool) {
             w.viroDa().Text4->setFocus();
             QTest::keyClick(w.viroDa().Text4, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w.viroDa().Text4, QStringLiteral("Dear Bo"));
             h.commonDialogs.answerFile(path);
             h.boxes.answer(dialogs::vbOK);
             w.menuItem(QStringLiteral("savmnu"))->trigger();
         },
         lead("%1 cannot be written: "), oldBytes},
        {"an export", QStringLiteral("exports"), QStringLiteral("export.txt"),
         [&](const QString &path, bool) {
             h.commonDialogs.answerFile(path);
             if (QFileInfo(path).isFile()) h.boxes.answer(dialogs::vbYes);  // File Exists: replace it
             h.boxes.answer(dialogs::vbNo);                                 // the current book alone
             h.boxes.answer(dialogs::vbYes);                                // tab-separated
             h.boxes.answer(dialogs::vbOK);
             w.ExportAddressBook();
         },
         lead("%1 cannot be written: "), oldBytes},
        {"a backup of the books", QStringLiteral("backups"), QStringLiteral("datay.ruq"),
         [&](const QString &path, bool) {
             const QString folder = QFileInfo(path).absolutePath();
             sys::SetMountedVolumes(std::vector<sys::Volume>{{folder, QString(), true}});
             books::Form11 *form = books::Form11::Open();
             ASSERT_TRUE(form);
             h.boxes.answer(dialogs::vbOK);
             QTest::mouseClick(form->Command1, Qt::LeftButton);
             delete books::Form11::Existing();
             QFile::remove(folder + QStringLiteral("/dataw.ruq"));
             sys::SetMountedVolumes(std::nullopt);
         },
         lead("The Yellow Pages were not backed up. %1 cannot be written: "), oldBytes, false, true},
        {"a print to a file", QStringLiteral("prints"), QStringLiteral("print.pdf"),
         [&](const QString &path, bool) {
             std::unique_ptr<printer::Backend> previous = printer::SetBackend(nullptr);
             printer::Printer().resetToDefaults();
             printer::Printer().setOutputFileName(path);
             printer::Printer().Print(QStringLiteral("a letter"));
             printer::Printer().EndDoc();  // told in a box that does not wait
             printer::Printer().resetToDefaults();
             printer::SetBackend(std::move(previous));
         },
         lead("Could not print to the file %1: "), oldBytes},
        {"the planner database", QStringLiteral("planner"), QStringLiteral("ruq.mdb"),
         [&](const QString &path, bool) {
             // Another day each time: the block of a failed store stays in its day.
             plannerDay = plannerDay.addDays(1);
             planner.SSMonth1->setDate(plannerDay);
             planner.store().useFile(path);
             sscal::SSDay *day = planner.SSDay1;
             day->scrollToMinutes(8 * 60);
             h.boxes.answer(dialogs::vbOK);
             testsupport::ClickAt(day->viewport(), QPoint(day->gutterWidth() + 30, day->yForMinutes(9 * 60) + 3));
             QTest::keyClick(day, Qt::Key_Return);
             QTest::keyClicks(day->editor(), "Dentist");
             QTest::keyClick(day->editor(), Qt::Key_Return);
             planner.store().useFile(plannerFile);
         },
         [](const QString &path, Fault fault) {
             return QStringLiteral("The appointment \"Dentist\" was not saved. It stays in the day view until another "
                                   "day is shown.\r\n\r\n") +
                    (fault == Fault::MissingFolder || fault == Fault::FolderInItsPlace
                         ? QStringLiteral("Could not find file '%1'. ").arg(path)
                         : QStringLiteral("The planner database '%1' cannot be written: ").arg(path));
         },
         [](const QString &path) { ASSERT_TRUE(testsupport::CopyTemplateDatabase(path)); }, false, false, true},
        {"an address book", QStringLiteral("books"), QStringLiteral("DATAY.RUQ"),
         [&](const QString &path, bool fails) {
             CalendarHarness::set(QStringLiteral("Yellow"), QFileInfo(path).absolutePath());
             if (fails) h.boxes.answer(dialogs::vbOK);
             books::SaveRecord(books::YellowBookFile, testsupport::Person("Day", "Bo"),
                               books::SameEntryPolicy::Overwrite);
             CalendarHarness::set(QStringLiteral("Yellow"), QString());
         },
         lead("The address book \"%1\" cannot be written: "),
         [](const QString &path) { testsupport::WriteBook(path, {testsupport::Person("Lee", "Ann")}); }, true,
         false, false,
         // A record written in place is told by the entry's own save.
         false},
        {"the phone log", QFileInfo(telephony::PhoneLogFile()).absolutePath(),
         QFileInfo(telephony::PhoneLogFile()).fileName(),
         [&](const QString &, bool) {
             QString error;
             if (telephony::AppendPhoneLog(QStringLiteral("Outgoing"), QStringLiteral("555-0100"), &error)) return;
             h.boxes.answer(dialogs::vbOK);
             telephony::TellPhoneLogNotWritten(error, false);
         },
         lead("The phone log %1 could not be written: "),
         // A log whose last block is full: a line more needs another.
         [](const QString &path) { testsupport::WriteFileBytes(path, QByteArray(4096, 'x')); }, true},
    };

    for (const Fault fault : faults) {
        for (const Kind &k : kinds) {
            SCOPED_TRACE(testing::Message() << k.name << ", fault " << int(fault));
            if ((fault == Fault::NewFileInReadOnlyFolder && k.makesNoFile) ||
                (fault == Fault::FullDisk && !k.besideFullDisk))
                continue;
            // Each fault in folders of its own: the same words about another file are told anew.
            const QString folder = QDir::isAbsolutePath(k.folder)
                                       ? k.folder
                                       : QStringLiteral("%1/%2/%3").arg(base).arg(int(fault)).arg(k.folder);
            const QString path = folder + u'/' + k.file;
            const QString away = folder + QStringLiteral(".away");
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile::remove(path);
            QDir(path).removeRecursively();
            const bool oldFile = fault != Fault::NewFileInReadOnlyFolder && fault != Fault::MissingFolder &&
                                 fault != Fault::FolderInItsPlace;
            if (oldFile) k.makeOld(path);
            const QByteArray before = testsupport::ReadFileBytes(path);
            const bool fileReadOnly = fault == Fault::ReadOnlyFile || fault == Fault::ReadOnlyFileInReadOnlyFolder;
            const bool folderReadOnly = fault == Fault::ReadOnlyFolder || fault == Fault::NewFileInReadOnlyFolder ||
                                        fault == Fault::ReadOnlyFileInReadOnlyFolder;
            const bool fine = (fault == Fault::ReadOnlyFolder && k.inPlace) ||
                              (fault == Fault::ReadOnlyFile && k.replacesReadOnly);
            if (fileReadOnly) SetMode(path, 0444);
            if (fault == Fault::FolderInItsPlace) {
                ASSERT_TRUE(QDir().mkpath(path));
            }
            if (fault == Fault::MissingFolder) {
                ASSERT_TRUE(QDir().rename(folder, away));
            }
            if (fault == Fault::FullDisk) testsupport::FillDisk(base);
            if (folderReadOnly) SetMode(folder, 0555);

            const size_t shownBefore = h.boxes.shown().size();
            k.write(path, !fine);

            if (folderReadOnly) SetMode(folder, 0755);
            if (fault == Fault::FullDisk) QFile::remove(base + QStringLiteral("/filler"));
            if (fault == Fault::MissingFolder) {
                EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing makes the folder";
                QDir(folder).removeRecursively();
                ASSERT_TRUE(QDir().rename(away, folder));
            }
            ASSERT_EQ(h.boxes.pending(), 0);
            // The boxes that tell, not those that ask the user's way.
            std::vector<dialogs::BoxRequest> told;
            std::copy_if(h.boxes.shown().begin() + std::ptrdiff_t(shownBefore), h.boxes.shown().end(),
                         std::back_inserter(told), [](const dialogs::BoxRequest &box) {
                             return (box.style & 0x7) == dialogs::vbOKOnly;  // the buttons
                         });
            if (fine) {
                for (const auto &box : told) EXPECT_FALSE(box.text.contains(path)) << box.text.toStdString();
                EXPECT_NE(testsupport::ReadFileBytes(path), before);
            } else {
                const QString why =
                    fault == Fault::FullDisk           ? QStringLiteral("No space left on device")
                    : fault == Fault::FolderInItsPlace ? QStringLiteral("it is a folder, not a file")
                    : fault == Fault::MissingFolder    ? QStringLiteral("the folder %1 does not exist").arg(folder)
                    : fileReadOnly && !k.replacesReadOnly ? QStringLiteral("the file is read-only")
                                                          : QStringLiteral("the folder %1 is read-only").arg(folder);
                // Checked on whatever was told, so that every case is seen.
                EXPECT_EQ(told.size(), 1u) << (told.empty() ? std::string() : told.back().text.toStdString());
                const QString text = told.empty() ? QString() : told[0].text;
                const int at = int(text.indexOf(k.lead(path, fault)));
                EXPECT_GE(at, 0) << text.toStdString();
                const QString reason = at < 0 ? QString() : text.mid(at + k.lead(path, fault).size());
                EXPECT_TRUE(reason.startsWith(why + u'.', Qt::CaseInsensitive)) << reason.toStdString();
                EXPECT_EQ(reason.startsWith(why + QStringLiteral(". The file on the disk is unchanged."),
                                            Qt::CaseInsensitive),
                          oldFile)
                    << reason.toStdString();
                if (oldFile) {
                    EXPECT_EQ(testsupport::ReadFileBytes(path), before);
                }
                if (fault == Fault::FolderInItsPlace) {
                    EXPECT_TRUE(QFileInfo(path).isDir());
                }
                if (!oldFile && fault != Fault::FolderInItsPlace) {
                    EXPECT_FALSE(QFileInfo::exists(path));
                }
            }
            EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".*.dorvane-*")}, QDir::Files | QDir::Hidden),
                      QStringList());
            if (QFileInfo(path).isFile()) SetMode(path, 0644);
            QFile::remove(path);
            QDir(path).removeRecursively();
        }
    }
}

}  // namespace

TEST(NotWritten, EveryWriterTellsEachFaultInOneBoxWithItsTrueReason) {
    CalendarHarness h;
    // Root passes over permissions: bound by them as any user, from here on.
    const testsupport::BoundByPermissions asAnyUser;
    if (!asAnyUser.bound()) GTEST_SKIP() << "root cannot be bound by file permissions here";
    TellEveryFault(h, h.home.root() + QStringLiteral("/documents"),
                   {Fault::ReadOnlyFolder, Fault::NewFileInReadOnlyFolder, Fault::ReadOnlyFile,
                    Fault::ReadOnlyFileInReadOnlyFolder, Fault::MissingFolder, Fault::FolderInItsPlace});
}

// Run on a small file system of its own by the test below.
TEST(NotWrittenChild, OnAFullDisk) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by EveryWriterTellsAFullDisk";
    CalendarHarness h;
    testsupport::PutDataFolderIn(mount);
    paths::EnsureDataFolder();
    TellEveryFault(h, mount, {Fault::FullDisk});
}

TEST(NotWrittenFullDisk, EveryWriterTellsAFullDiskInOneBox) {
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("NotWrittenChild.OnAFullDisk"), 2048);
}

}  // namespace notwrittentest
