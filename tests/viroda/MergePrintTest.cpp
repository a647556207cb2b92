// Merge printing: the entries of a book, the letter's lines, the signature
// window and the run through the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/PrintJob.h"
#include "common/PrinterIcon.h"
#include "common/Twips.h"
#include "platform/dialogs/MessageBox.h"
#include "printing/Form6.h"
#include "printing/rules/PrintState.h"
#include "tests/shell/CalendarHarness.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/RecordingPrinter.h"
#include "viroda/Form9.h"
#include "viroda/MergeDocument.h"
#include "viroda/rules/MergePrint.h"

using shell::Calendar;
using namespace viroda;

namespace {

using books::ContactRecord;
using books::Field;
using harness::CalendarHarness;
using testsupport::Company;
using testsupport::Person;
using testsupport::PrintEvent;
using testsupport::RecordingPrinter;
using testsupport::With;

// Collects each entry's key in list order, so one comparison checks both which entries were kept
// and how they were sorted.
QStringList Keys(const viroda::MergeList &entries) {
    QStringList keys;
    for (size_t i = 0; i < entries.size(); ++i) keys << entries.key(i).toString();
    return keys;
}

// The book holds nine records. Three of them, the deleted marker, the default ContactRecord() and
// ContactRecord::Blank(), give no entry. The other six each give exactly one entry, sorted by key.
TEST(MergeEntries, EveryLiveEntryOnceInKeyOrder) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("DATAY.RUQ"));
    testsupport::WriteBook(
        book,
        {Person(QStringLiteral("lee"), QStringLiteral("Ann")), ContactRecord::DeletedMarker(),
         Company(QStringLiteral("Mill, Inc")), ContactRecord(), Person(QStringLiteral("Deleted"), QStringLiteral("Al")),
         With(Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Field::Memo, QStringLiteral("2")),
         With(Company(QStringLiteral("Abbey")), Field::FirstName, QStringLiteral("Jo")),
         Person(QStringLiteral("Baker"), QStringLiteral("Bo")), ContactRecord::Blank()});
    viroda::MergeList entries;
    int records = 0;
    // The callback runs once per record read from the book, including records that give no entry.
    ASSERT_TRUE(viroda::CollectMergeEntries(book, false, QString(), entries, [&records] { ++records; }));
    // Nine is every record written above, the three skipped ones included.
    EXPECT_EQ(records, 9);
    // Two entries sharing a key get one letter each; the company with a comma
    // gets its letter; a person named Deleted is live.
    EXPECT_EQ(Keys(entries),
              (QStringList{QStringLiteral("Abbey"), QStringLiteral("Baker, Bo"), QStringLiteral("Deleted, Al"),
                           QStringLiteral("lee, Ann"), QStringLiteral("Lee, Ann"), QStringLiteral("Mill, Inc")}));
    // Index 0 is "Abbey" after sorting. The company's first name "Jo" appears neither in its key
    // nor at the start of its address block.
    EXPECT_TRUE(entries.address(0).startsWith(QStringLiteral("Abbey\r\n")));
    // Index 5 is the last entry, "Mill, Inc". The comma in a company name stays in both the key
    // and the address.
    EXPECT_TRUE(entries.address(5).startsWith(QStringLiteral("Mill, Inc\r\n")));
}

