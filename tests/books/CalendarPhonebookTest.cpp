// The main window as host of the entry commands: the summary under the list, the
// letter request of a save, and a contact dropped on the trash can.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "../shell/CalendarHarness.h"
#include "books/AddForm.h"
#include "books/rules/EntryDelete.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/ListInk.h"

using harness::CalendarHarness;
using shell::Calendar;

namespace {

TEST(PhonebookWindow, SelectingALineShowsItsSummaryAndClearingEmptiesIt) {
    CalendarHarness h;
    auto r = testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"));
    r.set(books::Field::HomePhone, QStringLiteral("555-0101"));
    testsupport::WriteBook(h.yellowPath(), {r});
    Calendar &w = h.start();
    w.Picture1_Click(1);  // the phonebook pane
    w.phonebook().List1->setCurrentRow(0);
    EXPECT_TRUE(w.phonebook().Label17->text().contains(QStringLiteral("555-0101")));
    w.phonebook().List1->clearSelection();
    EXPECT_TRUE(w.phonebook().Label17->text().isEmpty());
}

TEST(PhonebookWindow, LetterRequestOfASaveShowsThatTab) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Moore"), QStringLiteral("Mo"))});
    Calendar &w = h.start();
    ASSERT_EQ(books::CurrentEntryHost(), &w.phonebook());
    w.phonebook().requestLetter(12);
    EXPECT_EQ(w.bookContext().CurrentTab, QStringLiteral("MName"));
    EXPECT_EQ(w.phonebook().List1->lines(), QStringList{QStringLiteral("Moore, Mo")});
    EXPECT_EQ(w.bookContext().LetterRequest, -1);
    EXPECT_EQ(w.bookContext().BookRequest, -1);
}

TEST(PhonebookWindow, ContactDroppedOnTheTrashCanAsksBeforeDeleting) {
    CalendarHarness h;
    testsupport::WriteBook(h.yellowPath(), {testsupport::Person(QStringLiteral("Adams"), QStringLiteral("Al"))});
    Calendar &w = h.start();
    w.Picture1_Click(1);
    w.phonebook().List1->setCurrentRow(0);

    QMimeData data;
    data.setData(QString::fromLatin1(books::ContactMimeType), QByteArray("Adams, Al"));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Image2, &enter);
    EXPECT_TRUE(enter.isAccepted());
    h.boxes.answer(dialogs::vbNo);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Image2, &drop);

    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_EQ(h.boxes.shown().front().text, books::deletetext::ConfirmDelete);
    EXPECT_EQ(testsupport::LiveKeys(h.yellowPath()), QStringList{QStringLiteral("Adams, Al")});
    EXPECT_FALSE(w.Image2->isHidden());
}

// Two entries of one name: a click on the second line shows the second entry.
TEST(PhonebookWindow, TheSecondOfTwoSameNamedLinesShowsItsOwnEntry) {
    CalendarHarness h;
    auto first = testsupport::Person(QStringLiteral("Smith"), QStringLiteral("Ann"));
    first.set(books::Field::HomePhone, QStringLiteral("555-0001"));
    auto second = first;
    second.set(books::Field::HomePhone, QStringLiteral("555-0002"));
    testsupport::WriteBook(h.yellowPath(), {first, second});
    Calendar &w = h.start();
    w.phonebook().Command23_Click(books::TabIndexForKey(QStringLiteral("S")));
    ASSERT_EQ(w.phonebook().List1->count(), 2);
    for (int row : {1, 0}) {
        QListWidgetItem *item = w.phonebook().List1->item(row);
        QTest::mouseClick(w.phonebook().List1->viewport(), Qt::LeftButton, Qt::NoModifier, w.phonebook().List1->visualItemRect(item).center());
        const int record = item->data(Qt::UserRole).toInt();
        EXPECT_TRUE(w.phonebook().Label17->text().contains(record == 2 ? "555-0002" : "555-0001")) << record;
    }
}

