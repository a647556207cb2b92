// The document's byte rules and the find rules, without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "common/EditConflict.h"
#include "platform/files/Paths.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"
#include "viroda/Form9.h"
#include "viroda/rules/TextFind.h"
#include "viroda/rules/ViroDaDocument.h"

using namespace viroda;

namespace {

// The QFile closes when it goes out of scope, so the bytes are on the disk before the path is
// handed to LoadDocument.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The limit counts bytes and includes 40000 itself; one byte more gives TooLarge and no text at
// all.
TEST(ViroDaDocument, LoadsUpTo40000BytesAndRefusesMore) {
    QTemporaryDir dir;
    const viroda::DocumentLoad full = viroda::LoadDocument(WriteFile(dir, "full.txt", QByteArray(40000, 'x')));
    EXPECT_EQ(full.status, viroda::DocumentLoad::Loaded);
    EXPECT_EQ(full.text.size(), 40000);
    const viroda::DocumentLoad over = viroda::LoadDocument(WriteFile(dir, "over.txt", QByteArray(40001, 'x')));
    EXPECT_EQ(over.status, viroda::DocumentLoad::TooLarge);
    EXPECT_TRUE(over.text.isEmpty());
}

// The literals are split so that the hex digit '5' is not read into the \x80 escape, and the
// length of 19 is given outright. CR LF, a lone CR and a lone LF each become one \n, and the bytes
// E9 and 80 read as é and € under Windows-1252.
TEST(ViroDaDocument, ReadsWindows1252AndAnyLineEnd) {
    QTemporaryDir dir;
    const viroda::DocumentLoad load = viroda::LoadDocument(WriteFile(dir, "a.txt",
                                                                 QByteArray("Caf\xE9 \x80"
                                                                            "5\r\nna\xEFve\rend\n",
                                                                            19)));
    ASSERT_EQ(load.status, viroda::DocumentLoad::Loaded);
    EXPECT_EQ(load.text, QStringLiteral("Caf\u00E9 \u20AC5\nna\u00EFve\nend\n"));
}

// A missing file loads as empty text, and the file is created on the disk.
TEST(ViroDaDocument, MissingFileIsMadeEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phonelog.txt"));
    const viroda::DocumentLoad load = viroda::LoadDocument(path);
    EXPECT_EQ(load.status, viroda::DocumentLoad::Loaded);
    EXPECT_TRUE(load.text.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST(ViroDaDocument, UnreadablePlaceFailsWithThePath) {
    const viroda::DocumentLoad load = viroda::LoadDocument(QStringLiteral("/nonexistent-folder/a.txt"));
    EXPECT_EQ(load.status, viroda::DocumentLoad::Failed);
    EXPECT_TRUE(load.error.contains(QStringLiteral("/nonexistent-folder/a.txt")));
}

// Text is stored with each \n as CR LF and exactly one CR LF at the end: one is added only when
// the text does not already end in a break, so "a\n\n" keeps its empty last line and an empty text
// gives just CR LF. The default encoding is Windows-1252; a character with no byte there is
// written as '?' and the save is flagged lossy.
TEST(ViroDaDocument, StoredBytesEndWithOneLineBreak) {
    struct Case {
        const char *name;
        QString text;
        QByteArray bytes;
        bool lossy;
    } cases[] = {
        {"empty", QString(), "\r\n", false},
        {"one line", QStringLiteral("Dear Ann"), "Dear Ann\r\n", false},
        {"already ends with a break", QStringLiteral("a\nb\n"), "a\r\nb\r\n", false},
        {"ends with an empty line", QStringLiteral("a\n\n"), "a\r\n\r\n", false},
        {"Windows-1252 letters", QStringLiteral("\u00E9\u20AC"), "\xE9\x80\r\n", false},
        {"a letter with no byte", QStringLiteral("\u4E2D"), "?\r\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts as the opposite of the expected value, so the check shows that
        // DocumentBytes sets it in both directions.
        bool lossy = !c.lossy;
        EXPECT_EQ(viroda::DocumentBytes(c.text, viroda::DocumentEncoding(), &lossy), c.bytes);
        EXPECT_EQ(lossy, c.lossy);
    }
}

// A byte order mark, when asked for, comes first, and each line break takes the width of the
// encoding: "a\n中" in UTF-16LE gives FF FE, then 61 00, 0D 00 0A 00, 2D 4E, 0D 00 0A 00, fourteen
// bytes in all, given with their length because of the NUL bytes. The "a" after the mark is its
// own literal so that it is not read into the \xBF escape.
TEST(ViroDaDocument, Utf8StoredBytesHoldEveryCharacter) {
    using E = filetext::Encoding;
    struct Case {
        const char *name;
        viroda::DocumentEncoding encoding;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"no mark", {E::Utf8, false}, QStringLiteral("\u4E2D\u00E9\n"), "\xE4\xB8\xAD\xC3\xA9\r\n"},
        {"with its mark", {E::Utf8, true}, QStringLiteral("a"), "\xEF\xBB\xBF" "a\r\n"},
        {"empty with its mark", {E::Utf8, true}, QString(), "\xEF\xBB\xBF\r\n"},
        {"beyond the first plane", {E::Utf8, false}, QString::fromUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80\r\n"},
        {"UTF-16: line breaks of two bytes", {E::Utf16LE, true}, QStringLiteral("a\n\u4E2D"),
         QByteArray("\xFF\xFE" "a\0\r\0\n\0\x2D\x4E\r\0\n\0", 14)},
        {"UTF-16 big-endian without a mark", {E::Utf16BE, false}, QStringLiteral("a"), QByteArray("\0a\0\r\0\n", 6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts true, so the check shows that an encoding holding every character clears
        // it.
        bool lossy = true;
        EXPECT_EQ(viroda::DocumentBytes(c.text, c.encoding, &lossy), c.bytes);
        EXPECT_FALSE(lossy);
    }
}

// Bytes are taken as UTF-8 only when they are valid UTF-8 and hold at least one byte above ASCII
// or a mark; plain ASCII and an empty file stay Windows-1252. Sequences that are cut short,
// overlong, surrogates or above U+10FFFF fall back to Windows-1252 one byte per character: E0 80
// AF reads as à € ¯. A mark followed by bytes that are not UTF-8 is recorded as a marked
// Windows-1252 file and left out of the text.
TEST(ViroDaDocument, EncodingIsUtf8OnlyForValidUtf8BeyondAscii) {
    using E = filetext::Encoding;
    const viroda::DocumentEncoding windows, windowsMarked{E::Windows1252, true}, utf8{E::Utf8, false},
        utf8Marked{E::Utf8, true};
    struct Case {
        const char *name;
        QByteArray bytes;
        viroda::DocumentEncoding encoding;
        QString text;
    } cases[] = {
        {"plain ASCII", "Dear Ann\r\n", windows, QStringLiteral("Dear Ann\n")},
        {"empty", "", windows, QString()},
        {"UTF-8 letters", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x93", utf8,
         QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln \u2013")},
        {"four-byte character", "\xF0\x9F\x98\x80", utf8, QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"mark and ASCII", "\xEF\xBB\xBFok", utf8Marked, QStringLiteral("ok")},
        {"mark alone", "\xEF\xBB\xBF", utf8Marked, QString()},
        {"Windows-1252 letters", "Caf\xE9 \x80", windows, QStringLiteral("Caf\u00E9 \u20AC")},
        {"Windows-1252 that starts like UTF-8", "\xC3 la", windows, QStringLiteral("\u00C3 la")},
        {"cut short at the end", "ok\xC3", windows, QStringLiteral("ok\u00C3")},
        {"overlong slash", "\xC0\xAF", windows, QStringLiteral("\u00C0\u00AF")},
        {"overlong three bytes", "\xE0\x80\xAF", windows, QStringLiteral("\u00E0\u20AC\u00AF")},
        {"surrogate", "\xED\xA0\x80", windows, QStringLiteral("\u00ED\u00A0\u20AC")},
        {"above U+10FFFF", "\xF4\x90\x80\x80", windows, QStringLiteral("\u00F4\u0090\u20AC\u20AC")},
        {"mark then Windows-1252: the mark kept apart", "\xEF\xBB\xBF\xE9",
         windowsMarked, QStringLiteral("\u00E9")},
    };
    // Every case writes over the same a.txt, so each load sees only that case's bytes.
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const viroda::DocumentLoad load = viroda::LoadDocument(WriteFile(dir, "a.txt", c.bytes));
        ASSERT_EQ(load.status, viroda::DocumentLoad::Loaded);
        EXPECT_EQ(load.encoding, c.encoding);
        EXPECT_EQ(load.text, c.text);
    }
}

// Loading and saving with the encoding and disk state the load returned gives back the same bytes,
// including a UTF-8 mark followed by Windows-1252 text and a file holding only the mark and a
// break.
TEST(ViroDaDocument, Utf8FileOpenedAndSavedAgainKeepsItsBytes) {
    const QByteArray files[] = {
        "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x93\r\n",
        "\xEF\xBB\xBF\xE7\x94\xB0\xE4\xB8\xAD\r\nSan\r\n",
        "\xEF\xBB\xBF\r\n",
        "\xEF\xBB\xBF" "Caf\xE9\r\n",
    };
    QTemporaryDir dir;
    for (const QByteArray &bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        const QString path = WriteFile(dir, "note.txt", bytes);
        const viroda::DocumentLoad load = viroda::LoadDocument(path);
        const viroda::DocumentSave save = viroda::SaveDocument(path, load.text, load.encoding, load.disk);
        ASSERT_EQ(save.status, viroda::DocumentSave::Saved) << save.error.toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
    }
}

// A UTF-16 file, of either byte order, with its mark or without, reads as its
// text and is saved back in its own form: every line break takes two bytes,
// and a text typed on is written the same way.
TEST(ViroDaDocument, Utf16FileOpenedAndSavedAgainKeepsItsBytes) {
    using testsupport::Utf16Bytes;
    // The text is written with CR LF but loads with \n; saving it puts CR LF back in the file's
    // own byte order and mark.
    const QString text = QStringLiteral("Dear Zo\u00EB,\r\n\r\n\u7530\u4E2D \u20AC5\r\n");
    const QString more = QStringLiteral("Bo \u0142\r\n");
    QTemporaryDir dir;
    for (const testsupport::Utf16Form &c : testsupport::Utf16Forms) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Utf16Bytes(text, c.order, c.mark);
        const QString path = WriteFile(dir, "note.txt", bytes);
        const viroda::DocumentLoad load = viroda::LoadDocument(path);
        ASSERT_EQ(load.status, viroda::DocumentLoad::Loaded);
        EXPECT_EQ(load.text, QStringLiteral("Dear Zo\u00EB,\n\n\u7530\u4E2D \u20AC5\n"));
        EXPECT_TRUE(load.exact);
        const viroda::DocumentSave save = viroda::SaveDocument(path, load.text, load.encoding, load.disk);
        ASSERT_EQ(save.status, viroda::DocumentSave::Saved) << save.error.toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
        // UTF-16 holds each of these characters, so nothing is named as lost.
        EXPECT_TRUE(viroda::CharactersOutside(load.text + more, load.encoding).isEmpty());
        // The second save passes the disk state of the first, so the file counts as unchanged
        // since it was known and is written without a question; the added line comes out in the
        // same UTF-16 form.
        ASSERT_EQ(
            viroda::SaveDocument(path, load.text + QStringLiteral("Bo \u0142\n"), load.encoding, save.disk).status,
            viroda::DocumentSave::Saved);
        EXPECT_EQ(testsupport::ReadFileBytes(path), Utf16Bytes(text + more, c.order, c.mark));
    }
}

// A file the box cannot show as it is, so that saving the text over it would
// change more than was typed, is told apart on loading.
TEST(ViroDaDocument, FilesTheBoxCannotShowAsTheyAreAreTold) {
    // Loads that would not give back the same bytes when saved are marked not exact: NUL bytes, a
    // byte Windows-1252 leaves undefined, UTF-16 that ends partway through a character, and the
    // line and paragraph separators that the box turns into line breaks.
    struct Case {
        const char *name;
        QByteArray bytes;
        bool exact;
    } cases[] = {
        {"Windows-1252 text", "Caf\xE9\r\n", true},
        {"UTF-8 text", "Caf\xC3\xA9\r\n", true},
        {"UTF-16 text", testsupport::Utf16Bytes("Caf\u00E9\r\n", testsupport::ByteOrder::Little, true), true},
        {"NUL bytes", QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xFF\xFF\xFF\0\0\0!", 20), false},
        {"a byte Windows-1252 leaves undefined", "Caf\x8F\r\n", false},
        {"UTF-16 broken off", QByteArray("\xFF\xFE" "a\0\x3D\xD8", 6), false},
        {"a line separator the box makes a line break", "a\xE2\x80\xA8" "b\r\n", false},
        {"a paragraph separator", "a\xE2\x80\xA9" "b\r\n", false},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const viroda::DocumentLoad load = viroda::LoadDocument(WriteFile(dir, "a.txt", c.bytes));
        ASSERT_EQ(load.status, viroda::DocumentLoad::Loaded);
        EXPECT_EQ(load.exact, c.exact);
    }
}

// CharactersOutside lists each character the encoding cannot hold once, in the order first met: in
// "Żółć ł 田" the ó is in Windows-1252, so it gives "Żłć田", without the second ł. A surrogate pair
// counts as one character, and the controls at the undefined Windows-1252 bytes count as held.
TEST(ViroDaDocument, CharactersOutsideTheEncodingAreNamedOnce) {
    using E = filetext::Encoding;
    struct Case {
        const char *name;
        viroda::DocumentEncoding encoding;
        QString text;
        QString outside;
    } cases[] = {
        {"Windows-1252 letters", {}, QStringLiteral("Caf\u00E9 \u20AC \u0160\n"), QString()},
        {"the undefined bytes' controls", {}, QStringLiteral("\u0081\u009D"), QString()},
        {"each once, in order", {}, QStringLiteral("\u017B\u00F3\u0142\u0107 \u0142 \u7530"),
         QStringLiteral("\u017B\u0142\u0107\u7530")},
        {"a pair of surrogates is one character", {}, QString::fromUtf8("a\xF0\x9F\x98\x80"),
         QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"UTF-8 holds them all", {E::Utf8, false}, QStringLiteral("\u017B\u7530") + QString::fromUtf8("\xF0\x9F\x98\x80"),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viroda::CharactersOutside(c.text, c.encoding), c.outside);
    }
}

// A first save with the default encoding and no known disk state adds CR LF breaks and a final
// break; three load-and-save rounds after it leave the bytes as they were, so the final break is
// not added again.
TEST(ViroDaDocument, OpenAndSaveAgainKeepsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.txt"));
    ASSERT_EQ(viroda::SaveDocument(path, QStringLiteral("Dear Ann,\n\nThanks."), {}, {}).status,
              viroda::DocumentSave::Saved);
    const QByteArray first = testsupport::ReadFileBytes(path);
    EXPECT_EQ(first, QByteArray("Dear Ann,\r\n\r\nThanks.\r\n"));
    for (int i = 0; i < 3; ++i) {
        const viroda::DocumentLoad load = viroda::LoadDocument(path);
        ASSERT_EQ(viroda::SaveDocument(path, load.text, load.encoding, load.disk).status, viroda::DocumentSave::Saved);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(path), first);
}

// A save removes what saves killed on the way left in its folder, and nothing
// another writer is writing.
TEST(ViroDaDocument, ASaveRemovesTheFileOfAKilledSaveAndNoOther) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.txt"));
    testsupport::ExpectOnlyAKilledWritersFileGoes(
        path, [&] { EXPECT_EQ(viroda::SaveDocument(path, QStringLiteral("Dear Ann,"), {}, {}).status, viroda::DocumentSave::Saved); });
    // The save that went through wrote its text with the trailing CR LF.
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("Dear Ann,\r\n"));
}

// What another program did to a file since it was read, from the bytes read
// and those on the disk now; the same bytes written again are no change.
TEST(ViroDaDocument, ChangesOnTheDiskAreToldByTheBytes) {
    // ChangeOnDisk compares the bytes read with those on the disk now. Equal bytes are Unchanged;
    // the bytes read followed by more are Appended, with the extra bytes given and the new whole
    // in change.now; any other difference, even a rewrite that kept the length or grew, is
    // Changed; a missing file is Removed.
    QTemporaryDir dir;
    const QByteArray read("12-Dec-26\t10:00 AM\tOutgoing\t555-1234\r\n");
    const struct {
        const char *why;
        std::optional<QByteArray> now;  // none: removed
        viroda::DiskChange::Kind kind;
        QByteArray appended;
    } cases[] = {
        {"untouched", read, viroda::DiskChange::Unchanged, {}},
        {"a line appended", read + "13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n", viroda::DiskChange::Appended,
         "13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n"},
        {"rewritten, same length", QByteArray(read).replace("1234", "9999"), viroda::DiskChange::Changed, {}},
        {"cut short", read.left(10), viroda::DiskChange::Changed, {}},
        {"emptied", QByteArray(), viroda::DiskChange::Changed, {}},
        {"changed and grown", "x" + read + "more\r\n", viroda::DiskChange::Changed, {}},
        {"removed", std::nullopt, viroda::DiskChange::Removed, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The file is written with the bytes read at the start of every case, so each case starts
        // from the same state.
        const QString path = WriteFile(dir, "log.txt", read);
        const viroda::DocumentLoad load = viroda::LoadDocument(path);
        ASSERT_EQ(load.status, viroda::DocumentLoad::Loaded);
        EXPECT_EQ(load.disk.bytes, read);
        if (c.now) {
            testsupport::WriteFileBytes(path, *c.now);
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        const viroda::DiskChange change = viroda::ChangeOnDisk(load.disk);
        EXPECT_EQ(change.kind, c.kind);
        EXPECT_EQ(change.appended, c.appended);
        if (c.kind == viroda::DiskChange::Appended) {
            EXPECT_EQ(change.now.bytes, *c.now);
        }
    }

    // A save leaves the bytes it wrote as those known.
    const QString path = dir.filePath(QStringLiteral("note.txt"));
    ASSERT_EQ(viroda::SaveDocument(path, QStringLiteral("Note"), {}, {}).status, viroda::DocumentSave::Saved);
    // SavedDocument gives the disk state of a text as saved, its final CR LF included, so writing
    // "Note\r\n" again is still no change.
    EXPECT_EQ(viroda::ChangeOnDisk(viroda::SavedDocument(path, QStringLiteral("Note"))).kind,
              viroda::DiskChange::Unchanged);
    testsupport::WriteFileBytes(path, "Note\r\n");
    EXPECT_EQ(viroda::ChangeOnDisk(viroda::SavedDocument(path, QStringLiteral("Note"))).kind,
              viroda::DiskChange::Unchanged);
}

// A save over the file the text was read from asks first when another
// program changed it since, in VirOda's words; only Yes writes, No keeps the
// file as the other program left it. The file as it was read, one removed
// since, and another file than the one read are saved without a question;
// lines the phone log took meanwhile join the text.
TEST(ViroDaDocument, ASaveOverAFileChangedSinceItWasReadAsksFirst) {
    const testsupport::TempHome home;
    paths::EnsureDataFolder();
    const QString note = home.root() + QStringLiteral("/note.txt");
    const QString log = telephony::PhoneLogFile();
    const QByteArray read("12-Dec-26\t10:00 AM\tOutgoing\t555-1234\r\n");
    const QString typed = QStringLiteral("Ann: 12-Dec-26\t10:00 AM\tOutgoing\t555-1234\n");
    const QByteArray mine("Ann: 12-Dec-26\t10:00 AM\tOutgoing\t555-1234\r\n");
    const QByteArray call("13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n");
    const struct {
        const char *why;
        QString path;
        std::optional<QByteArray> theirs;  // none: removed
        bool asked;
        QString savedTo;  // another file than the one read, when given
    } cases[] = {
        {"untouched", note, read, false, {}},
        {"rewritten, same length", note, QByteArray(read).replace("1234", "9999"), true, {}},
        {"a line appended", note, read + call, true, {}},
        {"emptied", note, QByteArray(), true, {}},
        {"replaced by a file of the same bytes", note, read, false, {}},
        {"removed", note, std::nullopt, false, {}},
        {"saved as another file", note, "Theirs\r\n", false, home.root() + QStringLiteral("/other.txt")},
        {"phone log rewritten", log, QByteArray(read).replace("Outgoing", "Incoming"), true, {}},
        {"phone log appended to", log, read + call, false, {}},
    };
    // Each case is run with No and then Yes as the answer; a case that asks no question runs only
    // the Yes pass, since its answer is not used.
    for (const auto &c : cases) {
        for (const int answer : {dialogs::vbNo, dialogs::vbYes}) {
            SCOPED_TRACE(testing::Message() << c.why << (answer == dialogs::vbYes ? ", Yes" : ", No"));
            if (!c.asked && answer == dialogs::vbNo) continue;
            testsupport::WriteFileBytes(c.path, read);
            const viroda::DocumentLoad load = viroda::LoadDocument(c.path);
            ASSERT_EQ(load.status, viroda::DocumentLoad::Loaded);
            // The file is removed before the other program's bytes are written, so "replaced by a
            // file of the same bytes" is a new file; that it asks nothing shows the change is
            // judged by the bytes alone.
            ASSERT_TRUE(QFile::remove(c.path));
            if (c.theirs) testsupport::WriteFileBytes(c.path, *c.theirs);
            const QString target = c.savedTo.isEmpty() ? c.path : c.savedTo;
            testsupport::ScriptedDialogs boxes;
            // An answer is queued only when a question is expected, and every box shown is
            // recorded, so a question asked in the other cases shows up in the count.
            if (c.asked) boxes.answer(answer);

            const viroda::DocumentSave save = viroda::SaveDocument(target, typed, load.encoding, load.disk);
            if (c.asked) {
                ASSERT_EQ(boxes.shown().size(), 1u);
                const dialogs::BoxRequest &box = boxes.shown().back();
                EXPECT_EQ(box.text, Vesk::ChangedOnDiskText(c.path));
                EXPECT_EQ(box.title, QStringLiteral("Changed Since You Opened It"));
                EXPECT_EQ(box.style, dialogs::vbYesNo | dialogs::vbExclamation);
            } else {
                EXPECT_TRUE(boxes.shown().empty());
            }
            // No gives Kept: the other program's bytes stay, and no hidden file is left in the
            // folder.
            if (answer == dialogs::vbNo) {
                EXPECT_EQ(save.status, viroda::DocumentSave::Kept);
                EXPECT_EQ(testsupport::ReadFileBytes(c.path), *c.theirs);
                EXPECT_EQ(QDir(QFileInfo(c.path).path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                          QStringList());
                continue;
            }
            ASSERT_EQ(save.status, viroda::DocumentSave::Saved) << save.error.toStdString();
            // Only the phone log appended to joins lines: its new call is returned as editor text
            // in save.joined and written after the typed text, so the file becomes mine + call.
            // Another file, or a log rewritten rather than appended to, is asked about instead.
            const bool joined = c.path == log && !c.asked;
            EXPECT_EQ(save.joined, joined ? viroda::EditorText(QString::fromLatin1(call)) : QString());
            EXPECT_EQ(testsupport::ReadFileBytes(target), joined ? mine + call : mine);
            // The disk state returned by the save names the file written and its bytes, so the
            // next save compares against what this one wrote.
            EXPECT_EQ(save.disk.path, target);
            EXPECT_EQ(save.disk.bytes, testsupport::ReadFileBytes(target));
            if (!c.savedTo.isEmpty()) {
                EXPECT_EQ(testsupport::ReadFileBytes(c.path), *c.theirs);
            }
            // Known as saved, the file is saved over again without a question.
            const QByteArray saved = testsupport::ReadFileBytes(target);
            EXPECT_EQ(viroda::SaveDocument(target, typed + save.joined, load.encoding, save.disk).status,
                      viroda::DocumentSave::Saved);
            EXPECT_EQ(testsupport::ReadFileBytes(target), saved);
            EXPECT_EQ(boxes.shown().size(), c.asked ? 1u : 0u);
            if (!c.savedTo.isEmpty()) {
                ASSERT_TRUE(QFile::remove(c.savedTo));
            }
        }
    }
}

// Appended lines start a line of their own after the text they join.
TEST(ViroDaDocument, AppendedLinesFollowTheTextOnALineOfTheirOwn) {
    // Appended bytes are read in the given encoding with CR LF made \n; a \n goes before them only
    // when the text is not empty and does not already end in a break: "a\nCalled back" gets one,
    // "a\n" does not.
    const QByteArray line("13-Dec-26\t09:05 PM\tIncoming\t555-0100\r\n");
    const QString shown = QStringLiteral("13-Dec-26\t09:05 PM\tIncoming\t555-0100\n");
    EXPECT_EQ(viroda::AppendedText(QString(), line, {}), shown);
    EXPECT_EQ(viroda::AppendedText(QStringLiteral("a\n"), line, {}), shown);
    EXPECT_EQ(viroda::AppendedText(QStringLiteral("a\nCalled back"), line, {}), QLatin1Char('\n') + shown);
    EXPECT_EQ(viroda::AppendedText(QStringLiteral("a"), QByteArray("Caf\xE9\r\n"), {}),
              QStringLiteral("\nCaf\u00E9\n"));
}

// The error names the file and says which folder is missing.
TEST(ViroDaDocument, UnwritablePlaceFailsAndSaysWhere) {
    const viroda::DocumentSave save =
        viroda::SaveDocument(QStringLiteral("/nonexistent-folder/a.txt"), QStringLiteral("x"), {}, {});
    EXPECT_EQ(save.status, viroda::DocumentSave::Failed);
    const QString &error = save.error;
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent-folder/a.txt")));
    EXPECT_TRUE(error.contains(QStringLiteral("the folder /nonexistent-folder does not exist"))) << error.toStdString();
}

// QProcess::execute returns the command's exit code, so true means mount ran and exited with 0.
bool Mount(const QStringList &arguments) {
    return QProcess::execute(QStringLiteral("mount"), arguments) == 0;
}

// Run on a small file system of its own by the test below.
TEST(ViroDaDocumentChild, FullDiskAndReadOnlyFolder) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) {
        GTEST_SKIP() << "run on its own file system by AFailedSaveLeavesTheFileAsItWas";
    }
    const QByteArray old("Dear Ann,\r\nthe old text.\r\n");
    const QString larger = QString(20000, QLatin1Char('n'));

    // A folder the program may write in.
    const QString open = mount + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkpath(open));
    const QString letter = open + QStringLiteral("/letter.txt");
    testsupport::WriteFileBytes(letter, old);

    // A folder whose permissions let no file be added, holding a file that can
    // be written.
    const QString closed = mount + QStringLiteral("/closed");
    ASSERT_TRUE(QDir().mkpath(closed));
    const QString owned = closed + QStringLiteral("/letter.txt");
    testsupport::WriteFileBytes(owned, old);
    ASSERT_TRUE(QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

    // A folder on a read-only mount holding a file that can be written: the
    // folder bound over itself read-only, the file bound over itself as it is.
    const QString locked = mount + QStringLiteral("/locked");
    // The folder is bound over itself and the file over itself, and then only the folder's mount
    // is made read-only; the file's own bind mount stays writable, as the open for reading and
    // writing below checks.
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString kept = locked + QStringLiteral("/letter.txt");
    testsupport::WriteFileBytes(kept, old);
    ASSERT_TRUE(Mount({QStringLiteral("--bind"), locked, locked}));
    ASSERT_TRUE(Mount({QStringLiteral("--bind"), kept, kept}));
    ASSERT_TRUE(Mount({QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), locked}));
    {
        QFile writable(kept);
        ASSERT_TRUE(writable.open(QIODevice::ReadWrite)) << "the file itself stays writable";
    }

    // The disk is filled before any case runs, so every save below has no room; BoundByPermissions
    // stays in scope for all of them.
    testsupport::FillDisk(mount);
    const testsupport::BoundByPermissions asAnyUser;
    struct Case {
        const char *name;
        QString path;
        QString reason;
    } cases[] = {
        {"a full disk", letter, QStringLiteral("No space left on device")},
        {"a folder closed by its permissions on a full disk", owned,
         QStringLiteral("the folder %1 is read-only").arg(closed)},
        {"a folder on a read-only mount on a full disk", kept, QStringLiteral("the folder %1 is read-only").arg(locked)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A text of 20000 characters, larger than the old file, fails in each folder. The error
        // starts with the path and its reason and ends saying the file is unchanged, the old bytes
        // stay, and the folder holds only letter.txt.
        const viroda::DocumentSave save = viroda::SaveDocument(c.path, larger, {}, {});
        EXPECT_EQ(save.status, viroda::DocumentSave::Failed);
        const QString &error = save.error;
        EXPECT_TRUE(error.startsWith(c.path + QStringLiteral(" cannot be written: ") + c.reason))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("The file on the disk is unchanged."))) << error.toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(c.path), old);
        EXPECT_EQ(QDir(QFileInfo(c.path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"letter.txt"});
    }

    // With room again, the save in the open folder goes through; the others
    // still refuse.
    ASSERT_TRUE(QFile::remove(mount + QStringLiteral("/filler")));
    // Once the filler is gone the open folder takes the save: 20000 n's and a CR LF. The closed
    // folder and the read-only mount still refuse, although their files themselves can be written.
    EXPECT_EQ(viroda::SaveDocument(letter, larger, {}, {}).status, viroda::DocumentSave::Saved);
    EXPECT_EQ(testsupport::ReadFileBytes(letter), larger.toLatin1() + "\r\n");
    for (const QString &refused : {owned, kept}) {
        EXPECT_EQ(viroda::SaveDocument(refused, larger, {}, {}).status, viroda::DocumentSave::Failed);
        EXPECT_EQ(testsupport::ReadFileBytes(refused), old);
    }
}

TEST(ViroDaDocumentDisks, AFailedSaveLeavesTheFileAsItWas) {
    // The child test is run by its full name on a small file system of its own.
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("ViroDaDocumentChild.FullDiskAndReadOnlyFolder"), 64);
}

// Run on a small file system of its own by the test below: documents and the
// signature, each saved small, middling and larger than the disk, onto a disk
// that is full.
TEST(ViroDaDocumentChild, SmallAndLargeSavesOnAFullDisk) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by NoSaveOnAFullDiskEmptiesTheFile";
    const testsupport::TempHome home;
    const QString data = testsupport::PutDataFolderIn(mount + QStringLiteral("/data"));
    const QString letter = mount + QStringLiteral("/letter.txt");
    // The signature file must lie inside the data folder moved onto the small disk, so that it too
    // is saved onto the full disk.
    const QString signature = viroda::SignatureFilePath();
    ASSERT_TRUE(signature.startsWith(data)) << signature.toStdString();
    const QByteArray old("Yours,\r\nthe old text.\r\n");
    for (const QString &path : {letter, signature}) testsupport::WriteFileBytes(path, old);
    testsupport::FillDisk(mount);

    struct Case {
        const char *name;
        QString path;
        int bytes;
    } cases[] = {
        {"a document of 200 bytes", letter, 200},          {"a document of 3,000 bytes", letter, 3000},
        {"a document past the disk", letter, 300000},      {"the signature of 200 bytes", signature, 200},
        {"the signature of 3,000 bytes", signature, 3000}, {"the signature past the disk", signature, 300000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two characters are left for the final CR LF, so each saved file would be exactly c.bytes
        // bytes: 198 + 2 = 200.
        const viroda::DocumentSave save = viroda::SaveDocument(c.path, QString(c.bytes - 2, QLatin1Char('n')), {}, {});
        EXPECT_EQ(save.status, viroda::DocumentSave::Failed);
        EXPECT_EQ(save.error,
                  c.path + QStringLiteral(" cannot be written: No space left on device. The file on the disk "
                                          "is unchanged."));
        EXPECT_EQ(testsupport::ReadFileBytes(c.path), old);
        // The file's name appears once in its folder: no second copy of it was left.
        EXPECT_EQ(QDir(QFileInfo(c.path).path())
                      .entryList(QDir::Files | QDir::Hidden | QDir::System)
                      .count(QFileInfo(c.path).fileName()),
                  1);
    }
    // Nothing of the failed saves is left beside the files.
    QStringList left = QDir(mount).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    // Only the filler and the letter remain on the mount, and the data folder holds only sig.txt,
    // so no failed save left a file behind.
    EXPECT_EQ(left, (QStringList{QStringLiteral("filler"), QStringLiteral("letter.txt")}));
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"sig.txt"});

