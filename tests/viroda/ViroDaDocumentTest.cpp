// The document's byte rules and the find rules, without a window.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/testsupport/TestSupport.h"
#include "viroda/rules/TextFind.h"
#include "viroda/rules/ViroDaDocument.h"

namespace {

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(ViroDaDocument, LoadsUpTo40000BytesAndRefusesMore) {
    QTemporaryDir dir;
    const Vesk::DocumentLoad full = Vesk::LoadDocument(WriteFile(dir, "full.txt", QByteArray(40000, 'x')));
    EXPECT_EQ(full.status, Vesk::DocumentLoad::Loaded);
    EXPECT_EQ(full.text.size(), 40000);
    const Vesk::DocumentLoad over = Vesk::LoadDocument(WriteFile(dir, "over.txt", QByteArray(40001, 'x')));
    EXPECT_EQ(over.status, Vesk::DocumentLoad::TooLarge);
    EXPECT_TRUE(over.text.isEmpty());
}

TEST(ViroDaDocument, ReadsWindows1252AndAnyLineEnd) {
    QTemporaryDir dir;
    const Vesk::DocumentLoad load = Vesk::LoadDocument(WriteFile(dir, "a.txt",
                                                                 QByteArray("Caf\xE9 \x80"
                                                                            "5\r\nna\xEFve\rend\n",
                                                                            19)));
    ASSERT_EQ(load.status, Vesk::DocumentLoad::Loaded);
    EXPECT_EQ(load.text, QStringLiteral("Caf\u00E9 \u20AC5\nna\u00EFve\nend\n"));
}

TEST(ViroDaDocument, MissingFileIsMadeEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phonelog.txt"));
    const Vesk::DocumentLoad load = Vesk::LoadDocument(path);
    EXPECT_EQ(load.status, Vesk::DocumentLoad::Loaded);
    EXPECT_TRUE(load.text.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST(ViroDaDocument, UnreadablePlaceFailsWithThePath) {
    const Vesk::DocumentLoad load = Vesk::LoadDocument(QStringLiteral("/nonexistent-folder/a.txt"));
    EXPECT_EQ(load.status, Vesk::DocumentLoad::Failed);
    EXPECT_TRUE(load.error.contains(QStringLiteral("/nonexistent-folder/a.txt")));
}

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
        bool lossy = !c.lossy;
        EXPECT_EQ(Vesk::DocumentBytes(c.text, &lossy), c.bytes);
        EXPECT_EQ(lossy, c.lossy);
    }
}

TEST(ViroDaDocument, OpenAndSaveAgainKeepsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.txt"));
    ASSERT_TRUE(Vesk::SaveDocument(path, QStringLiteral("Dear Ann,\n\nThanks.")));
    const QByteArray first = testsupport::ReadFileBytes(path);
    EXPECT_EQ(first, QByteArray("Dear Ann,\r\n\r\nThanks.\r\n"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Vesk::SaveDocument(path, Vesk::LoadDocument(path).text));
    EXPECT_EQ(testsupport::ReadFileBytes(path), first);
}

TEST(ViroDaDocument, UnwritablePlaceFailsAndSaysWhere) {
    QString error;
    EXPECT_FALSE(Vesk::SaveDocument(QStringLiteral("/nonexistent-folder/a.txt"), QStringLiteral("x"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent-folder/a.txt")));
}

TEST(ViroDaDocument, PositionsCountEachLineBreakAsTwo) {
    const QString editor = QStringLiteral("ab\ncd\n\ne");
    // Document text: a b CR LF c d CR LF CR LF e
    struct Case {
        int editor, document;
    } cases[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.editor);
        EXPECT_EQ(Vesk::DocumentPosition(editor, c.editor), c.document);
        EXPECT_EQ(Vesk::EditorPosition(editor, c.document), c.editor);
    }
    // Between CR and LF: before the break, or after it when rounding up.
    EXPECT_EQ(Vesk::EditorPosition(editor, 3), 2);
    EXPECT_EQ(Vesk::EditorPosition(editor, 3, true), 3);
    EXPECT_EQ(Vesk::EditorPosition(editor, 50), 8);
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
        EXPECT_EQ(Vesk::FindText(doc, c.search, c.matchCase, c.start), c.hit);
    }
    EXPECT_EQ(Vesk::FindText(QString(), QString(), false, 1), 0);
}

TEST(TextFind, StartsOfFindAndFindNext) {
    EXPECT_EQ(Vesk::FindStart(0), 1);
    EXPECT_EQ(Vesk::FindStart(7), 7);
    EXPECT_EQ(Vesk::FindNextStart(11), 10);
    EXPECT_EQ(Vesk::FindNextStart(1), 1);
    EXPECT_LT(Vesk::FindNextStart(0), 1);
}

TEST(TextFind, HitsPast32767AreFound) {
    const QString doc = QString(40000, QLatin1Char('x')) + QStringLiteral("end");
    EXPECT_EQ(Vesk::FindText(doc, QStringLiteral("end"), true, 35000), 40001);
}

}  // namespace
