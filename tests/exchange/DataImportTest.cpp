// The import wizard as a user drives it: the file dialog, the questions answered
// by double-clicks on the real list, the "Separate?" branch, the import into the
// chosen book, and the files and answers that end it early.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "books/rules/BookFile.h"
#include "exchange/DataImport.h"
#include "exchange/ExchangeHost.h"
#include "exchange/rules/ImportAnswers.h"
#include "exchange/rules/ImportStore.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/ScriptedCommonDialog.h"
#include "tests/testsupport/TestSupport.h"

using namespace exchange;

// The test build compiles several files as one: this file's helpers and tests
// keep to a namespace of their own.
namespace dataimporttest {

namespace {

struct FakeHost : ExchangeHost {
    int clears = 0;
    commondialog::CommonDialog dialog;
    void clearContactList() override { ++clears; }
    commondialog::CommonDialog &commonDialog() override { return dialog; }
    planner::PlannerPane *plannerPane() override { return nullptr; }
};

class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(home.dataFolder());
        source = home.root() + QStringLiteral("/contacts.CSV");
    }
    void TearDown() override { delete DataImport::Existing(); }
    void write(const QByteArray &bytes) {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    DataImport *open() {
        files.answerFile(source);
        return DataImport::Open(&host);
    }
    // A double-click on the row whose text is `text`.
    void pick(DataImport *w, const QString &text) { testsupport::DoubleClickRow(w->List1, text); }
    // Every question answered: the names, the company, one combined city line,
    // "None" for the rest; the import button is then enabled.
    void answerAll(DataImport *w) {
        for (const char *c : {"Title", "Title", "First", "Last", "None", "Company"}) pick(w, c);
        boxes.answer(dialogs::vbNo);  // one column holds city, state and zip code
        pick(w, "Street");
        pick(w, "City");
        for (int step = 11; step <= 26; ++step) {
            if (step == 26) boxes.answer(dialogs::vbOK);
            pick(w, "None");
        }
    }
    QStringList rows(DataImport *w) {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
        return out;
    }

    testsupport::TempHome home;
    testsupport::ScriptedDialogs boxes;
    testsupport::ScriptedCommonDialog files;
    FakeHost host;
    QString source;
};

const QByteArray kFile =
    "Title,First,Last,Company,Street,City,State,Zip,Phone\r\n"
    "Ms.,Ann,Lee,Acme,1 Elm St,Chicago,IL,60601,555-0101\r\n"
    "Mr.,Bo,Ng,,2 Oak Ave,Boston,MA,02101,555-0102\r\n";

TEST_F(Wizard, TextSourceQuestionsThenImportIntoTheWhitePages) {
    write(kFile);
    boxes.answer(dialogs::vbNo);  // comma-delimited
    DataImport *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes.shown()[0].title, "Tab or Comma Delimited?");
    EXPECT_EQ(files.shown()[0].file.title, "Please select a file for import:");
    EXPECT_EQ(w->windowTitle(), "Import Wizard");
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->Command3->isVisibleTo(w));
    EXPECT_FALSE(w->Command2->isVisibleTo(w));
    const QStringList columns{"Title", "First", "Last", "Company", "Street", "City", "State", "Zip", "Phone"};
    EXPECT_EQ(rows(w), columns + QStringList{"None"});
    EXPECT_EQ(w->Label2->text(), "Which field represents the title (i.e. Mr.) field?");

    QTest::keyClick(w->List1, Qt::Key_Shift);  // a modifier alone answers nothing
    pick(w, "Phone");
    EXPECT_EQ(w->answers().ImportStep, 1) << "the first double-click only counts";
    EXPECT_EQ(w->Label2->text(), "Which field represents the title (i.e. Mr.) field?");
    pick(w, "Title");
    EXPECT_EQ(w->answers().Answers.FieldTitle, " 0");
    EXPECT_EQ(rows(w), columns) << "no None for the first name";
    EXPECT_TRUE(w->Label2->text().contains("first name field"));
    pick(w, "First");
    pick(w, "Last");
    EXPECT_EQ(rows(w).last(), "None");
    pick(w, "None");  // occupation
    EXPECT_EQ(w->answers().Answers.FieldJobTitle, " 9");
    EXPECT_EQ(rows(w), columns) << "no None for the company";
    pick(w, "Company");
    boxes.answer(dialogs::vbYes);
    pick(w, "Street");
    EXPECT_EQ(boxes.shown().back().title, "Separate?");
    EXPECT_TRUE(w->Label2->text().contains("the city field"));
    pick(w, "City");
    pick(w, "State");
    pick(w, "Zip");
    EXPECT_EQ(w->answers().ImportStep, 10);
    EXPECT_TRUE(w->Label2->text().contains("country field"));
    pick(w, "None");   // country
    pick(w, "None");   // additional address
    pick(w, "Phone");  // home phone
    for (int step = 14; step <= 26; ++step) {
        if (step == 26) boxes.answer(dialogs::vbOK);
        EXPECT_FALSE(w->Command3->isEnabled());
        pick(w, "None");
    }
    EXPECT_EQ(boxes.shown().back().text, "Press the Import Button to begin importing.");
    EXPECT_TRUE(w->Command3->isEnabled());
    EXPECT_EQ(w->answers().Answers.FieldHomePhone, " 8");
    EXPECT_EQ(w->answers().Answers.FieldWebPage, " 9");

    QTest::mouseClick(w->Option2, Qt::LeftButton);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_TRUE(w->Label2->text().startsWith(" F I N I S H E D !")) << w->Label2->text().toStdString();
    EXPECT_TRUE(w->Label2->text().contains("2 added, 0 replaced."));
    EXPECT_EQ(w->Command1->text(), "Close");
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Option1->isEnabled());
    EXPECT_EQ(host.clears, 1);
    EXPECT_EQ(w->answers().ImportBook, 2);

    const QString white = home.dataFolder() + "/DATAW.RUQ";
    EXPECT_EQ(testsupport::LiveKeys(white), (QStringList{"Lee, Ann", "Ng, Bo"}));
    auto book = books::BookFile::Open(white, books::BookFile::Mode::Read);
    books::ContactRecord first;
    ASSERT_TRUE(book->read(1, first));
    EXPECT_EQ(first.trimmed(books::Field::Address2), "Chicago, IL 60601");
    EXPECT_EQ(first.trimmed(books::Field::HomePhone), "555-0101");
    EXPECT_EQ(first.trimmed(books::Field::Title), "Ms.");
    EXPECT_FALSE(QFile::exists(home.dataFolder() + "/DATAY.RUQ"));

    QTest::keyClick(w->List1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DataImport::Existing(), nullptr) << "Close (Esc) closes the wizard";
}

