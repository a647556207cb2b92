/*
 * Runs the export command as a chain of questions: the target file through the host's common
 * dialog, then whether both books go, then the separator. Only after all three are answered does
 * it hand the book paths to exchange::WriteExportFile and report the per-book counts it returns.
 * Cancelling the file dialog or giving an empty separator ends the command before anything is
 * written. The status hint shows while the file is written and is put back to the program title
 * before any message appears.
 */
#include "exchange/ExportAddressBook.h"

#include <QCoreApplication>

#include "books/rules/BookFile.h"
#include "common/Options.h"
#include "common/ProgramTitles.h"
#include "common/StatusHint.h"
#include "common/Vesk.h"
#include "exchange/ExchangeHost.h"
#include "exchange/rules/ExportWriter.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

namespace DATAIMP {

namespace {

struct BookEntries {
    QString book;
    int entries;
};

// "12 entries of the Yellow Pages and 1 entry of the White Pages were exported
// to "/home/ann/out.txt"."
QString ExportedText(const QString &file, std::initializer_list<BookEntries> books) {
    QStringList parts;
    int total = 0;
    for (const BookEntries &b : books) {
        parts << (b.entries == 1 ? QStringLiteral("1 entry of the %1").arg(b.book)
                                 : QStringLiteral("%1 entries of the %2").arg(b.entries).arg(b.book));
        total += b.entries;
    }
    const QString verb = total == 1 && books.size() == 1 ? QStringLiteral("was") : QStringLiteral("were");
    return QStringLiteral("%1 %2 exported to \"%3\".").arg(parts.join(QStringLiteral(" and ")), verb, file);
}

}  // namespace

void ExportAddressBook(exchange::ExchangeHost &host, int currentBook) {
    commondialog::CommonDialog &dialog = host.commonDialog();
    // Clears the name so the save dialog does not open on the last file chosen.
    dialog.FileName.clear();
    QString target;
    // Asks again until the chosen file does not exist or the user agrees to overwrite it. A
    // cancelled dialog or an empty name ends the command.
    for (;;) {
        dialog.Flags = 6158;
        if (!dialog.setAction(commondialog::ShowSaveAction) || dialog.FileName.isEmpty()) return;
        target = dialog.FileName;
        if (!Vesk::FileExists(target)) break;
        // The old file stays until the new one is complete.
        if (dialogs::MsgBox(QStringLiteral("Are you sure you want to overwrite existing file?"),
                            dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("File Exists")) == dialogs::vbYes)
            break;
    }

    // The books are read by their own paths; the book the main window shows stays
    // the current one throughout.
    const bool both =
        dialogs::MsgBox(QStringLiteral("Export Both Address Books? Choosing No will export the "
                                       "current address book."),
                        dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Export Addressbook")) == dialogs::vbYes;
    QString separator;
    if (dialogs::MsgBox(QStringLiteral("Export the text as standard tab-delimited? Choosing No prompts you for the "
                                       "separating character."),
                        dialogs::vbYesNo | dialogs::vbQuestion, QStringLiteral("Export")) == dialogs::vbYes) {
        separator = QStringLiteral("\t");
    } else {
        // Asked again until it is one every reader can split lines at, or cancelled.
        for (;;) {
            separator = vb::Trim(dialogs::InputBox(QStringLiteral("Please enter the separating character in the box "
                                                                  "below. This character will be used between "
                                                                  "entries in the database."),
                                                   QStringLiteral("Character"), QStringLiteral(",")));
            const QString problem = exchange::SeparatorProblem(separator);
            if (problem.isEmpty()) break;
            dialogs::MsgBox(problem, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Export"));
        }
    }
    Vesk::ShowHint(QStringLiteral("Please Wait While Exporting... This can take a long time."));
    const QString custom1 = Vesk::CustomFieldCaption(1);
    const QString custom2 = Vesk::CustomFieldCaption(2);
    // An empty separator ends the command here without writing anything. The hint shown just above
    // is put back first.
    if (separator.isEmpty()) {
        Vesk::ShowHint(Vesk::ProgramStatusTitle);
        return;
    }
    // Lets the hint paint while keeping clicks and keys out during the export.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QStringList books;
    if (both) {
        books << books::BookFilePath(books::YellowBookFile) << books::BookFilePath(books::WhiteBookFile);
    } else {
        // Only 2 selects the White Pages; any other value exports the Yellow Pages.
        books << books::BookFilePath(currentBook == 2 ? books::WhiteBookFile : books::YellowBookFile);
    }
    QString error;
    std::vector<int> entries;
    // On success `entries` holds one count per path, in the order of `books`, which the indices
    // below rely on.
    const bool ok = exchange::WriteExportFile(target, separator, custom1, custom2, books, &error, &entries);
    Vesk::ShowHint(Vesk::ProgramStatusTitle);
    if (!ok) {
        dialogs::MsgBox(error, dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Export"));
        return;
    }
    const QString yellow = QStringLiteral("Yellow Pages"), white = QStringLiteral("White Pages");
    dialogs::MsgBox(both ? ExportedText(target, {{yellow, entries.at(0)}, {white, entries.at(1)}})
                         : ExportedText(target, {{currentBook == 2 ? white : yellow, entries.at(0)}}),
                    dialogs::vbOKOnly | dialogs::vbInformation, QStringLiteral("Export"));
}

}  // namespace DATAIMP