    // With room again the same saves go through whole.
    ASSERT_TRUE(QFile::remove(mount + QStringLiteral("/filler")));
    // 198 characters plus CR LF come to the 200 bytes of the first case.
    for (const QString &path : {letter, signature}) {
        EXPECT_EQ(viroda::SaveDocument(path, QString(198, QLatin1Char('n')), {}, {}).status,
                  viroda::DocumentSave::Saved);
        EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray(198, 'n') + "\r\n");
    }
}

TEST(ViroDaDocumentDisks, NoSaveOnAFullDiskEmptiesTheFile) {
    testsupport::ExpectPassesOnSmallDisk(QStringLiteral("ViroDaDocumentChild.SmallAndLargeSavesOnAFullDisk"), 256);
}

// An editor position counts each break as one character and a document position counts it as two:
// editor 6, after "ab\ncd\n", is 6 + 2 = 8 in the document. The conversions go both ways through
// the same pairs.
TEST(ViroDaDocument, PositionsCountEachLineBreakAsTwo) {
    const QString editor = QStringLiteral("ab\ncd\n\ne");
    // Document text: a b CR LF c d CR LF CR LF e
    struct Case {
        int editor, document;
    } cases[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.editor);
        EXPECT_EQ(viroda::DocumentPosition(editor, c.editor), c.document);
        EXPECT_EQ(viroda::EditorPosition(editor, c.document), c.editor);
    }
    // Between CR and LF: before the break, or after it when rounding up.
    EXPECT_EQ(viroda::EditorPosition(editor, 3), 2);
    EXPECT_EQ(viroda::EditorPosition(editor, 3, true), 3);
    EXPECT_EQ(viroda::EditorPosition(editor, 50), 8);
}

