// Two running copies of the program editing one address-book entry: each copy is
// its own process with its own entry editor, typed into as a person types. The
// copy that saves last is asked what to do with the other's change, and never
// writes over another entry.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <utility>
#include <vector>

#include "../shell/CalendarHarness.h"
#include "books/AddForm.h"
#include "books/ContactList.h"
#include "books/rules/BookQuery.h"
#include "books/rules/EntryDelete.h"
#include "common/EditConflict.h"
#include "shell/PhonebookPane.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/HumanKeys.h"
#include "tests/testsupport/TestSupport.h"

using namespace books;

namespace addformconflicttest {

namespace {

void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the editor on `line` (made from record `record`) as the main window's
// "Change Entry" does.
AddForm *openForEditing(entrytest::FakeHost &host, const QString &line, int record) {
    host.select(line);
    host.record = record;
    EditEntry(host);
    return AddForm::Existing();
}

// Replaces the memo's text as a person does: select all, then type.
void retypeMemo(AddForm *f, const QString &text) {
    testsupport::CtrlKey(f->Text11, Qt::Key_A);
    testsupport::TypeAsPerson(f->Text11, text);
}

void retypeBox(QLineEdit *box, const QString &text) {
    testsupport::CtrlKey(box, Qt::Key_A);
    testsupport::TypeAsPerson(box, text);
}

ContactRecord annLee() {
    return testsupport::With(testsupport::Person(QStringLiteral("Lee"), QStringLiteral("Ann")), Field::Memo,
                             QStringLiteral("Before"));
}
ContactRecord boKim() {
    return testsupport::With(testsupport::Person(QStringLiteral("Kim"), QStringLiteral("Bo")), Field::Memo,
                             QStringLiteral("Bo's"));
}

// The live entries of a book in file order, each as "key: memo".
QStringList Entries(const QString &path) {
    QStringList out;
    for (const ContactRecord &r : testsupport::ReadBook(path))
        if (r.view().isLive()) out << ContactKey(r) + QStringLiteral(": ") + r.trimmed(Field::Memo);
    return out;
}

}  // namespace

// The other running copy: a process of its own, on the same books, that does one
// thing through its own entry editor (or the delete command) and ends.
TEST(AddFormOtherCopy, Acts) {
    const QString action = qEnvironmentVariable("DORVANE_OTHER_COPY");
    if (action.isEmpty()) GTEST_SKIP() << "run by the two-copy test";
    testsupport::ScriptedDialogs boxes;
    entrytest::FakeHost host;
    SetEntryHost(&host);
    const auto save = [](AddForm *f) {
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        flush();
        EXPECT_EQ(AddForm::Existing(), nullptr);
    };
    if (action == QLatin1String("memo") || action == QLatin1String("memo again") || action == QLatin1String("rename")) {
        AddForm *f = openForEditing(host, QStringLiteral("Lee, Ann"), 1);
        ASSERT_TRUE(f);
        if (action == QLatin1String("memo"))
            retypeMemo(f, QStringLiteral("Theirs"));
        else if (action == QLatin1String("memo again"))
            retypeMemo(f, QStringLiteral("Theirs again"));
        else
            retypeBox(f->Text3, QStringLiteral("Lea"));
        save(f);
    } else if (action == QLatin1String("other entry")) {
        AddForm *f = openForEditing(host, QStringLiteral("Kim, Bo"), 2);
        ASSERT_TRUE(f);
        retypeMemo(f, QStringLiteral("Theirs"));
        save(f);
    } else if (action.startsWith(QLatin1String("delete"))) {
        host.select(QStringLiteral("Lee, Ann"));
        host.record = 1;
        boxes.answer(dialogs::vbYes);
        EXPECT_EQ(DeleteEntry(YellowBookFile, host.selectedEntry(), host), EntryCommandResult::Done);
        if (action == QLatin1String("delete and add")) {
            AddEntry();
            AddForm *f = AddForm::Existing();
            ASSERT_TRUE(f);
            testsupport::TypeAsPerson(f->Text2, QStringLiteral("Cy"));
            testsupport::TypeAsPerson(f->Text3, QStringLiteral("Roe"));
            save(f);
        }
    } else {
        FAIL() << "no such action: " << action.toStdString();
    }
    EXPECT_EQ(boxes.pending(), 0);
    SetEntryHost(nullptr);
}

namespace {
// Runs the other copy, on the books of this process's home, to its end.
void RunOtherCopy(const QString &action) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_OTHER_COPY"), action);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AddFormOtherCopy.Acts")});
    ASSERT_TRUE(p.waitForFinished(300000)) << action.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}
}  // namespace

