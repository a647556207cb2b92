// The export: the header and lines byte for byte, both books, quoting, fields
// never written, the questions and the file kept until the new one is complete,
// and the round trip through the import.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <csignal>
#include <cstring>

#include "books/rules/BookFile.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExportAddressBook.h"
#include "exchange/rules/DelimitedText.h"
#include "exchange/rules/ExportWriter.h"
#include "exchange/rules/TextImport.h"
#include "platform/text/Windows1252.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/SmallDisk.h"
#include "tests/testsupport/TestSupport.h"

using namespace Vesk;
using namespace exchange;
using DATAIMP::ExportAddressBook;
using testsupport::Company;
using testsupport::Person;
using testsupport::With;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace exportaddressbooktest {

namespace {

struct FakeHost : ExchangeHost {
    commondialog::CommonDialog dialog;
    void clearContactList() override {}
    commondialog::CommonDialog &commonDialog() override { return dialog; }
    planner::PlannerPane *plannerPane() override { return nullptr; }
};

const QByteArray kTabHeader =
    "Title\tFirst Name\tLast Name\tTitle\tCompany Name\tAddress 1\tAddress 2\tAddress 3\tAddress 4\tAddress 5\t"
    "Country\tPhone Number\tWork Number\tFax Number\tPager\tOther Phone Number\tE-Mail\tWeb Page\tNote\tClass\t"
    "Salutation\tDate Reference\tBirthday\t\tSpouse\r\n";

class Export : public ::testing::Test {
public:
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        yellow = home.dataFolder() + "/DATAY.RUQ";
        white = home.dataFolder() + "/DATAW.RUQ";
        target = home.root() + "/out.txt";
        SetSettingValue("Custom1", "StringValue", "  Birthday ", REG_SZ);
        SetHintSink([this](const QString &t) { hints << t; });
    }
    void TearDown() override { SetHintSink(nullptr); }
    // Answers: the file, both books?, tab?, and the typed separator when not tab.
    void answer(const QString &file, bool both, const QString &separator) {
        files.answerFile(file);
        boxes.answer(both ? dialogs::vbYes : dialogs::vbNo);
        boxes.answer(separator == "\t" ? dialogs::vbYes : dialogs::vbNo);
        if (separator != "\t") boxes.answerInput(separator);
    }

    // Exports the White Pages, tab-separated, over `file` that exists, and
    // answers the box that follows.
    void exportWhiteOver(const QString &file) {
        files.answerFile(file);
        boxes.answer(dialogs::vbYes);  // File Exists: replace it
        boxes.answer(dialogs::vbNo);   // the White Pages alone
        boxes.answer(dialogs::vbYes);  // tab-separated
        boxes.answer(dialogs::vbOK);
        ExportAddressBook(host, 2);
    }

    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    FakeHost host;
    QString yellow, white, target;
    QStringList hints;
};

TEST_F(Export, HeaderAndLinesByteForByte) {
    books::ContactRecord lee = With(With(Person("Lee", "Ann"), books::Field::Title, "Ms."), books::Field::FileAttachment, "/cv.pdf");
    lee.set(books::Field::PostalCode, "60601");
    lee.set(books::Field::CustomField1, "May 1");
    books::ContactRecord partial = books::ContactRecord();  // fields never written are zero bytes
    partial.set(books::Field::LastName, "Zed");
    testsupport::WriteBook(white, {lee, books::ContactRecord::DeletedMarker(), partial, Company("acme"),
                                   Person("DELETED", "X"), Person("Deleted", "Y"), books::ContactRecord::Blank()});
    answer(target, false, "\t");
    boxes.answer(dialogs::vbOK);
    ExportAddressBook(host, 2);
    EXPECT_EQ(files.shown()[0].kind, testsupport::ScriptedCommonDialog::Save);
    EXPECT_EQ(files.shown()[0].file.flags, 6158);
    // "DELETED" and "Deleted" alike mark a freed slot: the book lists neither.
    EXPECT_EQ(testsupport::ReadFileBytes(target), kTabHeader + "\t\t\t\tacme" + QByteArray(20, '\t') +
                                                      "\r\n" +  // company: empty last name
                                                      "Ms.\tAnn\tLee\t\t\t\t\t\t\t60601" + QByteArray(13, '\t') +
                                                      "May 1\t\t\r\n" + "\t\tZed" + QByteArray(22, '\t') + "\r\n");
    EXPECT_EQ(hints.first(), "Please Wait While Exporting... This can take a long time.");
    EXPECT_EQ(hints.last(), "Ruq Tavrel and K.I.V.");
    EXPECT_EQ(boxes.shown().back().title, "Export");
    EXPECT_EQ(boxes.shown().back().text, "3 entries of the White Pages were exported to \"" + target + "\".");
    EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbInformation);
}

