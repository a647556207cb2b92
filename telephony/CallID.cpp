#include "telephony/CallID.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "books/rules/BookFile.h"
#include "common/TabColumns.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "telephony/rules/CallerId.h"

using namespace Vesk;

namespace telephony {

namespace {
QPointer<CallID> g_window;
}

CallID *CallID::Instance() {
    // A report being closed is gone for the lines that follow: they go to a new one.
    return Vesk::OpenOnce(
        g_window, [] { return Vesk::Loaded(new CallID); }, Vesk::NotShown,
        [](CallID *w) { return w->closing_ ? Vesk::Again::Replace : Vesk::Again::AsItIs; });
}

CallID *CallID::Existing() {
    return g_window && !g_window->closing_ ? g_window.data() : nullptr;
}

void CallID::closeEvent(QCloseEvent *event) {
    closing_ = true;
    QWidget::closeEvent(event);
}

CallID::CallID(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CallID"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Incoming Call Report"));
    setFixedSize(TwipsToPixels(6840), TwipsToPixels(3585));

    Label2 = MakeLineLabel(this, "Label2", {120, 0, 2775, 255}, QStringLiteral("Possible Caller(s):"));
    List1 = MakeList(this, "List1", {120, 240, 6615, 705});
    ShowTabsAsColumns(List1);
    // The summary's long lines (an address, a memo) break at their blanks
    // within the label, as its width shows no more.
    Label1 = MakeLabel(this, "Label1", {120, 960, 6495, 2295}, QString());
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Command1 = MakeButton(this, "Command1", {5760, 3300, 975, 255}, QStringLiteral("&Close"));

    OnClick(Command1, this, &CallID::Command1_Click);
    SetCancelButton(this, Command1);
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (List1->currentItem() && List1->currentItem()->isSelected()) List1_Click();
    });
}

void CallID::Form_Load() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - frameGeometry().width()) / 2, s.y() + (s.height() - frameGeometry().height()) / 2);
    }
}

void CallID::Command1_Click() {
    close();
}

void CallID::List1_Click() {
    Label1->setText(QString());
    const std::optional<CallReportEntry> entry = RowOf<CallReportEntry>(List1->currentItem());
    if (!entry) return;
    // The entry is read from its own book's file; the book the user works on stays current.
    const CallReportKey key = ReportKeyOf(*entry);
    auto book = books::BookFile::Open(books::BookFilePath(key.bookFileName), books::BookFile::Mode::Read, nullptr, true);
    if (!book) return;
    QString summary;
    book->forEach([&](int, books::RecordView r) {
        if (!RecordMatchesReport(r, key)) return true;
        summary = CallReportSummary(r, key.isCompany);
        return false;
    });
    Label1->setText(QString(summary).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CallID::addReportLine(const CallReportEntry &entry) {
    // The list is kept in the alphabetical order of what its lines show.
    const QString line = CallReportLine(entry);
    int at = 0;
    while (at < List1->count() && List1->item(at)->text().compare(line, Qt::CaseInsensitive) <= 0) ++at;
    List1->insertItem(at, MakeRowItem(line, entry));
}

QStringList CallID::reportLines() const {
    QStringList lines;
    for (int i = 0; i < List1->count(); ++i) lines << List1->item(i)->text();
    return lines;
}

}  // namespace telephony
