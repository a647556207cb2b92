#include "books/rules/EntrySave.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "books/rules/Entries.h"
#include "common/EditConflict.h"
#include "common/Options.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/DurableFile.h"
#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"

namespace books {

namespace {

void warn(const QString &text, const QString &title) {
    dialogs::MsgBox(text, dialogs::vbOKOnly | dialogs::vbExclamation, title);
}

bool askOverwrite(const ContactRecord &held) {
    return dialogs::MsgBox(OverwriteQuestion(held.view()), dialogs::vbYesNo | dialogs::vbQuestion) == dialogs::vbYes;
}

bool hasComma(const QString &s) {
    return s.contains(QLatin1Char(','));
}

// A box's text as the book will hold it and every reader will see it: cut to the
// field's width, then as the lists show a name (ListedName). The checks judge
// this, not the typed text, so what a cut makes of a name (a reserved word,
// blanks alone, another entry's name) is caught before it is written.
QString stored(const EntryInput &input, Field f) {
    return ListedName(input[f].left(Spec(f).width));
}

// Does a renamed entry take a name that another record already carries? Names that
// did not change (ignoring case and surrounding blanks) are not checked, so an entry
// never collides with itself. None when the book cannot be opened (reported).
std::optional<bool> collides(const EntryInput &input, const SplitKey &old, const QString &bookFile) {
    auto book = BookFile::Open(BookFilePath(bookFile), BookFile::Mode::Read);
    if (!book) return std::nullopt;
    const QString last = stored(input, Field::LastName).toUpper();
    const QString first = stored(input, Field::FirstName).toUpper();
    const QString company = stored(input, Field::Company).toUpper();
    const bool lastChanged = last != old.lastName.toUpper();
    const bool firstChanged = first != old.firstName.toUpper();
    const bool companyChanged = company != vb::Trim(old.company).toUpper();
    const auto takenBy = [&](RecordView r) {
        if (!input.company && (lastChanged || firstChanged))
            return ListedName(r, Field::LastName).toUpper() == last &&
                   ListedName(r, Field::FirstName).toUpper() == first;
        if (input.company && companyChanged)
            return ListedName(r, Field::Company).toUpper() == company && r.isBlank(Field::LastName);
        return false;
    };
    const bool found = FindFirst(*book, takenBy).has_value();
    if (book->readFailed()) return std::nullopt;
    return found;
}

// The letters that take a near letter, shown at most this many to a box. Those
// that become "?" are all shown: a text stored as "?" alone cannot be read back.
constexpr int kNearLettersShown = 12;

// Asks before an entry is stored with letters its book cannot keep. Each box
// that holds letters with no near letter is named with all of them, as they
// become "?"; then each other letter with the letter that will stand for it.
// True: store it so.
bool acceptLetters(const std::vector<LostLetter> &lost) {
    if (lost.empty()) return true;
    const auto unreadable = [](const LostLetter &l) { return l.letter.stored == QLatin1String("?"); };
    QStringList lines;
    for (const FieldSpec &spec : RecordLayout) {
        QStringList letters;
        for (const LostLetter &l : lost)
            if (unreadable(l) && std::find(l.fields.begin(), l.fields.end(), spec.field) != l.fields.end())
                letters << l.letter.typed;
        if (letters.isEmpty()) continue;
        lines << QStringLiteral("%1: %2 as ? (no letter is near %3)")
                     .arg(EntryFieldName(spec.field), letters.join(QLatin1Char(' ')),
                          letters.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    qsizetype near = 0;
    for (const LostLetter &l : lost) {
        if (unreadable(l)) continue;
        if (near++ < kNearLettersShown) lines << QStringLiteral("%1 as %2").arg(l.letter.typed, l.letter.stored);
    }
    if (near > kNearLettersShown) lines << QStringLiteral("and %1 more").arg(near - kNearLettersShown);
    const QString text = savetext::LettersChanged.arg(lines.join(QLatin1Char('\n')));
    return dialogs::MsgBox(text, dialogs::vbYesNo | dialogs::vbExclamation, savetext::LettersChangedTitle) ==
           dialogs::vbYes;
}

SaveResult failed() {
    return {SaveStatus::Failed, 0, -1};
}

// Writes the changed entry where a save would put it once its old record (`old`,
// 0 for none) is free, and only then frees the old record, all under the book's
// lock held by the caller: a failure in between leaves the entry in the book (at
// worst twice), never nowhere.
SaveResult writeOver(BookFile &book, const ContactRecord &record, int old) {
    SaveSlot slot = FindSaveSlot(book, record, old);
    // A scan that met a read error (reported) may have missed the entry: nothing is written.
    if (book.readFailed()) return failed();
    // With its own record found, an edit that meets another record of the same name
    // has not renamed the entry (a rename onto a name was refused above): that record
    // is a twin, a second entry of its own, and the edit stays in its own slot.
    if (old && slot.kind == SlotKind::SameEntry && slot.number != old) slot = {SlotKind::FreeSlot, old};
    const auto report = [&] {
        ReportBookError(QStringLiteral("The entry could not be written to the address book \"%1\": %2.")
                            .arg(book.path(), files::WhyNotWritten(book.path(), errno)));
    };
    // What the slot held before, to put back should the old record stay.
    ContactRecord before = ContactRecord::DeletedMarker();
    if (slot.number <= book.recordCount()) book.read(slot.number, before);
    if (!book.write(slot.number, record)) {
        report();
        return failed();
    }
    if (old && old != slot.number && !book.write(old, ContactRecord::DeletedMarker())) {
        const QString why = files::WhyNotWritten(book.path(), errno);
        // The old record could not be freed: the changed copy is taken back, so the
        // book holds the entry once, as it was.
        if (book.write(slot.number, before)) {
            ReportBookError(QStringLiteral("The changes could not be saved to the address book \"%1\": %2. The entry "
                                           "stays as it was.")
                                .arg(book.path(), why));
            return failed();
        }
        ReportBookError(QStringLiteral("The changed entry was saved to the address book \"%1\", but its earlier "
                                       "copy could not be removed: %2. The book now holds both; delete the older one.")
                            .arg(book.path(), why));
    }
    return {SaveStatus::Saved, slot.number, -1};
}

// Writes `record` as an entry of its own: into the first freed or never-written
// record, else after the last. No entry is overwritten, whatever its name.
SaveResult writeAsNew(const ContactRecord &record, const QString &bookFile) {
    const QString path = BookFilePath(bookFile);
    auto book = BookFile::Open(path, BookFile::Mode::ReadWrite);
    if (!book) return failed();
    BookFile::ExclusiveLock lock(*book);
    const auto freed = FindFirst(*book, [](RecordView r) { return IsFreeSlot(r); });
    if (book->readFailed()) return failed();
    const int n = freed ? freed->number : book->recordCount() + 1;
    if (!book->write(n, record)) {
        ReportBookError(QStringLiteral("The entry could not be written to the address book \"%1\": %2.")
                            .arg(path, files::WhyNotWritten(path, errno)));
        return failed();
    }
    return {SaveStatus::Saved, n, -1};
}

}  // namespace

OpenedEntry FindOpenedEntry(const BookFile &book, const EditedEntry &edited) {
    const QString &line = edited.entry.line;
    const int record = edited.entry.record;
    ContactRecord now;
    if (record >= 1 && record <= book.recordCount() && book.read(record, now)) {
        if (now == *edited.opened) return {OpenedEntry::AsOpened, record, now};
        // Still the entry the list named (its name perhaps in other capitals), with
        // other contents: another copy changed it.
        if (now.view().isLive() && ListLine(now.view()).compare(line, Qt::CaseInsensitive) == 0)
            return {OpenedEntry::Changed, record, now};
    }
    // Its record holds something else now (freed, or reused for another entry): the
    // entry was deleted or renamed. Only a record still holding exactly what the
    // editor opened is taken for it; a same-named record with other contents may be
    // another entry of that name, which must not be written over.
    const auto same = FindFirst(book, [&](RecordView r) { return ContactRecord(r) == *edited.opened; });
    if (same) return {OpenedEntry::AsOpened, same->number, same->record};
    return {};
}

namespace {

// The edit of an entry whose record the editor read when it opened: the record is
// replaced while it still holds what the editor showed. When another running copy
// changed, deleted or renamed the entry meanwhile, the user chooses: keep theirs,
// keep mine (in place of theirs, or as an entry again when theirs is gone), or add
// mine as a new entry. The question is asked with the book unlocked, so the other
// copy is not held up, and the record is looked at again after the answer.
SaveResult writeEditedAsOpened(const ContactRecord &record, EditedEntry edited) {
    const QString path = BookFilePath(edited.bookFile);
    for (;;) {
        OpenedEntry opened;
        {
            auto book = BookFile::Open(path, BookFile::Mode::ReadWrite);
            if (!book) return failed();
            BookFile::ExclusiveLock lock(*book);
            opened = FindOpenedEntry(*book, edited);
            if (book->readFailed()) return failed();
            if (opened.state == OpenedEntry::AsOpened) return writeOver(*book, record, opened.number);
        }
        const QString name = QStringLiteral("the entry \"%1\"").arg(edited.entry.line);
        const Vesk::ConflictChoice choice = Vesk::AskChangedElsewhere(
            opened.state == OpenedEntry::Gone ? name + QStringLiteral(" (it is no longer in the address book)") : name);
        if (choice == Vesk::ConflictChoice::KeepTheirs) {
            const int letter = opened.state == OpenedEntry::Changed ? LetterRequestFor(opened.record) : -1;
            return {SaveStatus::KeptTheirs, opened.number, letter};
        }
        if (choice == Vesk::ConflictChoice::AddAsNew || opened.state == OpenedEntry::Gone)
            return writeAsNew(record, edited.bookFile);
        // Keep mine in place of theirs, as long as theirs is still what the user was
        // asked about.
        edited.entry.record = opened.number;
        edited.opened = opened.record;
    }
}

// Writes the changed entry in place of the entry the list line names.
SaveResult writeEdited(const ContactRecord &record, const EditedEntry &edited) {
    if (edited.opened) return writeEditedAsOpened(record, edited);
    auto book = BookFile::Open(BookFilePath(edited.bookFile), BookFile::Mode::ReadWrite);
    if (!book) return failed();
    BookFile::ExclusiveLock lock(*book);
    // The record the editor showed: its own record while that still holds the
    // entry, else the same exact-name rule as its look-up, so an entry differing
    // only in case is never freed in its place.
    const auto shown = FindListed(*book, edited.entry, MatchRule::Exact());
    return writeOver(*book, record, shown ? shown->number : 0);
}

SaveResult writeNew(const ContactRecord &record, const QString &bookFile) {
    SaveOutcome out = SaveRecord(bookFile, record, SameEntryPolicy::Refuse);
    if (!out.ok) return failed();
    if (!out.written) {
        if (!askOverwrite(out.held)) return {SaveStatus::Declined, 0, -1};
        out = SaveRecord(bookFile, record, SameEntryPolicy::Overwrite);
        if (!out.ok || !out.written) return failed();
    }
    return {SaveStatus::Saved, out.slot.number, -1};
}

}  // namespace

QString OverwriteQuestion(RecordView held) {
    const auto f = [&](Field field) { return ListedName(FieldText(held, field)); };
    QStringList lines{savetext::Overwrite, QString(), savetext::OverwrittenEntry};
    const QString name = vb::Trim(f(Field::FirstName) + QLatin1Char(' ') + f(Field::LastName));
    if (!name.isEmpty()) lines << QStringLiteral("Name: ") + name;
    if (!f(Field::Company).isEmpty()) lines << QStringLiteral("Company: ") + f(Field::Company);
    for (Field phone : {Field::HomePhone, Field::WorkPhone, Field::FaxNumber, Field::PagerNumber, Field::OtherPhone}) {
        if (f(phone).isEmpty()) continue;
        lines << EntryFieldName(phone) + QStringLiteral(": ") + f(phone);
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

ContactRecord BuildRecord(const EntryInput &input) {
    ContactRecord record;
    for (const FieldSpec &spec : RecordLayout) record.set(spec.field, input[spec.field]);
    return record;
}

int LetterRequestFor(const ContactRecord &record) {
    // The tab that lists the entry, so the user sees it there: a name stored with a
    // leading blank is listed on the symbols tab, not under its first letter.
    if (ListLine(record.view()).isEmpty()) return -1;
    return ListTab(record.view());
}

EntryInput StoredInput(const EntryInput &input) {
    EntryInput kept = input;
    for (QString &text : kept.texts) text = cp1252::decode(cp1252::encodeClosest(text));
    return kept;
}

std::vector<LostLetter> LostLetters(const EntryInput &input) {
    std::vector<LostLetter> lost;
    for (const FieldSpec &spec : RecordLayout) {
        for (cp1252::Replacement &r : cp1252::replacements(input[spec.field])) {
            const auto known =
                std::find_if(lost.begin(), lost.end(), [&](const LostLetter &l) { return l.letter.typed == r.typed; });
            if (known != lost.end())
                known->fields.push_back(spec.field);
            else
                lost.push_back({std::move(r), {spec.field}});
        }
    }
    return lost;
}

QString EntryFieldName(Field f) {
    switch (f) {
        case Field::FirstName:
            return QStringLiteral("First Name");
        case Field::LastName:
            return QStringLiteral("Last Name");
        case Field::Title:
            return QStringLiteral("Title");
        case Field::Company:
            return QStringLiteral("Company Name");
        case Field::JobTitle:
            return QStringLiteral("Company Title/Position");
        case Field::Address1:
            return QStringLiteral("Address line 1");
        case Field::Address2:
            return QStringLiteral("Address line 2");
        case Field::Address3:
            return QStringLiteral("Address line 3");
        case Field::Address4:
            return QStringLiteral("Address line 4");
        case Field::Country:
            return QStringLiteral("Country");
        case Field::PostalCode:
            return QStringLiteral("Postal/Zip Code");
        case Field::HomePhone:
            return QStringLiteral("Telephone Number");
        case Field::WorkPhone:
            return QStringLiteral("Work Number");
        case Field::FaxNumber:
            return QStringLiteral("Fax Number");
        case Field::PagerNumber:
            return QStringLiteral("Pager Number");
        case Field::OtherPhone:
            return QStringLiteral("Cellular/Other Number");
        case Field::EMailAddress:
            return QStringLiteral("E-Mail Address");
        case Field::WebPage:
            return QStringLiteral("Web Page");
        case Field::Salutation:
            return QStringLiteral("Salutation");
        case Field::Class:
            return QStringLiteral("Class");
        case Field::Memo:
            return QStringLiteral("Memo");
        case Field::DateReference:
            return QStringLiteral("Date Reference");
        case Field::CustomField1:
        case Field::CustomField2: {
            const int number = f == Field::CustomField1 ? 1 : 2;
            const QString caption = Vesk::CustomFieldCaption(number);
            return caption.isEmpty() ? QStringLiteral("Custom Field %1").arg(number) : caption;
        }
        case Field::FileAttachment:
            return QStringLiteral("File Attachment");
        case Field::SpouseName:
            return QStringLiteral("Spouse's Full Name");
    }
    return {};
}

SaveResult SaveEntry(EntryInput &typed, const QString &currentBookFile, const std::optional<EditedEntry> &edited,
                     EntryHost *host) {
    const SaveResult refused{SaveStatus::Refused, 0, -1};
    // The checks and the write take the text as the book will keep it.
    EntryInput input = StoredInput(typed);
    if (hasComma(stored(input, Field::FirstName)) || hasComma(stored(input, Field::LastName))) {
        warn(savetext::NoCommasInNames, savetext::NoCommasTitle);
        return refused;
    }
    if (input.company && hasComma(stored(input, Field::Company))) {
        warn(savetext::NoCommasInCompany, savetext::NoCommasTitle);
        return refused;
    }
    // A stored last name of "DELETED" marks a free slot: the entry would vanish from
    // every list and the next save would overwrite it.
    if (!input.company && IsDeletedMarkerName(stored(input, Field::LastName))) {
        warn(savetext::ReservedLastName, savetext::ReservedNameTitle);
        return refused;
    }
    // Names of blanks alone count as missing: readers trim, so such an entry would be
    // stored but listed nowhere, or listed under a key no command can find again.
    if (!input.company && (stored(input, Field::FirstName).isEmpty() || stored(input, Field::LastName).isEmpty())) {
        warn(savetext::IncompleteNames, savetext::IncompleteTitle);
        return refused;
    }
    if (input.company && stored(input, Field::Company).isEmpty()) {
        warn(savetext::IncompleteCompany, savetext::IncompleteTitle);
        return refused;
    }
    if (input.company) {
        for (Field f : {Field::Title, Field::FirstName, Field::LastName}) {
            input[f].clear();
            typed[f].clear();
        }
    }
    const ContactRecord record = BuildRecord(input);
    const SaveResult declined{SaveStatus::Declined, 0, -1};

    SaveResult result;
    if (edited) {
        const std::optional<bool> collision = collides(input, edited->entry.names, edited->bookFile);
        if (!collision) return failed();
        if (*collision) {
            warn(savetext::AlreadyExists, savetext::AlreadyExistsTitle);
            return refused;
        }
        if (!acceptLetters(LostLetters(typed))) return declined;
        result = writeEdited(record, *edited);
    } else {
        if (!acceptLetters(LostLetters(typed))) return declined;
        result = writeNew(record, currentBookFile);
    }
    if (result.status == SaveStatus::KeptTheirs) {
        // The list shows the entry as the other copy left it.
        if (host) {
            host->refreshContactList();
            if (result.letterRequest >= 0) host->requestLetter(result.letterRequest);
        }
        return result;
    }
    if (result.status != SaveStatus::Saved) return result;

    result.letterRequest = LetterRequestFor(record);
    if (host) {
        host->refreshContactList();
        host->requestLetter(result.letterRequest);
    }
    return result;
}

}  // namespace books
