/*
 * Imports the old per-letter phonebooks after a Yes to the overwrite warning; any other answer
 * returns empty counts. The status hint shows while the program folder's files are read into both
 * book paths, then goes back to the program title. A non-empty error in the counts is shown to the
 * user, and the counts are returned either way.
 */
#include "exchange/ImportOldPhonebooks.h"

#include <QCoreApplication>

#include "books/rules/BookFile.h"
#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/waits/Waits.h"

namespace exchange {

OldPhonebookCounts ImportOldPhonebooks() {
    if (dialogs::MsgBox(QStringLiteral("Ready to Import? If an entry already exists, it will be overwritten by the "
                                       "newly imported data."),
                        dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Import")) != dialogs::vbYes)
        return {};
    Vesk::ShowHint(QStringLiteral("Importing..."));
    // The books are written by their own paths: the book and letter tab the main
    // window shows stay as they are.
    const OldPhonebookCounts counts = ImportOldPhonebookFiles(
        books::ProgramFolder(), books::BookFilePath(books::YellowBookFile), books::BookFilePath(books::WhiteBookFile), [] {
            // Called by the importer as it works: it lets events run under a waiting mark naming
            // this import, and always returns true.
            const waits::Waiting mark(QStringLiteral("an import of the old phonebooks"));
            QCoreApplication::processEvents();
            return true;
        });
    Vesk::ShowHint(Vesk::ProgramStatusTitle);
    if (!counts.error.isEmpty())
        dialogs::MsgBox(counts.error, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Import"));
    return counts;
}

}  // namespace exchange
