/*
 * Implements the address-book queries: a field's text cut at its first zero byte, the blank and
 * deleted tests, a walk for the first matching record, and the contact list's tab, line and names
 * for a record. FindListed trusts an entry's own record number only while that record still yields
 * the same list line, and otherwise falls back to a search by name. BookEntry formats lines for
 * lists that mix both books.
 */
#include "books/rules/BookQuery.h"

#include <algorithm>

#include "platform/text/VbText.h"

namespace books {

QString FieldText(RecordView r, Field f) {
    QString t = r.trimmed(f);
    // Zero bytes survive the first trim, so the text is cut at the first one and trimmed again:
    // "Ann" followed by zeros gives "Ann".
    const qsizetype zero = t.indexOf(QChar(u'\0'));
    if (zero >= 0) t = vb::Trim(t.left(zero));
    return t;
}

bool AnyFieldText(RecordView r, std::initializer_list<Field> fields) {
    for (Field f : fields)
        if (!FieldText(r, f).isEmpty()) return true;
    return false;
}

bool IsBlankOrNeverWritten(RecordView r, Field f) {
    return r.isBlank(f) || r.isAllZero(f);
}

bool IsDeletedMarkerName(const QString &lastName) {
    return vb::UCase(vb::Trim(lastName)) == QLatin1String("DELETED");
}

std::optional<FoundRecord> FindFirst(const BookFile &book, const std::function<bool(RecordView)> &matches) {
    std::optional<FoundRecord> found;
    book.forEach([&](int n, RecordView r) {
        // Returning false ends forEach, so found holds the lowest-numbered match and later records
        // are never tested.
        if (!matches(r)) return true;
        found = FoundRecord{n, ContactRecord(r)};
        return false;
    });
    return found;
}

namespace {
bool emptyName(std::string_view raw) {
    return std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; });
}
}  // namespace

int TabOfInitial(unsigned char initial) {
    // 'C' and 'c' both give 2; a blank or any other nonzero byte gives SymbolsTab (26), and only a
    // zero byte gives -1.
    if (initial >= 'A' && initial <= 'Z') return initial - 'A';
    if (initial >= 'a' && initial <= 'z') return initial - 'a';
    if (initial == 0) return -1;
    return SymbolsTab;
}

int ListTab(RecordView r) {
    const auto last = r.raw(Field::LastName);
    // Only the first byte counts, so a last name " Smith" with a leading blank files under the
    // symbols tab, not S.
    const auto initialField = emptyName(last) ? r.raw(Field::Company) : last;
    return TabOfInitial(static_cast<unsigned char>(initialField[0]));
}

QString ListLine(RecordView r) {
    const auto last = r.raw(Field::LastName);
    if (!emptyName(last)) {
        // A last name with text but a zero first byte, or a record marked deleted, is left out of
        // the list.
        if (last[0] == '\0' || r.state() == RecordState::Deleted) return {};
        return ContactKey(r);
    }
    const auto company = r.raw(Field::Company);
    if (emptyName(company) || company[0] == '\0') return {};
    // A last name of zero bytes still makes a company listing, so the line is the
    // company itself rather than what ContactKey makes of such a record.
    return ListedName(r, Field::Company);
}

SplitKey ListedNames(RecordView r) {
    SplitKey names;
    if (!emptyName(r.raw(Field::LastName))) {
        names.lastName = ListedName(r, Field::LastName);
        names.firstName = ListedName(r, Field::FirstName);
    } else {
        names.isCompany = true;
        names.company = ListedName(r, Field::Company);
    }
    return names;
}

ContactEntry ListedContact(RecordView r, int number) {
    QString line = ListLine(r);
    if (line.isEmpty()) return {};
    return {std::move(line), number, ListedNames(r)};
}

ContactEntry ContactEntryOfKey(const QString &key, int record) {
    const QString line = vb::Trim(key);
    return {line, record, SplitContactKey(line)};
}

std::optional<FoundRecord> FindListed(const BookFile &book, const ContactEntry &entry,
                                      const std::function<bool(RecordView)> &matches) {
    const int listed = entry.record;
    // A number outside 1..recordCount, a failed read, an empty entry or a changed line all fall
    // through to the name search.
    if (listed >= 1 && listed <= book.recordCount()) {
        ContactRecord own;
        if (book.read(listed, own) && !entry.isEmpty() && ListLine(own.view()) == entry.line)
            return FoundRecord{listed, own};
    }
    return FindFirst(book, matches);
}

std::optional<FoundRecord> FindListed(const BookFile &book, const ContactEntry &entry, const MatchRule &rule) {
    return FindListed(book, entry, [&](RecordView r) { return RecordMatchesKey(r, entry.names, rule); });
}

QString BookEntry::text() const {
    // Any value of book other than 1 is treated as the White Pages.
    return (book == 1 ? QStringLiteral("Y: ") : QStringLiteral("W: ")) + key;
}

QString BookEntry::bookFileName() const {
    return book == 1 ? YellowBookFile : WhiteBookFile;
}

}  // namespace books