TEST_F(Export, BothBooksTypedSeparatorAndQuoting) {
    testsupport::WriteBook(yellow, {Person("Young", "Al"), With(Company("Smith; Sons"), books::Field::Memo, "line\r\nbreak")});
    testsupport::WriteBook(white, {With(Person("Adams", "Wu"), books::Field::Memo, "say \"hi\"")});
    answer(target, true, " ; ");
    boxes.answer(dialogs::vbOK);
    ExportAddressBook(host, 2);
    EXPECT_EQ(boxes.shown().back().text,
              "2 entries of the Yellow Pages and 1 entry of the White Pages were exported to \"" + target + "\".");
    const QList<QByteArray> lines = testsupport::ReadFileBytes(target).split('\n');
    ASSERT_EQ(lines.size(), 6);  // header, 2 + 1 data lines (one holds a line break), and the end
    EXPECT_TRUE(lines[0].startsWith("Title;First Name;Last Name;Title;")) << "a typed separator, trimmed";
    EXPECT_TRUE(lines[0].contains(";Birthday;;Spouse\r"));
    EXPECT_EQ(lines[1], ";;;;\"Smith; Sons\"" + QByteArray(14, ';') + "\"line\r");
    EXPECT_EQ(lines[2], "break\";;;;;;\r");
    EXPECT_TRUE(lines[3].startsWith(";Al;Young;")) << "Yellow Pages first";
    EXPECT_TRUE(lines[4].startsWith(";Wu;Adams;")) << "then White Pages, each sorted by itself";
    EXPECT_TRUE(lines[4].contains(";\"say \"\"hi\"\"\";"));
}