class TwoCopiesTest : public entrytest::EntryCommandTest {
protected:
    void TearDown() override {
        if (AddForm *f = AddForm::Existing()) f->Unload();
        flush();
        SetEntryHost(nullptr);
    }
    void otherCopy(const QString &action) { RunOtherCopy(action); }
};

// Both copies open Ann Lee's entry; this copy types a memo, the other copy does
// its thing and ends, then this copy keeps its change. Where the other copy
// changed, deleted or renamed the entry, this copy is asked, and the answer
// decides; no answer writes over another entry.
TEST_F(TwoCopiesTest, TheLaterSaveAsksWhatToDoWithTheOtherCopysChange) {
    const QString gone = QStringLiteral("the entry \"Lee, Ann\" (it is no longer in the address book)");
    const QString changed = QStringLiteral("the entry \"Lee, Ann\"");
    struct Case {
        const char *other;
        int answer;  // 0: no question expected
        bool gone;
        QStringList after;
    };
    const Case cases[] = {
        {"memo", dialogs::vbNo, false, {"Lee, Ann: Theirs", "Kim, Bo: Bo's"}},
        {"memo", dialogs::vbYes, false, {"Lee, Ann: Mine", "Kim, Bo: Bo's"}},
        {"memo", dialogs::vbCancel, false, {"Lee, Ann: Theirs", "Kim, Bo: Bo's", "Lee, Ann: Mine"}},
        {"delete", dialogs::vbNo, true, {"Kim, Bo: Bo's"}},
        {"delete", dialogs::vbYes, true, {"Lee, Ann: Mine", "Kim, Bo: Bo's"}},
        {"delete", dialogs::vbCancel, true, {"Lee, Ann: Mine", "Kim, Bo: Bo's"}},
        // The freed record now holds another person: theirs is never overwritten.
        {"delete and add", dialogs::vbNo, true, {"Roe, Cy: ", "Kim, Bo: Bo's"}},
        {"delete and add", dialogs::vbYes, true, {"Roe, Cy: ", "Kim, Bo: Bo's", "Lee, Ann: Mine"}},
        {"delete and add", dialogs::vbCancel, true, {"Roe, Cy: ", "Kim, Bo: Bo's", "Lee, Ann: Mine"}},
        {"rename", dialogs::vbNo, true, {"Lea, Ann: Before", "Kim, Bo: Bo's"}},
        {"rename", dialogs::vbYes, true, {"Lea, Ann: Before", "Kim, Bo: Bo's", "Lee, Ann: Mine"}},
        {"rename", dialogs::vbCancel, true, {"Lea, Ann: Before", "Kim, Bo: Bo's", "Lee, Ann: Mine"}},
        // Nothing to ask: the other copy left this entry alone.
        {"", 0, false, {"Lee, Ann: Mine", "Kim, Bo: Bo's"}},
        {"other entry", 0, false, {"Lee, Ann: Mine", "Kim, Bo: Theirs"}},
    };
    int tried = 0, told = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.other) + " / " + std::to_string(c.answer));
        testsupport::WriteBook(yellow(), {annLee(), boKim()});
        SetEntryHost(&host);
        AddForm *f = openForEditing(host, QStringLiteral("Lee, Ann"), 1);
        ASSERT_TRUE(f);
        retypeMemo(f, QStringLiteral("Mine"));
        if (*c.other) otherCopy(QString::fromLatin1(c.other));
        const size_t before = boxes.shown().size();
        if (c.answer) boxes.answer(c.answer);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        flush();
        EXPECT_EQ(AddForm::Existing(), nullptr);
        EXPECT_EQ(boxes.pending(), 0);
        if (c.answer) {
            ++tried;
            if (boxes.shown().size() == before + 1) {
                ++told;
                const dialogs::BoxRequest &box = boxes.shown().back();
                EXPECT_EQ(box.text, Vesk::ChangedElsewhereText(c.gone ? gone : changed));
                EXPECT_EQ(box.style, dialogs::vbYesNoCancel | dialogs::vbExclamation);
            }
        } else {
            EXPECT_EQ(boxes.shown().size(), before);
        }
        EXPECT_EQ(Entries(yellow()), c.after);
    }
    EXPECT_EQ(told, tried);
    std::printf("two copies editing one entry: told %d of %d\n", told, tried);
}

