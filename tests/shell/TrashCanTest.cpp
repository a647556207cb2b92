/*
 * Checks what dropping things on the trash can does. A contact entry from a shown list with a
 * selection is deleted from its book after a yes/no question. The VirOda handle clears the
 * document, and deletes its file if it has one, after a question of its own. FakeTrash records the
 * document state and each picture the can shows, and each pump of events moves the fixed clock on,
 * so the animation's waits end after a counted number of pumps. Each test scripts its dialog
 * answers, calls DropOnTrashCan, then checks the returned TrashOutcome, the boxes shown, the files
 * on disk and whether the can animated.
 */
#include "shell/TrashCan.h"

#include "books/rules/BookFile.h"
#include "books/rules/EntryDelete.h"
#include "common/StatusHint.h"
#include "platform/clock/Clock.h"
#include "tests/books/EntryFakes.h"
#include "tests/testsupport/BookFixtures.h"
#include "tests/testsupport/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using shell::DropOnTrashCan;
using shell::PlayTrashAnimation;
using shell::TrashCanHost;
using shell::TrashDrop;
using shell::TrashOutcome;
using namespace Vesk;
using entrytest::ExpectBox;
using testsupport::LiveKeys;
using testsupport::Person;
using testsupport::WriteBook;

namespace {

// Yes/No buttons with the question icon, joined by bitwise OR; every confirmation box in these
// tests is checked against this one style.
constexpr int Question = dialogs::vbYesNo | dialogs::vbQuestion;

// The main window's VirOda pieces and the can's pictures; each pump of events moves
// the fixed clock on by half a second and notes which pictures were showing.
class FakeTrash : public TrashCanHost {
public:
    // Empty by default, so a drop of the handle treats the document as untitled and deletes no
    // file.
    QString fileName;
    QString text = QStringLiteral("Dear Ann,");
    QString caption = QStringLiteral("VirOda - letter.txt");
    // Starts at 1, a pending change, so a later 0 shows that the drop reset it.
    int changed = 1;
    struct Pictures {
        bool can, first, second;
        bool operator==(const Pictures &) const = default;
    };
    Pictures pictures{true, false, false};
    // Holds the pictures as they stood at each pump, so six entries mean six pumps, or three
    // seconds of the fixed clock.
    std::vector<Pictures> seen;  // one entry per half second of animation

    QString viroDaFileName() const override { return fileName; }
    void clearViroDaText() override {
        text.clear();
        // Clearing sets the flag back to 1, as a real text box would. So a final 0 proves the drop
        // sets changed to 0 only after clearing the text.
        changed = 1;  // the text box's change event
    }
    void setViroDaCaption(const QString &c) override { caption = c; }
    void setViroDaChanged(int value) override { changed = value; }
    void showTrashPictures(bool can, bool first, bool second) override { pictures = {can, first, second}; }
    std::function<void()> duringAnimation;  // a handler that runs inside the wait
    void processEvents() override {
        seen.push_back(pictures);
        // The handler is taken out before it runs, so it runs once only, even when the nested drop
        // pumps events itself.
        if (auto nested = std::exchange(duringAnimation, nullptr)) nested();
        // Each pump moves the fixed clock on 500 ms. A wait that polls the clock therefore ends
        // after a fixed number of pumps instead of real time.
        clk::SetFixed(clk::Now().addMSecs(500));
    }
    // True once any pump ran. The tests treat this as "the can animated", since the animation is
    // the only caller of processEvents here.
    bool animated() const { return !seen.empty(); }
};

class TrashCanTest : public entrytest::BookHome {
protected:
    // The clock is fixed before the other members are built, so anything that reads the time
    // during the test sees this moment until a pump moves it.
    testsupport::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    testsupport::ScriptedDialogs boxes;
    entrytest::FakeHost entries;
    FakeTrash trash;
};

}  // namespace

TEST_F(TrashCanTest, TheAnimationShowsEachStageForItsTimeAndEndsOnTheCan) {
    // Expected: four pumps, or two seconds, with the first picture; then two pumps, or one second,
    // with the second. Afterwards the can alone is shown again.
    PlayTrashAnimation(trash);
    using P = FakeTrash::Pictures;
    EXPECT_EQ(trash.seen, (std::vector<P>{{false, true, false}, {false, true, false}, {false, true, false},
                                          {false, true, false}, {false, false, true}, {false, false, true}}));
    EXPECT_EQ(trash.pictures, (P{true, false, false}));
}