// A line of the contact list keeps the entry it shows: with a column placed in
// every line, a pick still shows the line's entry, the list's value is the
// entry's key, and Delete takes that entry away.
TEST(PhonebookWindow, TheListActsOnTheLinesEntryWhateverTheLineShows) {
    for (const int column : {0, 5}) {
        SCOPED_TRACE(column);
        CalendarHarness h;
        auto smith = testsupport::Person(QStringLiteral("Smith"), QStringLiteral("Ann"));
        smith.set(books::Field::HomePhone, QStringLiteral("555-0001"));
        auto sanders = testsupport::Person(QStringLiteral("Sanders"), QStringLiteral("Bo"));
        sanders.set(books::Field::HomePhone, QStringLiteral("555-0002"));
        testsupport::WriteBook(h.yellowPath(), {smith, sanders});
        Calendar &w = h.start();
        w.Picture1_Click(1);
        w.phonebook().Command23_Click(books::TabIndexForKey(QStringLiteral("S")));
        ASSERT_EQ(w.phonebook().List1->lines(), (QStringList{QStringLiteral("Sanders, Bo"), QStringLiteral("Smith, Ann")}));
        for (int i = 0; i < w.phonebook().List1->count(); ++i) {
            QListWidgetItem *item = w.phonebook().List1->item(i);
            item->setText(item->text().insert(column, QStringLiteral("Wk 51\t")));
        }
        QTest::mouseClick(w.phonebook().List1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w.phonebook().List1->visualItemRect(w.phonebook().List1->item(1)).center());
        EXPECT_TRUE(w.phonebook().Label17->text().contains(QStringLiteral("555-0001"))) << w.phonebook().Label17->text().toStdString();
        EXPECT_EQ(w.phonebook().List1->text(), QStringLiteral("Smith, Ann"));
        h.boxes.answer(dialogs::vbYes);
        w.DeleteEntry();
        EXPECT_EQ(testsupport::LiveKeys(h.yellowPath()), QStringList{QStringLiteral("Sanders, Bo")});
    }
}

namespace {
double luminance(QColor c) {
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
// The contrast between a label's ground (its commonest colour) and its text (the
// colour farthest from the ground in luminance), as drawn.
double drawnContrast(QWidget *label) {
    const QMap<QRgb, int> counts = testsupport::DrawnColours(label);
    const double g = luminance(QColor(testsupport::CommonestColour(counts)));
    double best = 1;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const double t = luminance(QColor(it.key()));
        best = std::max(best, (std::max(g, t) + 0.05) / (std::min(g, t) + 0.05));
    }
    return best;
}
}  // namespace

// Both book labels are readable (WCAG AA, 4.5:1) and the tab the list shows is held down.
TEST(PhonebookWindow, BookLabelsAreReadableAndTheCurrentTabIsMarked) {
    CalendarHarness h;
    Calendar &w = h.start();
    w.phonebook().SwitchToYellowPages();
    EXPECT_GE(drawnContrast(w.phonebook().Label18), 4.5);
    w.phonebook().SwitchToWhitePages();
    EXPECT_GE(drawnContrast(w.phonebook().Label19), 4.5);

    QTest::mouseClick(w.phonebook().Command23[size_t(books::TabIndexForKey(QStringLiteral("M")))], Qt::LeftButton);
    for (int i = 0; i < books::TabCount; ++i) EXPECT_EQ(w.phonebook().Command23[size_t(i)]->isChecked(), i == 12) << i;
    // A second click on the held tab leaves it held.
    QTest::mouseClick(w.phonebook().Command23[12], Qt::LeftButton);
    EXPECT_TRUE(w.phonebook().Command23[12]->isChecked());
    w.phonebook().requestLetter(2);
    EXPECT_TRUE(w.phonebook().Command23[2]->isChecked());
    EXPECT_FALSE(w.phonebook().Command23[12]->isChecked());
}

