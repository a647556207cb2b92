// The VirOda pane through the main window: documents, exit, font, maximise,
// phone log, drops and inserts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "common/Twips.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/files/Paths.h"
#include "reminders/Form3.h"
#include "telephony/CallID.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/PtyModem.h"
#include "tests/testsupport/SmallDisk.h"
#include "viroda/Form9.h"
#include "viroda/ViroDaPane.h"

using shell::Calendar;
using namespace viroda;

namespace {

using harness::CalendarHarness;
using testsupport::ReadFileBytes;

QString DocPath(const CalendarHarness &h, const char *name) {
    return h.home.root() + QLatin1Char('/') + QString::fromLatin1(name);
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Opens the signature window, types `text` over what it holds and presses OK,
// the box that tells the save was refused answered OK; the window, or null
// when it did not open.
Form9 *ConfirmRefusedSignature(CalendarHarness &h, const QString &text) {
    Form9 *form = Form9::Open();
    if (!form) return nullptr;
    form->Text1->setFocus();
    QTest::keyClick(form->Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->Text1, text);
    h.boxes.answer(dialogs::vbOK);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    return form;
}

QString Setting(const char *key) {
    return Vesk::QuerySettingValue(Vesk::HKEY_LOCAL_MACHINE, QString::fromLatin1(key), QString());
}

// Keys as typed; a letter beyond ASCII arrives as a key event carrying its text,
// as a dead key or AltGr sends it.
void Type(Calendar &w, const QString &text) {
    w.viroDa().Text4->setFocus();
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClicks(w.viroDa().Text4, QString(ch));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w.viroDa().Text4, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w.viroDa().Text4, &release);
    }
}

void Trigger(Calendar &w, const char *item) {
    w.menuItem(QString::fromLatin1(item))->trigger();
}

// Saves into `path` through the menu, the question the save asks answered with `answer`.
void SaveAnswering(CalendarHarness &h, Calendar &w, const QString &path, int answer) {
    h.commonDialogs.answerFile(path);
    h.boxes.answer(answer);
    Trigger(w, "savmnu");
}

// `box` asked `text` under `title` with Yes and No and an exclamation mark.
void ExpectWarningAsked(const dialogs::BoxRequest &box, const QString &text, const QString &title) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.buttons(), dialogs::vbYesNo);
    EXPECT_EQ(box.icon(), dialogs::vbExclamation);
}

TEST(ViroDaDocuments, TypedTextSavedOpenedAndNewAsksFirst) {
    CalendarHarness h;
    Calendar &w = h.start();
    Type(w, QStringLiteral("Dear Ann,"));
    QTest::keyClick(w.viroDa().Text4, Qt::Key_Return);
    Type(w, QStringLiteral("Caf\u00E9 OK"));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);

    const QString path = DocPath(h, "letter.txt");
    h.commonDialogs.answerFile(path);
    Trigger(w, "savmnu");
    EXPECT_EQ(ReadFileBytes(path), QByteArray("Dear Ann,\r\nCaf\xE9 OK\r\n"));
    EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda - letter.txt"));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    const auto &save = h.commonDialogs.shown().back().file;
    EXPECT_EQ(save.filter, QStringLiteral("Text (*.txt)|*.txt|Documents (*.doc)|*.doc"));
    EXPECT_EQ(save.defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(save.flags, 6158);

    // New on a saved text asks nothing, clears the box and forgets "Doc".
    Vesk::SetSettingValue(QStringLiteral("Doc"), QString(), path, Vesk::REG_SZ);
    Trigger(w, "newmnu");
    EXPECT_TRUE(h.boxes.shown().empty());
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
    EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda - Untitled"));
    EXPECT_EQ(Setting("Doc"), QString());
    // Clearing a text is a change: the next New asks.
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);

    // Open pre-fills the last path, reads the file back and remembers it in "Doc".
    h.boxes.answer(dialogs::vbYes);
    h.commonDialogs.answerFile(path);
    Trigger(w, "openmnu");
    EXPECT_EQ(h.boxes.shown().back().text,
              QStringLiteral("Are you sure you want to open a text file? Doing so will clear VirOda's contents."));
    EXPECT_EQ(h.commonDialogs.shown().back().file.fileName, path);
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Dear Ann,\nCaf\u00E9 OK\n"));
    EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda - letter.txt"));
    EXPECT_EQ(Setting("Doc"), path);
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);

    // Saving what was opened gives the same bytes.
    h.commonDialogs.answerFile(path);
    w.SaveVirOda();
    EXPECT_EQ(ReadFileBytes(path), QByteArray("Dear Ann,\r\nCaf\xE9 OK\r\n"));
}

TEST(ViroDaDocuments, YesThenCancelledSaveKeepsTheText) {
    CalendarHarness h;
    Calendar &w = h.start();
    Type(w, QStringLiteral("Draft"));
    h.boxes.answer(dialogs::vbYes);
    h.commonDialogs.cancelNext();
    w.NewVirOda();
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Draft"));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);

    // A cancelled Save alone keeps the text marked as changed.
    h.commonDialogs.cancelNext();
    w.SaveVirOda();
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);
    EXPECT_EQ(w.CMDialog1.FileName, QString());

    // No to the question drops the text.
    h.boxes.answer(dialogs::vbNo);
    w.NewVirOda();
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
}

