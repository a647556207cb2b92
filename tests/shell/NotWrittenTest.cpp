// Every kind of file the program writes tells a write that failed in the same
// words: the same reason for the same fault, and that the file on the disk is
// unchanged wherever the old file is kept. Each box read as the user sees it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "books/Form11.h"
#include "books/rules/BookFile.h"
#include "platform/system/Volumes.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "viroda/ViroDaPane.h"

namespace notwrittentest {

namespace {

using harness::CalendarHarness;

void SetMode(const QString &path, int mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

// The text of the last box shown; "" when none was.
QString LastBox(const CalendarHarness &h) {
    return h.boxes.shown().empty() ? QString() : h.boxes.shown().back().text;
}

}  // namespace

TEST(NotWritten, EveryKindOfFileTellsTheSameReasonAndThatTheOldFileIsKept) {
    CalendarHarness h;
    shell::Calendar &w = h.start();
    testsupport::WriteBook(books::BookFilePath(books::YellowBookFile), {testsupport::Person("Lee", "Ann")});
    testsupport::WriteBook(books::BookFilePath(books::WhiteBookFile), {testsupport::Person("Day", "Bo")});
    const QString own = h.home.root() + QStringLiteral("/documents");
    ASSERT_TRUE(QDir().mkpath(own));
    const QByteArray old("the old bytes\r\n");

    // Each kind of file: where it goes, how the user comes to write it, and
    // the words that lead its box before the reason.
    struct Kind {
        const char *name;
        QString path;
        std::function<void(const QString &path)> write;
        QString lead;
        bool appended = false;          // written in place, which needs no new name in the folder
        bool replacesReadOnly = false;  // a copy, which takes the place of a read-only one
    } kinds[] = {
        {"a VirOda document", own + QStringLiteral("/letter.txt"),
         [&](const QString &path) {
             w.viroDa().Text4->setFocus();
             QTest::keyClick(w.viroDa().Text4, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w.viroDa().Text4, QStringLiteral("Dear Bo"));
             h.commonDialogs.answerFile(path);
             h.boxes.answer(dialogs::vbOK);
             w.menuItem(QStringLiteral("savmnu"))->trigger();
         },
         own + QStringLiteral("/letter.txt cannot be written: ")},
        {"an export", own + QStringLiteral("/export.txt"),
         [&](const QString &path) {
             h.commonDialogs.answerFile(path);
             if (QFileInfo::exists(path)) h.boxes.answer(dialogs::vbYes);  // File Exists: replace it
             h.boxes.answer(dialogs::vbNo);                                // the current book alone
             h.boxes.answer(dialogs::vbYes);                               // tab-separated
             h.boxes.answer(dialogs::vbOK);
             w.ExportAddressBook();
         },
         own + QStringLiteral("/export.txt cannot be written: ")},
        {"a backup of the books", own + QStringLiteral("/datay.ruq"),
         [&](const QString &) {
             books::Form11 *form = books::Form11::Open();
             ASSERT_TRUE(form);
             h.boxes.answer(dialogs::vbOK);
             QTest::mouseClick(form->Command1, Qt::LeftButton);
             delete books::Form11::Existing();
             QFile::remove(own + QStringLiteral("/dataw.ruq"));
         },
         QStringLiteral("The Yellow Pages were not backed up. ") + own +
             QStringLiteral("/datay.ruq cannot be written: "),
         false, true},
        {"the phone log", telephony::PhoneLogFile(),
         [&](const QString &) {
             QString error;
             if (telephony::AppendPhoneLog(QStringLiteral("Outgoing"), QStringLiteral("555-0100"), &error)) return;
             h.boxes.answer(dialogs::vbOK);
             telephony::TellPhoneLogNotWritten(error, false);
         },
         QStringLiteral("The phone log %1 could not be written: ").arg(telephony::PhoneLogFile()), true},
    };
    sys::SetMountedVolumes(std::vector<sys::Volume>{{own, QString(), true}});

    enum class Place { ReadOnlyFolder, NewFileInAReadOnlyFolder, ReadOnlyFile };
    const struct {
        const char *name;
        Place place;
    } places[] = {
        {"in a read-only folder", Place::ReadOnlyFolder},
        {"made anew in a read-only folder", Place::NewFileInAReadOnlyFolder},
        {"read-only", Place::ReadOnlyFile},
    };

    // Root passes over permissions: bound by them as any user, from here on.
    const testsupport::BoundByPermissions asAnyUser;
    if (!asAnyUser.bound()) GTEST_SKIP() << "root cannot be bound by file permissions here";
    for (const auto &at : places) {
        for (const Kind &k : kinds) {
            SCOPED_TRACE(testing::Message() << k.name << " " << at.name);
            const QString folder = QFileInfo(k.path).absolutePath();
            QFile::remove(k.path);
            if (at.place != Place::NewFileInAReadOnlyFolder)
                testsupport::WriteFileWithMode(k.path, old, at.place == Place::ReadOnlyFile ? 0444 : 0644);
            if (at.place != Place::ReadOnlyFile) SetMode(folder, 0555);
            const size_t before = h.boxes.shown().size();
            k.write(k.path);
            SetMode(folder, 0755);
            ASSERT_EQ(h.boxes.pending(), 0);
            const QString told = h.boxes.shown().size() > before ? LastBox(h) : QString();
            if ((at.place == Place::ReadOnlyFolder && k.appended) ||
                (at.place == Place::ReadOnlyFile && k.replacesReadOnly)) {
                EXPECT_FALSE(told.contains(QStringLiteral("cannot be written"))) << told.toStdString();
                EXPECT_NE(testsupport::ReadFileBytes(k.path), old);
                continue;
            }
            const QString why =
                at.place == Place::ReadOnlyFile
                    ? QStringLiteral("the file is read-only")
                    : QStringLiteral("the folder %1 is read-only").arg(QDir::toNativeSeparators(folder));
            const QString unchanged = QStringLiteral(" The file on the disk is unchanged.");
            if (at.place == Place::NewFileInAReadOnlyFolder) {
                EXPECT_TRUE(told.contains(k.lead + why + u'.')) << told.toStdString();
                EXPECT_FALSE(told.contains(k.lead + why + u'.' + unchanged)) << told.toStdString();
                EXPECT_FALSE(QFileInfo::exists(k.path));
            } else {
                EXPECT_TRUE(told.contains(k.lead + why + u'.' + unchanged)) << told.toStdString();
                EXPECT_EQ(testsupport::ReadFileBytes(k.path), old);
            }
            EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".*.dorvane-*")}, QDir::Files | QDir::Hidden),
                      QStringList());
            if (QFileInfo::exists(k.path)) SetMode(k.path, 0644);
        }
    }
    sys::SetMountedVolumes(std::nullopt);
}

}  // namespace notwrittentest