// The entry editor opened from the main window, its boxes typed as a person
// types, saved with its button; the editor is gone afterwards.
void AddThroughTheEditor(const QString &first, const QString &last, const QString &company = QString()) {
    books::AddEntry();
    books::AddForm *f = books::AddForm::Existing();
    ASSERT_TRUE(f);
    if (!company.isEmpty()) {
        QTest::mouseClick(f->Check1, Qt::LeftButton, {}, QPoint(8, f->Check1->height() / 2));
        testsupport::TypeAsPerson(f->Text5, company);
    }
    testsupport::TypeAsPerson(f->Text2, first);
    testsupport::TypeAsPerson(f->Text3, last);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(books::AddForm::Existing(), nullptr);
}

// A save shows the letter tab that lists the saved entry, whatever its name
// starts with: a leading blank is no letter, and the list files such a name
// under "#".
TEST(PhonebookWindow, ASaveShowsTheTabWhereTheEntryIsListed) {
    struct Case {
        const char *first, *last, *company, *line, *tab;
    } cases[] = {
        {"Ann", " Smith", "", "Smith, Ann", "#"},
        {"Ann", "Smith", "", "Smith, Ann", "SName"},
        {"", "", " Acme", "Acme", "#"},
        {"Bo", "9 Lives", "", "9 Lives, Bo", "#"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.last + std::string("|") + c.company);
        CalendarHarness h;
        Calendar &w = h.start();
        QTest::mouseClick(w.Picture1[1], Qt::LeftButton);  // the phonebook pane
        AddThroughTheEditor(QString::fromLatin1(c.first), QString::fromLatin1(c.last), QString::fromLatin1(c.company));
        EXPECT_EQ(w.bookContext().CurrentTab, QString::fromLatin1(c.tab));
        EXPECT_TRUE(w.phonebook().List1->lines().contains(QString::fromLatin1(c.line)))
            << w.phonebook().List1->lines().join(u'|').toStdString();
    }
}