TEST(ViroDaDocuments, OpenRefusesMoreThan40000Bytes) {
    CalendarHarness h;
    Calendar &w = h.start();
    const QString small = DocPath(h, "small.txt");
    const QString full = DocPath(h, "full.txt");
    const QString over = DocPath(h, "over.txt");
    WriteBytes(small, "kept");
    WriteBytes(full, QByteArray(40000, 'a'));
    WriteBytes(over, QByteArray(40001, 'b'));

    h.commonDialogs.answerFile(full);
    w.OpenTextFile();
    EXPECT_EQ(w.viroDa().Text4->toPlainText().size(), 40000);
    EXPECT_EQ(Setting("Doc"), full);

    h.boxes.answer(dialogs::vbYes);
    h.boxes.answer(dialogs::vbOK);
    h.commonDialogs.answerFile(over);
    w.OpenTextFile();
    ASSERT_EQ(h.boxes.shown().size(), 2u);
    const dialogs::BoxRequest &box = h.boxes.shown().back();
    EXPECT_EQ(box.text, QStringLiteral("The file you selected is too large."));
    EXPECT_EQ(box.title, QStringLiteral("File Exceeded Maximum Length."));
    EXPECT_EQ(box.icon(), dialogs::vbInformation);
    EXPECT_EQ(w.viroDa().Text4->toPlainText().size(), 40000);
    EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda"));
    EXPECT_EQ(Setting("Doc"), full);

    // A cancelled Open loads nothing and empties "Doc".
    h.boxes.answer(dialogs::vbYes);
    h.commonDialogs.cancelNext();
    w.OpenTextFile();
    EXPECT_EQ(w.viroDa().Text4->toPlainText().size(), 40000);
    EXPECT_EQ(Setting("Doc"), QString());

    // No to the question opens no dialog.
    h.boxes.answer(dialogs::vbNo);
    const size_t dialogs = h.commonDialogs.shown().size();
    w.OpenTextFile();
    EXPECT_EQ(h.commonDialogs.shown().size(), dialogs);
}

