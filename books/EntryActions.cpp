#include "books/EntryActions.h"

#include "books/Other.h"
#include "books/rules/BookFile.h"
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

bool IsEmptyOrNeverWritten(RecordView r, Field f) { return r.isBlank(f) || r.isAllZero(f); }

// The company of the entry the line names, looked up exactly; "" when there is
// none to search for.
QString SelectedCompany(const QString &bookFileName, const QString &selectedLine) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read, nullptr, true);
    if (!book) return {};
    const SplitKey key = SplitContactKey(selectedLine);
    QString company;
    book->forEach([&](int, RecordView r) {
        if (!r.isLive()) return true;
        if (key.isCompany) {
            if (r.isBlank(Field::Company) || r.trimmed(Field::Company) != key.company) return true;
            company = key.company;
        } else {
            if (r.trimmed(Field::LastName) != key.lastName || r.trimmed(Field::FirstName) != key.firstName)
                return true;
            if (!IsEmptyOrNeverWritten(r, Field::Company)) company = r.trimmed(Field::Company);
        }
        return false;
    });
    return company;
}

void CollectAssociates(const QString &bookFileName, const QString &letter, const QString &company,
                       QStringList &lines) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read, nullptr, true);
    if (!book) return;
    book->forEach([&](int, RecordView r) {
        if (IsEmptyOrNeverWritten(r, Field::Company) || r.trimmed(Field::Company) != company) return true;
        const QString last = r.trimmed(Field::LastName);
        if (IsEmptyOrNeverWritten(r, Field::LastName))
            lines << letter + company;
        else if (vb::UCase(last) != QLatin1String("DELETED"))
            lines << letter + last + QStringLiteral(", ") + r.trimmed(Field::FirstName);
        return true;
    });
}

}  // namespace

std::optional<QString> SelectedEntryField(const QString &bookFileName, const QString &selectedLine, Field field) {
    auto book = BookFile::Open(BookFilePath(bookFileName), BookFile::Mode::Read);
    if (!book) return std::nullopt;
    if (vb::Trim(selectedLine).isEmpty()) return QString();
    const SplitKey key = SplitContactKey(selectedLine);
    MatchRule rule = MatchRule::IgnoreCase();
    rule.companyNeedsBlankFirstName = false;
    QString value;
    book->forEach([&](int, RecordView r) {
        if (!r.isLive() || !RecordMatchesKey(r, key, rule)) return true;
        value = r.trimmed(field);
        return false;
    });
    return value;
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
    CollectAssociates(YellowBookFile, QStringLiteral("Y: "), result.company, result.lines);
    CollectAssociates(WhiteBookFile, QStringLiteral("W: "), result.company, result.lines);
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