// The finish text with every part it can hold, letters changed and lines
// skipped for both reasons, shows whole in the wizard.
TEST_F(Wizard, TheFinishTextShowsWhole) {
    write(QStringLiteral("Title,First,Last,Company,Street,City\r\n"
                         "Ms.,Łucja,Żółć,田中 GmbH,1 Elm St,Łódź\r\n"
                         "Mr.,Bo,Deleted,,2 Oak Ave,Paris\r\n"
                         "Mr.,Cy,,,3 Ash Rd,Rome\r\n")
              .toUtf8());
    boxes.answer(dialogs::vbNo);  // comma-delimited
    DataImport *w = open();
    ASSERT_NE(w, nullptr);
    answerAll(w);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(w->Label2->text(),
              " F I N I S H E D !\n1 added, 0 replaced, 1 skipped (no last name or company), 1 skipped (the last "
              "name \"DELETED\" marks removed entries). 4 fields held characters the address book cannot store: "
              "they were changed to the closest letter, or to \"?\". 1 name was changed so: it was added as an entry "
              "of its own, not in place of another.");
    EXPECT_LE(w->Label2->heightForWidth(w->Label2->width()), w->Label2->height()) << "no line cut off";
    EXPECT_EQ(testsupport::LiveKeys(home.dataFolder() + "/DATAY.RUQ"), QStringList{"Zólc, Lucja"});
}