TEST(ViroDaDocuments, TheSavingStatusEndsWithTheSave) {
    CalendarHarness h;
    Calendar &w = h.start();
    Type(w, QStringLiteral("Minutes"));
    struct Case {
        const char *name;
        QString path;
        bool saved;
    } cases[] = {
        {"saved", DocPath(h, "minutes.txt"), true},
        {"not saved", DocPath(h, "no-such-folder/minutes.txt"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.commonDialogs.answerFile(c.path);
        if (!c.saved) h.boxes.answer(dialogs::vbOK);
        Trigger(w, "savmnu");
        EXPECT_EQ(QFile::exists(c.path), c.saved);
        EXPECT_EQ(w.StatusPanel2->text(), QStringLiteral("Ruq Tavrel and K.I.V."));
    }
}

// Run on a small file system of its own by the test below: a letter saved from
// VirOda and a signature confirmed in its window, typed short and long, onto a
// disk that is full.
TEST(ViroDaFullDiskChild, ASaveTheDiskRefusesIsToldAndLeavesTheFileAndTheTextAsTheyWere) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by ASaveOnAFullDiskIsToldInItsWindow";
    CalendarHarness h;
    Calendar &w = h.start();
    const QString letter = mount + QStringLiteral("/letter.txt");
    testsupport::PutDataFolderIn(mount + QStringLiteral("/data"));
    const QString signature = SignatureFilePath();
    const QByteArray old("Yours,\r\nAnn\r\n");
    for (const QString &path : {letter, signature}) testsupport::WriteFileBytes(path, old);
    testsupport::FillDisk(mount);
    const QString refused = QStringLiteral(
        " cannot be written: No space left on device. The file on the disk is "
        "unchanged.");

    for (const int length : {200, 3000}) {
        SCOPED_TRACE(length);
        const QString typed = QString(length, QLatin1Char('n'));
        w.viroDa().Text4->setFocus();
        QTest::keyClick(w.viroDa().Text4, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.viroDa().Text4, typed);
        const QString caption = w.viroDa().Label4->text();
        h.commonDialogs.answerFile(letter);
        h.boxes.answer(dialogs::vbOK);
        Trigger(w, "savmnu");
        ASSERT_FALSE(h.boxes.shown().empty());
        const dialogs::BoxRequest &box = h.boxes.shown().back();
        EXPECT_EQ(box.text, letter + refused);
        EXPECT_EQ(box.title, QStringLiteral("Save"));
        EXPECT_EQ(box.style, dialogs::vbOKOnly | dialogs::vbExclamation);
        EXPECT_EQ(ReadFileBytes(letter), old);
        // Still a change not saved, under the caption it had.
        EXPECT_EQ(w.viroDa().VirOdaChanged, 1);
        EXPECT_EQ(w.viroDa().Label4->text(), caption);
        EXPECT_EQ(w.viroDa().Text4->toPlainText(), typed);

        Form9 *form = ConfirmRefusedSignature(h, typed);
        ASSERT_TRUE(form);
        const dialogs::BoxRequest &told = h.boxes.shown().back();
        EXPECT_EQ(told.text, signature + refused);
        EXPECT_EQ(told.title, QStringLiteral("Signature..."));
        EXPECT_EQ(ReadFileBytes(signature), old);
        // The window stays with the text as typed, for another try.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Form9::Existing(), form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Text1->toPlainText(), typed);
        EXPECT_EQ(form->SignatureResult, 0);
    }
    // With room again, the next OK saves what is in the window and closes it.
    ASSERT_TRUE(QFile::remove(mount + QStringLiteral("/filler")));
    Form9 *form = Form9::Existing();
    ASSERT_TRUE(form);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_EQ(form->SignatureResult, 1);
    EXPECT_EQ(ReadFileBytes(signature), QByteArray(3000, 'n') + "\r\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form9::Existing(), nullptr);
    EXPECT_EQ(h.boxes.pending(), 0);
}

TEST(ViroDaFullDisk, ASaveOnAFullDiskIsToldInItsWindow) {
    testsupport::ExpectPassesOnSmallDisk(
        QStringLiteral("ViroDaFullDiskChild.ASaveTheDiskRefusesIsToldAndLeavesTheFileAndTheTextAsTheyWere"), 256);
}

// A letter and the signature the user made read-only are not saved over, by
// root as by anyone: the save is refused in those words in the window's box,
// the file keeps its bytes and permissions, and the text stays for another try.
TEST(ViroDaReadOnly, AReadOnlyLetterOrSignatureIsRefusedAndKept) {
    CalendarHarness h;
    Calendar &w = h.start();
    paths::EnsureDataFolder();
    const QString letter = DocPath(h, "letter.txt");
    const QString signature = SignatureFilePath();
    const QByteArray old("Yours,\r\nAnn\r\n");
    const QString refused =
        QStringLiteral(" cannot be written: the file is read-only. The file on the disk is unchanged.");
    for (const int mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << mode);
        for (const QString &path : {letter, signature}) testsupport::WriteFileWithMode(path, old, mode);

        const QString typed = QStringLiteral("Dear Bo");
        w.viroDa().Text4->setFocus();
        QTest::keyClick(w.viroDa().Text4, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.viroDa().Text4, typed);
        h.commonDialogs.answerFile(letter);
        h.boxes.answer(dialogs::vbOK);
        Trigger(w, "savmnu");
        ASSERT_FALSE(h.boxes.shown().empty());
        EXPECT_EQ(h.boxes.shown().back().text, letter + refused);
        EXPECT_EQ(h.boxes.shown().back().title, QStringLiteral("Save"));
        EXPECT_EQ(w.viroDa().VirOdaChanged, 1);
        EXPECT_EQ(w.viroDa().Text4->toPlainText(), typed);

        Form9 *form = ConfirmRefusedSignature(h, typed);
        ASSERT_TRUE(form);
        EXPECT_EQ(h.boxes.shown().back().text, signature + refused);
        EXPECT_EQ(h.boxes.shown().back().title, QStringLiteral("Signature..."));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Form9::Existing(), form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Text1->toPlainText(), typed);
        EXPECT_EQ(form->SignatureResult, 0);
        form->Command2_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        for (const QString &path : {letter, signature}) {
            EXPECT_EQ(ReadFileBytes(path), old) << path.toStdString();
            EXPECT_EQ(testsupport::ModeOf(path), mode) << path.toStdString();
            EXPECT_EQ(QDir(QFileInfo(path).path()).entryList({QStringLiteral(".*.txt.*")}, QDir::Files | QDir::Hidden),
                      QStringList());
        }
    }
    EXPECT_EQ(h.boxes.pending(), 0);

    // Writable again, both save.
    for (const QString &path : {letter, signature}) ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    h.commonDialogs.answerFile(letter);
    Trigger(w, "savmnu");
    EXPECT_EQ(ReadFileBytes(letter), QByteArray("Dear Bo\r\n"));
    Form9 *form = Form9::Open();
    QTest::keyClick(form->Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->Text1, QStringLiteral("Dear Bo"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_EQ(ReadFileBytes(signature), QByteArray("Dear Bo\r\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A folder others can write to holds a link named as the letter, leading to a
// private file of the user's. Saved As that name, a link another user put
// there is refused in the Save box naming it, and the file it leads to keeps
// its bytes; the user's own link is followed and the letter saved into the
// file it leads to.
TEST(ViroDaLinks, SaveAsFollowsALinkInAFolderOthersCanWriteOnlyWhenItIsTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    CalendarHarness h;
    Calendar &w = h.start();
    const QString precious = DocPath(h, "precious.txt");
    const QByteArray kept("my own notes\r\n");
    for (const int folderMode : {0777, 01777}) {
        const QString link = testsupport::MakeSharedFolder(h.home.root(), QString::number(folderMode, 8), folderMode) +
                             QStringLiteral("/letter.txt");
        for (const bool nobodys : {true, false}) {
            SCOPED_TRACE(testing::Message() << "folder 0" << std::oct << folderMode
                                            << (nobodys ? ", another user's link" : ", the user's link"));
            testsupport::WriteFileWithMode(precious, kept, 0600);
            testsupport::PlantLink(precious, link, nobodys ? testsupport::OtherUser : ::geteuid());

            w.viroDa().Text4->setFocus();
            QTest::keyClick(w.viroDa().Text4, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w.viroDa().Text4, QStringLiteral("Dear Bo"));
            const size_t told = h.boxes.shown().size();
            h.commonDialogs.answerFile(link);
            if (nobodys) h.boxes.answer(dialogs::vbOK);
            Trigger(w, "savmnu");
            if (nobodys) {
                ASSERT_EQ(h.boxes.shown().size(), told + 1);
                const dialogs::BoxRequest &box = h.boxes.shown().back();
                EXPECT_EQ(box.title, QStringLiteral("Save"));
                EXPECT_TRUE(box.text.startsWith(
                    link + QStringLiteral(" cannot be written: it is a link that belongs to another user (\"nobody\"), "
                                          "in a folder others can write to.")))
                    << box.text.toStdString();
                EXPECT_TRUE(box.text.endsWith(QStringLiteral("The file on the disk is unchanged.")));
                EXPECT_EQ(ReadFileBytes(precious), kept);
                EXPECT_EQ(w.viroDa().VirOdaChanged, 1);
            } else {
                EXPECT_EQ(h.boxes.shown().size(), told);
                EXPECT_EQ(ReadFileBytes(precious), QByteArray("Dear Bo\r\n"));
                EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
                // The next case writes the file anew as another program would:
                // the letter it is saved from is a new one.
                Trigger(w, "newmnu");
            }
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(testsupport::ModeOf(precious), 0600);
        }
    }
    EXPECT_EQ(h.boxes.pending(), 0);
}

TEST(ViroDaEncodings, Utf8NoteOpensReadableAndSavesBackAsUtf8) {
    CalendarHarness h;
    Calendar &w = h.start();
    const QString note = DocPath(h, "note.txt");
    WriteBytes(note,
               "Gr\xC3\xBC\xC3\x9F"
               "e aus K\xC3\xB6ln \xE2\x80\x93\r\n");
    h.commonDialogs.answerFile(note);
    Trigger(w, "openmnu");
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln \u2013\n"));

    QTest::keyClick(w.viroDa().Text4, Qt::Key_End, Qt::ControlModifier);
    Type(w, QStringLiteral("\u7530\u4E2D \u0142"));
    h.commonDialogs.answerFile(note);
    Trigger(w, "savmnu");
    EXPECT_TRUE(h.boxes.shown().empty());
    EXPECT_EQ(ReadFileBytes(note), QByteArray("Gr\xC3\xBC\xC3\x9F"
                                              "e aus K\xC3\xB6ln \xE2\x80\x93\r\n"
                                              "\xE7\x94\xB0\xE4\xB8\xAD \xC5\x82\r\n"));

    // New starts a Windows-1252 text again.
    Trigger(w, "newmnu");
    Type(w, QStringLiteral("Zo\u00EB"));
    const QString other = DocPath(h, "other.txt");
    h.commonDialogs.answerFile(other);
    Trigger(w, "savmnu");
    EXPECT_EQ(ReadFileBytes(other), QByteArray("Zo\xEB\r\n"));
}

// A note of two files joined, one UTF-8 and one Windows-1252, opens as it was
// typed. Its bytes that were not UTF-8 are saved as UTF-8, so saving over it asks
// first, as for any file not shown byte for byte.
TEST(ViroDaEncodings, ANoteOfMixedEncodingsOpensAsTyped) {
    CalendarHarness h;
    Calendar &w = h.start();
    const QString note = DocPath(h, "note.txt");
    const QByteArray bytes =
        QStringLiteral("M\u00FCller,J\u00FCrgen,Gr\u00FC\u00DFe\r\n").toUtf8() + QByteArray("Caf\xE9\r\n");
    WriteBytes(note, bytes);
    h.commonDialogs.answerFile(note);
    Trigger(w, "openmnu");
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("M\u00FCller,J\u00FCrgen,Gr\u00FC\u00DFe\nCaf\u00E9\n"));

    h.commonDialogs.answerFile(note);
    h.boxes.answer(dialogs::vbNo);
    Trigger(w, "savmnu");
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_TRUE(h.boxes.shown().back().text.startsWith(note + QStringLiteral(" holds bytes that VirOda cannot show")));
    EXPECT_EQ(ReadFileBytes(note), bytes);

    h.commonDialogs.answerFile(note);
    h.boxes.answer(dialogs::vbYes);
    Trigger(w, "savmnu");
    EXPECT_EQ(ReadFileBytes(note), QStringLiteral("M\u00FCller,J\u00FCrgen,Gr\u00FC\u00DFe\r\nCaf\u00E9\r\n").toUtf8());
}

TEST(ViroDaEncodings, CharactersWindows1252CannotHoldAreAskedAboutBeforeTheSave) {
    CalendarHarness h;
    Calendar &w = h.start();
    const QString path = DocPath(h, "letter.txt");
    WriteBytes(path, "the old text\r\n");
    Type(w, QStringLiteral("Dear Zo\u00EB \u7530\u4E2D\u7530"));
    const QString caption = w.viroDa().Label4->text();

    // No: nothing is written and the text stays to be saved.
    SaveAnswering(h, w, path, dialogs::vbNo);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    const dialogs::BoxRequest &box = h.boxes.shown().back();
    EXPECT_EQ(box.text, path + QStringLiteral(" is saved as Windows-1252 text, which cannot hold \u7530 \u4E2D. Saved, "
                                              "each of them becomes \"?\".\n\nSave anyway?"));
    EXPECT_EQ(box.title, QStringLiteral("Save"));
    EXPECT_EQ(box.buttons(), dialogs::vbYesNo);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("the old text\r\n"));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);
    EXPECT_EQ(w.viroDa().Label4->text(), caption);

    // Yes: saved with "?" in their place.
    SaveAnswering(h, w, path, dialogs::vbYes);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("Dear Zo\xEB ???\r\n"));
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    EXPECT_EQ(h.boxes.shown().size(), 2u);
}

// A UTF-16 note, of either byte order, with its mark, opens readable and is
// saved back as UTF-16 with its mark: line breaks and typed text included.
TEST(ViroDaEncodings, Utf16NoteOpensReadableAndSavesBackAsUtf16) {
    using testsupport::ByteOrder;
    using testsupport::Utf16Bytes;
    CalendarHarness h;
    Calendar &w = h.start();
    const QString note = DocPath(h, "note.txt");
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        SCOPED_TRACE(order == ByteOrder::Little ? "little-endian" : "big-endian");
        WriteBytes(note, Utf16Bytes(QStringLiteral("Dear Zo\u00EB,\r\n\u7530\u4E2D\r\n"), order, true));
        h.commonDialogs.answerFile(note);
        Trigger(w, "openmnu");
        EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Dear Zo\u00EB,\n\u7530\u4E2D\n"));

        QTest::keyClick(w.viroDa().Text4, Qt::Key_End, Qt::ControlModifier);
        Type(w, QStringLiteral("Bo \u0142"));
        h.commonDialogs.answerFile(note);
        Trigger(w, "savmnu");
        EXPECT_TRUE(h.boxes.shown().empty());
        EXPECT_EQ(ReadFileBytes(note),
                  Utf16Bytes(QStringLiteral("Dear Zo\u00EB,\r\n\u7530\u4E2D\r\nBo \u0142\r\n"), order, true));
        EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    }
}