// A typed separator that begins with a quotation mark would make lines no
// reader can split: it is refused, saying why, and asked for again; the
// separator then given is used. The rules refuse it too, writing nothing.
TEST_F(Export, ASeparatorBeginningWithAQuoteIsRefusedAndAskedAgain) {
    testsupport::WriteBook(white, {With(Person("Lee", "Ann"), books::Field::Memo, "say \"hi\"")});
    const QString refusal = "The separator cannot begin with a quotation mark (\"): a value that needs it is written "
                            "between quotation marks, and no program could tell those from the separator.";
    for (const char *typed : {"\"", "\";", " \"\" "}) {
        SCOPED_TRACE(typed);
        QFile::remove(target);
        const size_t before = boxes.shown().size();
        answer(target, false, typed);
        boxes.answer(dialogs::vbOK);  // the refusal
        boxes.answerInput(";");
        boxes.answer(dialogs::vbOK);  // the count
        ExportAddressBook(host, 2);
        const std::vector<dialogs::BoxRequest> &shown = boxes.shown();
        ASSERT_EQ(shown.size(), before + 6);
        EXPECT_EQ(shown[before + 3].text, refusal);
        EXPECT_EQ(shown[before + 3].title, "Export");
        EXPECT_EQ(shown[before + 3].icon(), dialogs::vbExclamation);
        EXPECT_TRUE(shown[before + 4].isInput);
        EXPECT_EQ(shown[before + 4].title, "Character");
        const QList<QByteArray> lines = testsupport::ReadFileBytes(target).split('\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[1].contains(";Ann;Lee;")) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(";\"say \"\"hi\"\"\";"));
    }

    // Cancelled when asked again: nothing is written.
    QFile::remove(target);
    answer(target, false, "\"");
    boxes.answer(dialogs::vbOK);
    boxes.answerInput("");
    ExportAddressBook(host, 2);
    EXPECT_FALSE(QFile::exists(target));

    testsupport::WriteFileBytes(target, "kept");
    for (const char *separator : {"\"", "\";", "\"\"", "\r\n", ";\n"}) {
        SCOPED_TRACE(separator);
        QString error;
        EXPECT_FALSE(WriteExportFile(target, separator, "", "", {white}, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(testsupport::ReadFileBytes(target), "kept");
    }
    // A quotation mark after the first character leaves every line readable.
    ASSERT_TRUE(WriteExportFile(target, ";\"", "", "", {white}, nullptr));
    const QByteArray file = testsupport::ReadFileBytes(target);
    exchange::DelimitedReader reader(std::string_view(file.constData(), static_cast<size_t>(file.size())), ";\"");
    std::vector<std::string> line;
    ASSERT_TRUE(reader.next(line, true));
    ASSERT_TRUE(reader.next(line));
    ASSERT_EQ(line.size(), static_cast<size_t>(ExportColumnCount));
    EXPECT_EQ(line[2], "Lee");
    EXPECT_EQ(line[18], "say \"hi\"");
}

TEST_F(Export, KeysWithCommasAndSharedKeysAreWrittenOnceEach) {
    testsupport::WriteBook(white, {Person("Lee", "Bo"), Company("Smith, Jones & Co"), Person("LEE", "bo"),
                                   Person("O'Neil, Jr", "Al"), Person("Abe", "Cy")});
    answer(target, false, "\t");
    boxes.answer(dialogs::vbOK);
    ExportAddressBook(host, 2);
    QStringList keys;
    for (const QByteArray &line : testsupport::ReadFileBytes(target).split('\n').mid(1, 5)) {
        const QList<QByteArray> v = line.split('\t');
        keys << QString::fromLatin1(v[2].isEmpty() ? v[4] : v[2] + "/" + v[1]);
    }
    EXPECT_EQ(keys, (QStringList{"Abe/Cy", "Lee/Bo", "LEE/bo", "O'Neil, Jr/Al", "Smith, Jones & Co"}));
}

TEST_F(Export, TheOldFileStaysUntilTheNewOneIsComplete) {
    testsupport::WriteBook(white, {Person("Lee", "Ann")});
    testsupport::WriteFileBytes(target, "old contents");

    // No to "File Exists" shows the dialog again; a cancel there ends the export.
    files.answerFile(target);
    boxes.answer(dialogs::vbNo);
    files.cancelNext();
    ExportAddressBook(host, 2);
    EXPECT_EQ(boxes.shown()[0].title, "File Exists");
    EXPECT_EQ(files.shown()[1].file.fileName, target) << "the dialog opens again with the name just chosen";

    // Yes, then an empty separator: nothing is written and the old file stays.
    files.answerFile(target);
    boxes.answer(dialogs::vbYes);
    boxes.answer(dialogs::vbNo);
    boxes.answer(dialogs::vbNo);
    boxes.answerInput("  ");
    ExportAddressBook(host, 2);
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old contents");
    EXPECT_EQ(hints.last(), "Ruq Tavrel and K.I.V.");

    // Yes, then a failing write: reported, and the old file as it was.
    files.answerFile(target);
    boxes.answer(dialogs::vbYes);
    boxes.answer(dialogs::vbNo);
    boxes.answer(dialogs::vbYes);
    SetSettingValue("White", "StringValue", home.root() + "/no/such/folder", REG_SZ);
    boxes.answer(dialogs::vbOK);
    ExportAddressBook(host, 2);
    EXPECT_EQ(boxes.shown().back().title, "Export");
    EXPECT_TRUE(boxes.shown().back().text.contains("no/such/folder")) << boxes.shown().back().text.toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old contents");

    // A target folder that does not exist.
    SetSettingValue("White", "StringValue", "", REG_SZ);
    answer(home.root() + "/missing/out.txt", false, "\t");
    boxes.answer(dialogs::vbOK);
    ExportAddressBook(host, 2);
    EXPECT_TRUE(boxes.shown().back().text.contains("cannot be written")) << boxes.shown().back().text.toStdString();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(files.pending(), 0);
}

// The disk refusing part of the file: reported with its reason, and the old file
// as it was.
TEST_F(Export, AWriteRefusedMidwayLeavesTheOldFile) {
    std::vector<books::ContactRecord> book;
    for (int i = 0; i < 200; ++i) book.push_back(Person(QStringLiteral("Name%1").arg(i), "Ann"));
    testsupport::WriteBook(white, book);
    testsupport::WriteFileBytes(target, "old contents");
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    const struct rlimit before = limit;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 3000;
    setrlimit(RLIMIT_FSIZE, &limit);
    QString error;
    const bool written = WriteExportFile(target, "\t", "", "", {white}, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(target) && error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << error.toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old contents");
    EXPECT_EQ(QDir(home.root()).entryList({"out.txt*"}, QDir::Files | QDir::Hidden), QStringList{"out.txt"})
        << "no temporary file left";
}

// A book that cannot be read to its end is not exported in part: the export
// fails and the old file stays.
TEST_F(Export, ABookReadOnlyInPartIsNotExported) {
    testsupport::WriteBook(white, {Person("Lee", "Ann"), Person("Ng", "Bo")});
    testsupport::WriteFileBytes(target, "old contents");
    boxes.answer(dialogs::vbOK);  // the book's own report of the failed read
    books::BookFileCallsInUse().pread = [](int fd, void *buf, size_t count, off_t at) -> ssize_t {
        if (at > 0) {
            errno = EIO;
            return -1;
        }
        return ::pread(fd, buf, std::min<size_t>(count, books::RecordLength), at);
    };
    QString error;
    const bool written = WriteExportFile(target, "\t", "", "", {white}, &error);
    books::ResetBookFileCalls();
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(white)) << error.toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old contents");
}

// The second book is read while the first is written; when it cannot be read
// through, it is told once, as when read alone, and nothing is written.
TEST_F(Export, ASecondBookReadOnlyInPartIsNotExported) {
    testsupport::WriteBook(yellow, {Person("Young", "Al")});
    testsupport::WriteBook(white, {Person("Lee", "Ann"), Person("Ng", "Bo")});
    testsupport::WriteFileBytes(target, "old contents");
    boxes.answer(dialogs::vbOK);  // the book's own report of the failed read
    const QString whitePath = QFileInfo(white).canonicalFilePath();
    books::BookFileCallsInUse().pread = [whitePath](int fd, void *buf, size_t count, off_t at) -> ssize_t {
        if (QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget() != whitePath)
            return ::pread(fd, buf, count, at);
        if (at > 0) {
            errno = EIO;
            return -1;
        }
        return ::pread(fd, buf, std::min<size_t>(count, books::RecordLength), at);
    };
    QString error;
    const bool written = WriteExportFile(target, "\t", "", "", {yellow, white}, &error);
    books::ResetBookFileCalls();
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(white)) << error.toStdString();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old contents");
}

// A value is quoted when it holds any character of the separator, so a value
// that begins or ends with part of a separator of several characters cannot run
// into the separator beside it; one that holds none of them stands as it is.
TEST_F(Export, ValuesWithPartsOfTheSeparatorAreQuoted) {
    struct Case {
        const char *name;
        QByteArray separator, value, written;
    } cases[] = {
        {"ends with part", ";;", "ends;", "\"ends;\""},
        {"starts with part", ";;", ";starts", "\";starts\""},
        {"holds part", ";;", "a;b", "\"a;b\""},
        {"holds the second character", "|;", "a;b", "\"a;b\""},
        {"holds none", ";;", "plain, text", "plain, text"},
        {"one character", ",", "a;b", "a;b"},
        {"quote", "\t", "say \"hi\"", "\"say \"\"hi\"\"\""},
    };
    for (const Case &c : cases) EXPECT_EQ(ExportValue(c.value, c.separator), c.written) << c.name;

    // Read back by the import, each value whole, in each column. Separators of
    // one, two and three distinct characters take different ways through a line.
    const QStringList values{"ends;", ";starts", "mid;dle|x", "a:b", "plain", "|"};
    std::vector<books::ContactRecord> book;
    for (int i = 0; i < values.size(); ++i)
        book.push_back(With(With(Person(QStringLiteral("N%1").arg(i), values[i]), books::Field::Memo, values[i]),
                            books::Field::SpouseName, values[i]));
    testsupport::WriteBook(white, book);
    for (const char *separator : {";", ";;", "|;", "|;:"}) {
        SCOPED_TRACE(separator);
        ASSERT_TRUE(WriteExportFile(target, separator, "", "", {white}, nullptr));
        const QByteArray file = testsupport::ReadFileBytes(target);
        exchange::DelimitedReader reader(std::string_view(file.constData(), static_cast<size_t>(file.size())),
                                         separator);
        std::vector<std::string> line;
        ASSERT_TRUE(reader.next(line, true));
        for (int i = 0; i < values.size(); ++i) {
            ASSERT_TRUE(reader.next(line));
            ASSERT_EQ(line.size(), static_cast<size_t>(ExportColumnCount));
            EXPECT_EQ(line[1], values[i].toStdString());
            EXPECT_EQ(line[18], values[i].toStdString());
            EXPECT_EQ(line[24], values[i].toStdString());
        }
    }
}

// What the export writes the import reads back whole, and the other way round:
// both take the book's own test of a freed slot, so a last name of "Deleted" in
// any letter case is neither written nor stored, while a name that only begins
// with the word and a company of that name go through.
TEST_F(Export, ExportAndImportAgreeOnTheFreedSlotMark) {
    books::ContactRecord zeroPadded = books::ContactRecord();
    zeroPadded.set(books::Field::LastName, "Deleted");
    testsupport::WriteBook(
        white, {Person("Lee", "Ann"), Person("Deleted", "Bo"), Person("deleted", "Cy"), books::ContactRecord::DeletedMarker(),
                Person("Deletedson", "Di"), Company("Deleted"), zeroPadded});
    answer(target, false, ",");
    boxes.answer(dialogs::vbOK);
    ExportAddressBook(host, 2);
    const int listed = books::EntryCount(white);
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(boxes.shown().back().text,
              QStringLiteral("3 entries of the White Pages were exported to \"%1\".").arg(target));

    ImportAnswers a;
    for (int q = 0; q < QuestionCount; ++q) a.choice(static_cast<Question>(q)) = "25";
    a.FieldFirstName = "1";
    a.FieldLastName = "2";
    a.FieldCompany = "4";
    auto source = ReadTextSource(target, ",");
    ASSERT_TRUE(source.has_value());
    const QString back = home.root() + "/back.RUQ";
    const ImportResult r = ImportTextSource(*source, ",", ResolveTextAnswers(a, 24), back);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, listed) << "every line written is stored";
    EXPECT_EQ(r.counts.skipped + r.counts.skippedDeleted, 0);
    EXPECT_EQ(testsupport::LiveKeys(back), (QStringList{"Deleted", "Deletedson, Di", "Lee, Ann"}));
}

// A generated book of `count` entries (names with commas and quotes, memos with
// line breaks, accented letters, fields at their full width) exported and imported
// into an empty book gives back every field the export writes and the import maps,
// whole: no value cut, no line split, no column shifted.
void RoundTrip(Export &t, int count) {
    QRandomGenerator rng(99);
    auto text = [&](int width) {
        static const QString alphabet = QStringLiteral("abcXYZ ,;\"'\tÉéüßÿ€-");
        QString s;
        const int len = rng.bounded(3) == 0 ? width : static_cast<int>(rng.bounded(width + 1));
        for (int i = 0; i < len; ++i) s += alphabet[rng.bounded(alphabet.size())];
        if (width >= 200 && rng.bounded(2)) s.replace(width / 2, 2, "\r\n");
        return s.trimmed();
    };
    const books::Field mapped[] = {books::Field::Title,        books::Field::FirstName,    books::Field::LastName,     books::Field::JobTitle,
                            books::Field::Company,      books::Field::Address1,     books::Field::Address2,     books::Field::Address3,
                            books::Field::Country,      books::Field::HomePhone,    books::Field::WorkPhone,    books::Field::FaxNumber,
                            books::Field::PagerNumber,  books::Field::OtherPhone,   books::Field::EMailAddress, books::Field::WebPage,
                            books::Field::Memo,         books::Field::Class,        books::Field::Salutation,   books::Field::DateReference,
                            books::Field::CustomField1, books::Field::CustomField2, books::Field::SpouseName};
    std::vector<books::ContactRecord> book;
    book.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        books::ContactRecord r = books::ContactRecord::Blank();
        for (books::Field f : mapped) r.set(f, text(Spec(f).width));
        // Distinct names, each at its field's full width now and then.
        r.set(books::Field::LastName, QStringLiteral("N%1,").arg(i) + text(20));
        book.push_back(r);
    }
    testsupport::WriteBook(t.white, book);
    t.answer(t.target, false, ",");
    t.boxes.answer(dialogs::vbOK);
    ExportAddressBook(t.host, 2);
    EXPECT_EQ(t.boxes.shown().back().text,
              QStringLiteral("%1 entries of the White Pages were exported to \"%2\".").arg(count).arg(t.target));

    // Columns of the export file by their place in the header.
    ImportAnswers a;
    const int columns[] = {0,  1,  2,  3,  4,  5,  -1, -1, -1, -1, 10, 7,  11,
                           12, 14, 13, 15, 16, 18, 20, 19, 21, 22, 23, 24, 17};
    for (int q = 0; q < QuestionCount; ++q)
        a.choice(static_cast<Question>(q)) = QString::number(columns[q] < 0 ? 25 : columns[q]);
    a.FieldCityStateZip = "6";
    a.FieldAddress2 = "7";
    a.SplitAddressAnswer = 7;
    auto source = ReadTextSource(t.target, ",");
    ASSERT_TRUE(source.has_value());
    const QString back = t.home.root() + "/back.RUQ";
    const ImportResult r = ImportTextSource(*source, ",", ResolveTextAnswers(a, 24), back);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.counts.added, count);

    std::map<QString, books::ContactRecord> byKey;
    auto imported = books::BookFile::Open(back, books::BookFile::Mode::Read);
    imported->forEach([&](int, books::RecordView v) {
        byKey.emplace(ContactKey(v), books::ContactRecord(v));
        return true;
    });
    ASSERT_EQ(byKey.size(), book.size());
    int differing = 0;
    for (const books::ContactRecord &orig : book) {
        const books::ContactRecord &got = byKey.at(ContactKey(orig));
        for (books::Field f : mapped)
            if (got.get(f) != orig.get(f) && ++differing <= 10) {
                ADD_FAILURE() << Spec(f).name << " of " << ContactKey(orig).toStdString() << ": "
                              << got.get(f).toStdString() << " != " << orig.get(f).toStdString();
            }
    }
    EXPECT_EQ(differing, 0) << "fields changed on the way";
}

