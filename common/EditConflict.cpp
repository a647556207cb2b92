#include "common/EditConflict.h"

#include "platform/dialogs/MessageBox.h"

namespace Vesk {

QString ChangedElsewhereText(const QString &what) {
    QString subject = what;
    if (!subject.isEmpty()) subject[0] = subject[0].toUpper();
    return QStringLiteral(
               "%1 was changed after you opened it, by another running copy of Dorvane or another window.\n\n"
               "Yes: keep your changes and replace theirs.\n"
               "No: keep their changes and drop yours.\n"
               "Cancel: keep theirs and add yours as a new one.")
        .arg(subject);
}

ConflictChoice AskChangedElsewhere(const QString &what) {
    switch (dialogs::MsgBox(ChangedElsewhereText(what), dialogs::vbYesNoCancel | dialogs::vbExclamation,
                            QStringLiteral("Changed Since You Opened It"))) {
        case dialogs::vbYes:
            return ConflictChoice::KeepMine;
        case dialogs::vbNo:
            return ConflictChoice::KeepTheirs;
        default:
            return ConflictChoice::AddAsNew;
    }
}

}  // namespace Vesk