// Keys order as their upper-cased characters do, past the first few of them:
// "ß" counts as "SS", "É" after every ASCII letter, equal keys in book order.
TEST(MergeEntries, KeysOrderUpperCasedToTheirEnd) {
    // Worked order for the second test: "Masse, B" upper-cases to "MASSE, B" and "Maßen, A" to
    // "MASSEN, A". At the sixth character ',' sorts below 'N', so Masse comes first. The person
    // "Andersen, Bo" precedes the company "ANDERSEN, Bo" because their upper-cased keys are equal
    // and the person was written first.
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("DATAY.RUQ"));
    testsupport::WriteBook(
        book,
        {Person(QStringLiteral("Anderson"), QStringLiteral("Al")),
         Person(QStringLiteral("Andersen"), QStringLiteral("Bo")), Person(QStringLiteral("Maßen"), QStringLiteral("A")),
         Person(QStringLiteral("Masse"), QStringLiteral("B")), Person(QStringLiteral("éclair"), QStringLiteral("C")),
         Person(QStringLiteral("Zeta"), QStringLiteral("D")), Company(QStringLiteral("ANDERSEN, Bo")),
         Person(QStringLiteral("Ander"), QStringLiteral("Z"))});
    viroda::MergeList entries;
    ASSERT_TRUE(viroda::CollectMergeEntries(book, false, QString(), entries));
    // "Ander, Z" sorts before "Andersen" because ',' sorts below 'S'. "éclair" sorts last, after
    // "Zeta".
    EXPECT_EQ(Keys(entries),
              (QStringList{QStringLiteral("Ander, Z"), QStringLiteral("Andersen, Bo"), QStringLiteral("ANDERSEN, Bo"),
                           QStringLiteral("Anderson, Al"), QStringLiteral("Masse, B"), QStringLiteral("Maßen, A"),
                           QStringLiteral("Zeta, D"), QStringLiteral("éclair, C")}));
    // Entry 5 is Maßen. A person's address block starts with the first name and then the last
    // name, the reverse of the key's "Last, First" order.
    EXPECT_TRUE(entries.address(5).startsWith(QStringLiteral("A Maßen\r\n")));
}

// The six nested With calls add title, job title, company, second address line, postal code and
// salutation to one person record.
TEST(MergeEntries, AddressBlocks) {
    const ContactRecord person = With(With(With(With(With(With(Person(QStringLiteral("Lee"), QStringLiteral("Ann")),
                                                               Field::Title, QStringLiteral("Dr.")),
                                                          Field::JobTitle, QStringLiteral("Buyer")),
                                                     Field::Company, QStringLiteral("Mill")),
                                                Field::Address2, QStringLiteral("Box 3")),
                                           Field::PostalCode, QStringLiteral("62701")),
                                      Field::Salutation, QStringLiteral("Dear Ann"));
    EXPECT_EQ(viroda::MergeAddressBlock(person.view(), false, true, QStringLiteral("Sir")),
              QStringLiteral("Dr. Ann Lee\r\nBuyer\r\nMill\r\nBox 3\r\n62701\r\n\r\n\r\n\tDear Ann\r\n\r\n"));
    // The job title set here must not show up in the company's block.
    const ContactRecord company = With(Company(QStringLiteral("Mill")), Field::JobTitle, QStringLiteral("ignored"));
    // With these flags a company block holds only its name. The given salutation is used as it
    // stands, blanks included, with no tab before it.
    EXPECT_EQ(viroda::MergeAddressBlock(company.view(), true, false, QStringLiteral(" Sir ")),
              QStringLiteral("Mill\r\n\r\n\r\n Sir \r\n\r\n"));
    // A person with an empty first name.
    const ContactRecord noFirst = Person(QStringLiteral("Lee"), QString());
    // The empty first name still leaves its separator, which gives two blanks between "Dr." and
    // "Lee". The empty default salutation leaves a lone tab.
    EXPECT_EQ(
        viroda::MergeAddressBlock(With(noFirst, Field::Title, QStringLiteral("Dr.")).view(), false, true, QString()),
        QStringLiteral("Dr.  Lee\r\n\r\n\r\n\t\r\n\r\n"));
}