// A file the box cannot show as it is (here one holding NUL bytes) opens, but
// is saved over only when the user agrees; saved elsewhere, nothing is asked.
TEST(ViroDaEncodings, AFileNotShownAsItIsIsSavedOverOnlyWhenTheUserAgrees) {
    CalendarHarness h;
    Calendar &w = h.start();
    const QString image = DocPath(h, "image.txt");
    const QByteArray bytes("GIF89a\x01\0\x01\0\x80\0\0\xFF\xFF\xFF\0\0\0!\r\n", 22);
    WriteBytes(image, bytes);
    h.commonDialogs.answerFile(image);
    Trigger(w, "openmnu");
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().startsWith(QStringLiteral("GIF89a")));
    Type(w, QStringLiteral("x"));

    // No: nothing is written and the text stays to be saved.
    SaveAnswering(h, w, image, dialogs::vbNo);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    ExpectWarningAsked(h.boxes.shown().back(),
                       image + QStringLiteral(" holds bytes that VirOda cannot show as they are, so it may not be a "
                                              "text file. Saved over, the file holds the text as shown, and those "
                                              "bytes are lost.\n\nSave over it anyway?"),
                       QStringLiteral("Save"));
    EXPECT_EQ(ReadFileBytes(image), bytes);
    EXPECT_EQ(w.viroDa().VirOdaChanged, 1);

    // Another file: written without a question.
    const QString copy = DocPath(h, "copy.txt");
    h.commonDialogs.answerFile(copy);
    Trigger(w, "savmnu");
    EXPECT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_TRUE(ReadFileBytes(copy).startsWith("xGIF89a"));
    EXPECT_EQ(ReadFileBytes(image), bytes);

    // Yes: written over; the file then holds the text, and the next save asks nothing.
    SaveAnswering(h, w, image, dialogs::vbYes);
    EXPECT_EQ(ReadFileBytes(image), ReadFileBytes(copy));
    h.commonDialogs.answerFile(image);
    Trigger(w, "savmnu");
    EXPECT_EQ(h.boxes.shown().size(), 2u);
}