// Names the book cannot keep: 50 different people whose names all become "??"
// are 50 entries, each added on its own, and the finish text says so.
TEST_F(Wizard, DifferentNamesThatTheBookCannotKeepAreNeverMerged) {
    const QStringList last{"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤"};
    const QStringList first{"太郎", "花子", "一郎", "美咲", "健太"};
    QString text = QStringLiteral("Title,First,Last,Company,Street,City\r\n");
    for (const QString &l : last)
        for (const QString &f : first) text += QStringLiteral(",%1,%2,,1 Elm St,Tokyo\r\n").arg(f, l);
    write(text.toUtf8());
    boxes.answer(dialogs::vbNo);  // comma-delimited
    DataImport *w = open();
    ASSERT_NE(w, nullptr);
    answerAll(w);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(w->Label2->text(),
              " F I N I S H E D !\n50 added, 0 replaced. 100 fields held characters the address book cannot store: "
              "they were changed to the closest letter, or to \"?\". 50 names were changed so: each was added as an "
              "entry of its own, not in place of another.");
    EXPECT_LE(w->Label2->heightForWidth(w->Label2->width()), w->Label2->height()) << "no line cut off";
    EXPECT_EQ(testsupport::LiveKeys(home.dataFolder() + "/DATAY.RUQ"), QStringList(50, QStringLiteral("??, ??")));
}