// Two entries with the same block shape, so each letter lays out the same lines. Only the first
// letter's text events are checked.
TEST(MergeLetters, OneJobPerLetterWithDateAtTenPoints) {
    RecordingPrinter r;
    Vesk::PrintCancel cancel;
    viroda::MergeList entries;
    entries.add(u"A", u"A\r\n\r\n\r\nHi\r\n\r\n");
    entries.add(u"B", u"B\r\n\r\n\r\nHi\r\n\r\n");
    viroda::MergeLetterStyle style;
    style.text = QStringLiteral("Body");
    style.fontName = QStringLiteral("Arial");
    style.fontSize = 12;
    style.color = 255;
    style.date = QStringLiteral("15-Mar-01");
    style.signature = QStringLiteral("Yours");
    // Inches scale mode makes the y value checked below read in inches.
    printer::Printer().setScaleMode(printer::vbInches);
    // The return value counts the letters printed, one job each.
    EXPECT_EQ(viroda::PrintMergeLetters(entries, style, cancel), 2);
    EXPECT_EQ(r.sent().size(), 2u);
    QStringList lines;
    std::vector<PrintEvent> first;
    // The first End event closes the first letter's job, so only its text events are collected.
    for (const PrintEvent &e : r.events()) {
        if (e.kind == PrintEvent::End) break;
        if (e.kind == PrintEvent::Text) first.push_back(e);
    }
    for (const PrintEvent &e : first) lines << e.text.text;
    // Layout: date, three blank lines, the address block split at its line ends, the body text,
    // one blank line, then the signature.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("15-Mar-01"), QString(), QString(), QString(), QStringLiteral("A"),
                                  QString(), QString(), QStringLiteral("Hi"), QString(), QString(),
                                  QStringLiteral("Body"), QString(), QStringLiteral("Yours")}));
    EXPECT_EQ(first[0].text.fontSize, 10);
    // The date sits half an inch down.
    EXPECT_DOUBLE_EQ(first[0].text.y, 0.5);
    EXPECT_EQ(first[1].text.fontSize, 12);
    // Index 4 is the entry's name line, "A", and it carries the style's colour.
    EXPECT_EQ(first[4].text.color, 255);

    // A cancel asked for while the first letter prints stops the run after it.
    r.clear();
    // Counts the callback's calls. The second call requests the cancel, and the run then reports
    // one letter printed.
    int letters = 0;
    EXPECT_EQ(viroda::PrintMergeLetters(entries, style, cancel,
                                        [&] {
                                            if (letters++ == 1) cancel.request();
                                        }),
              1);
}

// Yellow book (merge book 1) holds Ann Lee and the company Mill. White book (book 2) holds Al Ray.
// The VirOda box text "Body" becomes each letter's body.
struct MergeHarness : CalendarHarness {
    RecordingPrinter printer;
    Calendar *w = nullptr;
    MergeHarness() {
        testsupport::WriteBook(yellowPath(),
                               {Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Company(QStringLiteral("Mill"))});
        testsupport::WriteBook(whitePath(), {Person(QStringLiteral("Ray"), QStringLiteral("Al"))});
        // start() opens the main window after both books are written, so it finds them.
        w = &start();
        w->viroDa().Text4->setPlainText(QStringLiteral("Body"));
    }
    // Runs the merge of `book`, answering the signature window with `answer` once
    // it is shown.
    void merge(int book, const std::function<void(Form9 *)> &answer) {
        // The zero timer fires only once an event loop turns, which happens while
        // PrintMergeDocument waits on the signature window. The answer gets whatever
        // Form9::Existing() returns at that moment, and null if no window is open.
        QTimer::singleShot(0, [answer] { answer(Form9::Existing()); });
        viroda::PrintMergeDocument(w->viroDa().Text4, book, w->printCancel());
    }
    // Returns the fifth text event of each job. The date and three blank lines come first, so the
    // fifth event is the addressee's first line.
    QStringList letterFirstLines() const {
        QStringList names;
        int line = 0;
        for (const PrintEvent &e : printer.events()) {
            // An End event starts the count again for the next letter's job.
            if (e.kind == PrintEvent::End) line = 0;
            if (e.kind != PrintEvent::Text) continue;
            if (++line == 5) names << e.text.text;
        }
        return names;
    }
};