// A tab pasted into a name is a blank in the contact list, not a jump to a column:
// the line is drawn as the same name with a blank is, and still opens its entry.
TEST(PhonebookWindow, ATabInANameIsDrawnAsABlank) {
    testsupport::ClipboardLock clipboardLock;
    CalendarHarness h;
    Calendar &w = h.start();
    QTest::mouseClick(w.Picture1[1], Qt::LeftButton);
    AddThroughTheEditor(QStringLiteral("Ann Marie"), QStringLiteral("Lee"));
    books::AddEntry();
    books::AddForm *f = books::AddForm::Existing();
    ASSERT_TRUE(f);
    QApplication::clipboard()->setText(QStringLiteral("Ann\tMarie"));
    testsupport::CtrlKey(f->Text2, Qt::Key_V);
    ASSERT_EQ(f->Text2->text(), QStringLiteral("Ann\tMarie"));
    testsupport::TypeAsPerson(f->Text3, QStringLiteral("Lee"));
    testsupport::TypeAsPerson(f->Text9, QStringLiteral("555-0199"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w.phonebook().List1->count(), 2);
    EXPECT_EQ(w.phonebook().List1->lines(), QStringList({QStringLiteral("Lee, Ann Marie"), QStringLiteral("Lee, Ann Marie")}));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.phonebook().List1->clearSelection();
    w.phonebook().List1->setCurrentItem(nullptr);
    const QImage drawn = w.phonebook().List1->viewport()->grab().toImage();
    const qreal dpr = drawn.devicePixelRatio();
    const auto row = [&](int i) {
        const QRect r = w.phonebook().List1->visualItemRect(w.phonebook().List1->item(i));
        return drawn.copy(QRect(r.topLeft() * dpr, r.size() * dpr));
    };
    EXPECT_TRUE(row(0) == row(1)) << "the two lines are drawn differently";
    // Each line still shows its own entry.
    int withPhone = 0;
    for (int i = 0; i < 2; ++i) {
        QListWidgetItem *item = w.phonebook().List1->item(i);
        QTest::mouseClick(w.phonebook().List1->viewport(), Qt::LeftButton, Qt::NoModifier, w.phonebook().List1->visualItemRect(item).center());
        EXPECT_TRUE(w.phonebook().Label17->text().startsWith(QStringLiteral("Ann Marie Lee"))) << w.phonebook().Label17->text().toStdString();
        withPhone += w.phonebook().Label17->text().contains(QStringLiteral("555-0199"));
    }
    EXPECT_EQ(withPhone, 1);
    // The entry opens for editing and keeps its changes like any other: its own
    // name is no other entry's.
    for (int i = 0; i < 2; ++i) {
        QListWidgetItem *item = w.phonebook().List1->item(i);
        QTest::mouseClick(w.phonebook().List1->viewport(), Qt::LeftButton, Qt::NoModifier, w.phonebook().List1->visualItemRect(item).center());
        if (w.phonebook().Label17->text().contains(QStringLiteral("555-0199"))) break;
    }
    books::EditEntry(w.phonebook());
    f = books::AddForm::Existing();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Text2->text(), QStringLiteral("Ann\tMarie"));
    testsupport::TypeAsPerson(f->Text4, QStringLiteral("Buyer"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(books::AddForm::Existing(), nullptr);
    EXPECT_EQ(h.boxes.shown().size(), 0u);
    EXPECT_EQ(testsupport::LiveKeys(h.yellowPath()),
              QStringList({QStringLiteral("Lee, Ann Marie"), QStringLiteral("Lee, Ann Marie")}));
}

// Another user's link put in the place of the Yellow Pages, in a folder anyone
// can write to, leading to a file of the user's: opening the phonebook and adding
// an entry through the editor are both refused with the book's name and the
// reason, and the file the link leads to stays byte for byte as it was.
TEST(PhonebookWindow, AnotherUsersLinkInASharedBookFolderIsRefusedAndItsFileIsUntouched) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    CalendarHarness h;
    const QString shared = h.home.root() + QStringLiteral("/shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString notes = h.home.root() + QStringLiteral("/notes.txt");
    const QByteArray before("the user's own notes, kept for years\n");
    testsupport::WriteFileBytes(notes, before);
    const QString book = shared + QStringLiteral("/DATAY.RUQ");
    ASSERT_EQ(::symlink(QFile::encodeName(notes).constData(), QFile::encodeName(book).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(book).constData(), 65534, 65534), 0);
    CalendarHarness::set(QStringLiteral("Yellow"), shared);
    const QString refusal = QStringLiteral(
                                "The address book \"%1\" cannot be opened: it is a link that belongs to "
                                "another user (\"nobody\"), in a folder others can write to.")
                                .arg(book);

    Calendar &w = h.start();
    h.boxes.answer(dialogs::vbOK);
    QTest::mouseClick(w.Picture1[1], Qt::LeftButton);  // the phonebook pane
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(h.boxes.shown().size(), 1u);
    EXPECT_TRUE(h.boxes.shown()[0].text.startsWith(refusal)) << h.boxes.shown()[0].text.toStdString();
    EXPECT_EQ(w.phonebook().List1->count(), 0);

    books::AddEntry();
    books::AddForm *f = books::AddForm::Existing();
    ASSERT_TRUE(f);
    testsupport::TypeAsPerson(f->Text2, QStringLiteral("Ann"));
    testsupport::TypeAsPerson(f->Text3, QStringLiteral("Lee"));
    h.boxes.answer(dialogs::vbOK);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_EQ(h.boxes.shown().size(), 2u);
    EXPECT_TRUE(h.boxes.shown()[1].text.startsWith(refusal)) << h.boxes.shown()[1].text.toStdString();
    // The editor keeps what was typed.
    ASSERT_EQ(books::AddForm::Existing(), f);
    EXPECT_EQ(f->Text3->text(), QStringLiteral("Lee"));
    f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(testsupport::ReadFileBytes(notes), before);
    EXPECT_TRUE(QFileInfo(book).isSymLink());
}

}  // namespace