// An import of several batches stopped by Cancel (its button or Esc) or by the
// close box: Cancel stays usable while the import runs, the import stops after
// the batch it is writing, a message says what was added and replaced and that
// the rest was not imported, and the wizard closes. The book holds that batch
// whole. The stop comes at the first moment the import lets events run.
TEST_F(Wizard, AnImportStoppedMidwaySaysWhatItDid) {
    QByteArray text = "Title,First,Last,Company,Street,City,State,Zip,Phone\r\n";
    for (int i = 0; i < 2 * ImportBatchRows + 500; ++i)
        text += "Mr.,Al,Name" + QByteArray::number(i) + ",,1 Elm St,Boston,MA,02101,555\r\n";
    write(text);
    const QString yellow = home.dataFolder() + "/DATAY.RUQ";
    struct Case {
        const char *name;
        std::function<void(DataImport *)> stop;
    } cases[] = {
        {"Cancel", [](DataImport *w) { QTest::mouseClick(w->Command1, Qt::LeftButton); }},
        {"Esc", [](DataImport *w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"close box", [](DataImport *w) { w->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(yellow);
        // Entries already there: one of the first batch's names, which it
        // replaces, and one of the second batch's, which stays as it was.
        testsupport::WriteBook(yellow, {testsupport::Person("Name2100", "Al"), testsupport::Person("Name1", "Al")});
        boxes.answer(dialogs::vbNo);  // comma-delimited
        DataImport *w = open();
        ASSERT_NE(w, nullptr);
        answerAll(w);
        ASSERT_TRUE(w->Command3->isEnabled());

        bool cancelUsable = false;
        QString cancelText;
        DataImport *reopened = nullptr;
        size_t fileDialogs = 0;
        std::function<void()> stopWhenRunning = [&] {
            if (!w->importRunning()) {
                QMetaObject::invokeMethod(qApp, stopWhenRunning, Qt::QueuedConnection);
                return;
            }
            cancelUsable = w->Command1->isEnabled();
            cancelText = w->Command1->text();
            // The command given again while the import runs brings up this wizard.
            fileDialogs = files.shown().size();
            reopened = DataImport::Open(&host);
            fileDialogs = files.shown().size() - fileDialogs;
            c.stop(w);
        };
        QMetaObject::invokeMethod(qApp, stopWhenRunning, Qt::QueuedConnection);
        boxes.answer(dialogs::vbOK);  // the message at the stop
        QPointer<DataImport> alive(w);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        EXPECT_TRUE(cancelUsable) << "Cancel is usable while the import runs";
        EXPECT_EQ(cancelText, "&Cancel");
        EXPECT_EQ(reopened, w) << "the running wizard is not started over";
        EXPECT_EQ(fileDialogs, 0u);

        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().title, "Import Wizard");
        EXPECT_EQ(boxes.shown().back().text,
                  QStringLiteral("The import was stopped. %1 entries were added and 1 replaced; the rest of the file "
                                 "was not imported.")
                      .arg(ImportBatchRows - 1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << "the wizard closes after the message";
        EXPECT_EQ(DataImport::Existing(), nullptr);

        // The first batch whole, nothing of the others.
        EXPECT_EQ(QFileInfo(yellow).size(), static_cast<qint64>(ImportBatchRows + 1) * books::RecordLength);
        const QStringList keys = testsupport::LiveKeys(yellow);
        EXPECT_EQ(keys.size(), ImportBatchRows + 1);
        EXPECT_EQ(keys.first(), "Name2100, Al");
        EXPECT_EQ(keys.last(), QStringLiteral("Name%1, Al").arg(ImportBatchRows - 1));
    }
}

TEST_F(Wizard, OneCombinedAddressColumnSkipsToTheCountry) {
    write(kFile);
    boxes.answer(dialogs::vbYes);  // tab: the header holds no tab
    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(boxes.shown().back().text.startsWith("File not importable.\n\n"));
    EXPECT_EQ(boxes.shown().back().title, "Error");

    boxes.answer(dialogs::vbNo);
    DataImport *w = open();
    ASSERT_NE(w, nullptr);
    for (const char *c : {"Title", "Title", "First", "Last", "None", "Company"}) pick(w, c);
    boxes.answer(dialogs::vbNo);
    pick(w, "Street");
    EXPECT_TRUE(w->Label2->text().contains("city, state, and zipcode field"));
    pick(w, "City");
    EXPECT_EQ(w->answers().ImportStep, 10);
    EXPECT_EQ(w->answers().Answers.FieldCityStateZip, " 5");
    EXPECT_TRUE(w->answers().Answers.FieldCity.isEmpty()) << "the city column is not asked for";
    EXPECT_TRUE(w->Label2->text().contains("country field"));
    pick(w, "None");
    EXPECT_EQ(w->answers().ImportStep, 11);
    EXPECT_EQ(w->answers().Answers.FieldCountry, " 9");
}

TEST_F(Wizard, CancelEmptyFileAndStartingOver) {
    files.cancelNext();
    EXPECT_EQ(DataImport::Open(&host), nullptr);
    EXPECT_TRUE(boxes.shown().empty()) << "a cancelled dialog says nothing";

    write("");
    boxes.answer(dialogs::vbNo);
    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(boxes.shown().back().text, "File not importable.\n\n" + QDir::toNativeSeparators(source) + " is empty.");

    write(kFile);
    boxes.answer(dialogs::vbNo);
    DataImport *w = open();
    ASSERT_NE(w, nullptr);
    pick(w, "Title");
    pick(w, "Title");
    pick(w, "First");
    EXPECT_EQ(w->answers().ImportStep, 3);
    // The command again while the wizard is open: it starts over from the file.
    boxes.answer(dialogs::vbNo);
    DataImport *again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->answers().ImportStep, 0);
    EXPECT_EQ(files.shown().size(), 4u);
    EXPECT_EQ(again->Label2->text(), "Which field represents the title (i.e. Mr.) field?");
    EXPECT_EQ(rows(again).size(), 10);
}

// A UTF-16 file, with its byte-order mark or without, of either byte order,
// lists its columns and imports as text: no entry holds a NUL byte.
TEST_F(Wizard, Utf16FilesListTheirColumnsAndImportAsText) {
    const QString text = QStringLiteral(
        "Title,First,Last,Company,Street,City\r\n"
        "Ms.,Zo\u00EB,Lee,Acme,1 Elm St,Chicago\r\n"
        "Mr.,Bo,\u017Bak,,2 Oak Ave,\u0141\u00F3d\u017A\r\n");
    const QString yellow = home.dataFolder() + "/DATAY.RUQ";
    for (const testsupport::Utf16Form &c : testsupport::Utf16Forms) {
        SCOPED_TRACE(c.name);
        QFile::remove(yellow);
        write(testsupport::Utf16Bytes(text, c.order, c.mark));
        boxes.answer(dialogs::vbNo);  // comma-delimited
        DataImport *w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(rows(w), (QStringList{"Title", "First", "Last", "Company", "Street", "City", "None"}));
        answerAll(w);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        EXPECT_TRUE(w->Label2->text().contains("2 added, 0 replaced.")) << w->Label2->text().toStdString();
        EXPECT_EQ(testsupport::LiveKeys(yellow), (QStringList{"Lee, Zo\u00EB", "Zak, Bo"}));
        EXPECT_FALSE(testsupport::ReadFileBytes(yellow).contains('\0'));
        auto book = books::BookFile::Open(yellow, books::BookFile::Mode::Read);
        books::ContactRecord second;
        ASSERT_TRUE(book->read(2, second));
        EXPECT_EQ(second.trimmed(books::Field::Address2), QStringLiteral("L\u00F3dz"));
        delete DataImport::Existing();
    }
}

// A file holding NUL bytes that read as no text is refused, saying why, and
// nothing is stored.
TEST_F(Wizard, AFileWithNulBytesIsRefusedSayingWhy) {
    QByteArray text = "Title,First,Last\r\nMr.,Bo,Ng\r\n";
    text += QByteArray("Ms.,A\0n\0n,Lee\r\n", 15);
    write(text);
    boxes.answer(dialogs::vbNo);  // comma-delimited
    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(boxes.shown().back().title, "Error");
    EXPECT_EQ(boxes.shown().back().text,
              "File not importable.\n\n" + QDir::toNativeSeparators(source) +
                  " holds NUL bytes, so it is no text file the import can read. Save it as text (Windows-1252, "
                  "UTF-8, or UTF-16 with a byte-order mark) and import it again.");
    EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbExclamation);
    EXPECT_FALSE(QFile::exists(home.dataFolder() + "/DATAY.RUQ"));
}

// A UTF-8 byte-order mark before Windows-1252 text is no part of the first
// column's name, and the text's letters import as they are.
TEST_F(Wizard, AUtf8MarkBeforeWindows1252TextIsNoPartOfTheColumns) {
    write("\xEF\xBB\xBFTitle,First,Last,Company,Street,City\r\nMr.,Lu\xEF,Ng,,1 Elm St,Ume\xE5\r\n");
    boxes.answer(dialogs::vbNo);  // comma-delimited
    DataImport *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(rows(w), (QStringList{"Title", "First", "Last", "Company", "Street", "City", "None"}));
    answerAll(w);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(testsupport::LiveKeys(home.dataFolder() + "/DATAY.RUQ"), QStringList{"Ng, Lu\u00EF"});
}

// Each file the wizard cannot import is refused with "File not importable." and
// the reason, naming the file; nothing is stored.
TEST_F(Wizard, EachFileNotImportableNamesItsReason) {
    QByteArray random(5000, '\0');
    for (int i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char *name;
        const char *file;
        QByteArray bytes;
        int tab;             // the answer to "Tab or Comma Delimited?", or 0 for a database
        const char *reason;  // after the file's path
    } cases[] = {
        {"an empty text file", "contacts.csv", "", dialogs::vbNo, " is empty."},
        {"a blank first line", "contacts.txt", "  \r\nTitle,First,Last\r\n", dialogs::vbNo, "%"},
        {"one column", "contacts.csv", "Last\r\nLee\r\n", dialogs::vbNo, "%"},
        {"a comma-delimited file said to be tab-delimited", "contacts.csv", kFile, dialogs::vbYes, "%"},
        {"a tab-delimited file said to be comma-delimited", "contacts.txt", "Last\tFirst\r\nLee\tAnn\r\n",
         dialogs::vbNo, "%"},
        {"an empty database", "old.mdb", "", 0, " is empty."},
        {"a database of random bytes", "old.mdb", random, 0, " is no Access database: it does not begin as one does."},
        {"a database of text", "old.mdb", "not a database", 0,
         " is no Access database: it does not begin as one does."},
    };
    const QString firstLine = QStringLiteral("The first line of %1");
    const QString reasons[] = {
        firstLine + " is blank, so it names no columns to import.",
        firstLine + " holds no comma between column names, so the file is not comma-delimited.",
        firstLine +
            " holds no tab between column names, so the file is not tab-delimited. It holds commas: the "
            "file may be comma-delimited.",
        firstLine +
            " holds no comma between column names, so the file is not comma-delimited. It holds tabs: the "
            "file may be tab-delimited.",
    };
    int next = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        source = home.root() + "/" + c.file;
        write(c.bytes);
        if (c.tab) boxes.answer(c.tab);
        boxes.answer(dialogs::vbOK);
        EXPECT_EQ(open(), nullptr);
        const QString path = QDir::toNativeSeparators(source);
        const QString reason =
            QString::fromUtf8(c.reason) == "%" ? reasons[next++].arg(path) : path + QString::fromUtf8(c.reason);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text, "File not importable.\n\n" + reason);
        EXPECT_EQ(boxes.shown().back().title, "Error");
        EXPECT_EQ(boxes.shown().back().icon(), dialogs::vbExclamation);
        EXPECT_EQ(DataImport::Existing(), nullptr);
        QFile::remove(source);
    }
    EXPECT_FALSE(QFile::exists(home.dataFolder() + "/DATAY.RUQ"));
}