// Exports one after another reuse the memory of the last: nothing of an earlier
// export carries into a later one, whichever book comes where and whatever the
// separator. A book whose lines fill more than one block of text comes first,
// then last, then alone with a small one.
TEST_F(Export, AnExportCarriesNothingOfTheOneBefore) {
    std::vector<books::ContactRecord> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back(With(Person(QStringLiteral("Many%1").arg(i, 4, 10, QChar(u'0')), "Al"), books::Field::Memo,
                            QString(240, QChar(u'a' + i % 26))));
    testsupport::WriteBook(yellow, many);
    testsupport::WriteBook(white, {Person("Lee", "Bo"), Company("Acme")});
    const auto exported = [&](const QString &separator, const QStringList &books) {
        QString error;
        EXPECT_TRUE(WriteExportFile(target, separator, "C1", "C2", books, &error)) << error.toStdString();
        return testsupport::ReadFileBytes(target);
    };
    const QByteArray both = exported("\t", {yellow, white});
    const QByteArray header = ExportHeader("\t", "C1", "C2");
    const QByteArray whiteLines = "\t\t\t\tAcme" + QByteArray(20, '\t') + "\r\n" + "\tBo\tLee" + QByteArray(22, '\t') + "\r\n";
    ASSERT_TRUE(both.startsWith(header));
    ASSERT_TRUE(both.endsWith(whiteLines));
    const QByteArray yellowLines = both.mid(header.size(), both.size() - header.size() - whiteLines.size());
    EXPECT_EQ(yellowLines.count('\n'), 5000);
    EXPECT_TRUE(yellowLines.startsWith("\tAl\tMany0000\t"));
    EXPECT_TRUE(yellowLines.endsWith(QByteArray(240, static_cast<char>('a' + 4999 % 26)) + QByteArray(6, '\t') + "\r\n"));

    QByteArray whiteBySemicolon = whiteLines;
    whiteBySemicolon.replace('\t', ';');
    EXPECT_EQ(exported(";", {white}), ExportHeader(";", "C1", "C2") + whiteBySemicolon);
    EXPECT_EQ(exported("\t", {white, yellow}), header + whiteLines + yellowLines);
    EXPECT_EQ(exported("\t", {yellow, white}), both);
}

