/*
 * Builds the conflict questions that a save or a delete asks when someone else changed the same
 * record or file, shows them in a message box, and turns the answer into a choice. Each question's
 * text comes from its own function, so the Ask, Agree and Tell functions show exactly what the
 * Text functions return. The record questions share one title function, chosen by what the other
 * side did.
 */
#include "common/EditConflict.h"

#include <QDir>

#include "platform/dialogs/MessageBox.h"

namespace Vesk {

namespace {

// Upper-cases only the first character so that `what` can open a sentence: "the entry X" becomes
// "The entry X". An empty name stays empty, and the rest keeps its case.
QString sentenceStart(const QString &what) {
    QString subject = what;
    if (!subject.isEmpty()) subject[0] = subject[0].toUpper();
    return subject;
}

}  // namespace

QString ChangedElsewhereText(const QString &what, ElsewhereChange change) {
    if (change == ElsewhereChange::Removed)
        return QStringLiteral(
                   "%1 was removed after you opened it, by another running copy of Dorvane or another window.\n\n"
                   "Yes: keep your changes and store it again.\n"
                   "No: leave it removed and drop your changes.")
            .arg(sentenceStart(what));
    return QStringLiteral(
               "%1 was changed after you opened it, by another running copy of Dorvane or another window.\n\n"
               "Yes: keep your changes and replace theirs.\n"
               "No: keep their changes and drop yours.\n"
               "Cancel: keep theirs and add yours as a new one.")
        .arg(sentenceStart(what));
}

QString ChangedElsewhereTitle(ElsewhereChange change) {
    return change == ElsewhereChange::Removed ? QStringLiteral("Removed Since You Opened It")
                                              : QStringLiteral("Changed Since You Opened It");
}

ConflictChoice AskChangedElsewhere(const QString &what, ElsewhereChange change) {
    // A removed record leaves nothing of theirs to keep beside mine: two answers.
    // A box closed without an answer drops nothing typed.
    const int buttons = change == ElsewhereChange::Removed ? dialogs::vbYesNo : dialogs::vbYesNoCancel;
    switch (dialogs::MsgBox(ChangedElsewhereText(what, change), buttons | dialogs::vbExclamation,
                            ChangedElsewhereTitle(change))) {
        case dialogs::vbYes:
            return ConflictChoice::KeepMine;
        case dialogs::vbNo:
            return ConflictChoice::KeepTheirs;
        // Reached by Cancel, which only the changed-record box has, and by closing either box. A
        // removed record is then stored again, and a changed one is kept beside theirs as a new
        // record.
        default:
            return change == ElsewhereChange::Removed ? ConflictChoice::KeepMine : ConflictChoice::AddAsNew;
    }
}

// The path is shown with the platform's separators, so "C:/notes/a.txt" reads "C:\notes\a.txt" on
// Windows.
QString ChangedOnDiskText(const QString &path) {
    return QStringLiteral(
               "%1 was changed on the disk by another program after you opened or last saved it.\n\n"
               "Yes: save over it; what the other program wrote there is lost.\n"
               "No: do not save; the file stays as it is and your text stays in the window.")
        .arg(QDir::toNativeSeparators(path));
}

// Only a Yes answer saves; No and a closed box both give false. The title is the one used for a
// changed record.
bool AgreeToSaveOverChangedFile(const QString &path) {
    return dialogs::MsgBox(ChangedOnDiskText(path), dialogs::vbYesNo | dialogs::vbExclamation,
                           ChangedElsewhereTitle(ElsewhereChange::Changed)) == dialogs::vbYes;
}

QString NotDeletedText(const QString &what) {
    return QStringLiteral(
               "%1 was not deleted: another copy of Dorvane changed it after you opened it. It is shown as that "
               "copy left it.")
        .arg(sentenceStart(what));
}

void TellNotDeleted(const QString &what) {
    dialogs::MsgBox(NotDeletedText(what), dialogs::vbOKOnly | dialogs::vbExclamation);
}

}  // namespace Vesk