// Two files joined, one UTF-8 and one Windows-1252: every name imports as it
// was typed, and the finish text says how many bytes were read as Windows-1252.
TEST_F(Wizard, AFileOfMixedEncodingsImportsAsTyped) {
    write("Title,First,Last,Company,Street,City\r\n" +
          QStringLiteral(",J\u00FCrgen,M\u00FCller,Gr\u00FC\u00DFe,,\r\n").toUtf8() + ",,Caf\xE9,,,\r\n");
    boxes.answer(dialogs::vbNo);  // comma-delimited
    DataImport *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(rows(w), (QStringList{"Title", "First", "Last", "Company", "Street", "City", "None"}));
    answerAll(w);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(w->Label2->text(),
              " F I N I S H E D !\n2 added, 0 replaced. The file is UTF-8 but for 1 byte, which was read as "
              "Windows-1252.");
    EXPECT_LE(w->Label2->heightForWidth(w->Label2->width()), w->Label2->height()) << "no line cut off";
    const std::vector<books::ContactRecord> entries = testsupport::ReadBook(home.dataFolder() + "/DATAY.RUQ");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].trimmed(books::Field::LastName), QStringLiteral("M\u00FCller"));
    EXPECT_EQ(entries[0].trimmed(books::Field::FirstName), QStringLiteral("J\u00FCrgen"));
    EXPECT_EQ(entries[0].trimmed(books::Field::Company), QStringLiteral("Gr\u00FC\u00DFe"));
    EXPECT_EQ(entries[1].trimmed(books::Field::LastName), QStringLiteral("Caf\u00E9"));
}

