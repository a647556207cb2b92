/*
 * Runs the single Other Associates dialog, whose list rows are built by addAssociates from
 * BookEntry values, each row keeping its entry beside its text. A change of selection runs
 * List1_Click, which reopens that entry's own book through LookUpAssociate and shows
 * AssociateSummary of the found record in the blue label. Instance creates the window without
 * showing it, so callers can fill it first. Open shows it and focuses the list. When the dialog
 * finishes, Form_Unload runs whatever hook SetUnloadHook last stored.
 */
#include "books/Other.h"

#include <QPointer>
#include <optional>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/text/VbText.h"

namespace books {

namespace {

QPointer<Other> g_other;
// Empty until SetUnloadHook is called; while empty, the window's unload does nothing.
std::function<void()> g_unloadHook;

}  // namespace

Other *Other::Existing() {
    return g_other.data();
}

Other *Other::Instance() {
    // Vesk::NotShown leaves the new window hidden, unlike Open, which also shows it and focuses
    // the list.
    return Vesk::OpenOnce(
        g_other, [] { return new Other; }, Vesk::NotShown);
}

Other *Other::Open() {
    Other *w = Vesk::OpenOnce(g_other, [] { return new Other; });
    w->List1->setFocus();
    return w;
}

void Other::SetUnloadHook(std::function<void()> hook) {
    g_unloadHook = std::move(hook);
}

Other::Other(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Other Associates..."));
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Vesk::TwipsRect(0, 0, 7455, 4215).size());

    using namespace Vesk;
    List1 = MakeList(this, "List1", {120, 120, 7215, 1815});
    Label1 = MakeLabel(this, "Label1", {120, 2040, 7095, 2175}, QString());
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    // A memo of up to 250 characters wraps rather than running past the label's right edge.
    Label1->setTextFormat(Qt::PlainText);
    Command1 = MakeButton(this, "Command1", {6840, 3960, 615, 255}, QStringLiteral("&Close"));
    // Wide enough for its caption in any style; it keeps its place at the right.
    const QRect close = Command1->geometry();
    const int width = std::max(close.width(), Command1->sizeHint().width());
    // Widens the button to its size hint while keeping its right edge fixed. For example, a
    // 41-pixel button at x 456 (right edge 496) with a 75-pixel hint moves to x 422.
    Command1->setGeometry(close.right() + 1 - width, close.top(), width, close.height());

    // A pick is a change of the selected line, by click or by keyboard. The list
    // taking the focus only marks a current line, and emptying it for a new
    // search picks nothing, so neither touches the summary.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the list also emits this signal, but with nothing selected, so it is filtered
        // out here and the summary stays as it was.
        if (!List1->selectedItems().isEmpty()) List1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // finished is emitted by reject and accept, so Escape, the Close button and a window close
    // each reach the unload hook through here.
    connect(this, &QDialog::finished, this, [this] { Form_Unload(); });
}

void Other::addAssociates(const std::vector<BookEntry> &entries) {
    Vesk::AppendRows(List1, entries, [](const BookEntry &e) { return e.text(); });
}

void Other::List1_Click() {
    // Blanked first, so a row without an entry, or an entry that is no longer found, leaves the
    // label empty rather than showing the previous summary.
    Label1->setText(QString());
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    const std::optional<BookEntry> picked =
        Vesk::RowOf<BookEntry>(selected.isEmpty() ? List1->currentItem() : selected.front());
    if (!picked) return;
    Label1->setText(LookUpAssociate(*picked));
}

void Other::Command1_Click() {
    close();
}

void Other::reject() {
    // QDialog::reject hides the dialog and emits finished, which runs Form_Unload. The following
    // close() then lets WA_DeleteOnClose remove the window.
    QDialog::reject();
    close();
}

void Other::Form_Unload() {
    if (g_unloadHook) g_unloadHook();
}

// A record with a non-blank last name is summarised as a person, with title, names, job and
// company. Any other record leads with its company alone. Address and phone lines are added only
// when one of their fields is filled, but the country, custom, class and memo lines are always
// added, even when empty.
QString AssociateSummary(RecordView r) {
    auto t = [&](Field f) { return r.trimmed(f); };
    const bool person = !t(Field::LastName).isEmpty();
    QStringList lines;
    if (person) {
        lines << t(Field::Title) + u' ' + t(Field::FirstName) + u' ' + t(Field::LastName);
        // Drops the leading blanks when the job title is empty, so "  Acme" becomes "Acme".
        lines << vb::LTrim(t(Field::JobTitle) + QStringLiteral("  ") + t(Field::Company));
    } else {
        lines << t(Field::Company);
    }
    if (!t(Field::Address1).isEmpty() || !t(Field::Address2).isEmpty())
        lines << t(Field::Address1) + QStringLiteral(" , ") + t(Field::Address2);
    if (!t(Field::Address3).isEmpty() || !t(Field::Address4).isEmpty())
        lines << t(Field::Address3) + QStringLiteral(" , ") + t(Field::Address4) + t(Field::PostalCode);
    lines << t(Field::Country);
    if (!t(Field::HomePhone).isEmpty() || !t(Field::WorkPhone).isEmpty() || !t(Field::FaxNumber).isEmpty())
        lines << QStringLiteral("H: ") + t(Field::HomePhone) + QStringLiteral("    W: ") + t(Field::WorkPhone) +
                     QStringLiteral("    F: ") + t(Field::FaxNumber);
    if (!t(Field::PagerNumber).isEmpty() || !t(Field::OtherPhone).isEmpty() || !t(Field::EMailAddress).isEmpty())
        lines << QStringLiteral("P: ") + t(Field::PagerNumber) + QStringLiteral("    O: ") + t(Field::OtherPhone) +
                     QStringLiteral("    Em: ") + t(Field::EMailAddress);
    lines << t(Field::CustomField1) + QStringLiteral("   ") + t(Field::CustomField2);
    lines << t(Field::Class);
    lines << t(Field::Memo);
    return vb::LTrim(lines.join(QStringLiteral("\r\n")));
}

QString LookUpAssociate(const BookEntry &picked) {
    // An unopenable book gives "", so the label stays blank.
    auto book = BookFile::Open(BookFilePath(picked.bookFileName()), BookFile::Mode::Read, nullptr, true);
    if (!book) return {};
    const SplitKey &key = picked.names;
    // Trimmed so that it compares with the trimmed company field of each record.
    const QString company = vb::Trim(key.company);
    // The line's own record while it still holds the entry, else the first by name.
    const auto found = FindListed(*book, ContactEntry{picked.key, picked.record, key}, [&](RecordView r) {
        // A company key matches only records with a filled company equal to the key's and no last
        // name. A person key matches on first and last name, with no case folding.
        return key.isCompany
                   ? !r.isBlank(Field::Company) && r.trimmed(Field::Company) == company &&
                         r.trimmed(Field::LastName).isEmpty()
                   : r.trimmed(Field::FirstName) == key.firstName && r.trimmed(Field::LastName) == key.lastName;
    });
    // "" when neither the listed record nor any record found by name matches.
    return found ? AssociateSummary(found->record.view()) : QString();
}

}  // namespace books
