/*
 * Builds the "Backup Phonebooks" window, whose list offers each mounted volume by its native root
 * path, with the volume's display name in brackets when that name says more. Each item's data
 * keeps the volume's unconverted root path, and selectedRoot reads it back. The Backup button
 * hides the window and hands that root to BackupBooks, along with a callback that asks the user
 * before an empty book replaces a backup that still holds entries. It then reports success or the
 * failure text through a message box and the status hint, and closes the window. The one instance
 * lives in g_form11.
 */
#include "books/Form11.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "books/rules/Backup.h"
#include "common/StatusHint.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/Volumes.h"

namespace books {

namespace {

// Goes null once the window is deleted on close, so Existing then returns null and the next Open
// builds a new window.
QPointer<Form11> g_form11;

}  // namespace

Form11 *Form11::Existing() {
    return g_form11.data();
}

Form11 *Form11::Open() {
    Form11 *w = Vesk::OpenOnce(g_form11, [] { return new Form11; });
    return w;
}

Form11::Form11(QWidget *parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Backup Phonebooks"));
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    // Command1_Click ends with close(), so every backup run deletes the window and clears
    // g_form11.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Vesk::TwipsRect(0, 0, 5055, 4800).size());

    using namespace Vesk;
    Label1 =
        MakeLabel(this, "Label1", {120, 120, 4815, 450},
                  QStringLiteral("Please select a drive to back up to. Backups will be stored in the root directory."));
    Drive1 = MakeComboBox(this, "Drive1", {120, 630, 4815, 330});
    for (const sys::Volume &v : sys::MountedVolumes()) {
        const QString root = QDir::toNativeSeparators(v.rootPath);
        const QString shown = v.displayName.isEmpty() || v.displayName == v.rootPath
                                  ? root
                                  : QStringLiteral("%1 [%2]").arg(root, v.displayName);
        // The item data holds rootPath as the volume reported it, not the native-separator text
        // that is shown, so the backup target is unaffected by display formatting.
        Drive1->addItem(shown, v.rootPath);
    }
    Label2 = MakeLabel(this, "Label2", {120, 1080, 4815, 660},
                       QStringLiteral("To restore after a backup, simply copy the files into your Kiv's directory. "
                                      "That's it. This function is meant for local users, not network backup."));
    Label3 = MakeLabel(this, "Label3", {120, 1800, 4815, 255},
                       QStringLiteral("Only the address books will be stored on the disk."));
    Command1 = MakeButton(this, "Command1", {1860, 2145, 1335, 375}, QStringLiteral("&Backup"));
    Label4 = MakeLabel(this, "Label4", {120, 2640, 4815, 255},
                       QStringLiteral("All previous backups on the diskette will be overwritten."));
    Label4->setStyleSheet(QStringLiteral("color: red"));
    Label5 = MakeLabel(this, "Label5", {120, 2940, 4815, 255},
                       QStringLiteral("If the disk is full no data will be backed up."));
    Label5->setStyleSheet(QStringLiteral("color: blue"));
    Label6 = MakeLabel(this, "Label6", {120, 3300, 4815, 1380},
                       QStringLiteral("To backup calendar (planner) data, find the planner database file, ruq.mdb "
                                      "(either in your Ruq Tavrel folder OR in the network path you specified), and "
                                      "copy this onto a disk. Since this file may be quite large, you may need a ZIP "
                                      "Disk or CD or some other media to properly store your planner database file."));

    SetTabChain({Drive1, Command1});
    Drive1->setFocus();
    OnClick(Command1, this, &Form11::Command1_Click);
}

QString Form11::selectedRoot() const {
    // With no volumes listed, currentData() is an invalid QVariant and this yields "".
    return Drive1->currentData().toString();
}

void Form11::Command1_Click() {
    // Hidden first, so that only the status hint and any message boxes are on screen while the
    // copy runs.
    hide();
    Vesk::ShowHint(QStringLiteral("Please wait while backing-up."));
    // BackupBooks calls this for a book that holds no entries when its existing backup holds
    // `held` of them. It returns true only when the user answers Yes.
    const auto askReplace = [](const BookBackup &copy, int held) {
        // The two-string arg() fills %1 with the book and %2 with the target path, and the second
        // arg() fills %3 with the count.
        return dialogs::MsgBox(QStringLiteral("The %1 hold no entries, but the backup %2 holds %3. Replace the "
                                              "backup with the empty book?")
                                   .arg(copy.book, QDir::toNativeSeparators(copy.target))
                                   .arg(held),
                               dialogs::vbYesNo | dialogs::vbQuestion,
                               QStringLiteral("Backup Phonebooks")) == dialogs::vbYes;
    };
    const std::vector<BookBackup> copies = BackupBooks(selectedRoot(), askReplace);
    // all_of over an empty vector is true, so a run that produced no copies is reported as
    // complete.
    const bool allCopied = std::all_of(copies.begin(), copies.end(), [](const auto &c) { return c.ok; });
    if (allCopied) {
        dialogs::MsgBox(QStringLiteral("Backup complete."), dialogs::vbOKOnly | dialogs::vbInformation);
        Vesk::ShowHint(QStringLiteral("Backup completed."));
    } else {
        dialogs::MsgBox(BackupFailureText(copies), dialogs::vbOKOnly | dialogs::vbExclamation,
                        QStringLiteral("Backup Phonebooks"));
        Vesk::ShowHint(QStringLiteral("Backup failed."));
    }
    // Deletes the window through WA_DeleteOnClose whichever report was shown.
    close();
}

}  // namespace books
