#include "books/EntryActions.h"

#include "books/Other.h"
#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "common/HandOff.h"
#include "common/StatusHint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/text/VbText.h"

#include <QPointer>
#include <QWidget>

namespace Vesk {
namespace {

// Keeps the contact list from taking input for the life of the guard.
class InputPause {
public:
    explicit InputPause(QWidget *w) : w_(w) {
        if (w_) w_->setEnabled(false);
    }
    ~InputPause() {
        if (w_) w_->setEnabled(true);
    }
    InputPause(const InputPause &) = delete;
    InputPause &operator=(const InputPause &) = delete;

private:
    QPointer<QWidget> w_;
};

// The company of the entry the line names, looked up exactly; "" when there is
// none to search for.
QString SelectedCompany(const QString &bookFileName, const QString &selectedLine) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read, nullptr, true);
    if (!book) return {};
    const SplitKey key = SplitContactKey(selectedLine);
    const auto found = FindFirst(*book, [&](RecordView r) {
        if (!r.isLive()) return false;
        if (key.isCompany) return !r.isBlank(Field::Company) && r.trimmed(Field::Company) == key.company;
        return r.trimmed(Field::LastName) == key.lastName && r.trimmed(Field::FirstName) == key.firstName;
    });
    if (!found) return {};
    if (key.isCompany) return key.company;
    const RecordView r = found->record.view();
    return IsBlankOrNeverWritten(r, Field::Company) ? QString() : r.trimmed(Field::Company);
}

void CollectAssociates(int bookNumber, const QString &company, QStringList &lines) {
    const QString bookFileName = BookLine{bookNumber, {}}.bookFileName();
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read, nullptr, true);
    if (!book) return;
    book->forEach([&](int, RecordView r) {
        if (IsBlankOrNeverWritten(r, Field::Company) || r.trimmed(Field::Company) != company) return true;
        const QString last = r.trimmed(Field::LastName);
        if (IsBlankOrNeverWritten(r, Field::LastName))
            lines << BookLine{bookNumber, company}.text();
        else if (!IsDeletedMarkerName(last))
            lines << BookLine{bookNumber, last + QStringLiteral(", ") + r.trimmed(Field::FirstName)}.text();
        return true;
    });
}

}  // namespace

std::optional<QString> SelectedEntryField(const QString &bookFileName, const QString &selectedLine, Field field) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read);
    if (!book) return std::nullopt;
    if (vb::Trim(selectedLine).isEmpty()) return QString();
    const SplitKey key = SplitContactKey(selectedLine);
    const MatchRule rule = MatchRule::IgnoreCaseAnyFirstName();
    const auto found = FindFirst(*book, [&](RecordView r) { return r.isLive() && RecordMatchesKey(r, key, rule); });
    return found ? found->record.trimmed(field) : QString();
}

void SendEntryEMail(const QString &bookFileName, const QString &selectedLine) {
    if (const auto address = SelectedEntryField(bookFileName, selectedLine, Field::EMailAddress))
        SendMailTo(*address);
}

void OpenEntryWebPage(const QString &bookFileName, const QString &selectedLine) {
    if (const auto page = SelectedEntryField(bookFileName, selectedLine, Field::WebPage)) OpenWebPage(*page);
}

void OpenEntryFile(const QString &bookFileName, const QString &selectedLine) {
    if (const auto file = SelectedEntryField(bookFileName, selectedLine, Field::FileAttachment))
        OpenAttachedFile(*file);
}

Associates FindOtherAssociates(const QString &bookFileName, const QString &selectedLine) {
    Associates result;
    result.company = SelectedCompany(bookFileName, selectedLine);
    if (result.company.isEmpty()) return result;
    CollectAssociates(1, result.company, result.lines);
    CollectAssociates(2, result.company, result.lines);
    result.outcome = result.lines.isEmpty() ? AssociatesOutcome::NoneFound : AssociatesOutcome::Found;
    return result;
}

void ShowOtherAssociates(const QString &bookFileName, const QString &selectedLine, QWidget *contactList) {
    Associates found;
    {
        InputPause pause(contactList);
        ShowHint(QStringLiteral("Please Wait While Searching..."));
        Other *other = Other::Instance();
        other->List1->clear();
        found = FindOtherAssociates(bookFileName, selectedLine);
        if (found.outcome == AssociatesOutcome::NoCompany) {
            ShowHint(QStringLiteral("No other associates found."));
            return;
        }
        other->List1->addItems(found.lines);
    }
    if (found.outcome == AssociatesOutcome::Found) {
        Other::Open();
        ShowHint(QStringLiteral("Search Was Successful."));
    } else {
        dialogs::MsgBox(QStringLiteral("No other associates were found."), dialogs::vbOKOnly | dialogs::vbExclamation,
                        QStringLiteral("No Associates"));
        ShowHint(QStringLiteral("No Other Associates Found."));
    }
}

}  // namespace Vesk