namespace {
// Answers the questions in turn; while the first is open, `meanwhile` runs.
class AnswerAfter : public dialogs::Backend {
public:
    AnswerAfter(std::vector<int> answers, std::function<void()> meanwhile)
        : answers_(std::move(answers)), meanwhile_(std::move(meanwhile)) {}
    int messageBox(const dialogs::BoxRequest &r) override {
        asked.push_back(r.text);
        if (meanwhile_) std::exchange(meanwhile_, nullptr)();
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected box: " << r.text.toStdString();
            return dialogs::vbNo;
        }
        const int a = answers_.front();
        answers_.erase(answers_.begin());
        return a;
    }
    void modelessBox(const dialogs::BoxRequest &r) override {
        ADD_FAILURE() << "unexpected box: " << r.text.toStdString();
    }
    QString inputBox(const dialogs::BoxRequest &) override { return QString(); }
    std::vector<QString> asked;

private:
    std::vector<int> answers_;
    std::function<void()> meanwhile_;
};
}  // namespace

// "Keep mine" replaces the other copy's change only while it is still the change
// the user was asked about: a copy that changes or deletes the entry again while
// the question is open makes the save ask again.
TEST_F(TwoCopiesTest, AChangeMadeWhileTheQuestionIsOpenIsAskedAbout) {
    const QString changed = Vesk::ChangedElsewhereText(QStringLiteral("the entry \"Lee, Ann\""));
    const QString gone =
        Vesk::ChangedElsewhereText(QStringLiteral("the entry \"Lee, Ann\" (it is no longer in the address book)"));
    struct Case {
        const char *meanwhile;
        std::vector<int> answers;
        std::vector<QString> asked;
        QStringList after;
    };
    const Case cases[] = {
        {"memo again",
         {dialogs::vbYes, dialogs::vbNo},
         {changed, changed},
         {"Lee, Ann: Theirs again", "Kim, Bo: Bo's"}},
        {"memo again", {dialogs::vbYes, dialogs::vbYes}, {changed, changed}, {"Lee, Ann: Mine", "Kim, Bo: Bo's"}},
        {"delete", {dialogs::vbYes, dialogs::vbYes}, {changed, gone}, {"Lee, Ann: Mine", "Kim, Bo: Bo's"}},
        {"delete", {dialogs::vbYes, dialogs::vbNo}, {changed, gone}, {"Kim, Bo: Bo's"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meanwhile + std::string(" / ") + std::to_string(c.answers[1]));
        testsupport::WriteBook(yellow(), {annLee(), boKim()});
        SetEntryHost(&host);
        AddForm *f = openForEditing(host, QStringLiteral("Lee, Ann"), 1);
        ASSERT_TRUE(f);
        retypeMemo(f, QStringLiteral("Mine"));
        otherCopy(QStringLiteral("memo"));
        auto backend = std::make_unique<AnswerAfter>(c.answers, [&] { otherCopy(QString::fromLatin1(c.meanwhile)); });
        AnswerAfter *answers = backend.get();
        auto previous = dialogs::SetBackend(std::move(backend));
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        const std::vector<QString> asked = answers->asked;
        dialogs::SetBackend(std::move(previous));
        flush();
        EXPECT_EQ(AddForm::Existing(), nullptr);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(Entries(yellow()), c.after);
    }
}

namespace {
// Clicks the line of `key` in the main window's contact list, as a person does.
void ClickLine(shell::Calendar &w, const QString &key) {
    shell::ContactListWidget *list = w.phonebook().List1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() != key) continue;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(i)).center());
        return;
    }
    ADD_FAILURE() << "no line " << key.toStdString();
}

