#include "shell/FontChoice.h"
#include "platform/fonts/Colors.h"

#include <QColor>
#include <QListWidget>

#include "common/Vesk.h"
#include "platform/calendarwidgets/SSDay.h"
#include "platform/commondialog/CommonDialog.h"
#include "platform/text/VbText.h"

namespace Vesk {
namespace {


void store(const char *key, const QString &value) {
    CreateSettingKey(QString::fromLatin1(key), HKEY_LOCAL_MACHINE);
    SetSettingValue(QString::fromLatin1(key), QString(), value, REG_SZ);
}

// What the pane took, read back rather than taken from the dialog, so the stored
// values are those the pane really shows.
void storeTriple(const char *nameKey, const char *sizeKey, const char *colourKey, const QFont &font,
                 const QColor &colour) {
    store(nameKey, vb::Trim(font.family()));
    store(sizeKey, FontSizeText(font.pointSizeF()));
    store(colourKey, ColourText(colour));
}

}  // namespace

QString FontSizeText(double size) {
    // QString::number never uses the user's locale.
    QString text = QString::number(size, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

QString ColourText(const QColor &c) {
    return QString::number(static_cast<long long>(c.red()) + 256LL * c.green() + 65536LL * c.blue());
}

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
        SSDay *day = panes.SSDay1;
        day->setForeColor(colors::FromBgr(dialog.Color));
        QFont f = day->font();
        if (dialog.FontSize > 0) f.setPointSizeF(dialog.FontSize);
        f.setFamily(dialog.FontName);
        day->setFont(f);
        storeTriple("PlanFont", "PlanFontS", "PlanFontC", day->font(), day->foreColor());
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
        storeTriple("ListFont", "ListFontS", "ListFontC", list->font(), list->palette().color(QPalette::Text));
        return FontApplied::ContactList;
    }
    return FontApplied::Nothing;
}

void PrinterSetup(commondialog::CommonDialog &dialog) {
    dialog.Flags = commondialog::cdlPDPrintSetup;
    dialog.ShowPrinter();
}

}  // namespace Vesk