// A search over the document text, as Find and Find Next run it.
TEST(TextFind, FindsFromTheGivenStart) {
    const QString doc = QStringLiteral("VirOda doc\r\nDOC Doc");
    struct Case {
        const char *name;
        QString search;
        bool matchCase;
        int start;
        int hit;
    } cases[] = {
        {"without case, from the start: the first doc", QStringLiteral("doc"), false, 1, 8},
        {"from the last character of that hit", QStringLiteral("doc"), false, 10, 13},
        {"after the line break", QStringLiteral("doc"), false, 14, 17},
        {"past the last one", QStringLiteral("doc"), false, 19, 0},
        {"with case", QStringLiteral("Doc"), true, 1, 17},
        {"blanks trimmed without case", QStringLiteral("  doc "), false, 1, 8},
        {"blanks kept with case", QStringLiteral(" doc"), true, 1, 7},
        {"CR LF counts as two", QStringLiteral("DOC"), true, 1, 13},
        {"empty text found at the start", QString(), false, 5, 5},
        {"blanks only without case", QStringLiteral("   "), false, 5, 5},
        {"start below 1 finds nothing", QStringLiteral("doc"), false, -1, 0},
        {"start past the end", QString(), false, 20, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viroda::FindText(doc, c.search, c.matchCase, c.start), c.hit);
    }
    EXPECT_EQ(viroda::FindText(QString(), QString(), false, 1), 0);
}

// FindStart turns 0 into 1 and leaves other positions as they are; FindNextStart steps back one,
// but not below 1 for 1; for 0 it gives a start below 1, which FindText finds nothing from.
TEST(TextFind, StartsOfFindAndFindNext) {
    EXPECT_EQ(viroda::FindStart(0), 1);
    EXPECT_EQ(viroda::FindStart(7), 7);
    EXPECT_EQ(viroda::FindNextStart(11), 10);
    EXPECT_EQ(viroda::FindNextStart(1), 1);
    EXPECT_LT(viroda::FindNextStart(0), 1);
}

// The hit at 40001 lies past 32767, so positions here are not held to that range.
TEST(TextFind, HitsPast32767AreFound) {
    const QString doc = QString(40000, QLatin1Char('x')) + QStringLiteral("end");
    EXPECT_EQ(viroda::FindText(doc, QStringLiteral("end"), true, 35000), 40001);
}

}  // namespace