TEST_F(Export, RoundTripThroughTheImport) {
    RoundTrip(*this, 2000);
}

// The same with a book of 30,000 entries; about a minute under the sanitizers, so
// run on demand: test_exchange --gtest_also_run_disabled_tests --gtest_filter='*RoundTripOf30000*'
TEST_F(Export, DISABLED_RoundTripOf30000Entries) {
    RoundTrip(*this, 30000);
}

// The main window's export command exports the book its phonebook shows when
// the user declines both books.
// An export chosen over a file the user made read-only is refused in those
// words, by root as by anyone, and the file keeps its bytes and permissions.
TEST_F(Export, AnExportOverAReadOnlyFileIsRefusedAndTheFileKept) {
    testsupport::WriteBook(white, {Person("Lee", "Ann")});
    const QByteArray old("an earlier export\r\n");
    for (const int mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << mode);
        testsupport::WriteFileWithMode(target, old, mode);
        exportWhiteOver(target);
        EXPECT_EQ(boxes.shown().back().title, "Export");
        EXPECT_EQ(boxes.shown().back().text,
                  QStringLiteral("%1 cannot be written: the file is read-only. The file on the disk is unchanged.")
                      .arg(target));
        EXPECT_EQ(testsupport::ReadFileBytes(target), old);
        EXPECT_EQ(testsupport::ModeOf(target), mode);
        EXPECT_EQ(QDir(home.root()).entryList({".out.txt.*"}, QDir::Files | QDir::Hidden), QStringList());
    }
    EXPECT_EQ(boxes.pending(), 0);
}

