#include "telephony/Faxer.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "common/LineBreaks.h"
#include "common/PrintJob.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"

using namespace Vesk;

namespace telephony {

namespace {
QPointer<Faxer> g_faxer;
}

Faxer *Faxer::Open(std::function<QString()> text) {
    return Vesk::OpenOnce(
        g_faxer, [&text] { return Vesk::Loaded(new Faxer(std::move(text))); }, Vesk::ShowRaised);
}

Faxer *Faxer::Existing() {
    return g_faxer;
}

Faxer::Faxer(std::function<QString()> text) : QWidget(nullptr, Qt::Window), text_(std::move(text)) {
    setObjectName(QStringLiteral("Faxer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Send Fax"));
    setFixedSize(TwipsToPixels(4680), TwipsToPixels(2715));
    List1 = MakeList(this, "List1", {120, 120, 4455, 2010});
    // Wide enough for its caption in the Liberation fonts too.
    Command1 = MakeButton(this, "Command1", {120, 2280, 2955, 375}, QStringLiteral("&Use this Device to Send Fax"));
    // Sending without a device would print on whatever printer is current.
    Command1->setEnabled(false);
    Command2 = MakeButton(this, "Command2", {3195, 2280, 1380, 375}, QStringLiteral("&Close"));
    connect(List1, &QListWidget::itemSelectionChanged, this,
            [this] { Command1->setEnabled(!List1->selectedItems().isEmpty()); });
    OnClick(Command1, this, &Faxer::Command1_Click);
    OnClick(Command2, this, &Faxer::Command2_Click);
}

void Faxer::Form_Load() {
    Vesk::PlaceOverMainWindow(this);
    QStringList devices;
    for (const printer::PrinterDevice &p : printer::Printers()) devices << p.DeviceName;
    // A line shows the device's name, which is also what picks the device.
    FillRows(List1, devices, [](const QString &device) { return device; });
    List1->setCurrentRow(-1);
    List1->clearSelection();
}

void Faxer::Command1_Click() {
    const std::optional<QString> picked = SelectedRow<QString>(List1);
    if (!picked) return;
    const QString wanted = vb::Trim(*picked);
    QString device;
    for (const printer::PrinterDevice &p : printer::Printers())
        if (vb::Trim(p.DeviceName) == wanted) device = p.DeviceName;
    if (device.isEmpty()) return;
    Vesk::PrintJobGuard guard;
    if (!guard.acquired()) return;
    printer::PrinterObject &out = printer::Printer();
    out.setDevice(device);
    const QString text = text_ ? text_() : QString();
    // A line too wide for the page continues on the next, as on the sheet sent.
    Vesk::PrintFitted(out, text.isEmpty() ? QStringLiteral("Ruq Tavrel and Kiv: Fax") : text);
    out.EndDoc();
}

void Faxer::Command2_Click() {
    close();
}

}  // namespace telephony