// Merging book 2 prints only the white book's single entry, with the signature typed into the
// window.
TEST(MergeDocument, OkPrintsEachEntryOfTheChosenBook) {
    MergeHarness h;
    h.merge(2, [](Form9 *f) {
        ASSERT_TRUE(f);
        // "\n" in the box becomes CR LF in the stored file, and a final CR LF is added, as the
        // file check below shows.
        f->Text1->setPlainText(QStringLiteral("Yours,\nAnn"));
        QTest::mouseClick(f->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(h.letterFirstLines(), QStringList{QStringLiteral("Al Ray")});
    // The letter closes with the signature confirmed for this run.
    const auto texts = h.printer.texts();
    ASSERT_GE(texts.size(), 2u);
    // The signature's two lines are the last two text events of the run.
    EXPECT_EQ(texts[texts.size() - 2].text.text, QStringLiteral("Yours,"));
    EXPECT_EQ(texts.back().text.text, QStringLiteral("Ann"));
    EXPECT_EQ(testsupport::ReadFileBytes(viroda::SignatureFilePath()), QByteArray("Yours,\r\nAnn\r\n"));
    EXPECT_EQ(Vesk::CurrentHint(), QStringLiteral("Ruq Tavrel and K.I.V."));
    // The printer icon is hidden again once the run ends.
    EXPECT_TRUE(h.w->Image8->isHidden());
    EXPECT_FALSE(viroda::MergePrintRunning());

    // The second run reads the signature file written by the first.
    h.printer.clear();
    h.merge(1, [](Form9 *f) {
        // The signature comes back as it was stored.
        EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("Yours,\nAnn\n"));
        QTest::mouseClick(f->Command1, Qt::LeftButton);
    });
    // Book 1 gives two letters in key order, "Lee, Ann" before "Mill".
    EXPECT_EQ(h.letterFirstLines(), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Mill")}));
    // Confirming without an edit leaves the file as it was.
    EXPECT_EQ(testsupport::ReadFileBytes(viroda::SignatureFilePath()), QByteArray("Yours,\r\nAnn\r\n"));
}

// The menu command opens the print dialog for the merge; its print button runs
// the merge with the box's text once per chosen book, each run with its own
// signature question, while other print commands wait.
TEST(MergeDocument, MenuAndPrintDialogMergeBothBooks) {
    // confirm answers each book's signature window. First it tries to print the current entry,
    // which must only show a non-waiting "still printing" box, and then it clicks OK.
    MergeHarness h;
    const auto confirm = [&h] {
        Form9 *f = Form9::Existing();
        ASSERT_TRUE(f);
        h.w->PrintCurrentEntry();
        EXPECT_TRUE(h.boxes.shown().back().text.startsWith(QStringLiteral("A print job is still printing.")));
        EXPECT_FALSE(h.boxes.shown().back().waits);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
    };
    std::vector<int> pauses;
    // The pause hook replaces the wait between books. It records the seconds and queues confirm
    // for the second book's signature window.
    printing::SetPauseBetweenBooks([&](int seconds) {
        pauses.push_back(seconds);
        QTimer::singleShot(0, confirm);
    });

    // The menu command only shows the print dialog. Printing starts with the dialog's print
    // button.
    h.w->menuItem(QStringLiteral("mergeprntmnu"))->trigger();
    printing::Form6 *dialog = printing::Form6::Existing();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The merge size is the outer size: the frame counts.
    EXPECT_EQ(dialog->size(), QSize(Vesk::TwipsToPixels(3450 - Vesk::FrameWidthTwips),
                                    Vesk::TwipsToPixels(1815 - Vesk::FrameHeightTwips)));
    // The dialog is raised for the merge job while it is open.
    EXPECT_TRUE(dialog->raised(printing::PrintJob::Merge));
    // On the option's round mark, where a person clicks.
    QTest::mouseClick(dialog->Option3, Qt::LeftButton, Qt::NoModifier, QPoint(6, dialog->Option3->height() / 2));
    ASSERT_TRUE(dialog->Option3->isChecked());
    // Queued before the click because the click runs the whole merge before returning.
    QTimer::singleShot(0, confirm);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    // Removes the hook so later tests get the normal pause.
    printing::SetPauseBetweenBooks(nullptr);

    // Two books give exactly one pause, of three seconds.
    EXPECT_EQ(pauses, std::vector<int>{3});
    // Yellow book letters first, then the white book's.
    EXPECT_EQ(h.letterFirstLines(),
              (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Mill"), QStringLiteral("Al Ray")}));
    EXPECT_EQ(h.printer.sent().size(), 3u) << "one job a letter, nothing else";
    EXPECT_EQ(h.w->bookContext().CurrentBook, 1) << "the main window still shows its book";
    EXPECT_FALSE(dialog->raised(printing::PrintJob::Merge));
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_FALSE(Vesk::PrintJobRunning());
    delete dialog;
}

// Each answer first types into the signature box, then dismisses the window in its own way.
// Nothing may print, and the typed text must not reach the file.
TEST(MergeDocument, CancelFrameCloseAndEscPrintNothing) {
    MergeHarness h;
    const std::function<void(Form9 *)> answers[] = {
        [](Form9 *f) { QTest::mouseClick(f->Command2, Qt::LeftButton); },
        [](Form9 *f) { f->close(); },
        [](Form9 *f) { QTest::keyClick(f, Qt::Key_Escape); },
    };
    // The same harness serves all three dismissals, so each run must also leave the merge state
    // cleared for the next one.
    for (const auto &answer : answers) {
        h.merge(1, [&answer](Form9 *f) {
            QTest::keyClicks(f->Text1, QStringLiteral("Typed"));
            answer(f);
        });
        EXPECT_TRUE(h.printer.events().empty());
        // No merge text reached the status bar.
        EXPECT_FALSE(Vesk::CurrentHint().contains(QStringLiteral("Print")));
        EXPECT_NE(Vesk::CurrentHint(), QStringLiteral("Ruq Tavrel and K.I.V."));
        EXPECT_FALSE(viroda::MergePrintRunning());
    }
    // Passes when the file is absent or lacks the typed text.
    EXPECT_FALSE(QFile::exists(viroda::SignatureFilePath()) &&
                 testsupport::ReadFileBytes(viroda::SignatureFilePath()).contains("Typed"));
}

// A second merge started from inside the first run's signature answer. It must not open a window
// or print.
TEST(MergeDocument, SecondRunWhileWaitingIsRefused) {
    MergeHarness h;
    int nested = 0;
    h.merge(1, [&](Form9 *f) {
        // While the first merge waits on the signature window, this nested call returns at once.
        viroda::PrintMergeDocument(h.w->viroDa().Text4, 1, h.w->printCancel());  // returns at once
        ++nested;
        QTest::mouseClick(f->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(nested, 1);
    // Two jobs: only the outer run's two yellow-book letters.
    EXPECT_EQ(h.printer.sent().size(), 2u);
}

// The cancel is requested before the merge starts. No letter prints, and the request is cleared
// afterwards so the next run is not stopped.
TEST(MergeDocument, CancelAlreadyAskedPrintsNoLetter) {
    MergeHarness h;
    h.w->printCancel().request();
    h.merge(1, [](Form9 *f) { QTest::mouseClick(f->Command1, Qt::LeftButton); });
    EXPECT_TRUE(h.printer.sent().empty());
    EXPECT_FALSE(h.w->printCancel().requested());
}

// 40000 bytes is the largest signature file that loads. One byte more is refused with a box and
// the window opens empty.
TEST(Signature, FileRulesAndKeys) {
    CalendarHarness h;
    paths::EnsureDataFolder();
    const QString path = viroda::SignatureFilePath();
    struct Case {
        const char *name;
        QByteArray stored;
        bool refused;
    } cases[] = {{"40000 bytes load", QByteArray(40000, 's'), false}, {"40001 refused", QByteArray(40001, 's'), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.stored);
        f.close();
        // The answer is queued before Open because the refusal box is shown while Open runs.
        if (c.refused) h.boxes.answer(dialogs::vbOK);
        Form9 *w = Form9::Open();
        EXPECT_EQ(w->Text1->toPlainText().size(), c.refused ? 0 : 40000);
        if (c.refused) {
            EXPECT_EQ(h.boxes.shown().back().text, QStringLiteral("Signature file is too large."));
            EXPECT_EQ(h.boxes.shown().back().title, QStringLiteral("File Exceeded Maximum Length."));
        }
        // Cancel leaves the stored bytes untouched, even for a file too large to load.
        w->Command2_Click();
        // Processing the deferred deletes destroys the closed window, so the next Open creates a
        // fresh one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(testsupport::ReadFileBytes(path), c.stored);
    }

    // Enter starts a new line; OK on an empty text stores one CR LF (and replaces
    // a file too large to load).
    h.boxes.answer(dialogs::vbOK);
    Form9 *w = Form9::Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Signature..."));
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("Yours"));
    // Return inserts a line break and does not press OK, so the window stays open.
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("Yours\n"));
    w->Text1->clear();
    // OK on an empty box sets SignatureResult to 1, leaves SignatureText empty and stores a single
    // CR LF.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->SignatureResult, 1);
    EXPECT_TRUE(w->SignatureText.isEmpty());
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("\r\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After OK and the deferred deletes, no signature window is left.
    EXPECT_EQ(Form9::Existing(), nullptr);
}

// The file's encoding chosen on load is kept on save. A save that would change characters or bytes
// asks first.
TEST(Signature, KeepsItsEncodingAndAsksBeforeLosingCharacters) {
    CalendarHarness h;
    paths::EnsureDataFolder();
    const QString path = viroda::SignatureFilePath();

    // A UTF-8 signature is read as UTF-8 and written back so.
    testsupport::WriteFileBytes(path,
                                "Gr\xC3\xBC\xC3\x9F"
                                "e\r\n");
    Form9 *w = Form9::Open();
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("Gr\u00FC\u00DFe\n"));
    // The cursor starts at the box's beginning, so "Ann" lands before the stored text, as the
    // bytes checked below show.
    QTest::keyClicks(w->Text1, QStringLiteral("Ann"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("AnnGr\xC3\xBC\xC3\x9F"
                                                           "e\r\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // In a Windows-1252 signature a character it cannot hold is asked about: No
    // keeps the window open and the file as it was.
    testsupport::WriteFileBytes(path, "Yours\r\n");
    w = Form9::Open();
    w->Text1->setPlainText(QStringLiteral("Yours, \u7530\u4E2D"));
    // No keeps the window open, SignatureResult at 0 and the file unchanged.
    h.boxes.answer(dialogs::vbNo);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_TRUE(h.boxes.shown().back().text.contains(QStringLiteral("cannot hold \u7530 \u4E2D")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->SignatureResult, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("Yours\r\n"));

    // Yes saves, and each character the encoding cannot hold becomes "?".
    h.boxes.answer(dialogs::vbYes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->SignatureResult, 1);
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("Yours, ??\r\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A UTF-16 signature is written back as UTF-16, line breaks included.
    const QString yours = QStringLiteral("Yours,\r\nZo\u00EB\r\n");
    // Little-endian UTF-16; the true argument adds a byte-order mark, and the written bytes must
    // match it exactly.
    testsupport::WriteFileBytes(path, testsupport::Utf16Bytes(yours, testsupport::ByteOrder::Little, true));
    w = Form9::Open();
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("Yours,\nZo\u00EB\n"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(testsupport::ReadFileBytes(path), testsupport::Utf16Bytes(yours, testsupport::ByteOrder::Little, true));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A signature file the box cannot show as it is is written over only on Yes.
    const QByteArray odd("Yours\0\r\n", 8);
    testsupport::WriteFileBytes(path, odd);
    w = Form9::Open();
    h.boxes.answer(dialogs::vbNo);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Three boxes in all: the No and the Yes of the Windows-1252 case, then this one.
    ASSERT_EQ(h.boxes.shown().size(), 3u);
    EXPECT_TRUE(h.boxes.shown().back().text.contains(QStringLiteral("cannot show as they are")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(testsupport::ReadFileBytes(path), odd);
    // After No the window is still open, so a second OK with new text can be tried. Yes replaces
    // the file.
    w->Text1->setPlainText(QStringLiteral("Yours"));
    h.boxes.answer(dialogs::vbYes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("Yours\r\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The signature window, opened by a merge print, while "sig.txt" changes
// behind it: saved from VirOda with a line added, or rewritten by another
// program. OK asks VirOda's question before saving over the change. Yes saves
// the window's text, which the letters print; No leaves the file as the other
// change left it and the window open with what was typed in it, and its Cancel
// then prints nothing.
TEST(Signature, OkOverASignatureChangedSinceTheWindowOpenedAsksFirst) {
    // Each change runs with both answers, four runs in all, each with a fresh harness and a
    // signature file reset to "Yours,\r\nAnn\r\n".
    const struct {
        const char *how;
        std::function<void(MergeHarness &)> change;
        QByteArray theirs;
    } changes[] = {
        {"saved from VirOda",
         [](MergeHarness &h) {
             const QString path = viroda::SignatureFilePath();
             // Queued for the question the open command asks before replacing the box's text.
             h.boxes.answer(dialogs::vbYes);  // "Doing so will clear VirOda's contents."
             // The file dialogs are answered with the signature path, so the VirOda box loads and
             // then saves sig.txt itself.
             h.commonDialogs.answerFile(path);
             h.w->menuItem(QStringLiteral("openmnu"))->trigger();
             QPlainTextEdit *box = h.w->viroDa().Text4;
             // Ctrl+End puts the cursor after the final line break, so the typed line is added at
             // the end, as in "theirs".
             QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
             testsupport::TypeAsPerson(box, QStringLiteral("cc: Al"));
             h.commonDialogs.answerFile(path);
             h.w->menuItem(QStringLiteral("savmnu"))->trigger();
         },
         "Yours,\r\nAnn\r\ncc: Al\r\n"},
        {"rewritten by another program",
         [](MergeHarness &) { testsupport::WriteFileBytes(viroda::SignatureFilePath(), "Best,\r\nAnn\r\n"); },
         "Best,\r\nAnn\r\n"},
    };
    for (const auto &c : changes) {
        for (const int answer : {dialogs::vbYes, dialogs::vbNo}) {
            SCOPED_TRACE(testing::Message() << c.how << (answer == dialogs::vbYes ? ", Yes" : ", No"));
            MergeHarness h;
            const QString path = viroda::SignatureFilePath();
            testsupport::WriteFileBytes(path, "Yours,\r\nAnn\r\n");
            h.w->menuItem(QStringLiteral("mergeprntmnu"))->trigger();
            printing::Form6 *dialog = printing::Form6::Existing();
            ASSERT_TRUE(dialog);
            bool answered = false;
            // Runs inside the merge's wait on the signature window. The window's text is replaced
            // before the file changes underneath it.
            QTimer::singleShot(0, [&] {
                Form9 *f = Form9::Existing();
                if (!f) return;
                EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("Yours,\nAnn\n"));
                // Ctrl+A selects everything, so typing replaces the stored signature.
                testsupport::CtrlKey(f->Text1, Qt::Key_A);
                testsupport::TypeAsPerson(f->Text1, QStringLiteral("Kind regards,"));
                QTest::keyClick(f->Text1, Qt::Key_Return);
                testsupport::TypeAsPerson(f->Text1, QStringLiteral("Bo"));
                c.change(h);
                EXPECT_EQ(testsupport::ReadFileBytes(path), c.theirs);
                const size_t shown = h.boxes.shown().size();

                h.boxes.answer(answer);
                QTest::mouseClick(f->Command1, Qt::LeftButton);
                // answered is true only when OK raised exactly one new box, the change question.
                answered = h.boxes.shown().size() == shown + 1;
                if (answered) {
                    const dialogs::BoxRequest &box = h.boxes.shown().back();
                    EXPECT_EQ(box.text, path + QStringLiteral(" was changed on the disk by another program after you "
                                                              "opened or last saved it.\n\nYes: save over it; what "
                                                              "the other program wrote there is lost.\nNo: do not "
                                                              "save; the file stays as it is and your text stays in "
                                                              "the window."));
                    EXPECT_EQ(box.title, QStringLiteral("Changed Since You Opened It"));
                    EXPECT_EQ(box.style, dialogs::vbYesNo | dialogs::vbExclamation);
                }
                if (answer == dialogs::vbNo) {
                    // The QPointer reports whether processing deferred deletes destroyed the
                    // window. After No it must still exist.
                    const QPointer<Form9> open(f);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    if (!open) {
                        ADD_FAILURE() << "the window closed";
                        return;
                    }
                    EXPECT_TRUE(f->isVisible());
                    EXPECT_EQ(f->Text1->toPlainText(), QStringLiteral("Kind regards,\nBo"));
                    EXPECT_EQ(f->SignatureResult, 0);
                    EXPECT_EQ(testsupport::ReadFileBytes(path), c.theirs);
                    // Cancel ends the merge with nothing printed.
                    QTest::mouseClick(f->Command2, Qt::LeftButton);
                }
            });
            // The print button runs the merge, and with it the queued lambda above, before the
            // click returns.
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            delete dialog;
            EXPECT_TRUE(answered) << "OK asked before saving over the change";
            EXPECT_EQ(Form9::Existing(), nullptr);
            if (answer == dialogs::vbYes) {
                // Yes stores the window's text, and the letters end with its two lines.
                EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("Kind regards,\r\nBo\r\n"));
                const auto texts = h.printer.texts();
                ASSERT_GE(texts.size(), 2u);
                EXPECT_EQ(texts[texts.size() - 2].text.text, QStringLiteral("Kind regards,"));
                EXPECT_EQ(texts.back().text.text, QStringLiteral("Bo"));
            } else {
                EXPECT_EQ(testsupport::ReadFileBytes(path), c.theirs);
                EXPECT_TRUE(h.printer.sent().empty());
            }
        }
    }
}

TEST(PrintVirOda, MenuPrintsTheBoxWithItsTitleAndHidesTheIcon) {
    CalendarHarness h;
    RecordingPrinter printer;
    // Header " 1 " turns the header line on. The file title is printed upper-cased, followed by
    // blanks.
    CalendarHarness::set(QStringLiteral("Header"), QStringLiteral(" 1 "));
    Calendar &w = h.start();
    w.viroDa().Text4->setPlainText(QStringLiteral("Hello\nWorld"));
    w.CMDialog1.FileTitle = QStringLiteral("memo.txt");
    w.menuItem(QStringLiteral("printmnu"))->trigger();
    const auto texts = printer.texts();
    // Exactly three text events: the header, then one per line of the box.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].text.text.startsWith(QStringLiteral("MEMO.TXT     ")));
    EXPECT_EQ(texts[1].text.text, QStringLiteral("Hello"));
    EXPECT_EQ(texts[2].text.text, QStringLiteral("World"));
    EXPECT_TRUE(w.Image8->isHidden());
}

// The main window's printer icon reaches the print routines it starts: a click
// on it while the VirOda text or a merge prints stops that run, and the next
// run prints whole.
TEST(PrintVirOda, TheMainWindowsIconStopsTheTextAndTheMerge) {
    // 300 lines make the print long enough for the icon to show while it runs.
    MergeHarness h;
    Calendar &w = *h.w;
    QString text;
    for (int i = 0; i < 300; ++i) text += QStringLiteral("Line %1\n").arg(i);
    w.viroDa().Text4->setPlainText(text);
    // Clicks the icon the first time it shows.
    QTimer clicker;
    // The zero-interval timer checks on every pass of the event loop and clicks the icon the first
    // time it is visible, then stops.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (w.Image8->isHidden()) return;
        clicker.stop();
        QTest::mouseClick(w.Image8, Qt::LeftButton);
    });

    clicker.start(0);
    w.menuItem(QStringLiteral("printmnu"))->trigger();
    EXPECT_FALSE(clicker.isActive()) << "the icon showed";
    // The click cancels before any job is sent, and the cancel request is cleared afterwards.
    EXPECT_TRUE(h.printer.sent().empty());
    EXPECT_FALSE(w.printCancel().requested());

    clicker.start(0);
    w.menuItem(QStringLiteral("mergeprntmnu"))->trigger();
    printing::Form6 *dialog = printing::Form6::Existing();
    ASSERT_TRUE(dialog);
    // OK on the signature window lets the merge start, so the icon can show and be clicked.
    QTimer::singleShot(0, [] { QTest::mouseClick(Form9::Existing()->Command1, Qt::LeftButton); });
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    delete dialog;
    EXPECT_FALSE(clicker.isActive()) << "the icon showed";
    EXPECT_TRUE(h.printer.sent().empty());
    EXPECT_FALSE(w.printCancel().requested());

    // With the request cleared, a new print runs to the end.
    w.menuItem(QStringLiteral("printmnu"))->trigger();
    EXPECT_FALSE(h.printer.sent().empty()) << "the next run prints";
}

}  // namespace