// An export removes what exports killed on the way left in its folder, and
// nothing another writer is writing.
TEST_F(Export, AnExportRemovesTheFileOfAKilledExportAndNoOther) {
    testsupport::WriteBook(white, {Person("Lee", "Ann")});
    testsupport::ExpectOnlyAKilledWritersFileGoes(target, [&] {
        QString error;
        EXPECT_TRUE(WriteExportFile(target, "\t", "", "", {white}, &error)) << error.toStdString();
    });
    EXPECT_TRUE(testsupport::ReadFileBytes(target).contains("\tAnn\tLee\t"));
}

// A folder others can write to holds a link named as the export, leading to a
// private file of the user's. A link another user put there is refused in the
// Export box naming it and the file it leads to keeps its bytes; the user's own
// link is followed and the export written into the file it leads to.
TEST_F(Export, AnExportFollowsALinkInAFolderOthersCanWriteOnlyWhenItIsTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    testsupport::WriteBook(white, {Person("Lee", "Ann")});
    const QString precious = home.root() + "/precious.txt";
    const QByteArray kept("my own notes\r\n");
    for (const int folderMode : {0777, 01777}) {
        const QString link =
            testsupport::MakeSharedFolder(home.root(), QString::number(folderMode, 8), folderMode) + "/out.txt";
        for (const bool nobodys : {true, false}) {
            SCOPED_TRACE(testing::Message() << "folder 0" << std::oct << folderMode
                                            << (nobodys ? ", another user's link" : ", the user's link"));
            testsupport::WriteFileWithMode(precious, kept, 0600);
            testsupport::PlantLink(precious, link, nobodys ? testsupport::OtherUser : ::geteuid());
            exportWhiteOver(link);
            const dialogs::BoxRequest &box = boxes.shown().back();
            EXPECT_EQ(box.title, "Export");
            if (nobodys) {
                EXPECT_TRUE(box.text.startsWith(
                    QStringLiteral("%1 cannot be written: it is a link that belongs to another user (\"nobody\"), in a "
                                   "folder others can write to.")
                        .arg(link)))
                    << box.text.toStdString();
                EXPECT_TRUE(box.text.endsWith("The file on the disk is unchanged.")) << box.text.toStdString();
                EXPECT_EQ(testsupport::ReadFileBytes(precious), kept);
            } else {
                EXPECT_EQ(box.text, "1 entry of the White Pages was exported to \"" + link + "\".");
                EXPECT_TRUE(testsupport::ReadFileBytes(precious).startsWith(kTabHeader));
            }
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(testsupport::ModeOf(precious), 0600);
        }
    }
    EXPECT_EQ(boxes.pending(), 0);
}