// A file another program changed since VirOda read it is saved over only when
// the user agrees; No writes nothing and keeps the text. A file as it was
// read or saved (also one written again with the same bytes) asks nothing.
TEST(ViroDaDocuments, AFileChangedByAnotherProgramIsSavedOverOnlyWhenTheUserAgrees) {
    const struct {
        const char *why;
        std::function<void(const QString &path)> change;
    } cases[] = {
        {"rewritten in place, same length", [](const QString &path) { WriteBytes(path, "Draft 2\r\n"); }},
        {"appended to",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("Their line\r\n");
         }},
        {"replaced by a new file",
         [](const QString &path) {
             ASSERT_TRUE(QFile::remove(path));
             WriteBytes(path, "Theirs\r\n");
         }},
        {"phone log rewritten", [](const QString &path) { WriteBytes(path, "Draft 2\r\n"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        CalendarHarness h;
        Calendar &w = h.start();
        const bool phoneLog = QByteArray(c.why).startsWith("phone log");
        const QString path = phoneLog ? telephony::PhoneLogFile() : DocPath(h, "note.txt");
        WriteBytes(path, "Draft 1\r\n");
        if (phoneLog) {
            Trigger(w, "viewmnu");
        } else {
            h.commonDialogs.answerFile(path);
            Trigger(w, "openmnu");
        }
        Type(w, QStringLiteral("Mine: "));
        c.change(path);
        const QByteArray theirs = ReadFileBytes(path);

        // No: nothing is written and the text stays, still to be saved.
        SaveAnswering(h, w, path, dialogs::vbNo);
        ASSERT_EQ(h.boxes.shown().size(), 1u);
        ExpectWarningAsked(h.boxes.shown().back(),
                           path + QStringLiteral(" was changed on the disk by another program after you opened or "
                                                 "last saved it.\n\nYes: save over it; what the other program wrote "
                                                 "there is lost.\nNo: do not save; the file stays as it is and your "
                                                 "text stays in the window."),
                           QStringLiteral("Changed Since You Opened It"));
        EXPECT_EQ(ReadFileBytes(path), theirs);
        EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Mine: Draft 1\n"));
        EXPECT_EQ(w.viroDa().VirOdaChanged, 1);

        // Yes: saved over.
        SaveAnswering(h, w, path, dialogs::vbYes);
        EXPECT_EQ(h.boxes.shown().size(), 2u);
        EXPECT_EQ(ReadFileBytes(path), QByteArray("Mine: Draft 1\r\n"));
        EXPECT_EQ(w.viroDa().VirOdaChanged, 0);

        // As saved, and then written again with the same bytes: no question.
        Type(w, QStringLiteral("x"));
        h.commonDialogs.answerFile(path);
        Trigger(w, "savmnu");
        EXPECT_EQ(ReadFileBytes(path), QByteArray("Mine: xDraft 1\r\n"));
        WriteBytes(path, ReadFileBytes(path));
        Type(w, QStringLiteral("y"));
        h.commonDialogs.answerFile(path);
        Trigger(w, "savmnu");
        EXPECT_EQ(ReadFileBytes(path), QByteArray("Mine: xyDraft 1\r\n"));
        EXPECT_EQ(h.boxes.shown().size(), 2u);
    }
}

TEST(ViroDaExit, YesSavesAndACancelledSaveKeepsTheProgramOpen) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.show();
    Type(w, QStringLiteral("Minutes"));

    h.boxes.answer(dialogs::vbYes);
    h.commonDialogs.cancelNext();
    EXPECT_FALSE(w.close());
    EXPECT_EQ(h.programEnds, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Minutes"));

    const QString path = DocPath(h, "minutes.txt");
    h.boxes.answer(dialogs::vbYes);
    h.commonDialogs.answerFile(path);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ReadFileBytes(path), QByteArray("Minutes\r\n"));
    EXPECT_EQ(h.programEnds, 1);
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
    EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda - Untitled"));
}

// "Save your VirOda changes?", the real box, asked by Ctrl+N and by closing the
// main window (Alt+F4, which the window manager turns into a close): Esc and the
// box's close button leave it open and the letter as typed; only Yes or No
// answers it, and No still throws the letter away as it says.
TEST(ViroDaSaveQuestion, EscAndTheCloseButtonLeaveTheQuestionOpenAndTheLetterKept) {
    enum class Ask { CtrlN, CloseMainWindow };
    enum class PutAside { Esc, CloseButton };
    const struct {
        const char *name;
        Ask ask;
        PutAside how;
    } cases[] = {
        {"Ctrl+N, then Esc", Ask::CtrlN, PutAside::Esc},
        {"Ctrl+N, then the box's close button", Ask::CtrlN, PutAside::CloseButton},
        {"Alt+F4, then Esc", Ask::CloseMainWindow, PutAside::Esc},
        {"Alt+F4, then the box's close button", Ask::CloseMainWindow, PutAside::CloseButton},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarHarness h;
        // The box is the real one, shown on the screen.
        std::unique_ptr<dialogs::Backend> scripted = dialogs::SetBackend(nullptr);
        Calendar &w = h.start();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
        w.viroDa().Text4->setFocus();
        testsupport::TypeIntoWindow(&w, QStringLiteral("Dear Ann,"));
        ASSERT_EQ(w.viroDa().VirOdaChanged, 1);

        QString asked;
        bool openAfter = false;
        QString letterAfter;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            if (c.how == PutAside::Esc)
                testsupport::KeyIntoWindow(box, Qt::Key_Escape);
            else
                box->windowHandle()->close();  // as the window manager asks when its close button is clicked
            QCoreApplication::processEvents();
            openAfter = box && box->isVisible();
            letterAfter = w.viroDa().Text4->toPlainText();
            if (box) QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        if (c.ask == Ask::CtrlN)
            testsupport::KeyIntoWindow(&w, Qt::Key_N, Qt::ControlModifier);
        else
            w.windowHandle()->close();
        EXPECT_EQ(asked, "Save your VirOda changes?");
        EXPECT_TRUE(openAfter) << "the question was put aside unanswered";
        EXPECT_EQ(letterAfter, "Dear Ann,");
        // No, chosen, does what it says.
        if (c.ask == Ask::CtrlN)
            EXPECT_EQ(w.viroDa().Text4->toPlainText(), "");
        else
            EXPECT_EQ(h.programEnds, 1);
        dialogs::SetBackend(std::move(scripted));
    }
}

TEST(ViroDaFont, ChoiceAppliedAndStoredCancelChangesNothing) {
    CalendarHarness h;
    Calendar &w = h.start();
    const QFont before = w.viroDa().Text4->font();
    h.commonDialogs.cancelNext();
    Trigger(w, "ChfontD");
    EXPECT_EQ(w.viroDa().Text4->font(), before);
    EXPECT_EQ(Setting("DocFont"), QString());

    commondialog::FontChoice choice;
    choice.name = QStringLiteral("Courier New");
    choice.size = 12;
    choice.color = 255;  // red
    choice.italic = true;
    h.commonDialogs.answerFont(choice);
    w.ChooseVirOdaFont();
    const auto &request = h.commonDialogs.shown().back().font;
    EXPECT_EQ(request.flags, 74499);
    EXPECT_EQ(request.min, 4);
    EXPECT_EQ(request.max, 14);
    EXPECT_EQ(w.viroDa().Text4->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w.viroDa().Text4->font().pointSizeF(), 12);
    EXPECT_FALSE(w.viroDa().Text4->font().italic());
    EXPECT_EQ(w.viroDa().Text4->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(Setting("DocFont"), QStringLiteral("Courier New"));
    EXPECT_EQ(Setting("DocFontS"), QStringLiteral("12"));
    EXPECT_EQ(Setting("DocFontC"), QStringLiteral("255"));
}

TEST(ViroDaMaximize, CoversThePaneAndRestoresItsPlace) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.show();
    w.Picture1_Click(1);
    const QRect normal = w.viroDa().Text4->geometry();
    w.viroDa().Label4->setText(QStringLiteral("VirOda - letter.txt"));

    w.viroDa().Toolbar3->actions().first()->trigger();
    EXPECT_TRUE(w.planner().Command1->isHidden());
    EXPECT_TRUE(w.viroDa().PictureMax->isHidden());
    EXPECT_FALSE(w.viroDa().PictureMin->isHidden());
    for (QWidget *c : {static_cast<QWidget *>(w.phonebook().Command26), static_cast<QWidget *>(w.phonebook().Command5),
                       static_cast<QWidget *>(w.phonebook().Picture4)})
        EXPECT_TRUE(c->isHidden());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VirOda - letter.txt"));
    EXPECT_EQ(w.viroDa().Text4->geometry().topLeft(), QPoint(0, Vesk::TwipsToPixels(400)));
    EXPECT_GT(Vesk::PixelsToTwips(w.viroDa().Text4->width()), 8000);

    // While maximised the commands carry their caption into the title.
    w.NewVirOda();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VirOda - Untitled"));

    w.viroDa().Toolbar5->actions().first()->trigger();
    EXPECT_EQ(w.viroDa().Text4->geometry(), normal);
    EXPECT_EQ(w.windowTitle(), Vesk::MainWindowTitle);
    EXPECT_FALSE(w.planner().Command1->isHidden());
    EXPECT_FALSE(w.viroDa().PictureMax->isHidden());
    EXPECT_TRUE(w.viroDa().PictureMin->isHidden());
    EXPECT_FALSE(w.phonebook().Command26->isHidden());
}

// The pane stands on any window: here a bare one, with no main window around it.
TEST(ViroDaHandle, ThePointerOverTheHandleShowsItsHint) {
    testsupport::TempHome home;
    QWidget window;
    commondialog::CommonDialog dialog;
    books::BookContext book;
    Vesk::PrintCancel printCancel;
    ViroDaPane pane(&window, &window, dialog, book, printCancel);
    Vesk::ShowHint(QString());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(pane.Image7, &enter);
    EXPECT_EQ(Vesk::CurrentHint(), QStringLiteral("Use this as a handle for the entire document."));
}

TEST(ViroDaPhoneLog, ShownAsADocumentAndRefusedWhenTooLarge) {
    CalendarHarness h;
    Calendar &w = h.start();
    Trigger(w, "viewmnu");
    const QString log = paths::DataFolder() + QStringLiteral("/phonelog.txt");
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda - PHONELOG.TXT"));
    EXPECT_EQ(w.CMDialog1.FileName, log);

    WriteBytes(log, "12/01/2026\t10:00\tOutgoing\t555-1234\r\n");
    Type(w, QStringLiteral("x"));
    h.boxes.answer(dialogs::vbYes);
    w.viewmnu_Click();
    EXPECT_EQ(h.boxes.shown().back().title, QStringLiteral("View Phone Log?"));
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("12/01/2026\t10:00\tOutgoing\t555-1234\n"));

    WriteBytes(log, QByteArray(40001, 'x'));
    h.boxes.answer(dialogs::vbYes);
    h.boxes.answer(dialogs::vbOK);
    w.viewmnu_Click();
    EXPECT_EQ(h.boxes.shown().back().text, QStringLiteral("The phone log is too large."));
    EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda"));
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("12/01/2026\t10:00\tOutgoing\t555-1234\n"));
}

