#pragma once
// The trash can of the main window: what a drop on it does and its short animation,
// as plain code. The main window forwards its drop and hover events here and lends
// its controls through TrashCanHost.
#include <QString>
#include <array>

namespace books {
class EntryHost;
}  // namespace books

namespace shell {

// What the main window must lend: the VirOda document's pieces, the three pictures
// of the can, and a way to let pending events run during the animation.
class TrashCanHost {
public:
    virtual ~TrashCanHost() = default;
    // The file name held by the main window's common dialog ("" when the text has none).
    virtual QString viroDaFileName() const = 0;
    // Empties the VirOda text box.
    virtual void clearViroDaText() = 0;
    virtual void setViroDaCaption(const QString &caption) = 0;
    // VirOdaChanged.
    virtual void setViroDaChanged(int value) = 0;
    // Visibility of Image2 (the can), Image5 and Image6 (the two stages).
    virtual void showTrashPictures(bool can, bool firstStage, bool secondStage) = 0;
    // Lets pending user-interface events run once; the animation calls it while it waits.
    virtual void processEvents() = 0;
};

// What was dropped on the can.
enum class TrashDrop { ContactEntry, ViroDaHandle, Other };

enum class TrashOutcome {
    Ignored,            // nothing asked, nothing played
    ContactQuestioned,  // the delete question ran (either answer); the animation played
    DocumentKept,       // No: nothing changed, no animation
    DocumentCleared,    // Yes: the text (and its file) went; the animation played
    DocumentFileKept,   // Yes, but the file could not be deleted (reported); the text stays
};

// Calendar_Image2_DragDrop. A contact entry is deleted through DeleteEntry (from
// `currentBookFile`, the host's selected line) while the contact list is shown and a
// line is selected; the VirOda handle clears the document and deletes its file after
// a question.
TrashOutcome DropOnTrashCan(TrashDrop drop, const QString &currentBookFile, books::EntryHost &entries,
                            TrashCanHost &host);

// One picture state of the animation, held for `seconds` of the clock, and no
// longer than that many seconds of a steady clock.
struct TrashAnimationStep {
    bool can, firstStage, secondStage;
    int seconds;
};
inline constexpr std::array<TrashAnimationStep, 3> TrashAnimation = {{
    {false, true, false, 2},
    {false, false, true, 1},
    {true, false, false, 0},
}};

// Plays the animation and returns after it. A drop that arrives while an animation
// runs does its work, but leaves the pictures to the animation already running.
void PlayTrashAnimation(TrashCanHost &host);

namespace trashtext {
inline const QString ConfirmationTitle = QStringLiteral("Confirmation:");
inline const QString UntitledName = QStringLiteral("VirOda's contents");
inline const QString CaptionAfterDelete = QStringLiteral("VirOda");
QString ConfirmDelete(const QString &name);
}  // namespace trashtext

}  // namespace shell