// Clicks the contact toolbar's "Remove a Contact".
void ClickDelete(shell::Calendar &w) {
    for (QAction *a : w.phonebook().KivToolbar->actions()) {
        if (a->property("key").toString() != QLatin1String("Delete")) continue;
        QWidget *button = w.phonebook().KivToolbar->widgetForAction(a);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    ADD_FAILURE() << "no Delete button";
}
}  // namespace

// This copy's main window shows Ann Lee's entry (its line clicked, its summary
// under the list); the other copy does its thing and ends; then this copy's user
// deletes the entry with the toolbar. An entry the other copy changed is kept as
// that copy left it, byte for byte, shown in the list and the summary, and the
// user told; deleting it again, now seen, asks only the usual question. Any other
// entry is deleted as asked, and one already gone takes nothing else with it.
TEST(DeleteBesideAnotherCopy, AnEntryTheOtherCopyChangedIsKeptShownAndTold) {
    struct Case {
        const char *other;
        const char *theirs;  // the memo the other copy left; "" when it did not change the entry
        QStringList after;
    };
    const Case cases[] = {
        {"memo", "Theirs", {"Lee, Ann: Theirs", "Kim, Bo: Bo's"}},
        {"memo again", "Theirs again", {"Lee, Ann: Theirs again", "Kim, Bo: Bo's"}},
        {"", "", {"Kim, Bo: Bo's"}},
        {"other entry", "", {"Kim, Bo: Theirs"}},
        {"delete", "", {"Kim, Bo: Bo's"}},
        {"delete and add", "", {"Roe, Cy: ", "Kim, Bo: Bo's"}},
        // Renamed, the entry is no longer the one the line names: nothing is freed.
        {"rename", "", {"Lea, Ann: Before", "Kim, Bo: Bo's"}},
    };
    const QString notDeleted = Vesk::NotDeletedText(QStringLiteral("the entry \"Lee, Ann\""));
    int tried = 0, told = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.other);
        harness::CalendarHarness h;
        testsupport::WriteBook(h.yellowPath(), {annLee(), boKim()});
        shell::Calendar &w = h.start();
        w.Picture1_Click(1);
        w.phonebook().Command23_Click(TabIndexForKey(QStringLiteral("L")));
        ClickLine(w, QStringLiteral("Lee, Ann"));
        ASSERT_TRUE(w.phonebook().Label17->text().contains(QStringLiteral("Before")));
        if (*c.other) RunOtherCopy(QString::fromLatin1(c.other));
        const QByteArray leftByThem = testsupport::ReadFileBytes(h.yellowPath());

        const bool changed = *c.theirs;
        h.boxes.answer(dialogs::vbYes);
        if (changed) h.boxes.answer(dialogs::vbOK);
        ClickDelete(w);
        EXPECT_EQ(h.boxes.pending(), 0);
        ASSERT_GE(h.boxes.shown().size(), 1u);
        EXPECT_EQ(h.boxes.shown()[0].text, deletetext::ConfirmDelete);
        if (changed) {
            ++tried;
            if (h.boxes.shown().size() == 2 && h.boxes.shown()[1].text == notDeleted) ++told;
            EXPECT_EQ(testsupport::ReadFileBytes(h.yellowPath()), leftByThem);
            EXPECT_EQ(w.phonebook().List1->text(), QStringLiteral("Lee, Ann"));
            EXPECT_TRUE(w.phonebook().Label17->text().contains(QString::fromLatin1(c.theirs)))
                << w.phonebook().Label17->text().toStdString();
            EXPECT_EQ(Entries(h.yellowPath()), c.after);
            // Seen as it is now, it goes after the usual question alone.
            h.boxes.answer(dialogs::vbYes);
            ClickDelete(w);
            EXPECT_EQ(h.boxes.shown().size(), 3u);
            EXPECT_EQ(Entries(h.yellowPath()), QStringList{QStringLiteral("Kim, Bo: Bo's")});
        } else {
            EXPECT_EQ(h.boxes.shown().size(), 1u);
            EXPECT_EQ(Entries(h.yellowPath()), c.after);
        }
    }
    EXPECT_EQ(told, tried);
    std::printf("deleting an entry another copy changed: told %d of %d\n", told, tried);
}

}  // namespace addformconflicttest