// The phone log annotated in VirOda while the modem announces calls: each
// Save keeps the call's line the log took meanwhile, after what the user
// wrote, and the box shows it too.
TEST(ViroDaPhoneLog, ACallLoggedWhileTheLogIsAnnotatedIsKeptBySave) {
    CalendarHarness h;
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(21, 5, 40))};
    testsupport::PtyModem modem;
    ASSERT_TRUE(modem.ok());
    CalendarHarness::set(QStringLiteral("ComPort"), QStringLiteral("COM3"));
    CalendarHarness::set(QStringLiteral("ComDevice3"), modem.slavePath());
    CalendarHarness::set(QStringLiteral("CallerID"), QStringLiteral("ON"));
    CalendarHarness::set(QStringLiteral("LogPhone"), QStringLiteral("1"));
    Calendar &w = h.start();
    ASSERT_EQ(modem.readUntil("\r\n"), "AT#CID=1\r\n");
    const QString log = telephony::PhoneLogFile();
    WriteBytes(log, "12-Dec-26\t10:00 AM\tOutgoing\t555-1234\r\n");
    Trigger(w, "viewmnu");
    ASSERT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("12-Dec-26\t10:00 AM\tOutgoing\t555-1234\n"));

    const struct {
        const char *why;
        std::function<void()> annotate;
        QByteArray number;
        QByteArray saved;
    } cases[] = {
        {"a note before the first line", [&] { Type(w, QStringLiteral("Ann: ")); }, "555-0100",
         "Ann: 12-Dec-26\t10:00 AM\tOutgoing\t555-1234\r\n"
         "13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n"},
        {"a note ending the text without a line break",
         [&] {
             QTest::keyClick(w.viroDa().Text4, Qt::Key_End, Qt::ControlModifier);
             Type(w, QStringLiteral("Called back"));
         },
         "555-0199",
         "Ann: 12-Dec-26\t10:00 AM\tOutgoing\t555-1234\r\n"
         "13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n"
         "Called back\r\n"
         "13-Dec-26\t09:05 PM\tIncoming\t555-0199\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        c.annotate();
        modem.write("RING\r\n\r\nNMBR = " + c.number + "\r\nNAME = SOMEONE\r\n\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFileBytes(log).contains(c.number); }, testsupport::kHangMs));
        h.commonDialogs.answerFile(log);
        Trigger(w, "savmnu");
        EXPECT_EQ(ReadFileBytes(log), c.saved);
        EXPECT_EQ(w.viroDa().Text4->toPlainText(),
                  QString::fromLatin1(c.saved).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
        EXPECT_EQ(w.viroDa().Label4->text(), QStringLiteral("VirOda - phonelog.txt"));
    }
    EXPECT_TRUE(h.boxes.shown().empty());
    delete telephony::CallID::Existing();
}

// Drops `data` on the box as a drag from elsewhere would.
void Drop(Calendar &w, QMimeData *data) {
    QWidget *target = w.viroDa().Text4->viewport();
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    delete data;
}

void DropContact(Calendar &w, const QString &value) {
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(books::ContactMimeType), value.toUtf8());
    Drop(w, data);
}

// Adds tasks through the to-do window as a person does: types each and clicks
// "&Add Task".
reminders::Form3 *ToDoListOf(const QStringList &tasks) {
    reminders::Form3 *todo = reminders::Form3::Open();
    for (const QString &task : tasks) {
        todo->Text1->clear();
        QTest::keyClicks(todo->Text1, task);
        QTest::mouseClick(todo->Command1, Qt::LeftButton);
    }
    return todo;
}

// Drags line `row` of the to-do list onto the box: a press on the line, a move
// with the button held, and the drop of what the list's drag carries.
void DragToDoLine(Calendar &w, reminders::Form3 *todo, int row) {
    reminders::TaskListWidget::setDragRunner([&w](QMimeData *carried) {
        auto *copy = new QMimeData;
        for (const QString &format : carried->formats()) copy->setData(format, carried->data(format));
        Drop(w, copy);
    });
    QWidget *view = todo->List1->viewport();
    const QPoint at = todo->List1->visualItemRect(todo->List1->item(row)).center();
    const QPoint away = at + QPoint(0, 40);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(away), view->mapToGlobal(QPointF(away)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, away);
    reminders::TaskListWidget::setDragRunner(nullptr);
}

TEST(ViroDaDrops, ContactHeadingsAndToDoLinesAppendAtTheEnd) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(),
                           {testsupport::With(testsupport::Company(QStringLiteral("North Mill Supplies")),
                                              books::Field::Address1, QStringLiteral("12 Harbour Road")),
                            testsupport::Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
    CalendarHarness::set(QStringLiteral("LetterTab"), QStringLiteral("1"));
    CalendarHarness::set(QStringLiteral("DefaultSal"), QStringLiteral("Dear Sir"));
    Calendar &w = h.start();
    w.Picture1_Click(1);
    w.phonebook().Command23_Click(13);  // N
    ASSERT_EQ(w.phonebook().List1->count(), 1);
    w.phonebook().List1->setCurrentRow(0);

    Type(w, QStringLiteral("Re"));
    w.viroDa().Text4->moveCursor(QTextCursor::Start);
    DropContact(w, QStringLiteral("North Mill Supplies"));
    const QString heading = QStringLiteral("North Mill Supplies\n12 Harbour Road\n\n\tDear Sir\n");
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Re") + heading);

    // Another value than the selected line, and the VirOda handle, change nothing.
    DropContact(w, QStringLiteral("Lee, Ann"));
    auto *handle = new QMimeData;
    handle->setData(QString::fromLatin1(viroda::ViroDaHandleMimeType), "VirOda");
    Drop(w, handle);
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("Re") + heading);

    // To-do lines dragged in append at the end on lines of their own, the last
    // without a line break, wherever they are dropped.
    reminders::Form3 *todo = ToDoListOf({QStringLiteral("Call the bank"), QStringLiteral("Buy stamps")});
    DragToDoLine(w, todo, 0);
    DragToDoLine(w, todo, 1);
    EXPECT_EQ(w.viroDa().Text4->toPlainText(),
              QStringLiteral("Re") + heading + QStringLiteral("\nCall the bank\nBuy stamps"));
    todo->close();

    // The toolbar command appends what the drop appends.
    w.viroDa().Text4->clear();
    w.KivToolbar_ButtonClick(QStringLiteral("Insert2"));
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), heading);
}