// A UTF-16 file, with its mark or without, of either byte order, imports its
// entry; one cut at an odd byte drops that byte and tells of it in the finish
// text, and no entry is made of it.
TEST_F(Wizard, AUtf16FileCutAtAnOddByteDropsItAndSaysSo) {
    using testsupport::ByteOrder;
    const QString text = QStringLiteral(
        "Last,First,Title,Company,Street,City\r\n"
        "Lee,Zo\u00EB,Ms.,Acme,1 Elm St,Chicago\r\n");
    const QString dropped =
        QStringLiteral(" The file ends with 1 byte that is half a UTF-16 character: it was dropped.");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool odd;
    } cases[] = {
        {"LE with its mark", testsupport::Utf16Bytes(text, ByteOrder::Little, true), false},
        {"LE with its mark, cut short", testsupport::Utf16Bytes(text, ByteOrder::Little, true) + 'x', true},
        {"BE with its mark", testsupport::Utf16Bytes(text, ByteOrder::Big, true), false},
        {"BE with its mark, cut short", testsupport::Utf16Bytes(text, ByteOrder::Big, true) + '\0', true},
        {"LE without a mark", testsupport::Utf16Bytes(text, ByteOrder::Little, false), false},
        {"LE without a mark, cut short", testsupport::Utf16Bytes(text, ByteOrder::Little, false) + 'x', true},
        {"BE without a mark", testsupport::Utf16Bytes(text, ByteOrder::Big, false), false},
        {"BE without a mark, cut short", testsupport::Utf16Bytes(text, ByteOrder::Big, false) + '\0', true},
    };
    const QString book = home.dataFolder() + "/DATAY.RUQ";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(book);
        write(c.bytes);
        boxes.answer(dialogs::vbNo);  // comma-delimited
        DataImport *w = open();
        ASSERT_NE(w, nullptr);
        answerAll(w);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        EXPECT_EQ(w->Label2->text(), " F I N I S H E D !\n1 added, 0 replaced." + (c.odd ? dropped : QString()));
        EXPECT_EQ(testsupport::LiveKeys(book), QStringList{"Lee, Zo\u00EB"});
        delete w;
    }
}

}  // namespace

}  // namespace dataimporttest
