#include "shell/TrashCan.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include "books/rules/Entries.h"
#include "books/rules/EntryDelete.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"

namespace shell {

QString trashtext::ConfirmDelete(const QString &name) {
    return QStringLiteral("Are you sure that you want to delete ") + vb::Trim(name) + QLatin1Char('?');
}

namespace {
bool g_animating = false;
}  // namespace

void PlayTrashAnimation(TrashCanHost &host) {
    if (g_animating) return;
    g_animating = true;
    const waits::Waiting mark(QStringLiteral("the trash can's animation"));
    for (const TrashAnimationStep &step : TrashAnimation) {
        host.showTrashPictures(step.can, step.firstStage, step.secondStage);
        // A step also ends once its time has passed on a steady clock: a clock
        // set back, or one that stands still, does not hold the window.
        const QDateTime end = clk::Now().addSecs(step.seconds);
        const QDeadlineTimer steadyEnd(std::chrono::seconds(step.seconds));
        while (clk::Now() < end && !steadyEnd.hasExpired()) host.processEvents();
    }
    g_animating = false;
}

TrashOutcome DropOnTrashCan(TrashDrop drop, const QString &currentBookFile, books::EntryHost &entries,
                            TrashCanHost &host) {
    if (drop == TrashDrop::ContactEntry) {
        const books::ContactEntry entry = entries.selectedEntry();
        if (!entries.contactListVisible() || entry.isEmpty()) return TrashOutcome::Ignored;
        books::DeleteEntry(currentBookFile, entry, entries);
        PlayTrashAnimation(host);
        return TrashOutcome::ContactQuestioned;
    }
    if (drop != TrashDrop::ViroDaHandle) return TrashOutcome::Ignored;

    const QString fileName = host.viroDaFileName();
    const QString name = fileName.isEmpty() ? trashtext::UntitledName : fileName;
    if (dialogs::MsgBox(trashtext::ConfirmDelete(name), dialogs::vbYesNo | dialogs::vbQuestion,
                        trashtext::ConfirmationTitle) != dialogs::vbYes)
        return TrashOutcome::DocumentKept;
    if (!fileName.isEmpty()) {
        // A file already gone is no reason to keep the text; any other failure is, and
        // is said, so the user is not told a file went that is still there.
        const QString path = vb::Trim(fileName);
        QFile file(path);
        if (QFileInfo::exists(path) && !file.remove()) {
            dialogs::MsgBox(QStringLiteral("The file \"%1\" could not be deleted: %2.").arg(path, file.errorString()),
                            dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Delete Document"));
            return TrashOutcome::DocumentFileKept;
        }
    }
    host.clearViroDaText();
    if (!fileName.isEmpty()) host.setViroDaCaption(trashtext::CaptionAfterDelete);
    host.setViroDaChanged(0);
    PlayTrashAnimation(host);
    return TrashOutcome::DocumentCleared;
}

}  // namespace shell
