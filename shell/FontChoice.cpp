#include "shell/FontChoice.h"

#include <QColor>
#include <QListWidget>

#include "common/Options.h"
#include "common/PrintJob.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/fonts/Colors.h"
#include "platform/text/VbText.h"

using namespace Vesk;

namespace shell {

FontApplied ChoosePlannerOrListFont(commondialog::CommonDialog &dialog, const FontPanes &panes) {
    dialog.Min = PlannerListFontMin;
    dialog.Max = PlannerListFontMax;
    dialog.Flags = PlannerListFontFlags;
    // The dialog opens on what its last use left; on its first use, on the font of
    // the pane it will change.
    if (vb::Trim(dialog.FontName).isEmpty()) {
        const bool dayView = panes.Label1 && !panes.Label1->isHidden() && panes.SSDay1;
        const QWidget *target = dayView ? static_cast<const QWidget *>(panes.SSDay1) : panes.List1;
        if (target && (dayView || !target->isHidden())) {
            dialog.FontName = target->font().family();
            dialog.FontSize = target->font().pointSizeF();
        }
    }
    if (!dialog.ShowFont() || dialog.FontName.isEmpty()) return FontApplied::Nothing;

    if (panes.Label1 && !panes.Label1->isHidden() && panes.SSDay1) {
        sscal::SSDay *day = panes.SSDay1;
        day->setForeColor(colors::FromBgr(dialog.Color));
        QFont f = day->font();
        if (dialog.FontSize > 0) f.setPointSizeF(dialog.FontSize);
        f.setFamily(dialog.FontName);
        day->setFont(f);
        // What the pane took, read back rather than taken from the dialog, so the
        // stored values are those the pane really shows.
        StoreFont(PlanFontOption, day->font().family(), day->font().pointSizeF(), colors::ToBgr(day->foreColor()));
        return FontApplied::DayView;
    }
    if (panes.List1 && !panes.List1->isHidden()) {
        QListWidget *list = panes.List1;
        QPalette p = list->palette();
        p.setColor(QPalette::Text, colors::FromBgr(dialog.Color));
        p.setColor(QPalette::WindowText, colors::FromBgr(dialog.Color));
        list->setPalette(p);
        QFont f = list->font();
        if (dialog.FontSize != 0) f.setPointSizeF(dialog.FontSize);
        if (!vb::Trim(dialog.FontName).isEmpty()) f.setFamily(dialog.FontName);
        list->setFont(f);
        StoreFont(ListFontOption, list->font().family(), list->font().pointSizeF(),
                  colors::ToBgr(list->palette().color(QPalette::Text)));
        return FontApplied::ContactList;
    }
    return FontApplied::Nothing;
}

void PrinterSetup(commondialog::CommonDialog &dialog) {
    // The set-up changes the printer a job is printing with: refused then, as
    // a print command is.
    if (Vesk::PrintJobRunning()) {
        Vesk::RefuseWhilePrinting();
        return;
    }
    dialog.Flags = commondialog::cdlPDPrintSetup;
    dialog.ShowPrinter();
}

}  // namespace shell