TEST_F(TrashCanTest, AContactIsDeletedAfterTheQuestionAndTheCanAnimatesEitherWay) {
    // No comes first, so the entry is still there for it to be kept. WriteBook rewrites the book
    // each round, so the Yes round also starts with exactly one live entry.
    for (const int answer : {dialogs::vbNo, dialogs::vbYes}) {
        SCOPED_TRACE(answer == dialogs::vbYes ? "Yes" : "No");
        WriteBook(yellow(), {Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
        entries.select(QStringLiteral("Lee, Ann"));
        trash.seen.clear();
        // A fresh ScriptedDialogs for each round; the round's single box and its answer are
        // checked through it alone.
        testsupport::ScriptedDialogs local;
        local.answer(answer);
        EXPECT_EQ(DropOnTrashCan(TrashDrop::ContactEntry, books::YellowBookFile, entries, trash),
                  TrashOutcome::ContactQuestioned);
        ASSERT_EQ(local.shown().size(), 1u);
        ExpectBox(local.shown()[0], books::deletetext::ConfirmDelete, books::deletetext::ConfirmationTitle, Question);
        // No keeps the one entry and Yes removes it. Either way the outcome is ContactQuestioned
        // and the can animates.
        EXPECT_EQ(LiveKeys(yellow()).size(), answer == dialogs::vbYes ? 0 : 1);
        EXPECT_TRUE(trash.animated());
    }
}

TEST_F(TrashCanTest, AContactDropDoesNothingWithoutAShownListAndASelection) {
    // Three drops that must do nothing: the list hidden, no selection, and a drop of some other
    // kind. None of them animates or refreshes the entries.
    WriteBook(yellow(), {Person(QStringLiteral("Lee"), QStringLiteral("Ann"))});
    entries.select(QStringLiteral("Lee, Ann"));
    entries.listVisible = false;
    EXPECT_EQ(DropOnTrashCan(TrashDrop::ContactEntry, books::YellowBookFile, entries, trash), TrashOutcome::Ignored);
    entries.listVisible = true;
    entries.select(QString());
    EXPECT_EQ(DropOnTrashCan(TrashDrop::ContactEntry, books::YellowBookFile, entries, trash), TrashOutcome::Ignored);
    EXPECT_EQ(DropOnTrashCan(TrashDrop::Other, books::YellowBookFile, entries, trash), TrashOutcome::Ignored);
    EXPECT_FALSE(trash.animated());
    EXPECT_EQ(entries.refreshes, 0);
}

TEST_F(TrashCanTest, TheHandleOfAnUntitledTextClearsItAfterYes) {
    boxes.answer(dialogs::vbYes);
    // With no file name, the question names VirOda's contents rather than a file.
    EXPECT_EQ(DropOnTrashCan(TrashDrop::ViroDaHandle, books::YellowBookFile, entries, trash), TrashOutcome::DocumentCleared);
    ExpectBox(boxes.shown()[0], QStringLiteral("Are you sure that you want to delete VirOda's contents?"),
              QStringLiteral("Confirmation:"), Question);
    EXPECT_TRUE(trash.text.isEmpty());
    EXPECT_EQ(trash.changed, 0);  // no save question pending
    // An untitled document keeps its caption; only a drop that deletes a file sets the bare title.
    EXPECT_EQ(trash.caption, QStringLiteral("VirOda - letter.txt"));
    EXPECT_TRUE(trash.animated());
}

TEST_F(TrashCanTest, TheHandleDeletesTheDocumentsFileAfterYesAndKeepsItsName) {
    const QString path = home.dataFolder() + QStringLiteral("/letter.txt");
    // Two rounds, each recreating the file, so the second drop also finds a file to delete after
    // the first one removed it.
    for (int drop = 1; drop <= 2; ++drop) {
        SCOPED_TRACE(drop);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Blanks around the name are trimmed: the question and the deletion both use the bare
        // path.
        trash.fileName = QStringLiteral("  ") + path + QStringLiteral(" ");
        trash.text = QStringLiteral("Dear Ann,");
        testsupport::ScriptedDialogs local;
        local.answer(dialogs::vbYes);
        EXPECT_EQ(DropOnTrashCan(TrashDrop::ViroDaHandle, books::YellowBookFile, entries, trash),
                  TrashOutcome::DocumentCleared);
        EXPECT_EQ(local.shown()[0].text, QStringLiteral("Are you sure that you want to delete ") + path + "?");
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(trash.text.isEmpty());
        // After the file is deleted, the caption loses its file name.
        EXPECT_EQ(trash.caption, QStringLiteral("VirOda"));
        EXPECT_EQ(trash.changed, 0);
    }
}

TEST_F(TrashCanTest, NoKeepsTheDocumentItsFileAndItsCaption) {
    const QString path = home.dataFolder() + QStringLiteral("/letter.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    trash.fileName = path;
    boxes.answer(dialogs::vbNo);
    // No leaves everything as it was: the file, the text, the caption, and no animation.
    EXPECT_EQ(DropOnTrashCan(TrashDrop::ViroDaHandle, books::YellowBookFile, entries, trash), TrashOutcome::DocumentKept);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(trash.text, QStringLiteral("Dear Ann,"));
    EXPECT_EQ(trash.caption, QStringLiteral("VirOda - letter.txt"));
    EXPECT_FALSE(trash.animated());
}

TEST_F(TrashCanTest, AFileThatCannotBeDeletedIsReportedAndTheTextStays) {
    // A folder at the document's path cannot be deleted as a file. It is reported, and the text
    // stays.
    const QString folder = home.dataFolder() + QStringLiteral("/notafile");
    QDir().mkpath(folder);
    trash.fileName = folder;
    // Answers are used in order: Yes for the question, then OK for the error box that follows.
    boxes.answer(dialogs::vbYes);
    boxes.answer(dialogs::vbOK);
    EXPECT_EQ(DropOnTrashCan(TrashDrop::ViroDaHandle, books::YellowBookFile, entries, trash),
              TrashOutcome::DocumentFileKept);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.contains(folder));
    // The error box is OK-only with the exclamation icon, unlike the yes/no question before it.
    EXPECT_EQ(boxes.shown()[1].style, dialogs::vbOKOnly | dialogs::vbExclamation);
    EXPECT_EQ(trash.text, QStringLiteral("Dear Ann,"));
    EXPECT_FALSE(trash.animated());
}

TEST_F(TrashCanTest, AFileAlreadyGoneStillClearsTheText) {
    // A name whose file no longer exists still counts as cleared. The missing file is not reported
    // as a failure.
    trash.fileName = home.dataFolder() + QStringLiteral("/gone.txt");
    boxes.answer(dialogs::vbYes);
    EXPECT_EQ(DropOnTrashCan(TrashDrop::ViroDaHandle, books::YellowBookFile, entries, trash), TrashOutcome::DocumentCleared);
    EXPECT_TRUE(trash.text.isEmpty());
}

TEST_F(TrashCanTest, ADropDuringTheAnimationDoesItsWorkAndLeavesThePicturesAlone) {
    boxes.answer(dialogs::vbYes);
    // Runs inside the animation's first pump, so this drop happens while the can is animating.
    trash.duringAnimation = [this] {
        EXPECT_EQ(DropOnTrashCan(TrashDrop::ViroDaHandle, books::YellowBookFile, entries, trash),
                  TrashOutcome::DocumentCleared);
    };
    PlayTrashAnimation(trash);
    EXPECT_TRUE(trash.text.isEmpty());
    using P = FakeTrash::Pictures;
    // Still exactly the six pumps of a single animation. The nested drop did its work without
    // playing a second animation or changing the pictures.
    EXPECT_EQ(trash.seen, (std::vector<P>{{false, true, false}, {false, true, false}, {false, true, false},
                                          {false, true, false}, {false, false, true}, {false, false, true}}));
    EXPECT_EQ(trash.pictures, (P{true, false, false}));
}
