#include "common/EditConflict.h"

#include "platform/dialogs/MessageBox.h"

namespace Vesk {

QString ChangedElsewhereText(const QString &what) {
    return QStringLiteral(
               "Another copy of Dorvane changed %1 after you opened it.\n\n"
               "Yes: keep your changes and replace theirs.\n"
               "No: keep their changes and drop yours.\n"
               "Cancel: keep theirs and add yours as a new one.")
        .arg(what);
}

ConflictChoice AskChangedElsewhere(const QString &what) {
    switch (dialogs::MsgBox(ChangedElsewhereText(what), dialogs::vbYesNoCancel | dialogs::vbExclamation,
                            QStringLiteral("Changed by Another Copy"))) {
        case dialogs::vbYes:
            return ConflictChoice::KeepMine;
        case dialogs::vbNo:
            return ConflictChoice::KeepTheirs;
        default:
            return ConflictChoice::AddAsNew;
    }
}

}  // namespace Vesk
