/*
 * Runs the "Planner Importer" window, kept to one instance at a time through g_form2. Open reuses
 * the live window or creates one, and stores the host on it each time. Clicking Import asks for
 * the old planner's index file and reads its days. It turns each readable, non-empty day into one
 * appointment in the host's planner pane and counts every skipped day by its reason. It then
 * refreshes the pane, reports the counts and closes the window.
 */
#include "exchange/Form2.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "exchange/ExchangeHost.h"
#include "exchange/rules/OldPlanner.h"
#include "planner/PlannerPane.h"
#include "planner/rules/AppointStore.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

namespace exchange {

namespace {

// Becomes null once the window, deleted on close, is gone, so Existing then returns null and Open
// builds a new window.
QPointer<Form2> g_form2;

// For imported 3 and emptyDays 2 this gives "3 days were imported. Days skipped: 2 marked empty."
QString OutcomeText(const Form2::Outcome &o) {
    QString text = o.imported == 1 ? QStringLiteral("1 day was imported.")
                                   : QStringLiteral("%1 days were imported.").arg(o.imported);
    QStringList skipped;
    if (o.unreadableDates) skipped << QStringLiteral("%1 whose date could not be read").arg(o.unreadableDates);
    if (o.emptyDays) skipped << QStringLiteral("%1 marked empty").arg(o.emptyDays);
    if (o.refused) skipped << QStringLiteral("%1 the planner database refused").arg(o.refused);
    if (!skipped.isEmpty()) text += QStringLiteral(" Days skipped: ") + skipped.join(QStringLiteral(", ")) + u'.';
    return text;
}

}  // namespace

Form2 *Form2::Existing() {
    return g_form2.data();
}

Form2 *Form2::Open(ExchangeHost *host) {
    Form2 *w = Vesk::OpenOnce(g_form2, [] { return new Form2; });
    w->host_ = host;
    return w;
}

Form2::Form2(QWidget *parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Planner Importer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(Vesk::DialogFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Vesk::TwipsRect(0, 0, 3390, 2175).size());
    // Down to just above the button, so that the last line of the text shows whole.
    Label1 = Vesk::MakeLabel(
        this, "Label1", {120, 120, 3135, 1545},
        QStringLiteral("Use the Planner Importer to Import Version 6.x and earlier Planner Data into the Kiv. Click "
                       "the Import button below to get started. After you click the button, you will be prompted "
                       "for the folder the old version of the planner was installed in. In order to import old "
                       "data, the main cfile.dat file is utilized."));
    Command1 = Vesk::MakeButton(this, "Command1", {120, 1680, 1455, 375}, QStringLiteral("&Import"));
    CommonDialog1.DialogTitle = QStringLiteral("Select Old Planner Folder and CName.Dat File");
    CommonDialog1.FileName = QStringLiteral("cfile.dat");
    Command1->setFocus();
    Vesk::OnClick(Command1, this, &Form2::Command1_Click);
}

void Form2::Command1_Click() {
    CommonDialog1.Flags = 6158;
    if (!CommonDialog1.setAction(commondialog::ShowOpenAction) || CommonDialog1.FileName.isEmpty()) return;
    // The trimmed name is both the index to read and the place from which each day's own file is
    // looked up.
    const QString index = vb::Trim(CommonDialog1.FileName);
    bool readable = false;
    const std::vector<OldPlannerDay> days = ReadOldPlannerIndex(index, &readable);
    if (!readable) {
        dialogs::MsgBox(QStringLiteral("The file \"%1\" cannot be read.").arg(index),
                        dialogs::vbOKOnly | dialogs::vbExclamation, QStringLiteral("Planner Importer"));
        return;
    }
    // With no host or no planner pane, nothing is stored, and each readable, non-empty day is
    // counted as refused.
    planner::PlannerPane *pane = host_ ? host_->plannerPane() : nullptr;
    Outcome outcome;
    for (const OldPlannerDay &day : days) {
        // A day whose date cannot be read would be a row no view shows.
        const QDate date = OldPlannerDate(day.name);
        if (!date.isValid()) {
            ++outcome.unreadableDates;
            continue;
        }
        const QString text = OldPlannerDayText(FindOldPlannerDayFile(day.file, index));
        if (IsEmptyDayMark(text)) {
            ++outcome.emptyDays;
            continue;
        }
        // The date is stored as the planner stores its days.
        const bool stored = pane && pane->store()
                                            .add(date, {QStringLiteral("11:00 AM"), QStringLiteral("1:00 PM"),
                                                        vb::Trim(ReplaceLineMarks(text))})
                                            .outcome == planner::AppointStore::Outcome::Done;
        stored ? ++outcome.imported : ++outcome.refused;
    }
    // Repaints the day control and reloads the day list so the added appointments show at once.
    if (pane) {
        pane->SSDay1->update();
        pane->UpdateDays();
    }
    lastOutcome_ = outcome;
    dialogs::MsgBox(OutcomeText(outcome), dialogs::vbOKOnly | dialogs::vbInformation,
                    QStringLiteral("Planner Importer"));
    // The window closes after every import that read its index, even one that added nothing.
    close();
}

}  // namespace exchange