TEST(ExportCommand, ExportsTheBookTheMainWindowShows) {
    harness::CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {Person("Young", "Al")});
    testsupport::WriteBook(h.whitePath(), {Person("Wong", "Wu")});
    shell::Calendar &w = h.start();
    w.phonebook().SwitchToWhitePages();
    const QString target = h.home.root() + "/out.txt";
    h.commonDialogs.answerFile(target);
    h.boxes.answer(dialogs::vbNo);   // not both books
    h.boxes.answer(dialogs::vbYes);  // tab-delimited
    h.boxes.answer(dialogs::vbOK);
    w.ExportAddressBook();
    const QByteArray written = testsupport::ReadFileBytes(target);
    EXPECT_TRUE(written.contains("Wu\tWong")) << written.toStdString();
    EXPECT_FALSE(written.contains("Young"));
    EXPECT_EQ(h.boxes.shown().back().text, "1 entry of the White Pages was exported to \"" + target + "\".");
}

// Run on a small file system of its own by the test below: an export of one
// entry and one larger than the disk, over an earlier file on a disk that is full.
TEST(ExportFullDiskChild, AnExportTheDiskRefusesLeavesTheEarlierFile) {
    const QString mount = testsupport::SmallDiskMount();
    if (mount.isEmpty()) GTEST_SKIP() << "run on its own file system by AnExportOnAFullDiskKeepsTheEarlierFile";
    testsupport::TempHome home;
    QDir().mkpath(home.dataFolder());
    const QString small = home.dataFolder() + "/DATAY.RUQ", large = home.dataFolder() + "/DATAW.RUQ";
    testsupport::WriteBook(small, {Person("Lee", "Ann")});
    testsupport::WriteBook(large, std::vector<books::ContactRecord>(3000, With(Person("Lee", "Ann"), books::Field::Memo,
                                                                               "met in Oslo at the spring fair")));
    const QString target = mount + "/out.txt";
    const QByteArray earlier("an earlier export\r\n");
    testsupport::WriteFileBytes(target, earlier);
    testsupport::FillDisk(mount);

    struct Case {
        const char *name;
        QString book;
    } cases[] = {{"one entry", small}, {"more than the disk holds", large}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WriteExportFile(target, "\t", "", "", {c.book}, &error));
        EXPECT_EQ(error,
                  QStringLiteral("%1 cannot be written: No space left on device. The file on the disk is unchanged.")
                      .arg(target));
        EXPECT_EQ(testsupport::ReadFileBytes(target), earlier);
    }
    QStringList left = QDir(mount).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, (QStringList{"filler", "out.txt"}));
}

TEST(ExportFullDisk, AnExportOnAFullDiskKeepsTheEarlierFile) {
    testsupport::ExpectPassesOnSmallDisk("ExportFullDiskChild.AnExportTheDiskRefusesLeavesTheEarlierFile", 256);
}

}  // namespace

}  // namespace exportaddressbooktest