// A company name holding a comma is the company's: its heading is written.
TEST(ViroDaDrops, ACompanyWhoseNameHoldsACommaIsFound) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Company(QStringLiteral("Mill, Inc"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);
    w.phonebook().Command23_Click(12);  // M
    ASSERT_EQ(w.phonebook().List1->count(), 1);
    w.phonebook().List1->setCurrentRow(0);
    w.CreateBusinessLetter();
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().contains(QStringLiteral("Mill, Inc")))
        << w.viroDa().Text4->toPlainText().toStdString();
}

TEST(ViroDaDrops, LookupWithoutMatchAppendsNothing) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Company(QStringLiteral("Mill, Inc"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);
    w.phonebook().Command23_Click(12);  // M
    ASSERT_EQ(w.phonebook().List1->count(), 1);
    w.phonebook().List1->setCurrentRow(0);
    // Another copy replaced the book since the line was listed.
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Other"), QStringLiteral("Bo"))});
    w.CreateBusinessLetter();
    w.InsertFullEntryData();
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
    // No line selected: nothing either.
    w.phonebook().List1->clearSelection();
    DropContact(w, QString());
    w.InsertFullEntryData();
    EXPECT_TRUE(w.viroDa().Text4->toPlainText().isEmpty());
    EXPECT_EQ(w.viroDa().VirOdaChanged, 0);
}

TEST(ViroDaInsert, FullEntryDataWithAndWithoutPhones) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(),
                           {testsupport::With(testsupport::Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                                              books::Field::HomePhone, QStringLiteral("555-1"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);
    w.phonebook().Command23_Click(11);  // L
    w.phonebook().List1->setCurrentRow(0);
    Type(w, QStringLiteral("To:"));
    w.KivToolbar_ButtonClick(QStringLiteral("Insert1"));
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("To:Ann Lee\n"));
    CalendarHarness::set(QStringLiteral("LetterTel"), QStringLiteral("1"));
    w.InsertFullEntryData();
    EXPECT_EQ(w.viroDa().Text4->toPlainText(), QStringLiteral("To:Ann Lee\nAnn Lee\nHome Phone: 555-1\n"));
}

}  // namespace
