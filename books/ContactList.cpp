/*
 * Decides which book records each letter tab lists, reads them from a book file, orders them, and
 * feeds them to the view that the main window registers through SetContactListView. The view
 * pointer is the only widget link: while it is null, the routines still update the BookContext but
 * read no book. The letter tab, book switch and request routines all end in appendTab, which reads
 * the current book file for one tab and appends, so any clearing has to happen before it.
 * CollectTabEntries also keeps the last reported open failure, so the same failure is reported
 * only once.
 */
#include "books/ContactList.h"

#include <QMimeData>
#include <algorithm>

#include "books/rules/BookFile.h"
#include "books/rules/BookQuery.h"
#include "platform/text/VbText.h"

namespace books {

bool CarriesContactLine(const QMimeData &data) {
    return data.hasFormat(QString::fromLatin1(ContactMimeType));
}

QString DraggedContactLine(const QMimeData &data) {
    return QString::fromUtf8(data.data(QString::fromLatin1(ContactMimeType)));
}

namespace {

// Set and read only through SetContactListView and CurrentContactListView; every widget call below
// checks it for null first.
ContactListView *g_view = nullptr;

}  // namespace

// Only the first character counts, and ASCII letters map in either case: "smith" gives 's' - 'a' =
// 18, while "3M" or an accented initial gives SymbolsTab.
int TabIndexForKey(const QString &key) {
    if (key.isEmpty()) return -1;
    const char16_t c = key.at(0).unicode();
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a';
    return SymbolsTab;
}

QString TabName(int index) {
    if (index >= 0 && index < 26) return QString(QChar(u'A' + index)) + QStringLiteral("Name");
    if (index == SymbolsTab) return QStringLiteral("#");
    return QString();
}

QString TabCaption(int index) {
    if (index >= 0 && index < 26) return QStringLiteral("&") + QChar(u'A' + index);
    if (index == SymbolsTab) return QStringLiteral("&#");
    return QString();
}

// Unlike TabIndexForKey, only upper-case letters and '#' are accepted, which matches what TabName
// stores ("CName" gives 2). A lower-case or other start gives -1, and CollectTabEntries answers -1
// with no entries without opening the book.
int TabIndexOf(const QString &currentTab) {
    const QString t = vb::Trim(currentTab);
    if (t.isEmpty()) return -1;
    const char16_t c = t.at(0).unicode();
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c == u'#') return SymbolsTab;
    return -1;
}

std::optional<ListedEntry> ListEntry(RecordView r) {
    QString line = ListLine(r);
    // An empty line means the record is not listed at all, for example a freed record.
    if (line.isEmpty()) return std::nullopt;
    return ListedEntry{std::move(line), ListTab(r)};
}

std::vector<ContactLine> CollectTabEntries(const QString &path, int tab) {
    std::vector<ContactLine> lines;
    if (tab < 0 || tab >= TabCount) return lines;
    // Each tab reads the book anew: a book that cannot be opened is told once,
    // naming it and the reason, until it opens again (or fails another way).
    static QString toldFailure;
    // toldFailure is shared by all calls: a repeat of the same message stays silent, and a
    // successful open clears it so that the next failure is reported again.
    QString failure;
    const auto book = BookFile::Open(path, BookFile::Mode::Read, &failure, /*quiet=*/true);
    if (!book) {
        if (failure != toldFailure) ReportBookError(failure);
        toldFailure = failure;
        return lines;
    }
    toldFailure.clear();
    book->forEach([&](int n, RecordView r) {
        // Most records belong to another tab: decide on the initial byte before
        // any text is decoded.
        if (ListTab(r) != tab) return true;
        // Each line keeps its record number n, so a later lookup can go straight to the record the
        // line came from.
        if (auto entry = ListEntry(r); entry && entry->tab == tab) lines.push_back({std::move(entry->line), n});
        return true;
    });
    return lines;
}

QStringList CollectTabLines(const QString &path, int tab) {
    QStringList lines;
    for (ContactLine &e : CollectTabEntries(path, tab)) lines << std::move(e.line);
    return lines;
}

// Example: "adams" and "Adams" are equal once upper-cased, so the case-sensitive compare decides,
// and "Adams" sorts first because 'A' (65) is below 'a' (97).
bool ContactLineLess(const QString &a, const QString &b) {
    const int c = QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive);
    if (c != 0) return c < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Sorts indices against precomputed upper-case keys, so each line is upper-cased once rather than
// on every comparison. stable_sort keeps identical lines in their input order, and the entries are
// then moved into that order.
void SortContactLines(std::vector<ContactLine> &entries) {
    std::vector<QString> keys;
    keys.reserve(entries.size());
    for (const ContactLine &e : entries) keys.push_back(e.line.toUpper());
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = QString::compare(keys[a], keys[b], Qt::CaseSensitive);
        if (c != 0) return c < 0;
        return QString::compare(entries[a].line, entries[b].line, Qt::CaseSensitive) < 0;
    });
    std::vector<ContactLine> sorted;
    sorted.reserve(entries.size());
    for (size_t i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

void SetContactListView(ContactListView *view) {
    g_view = view;
}
ContactListView *CurrentContactListView() {
    return g_view;
}

namespace {
// Appends the lines of letter tab `tab` of the book `bookFile` to the list.
void appendTab(const QString &bookFile, int tab) {
    if (g_view) g_view->appendContactEntries(CollectTabEntries(BookFilePath(bookFile), tab));
}
}  // namespace

void LoadContactList(const BookContext &book) {
    appendTab(book.CurrentBookFile, TabIndexOf(book.CurrentTab));
}

// The summary is emptied even for an out-of-range index, but the list and CurrentTab change only
// for 0..26.
void ShowLetterTab(BookContext &book, int index) {
    if (g_view) g_view->clearSummary();
    if (index < 0 || index >= TabCount) return;
    if (g_view) g_view->clearContactList();
    book.CurrentTab = TabName(index);
    appendTab(book.CurrentBookFile, index);
}

namespace {
// The current tab is kept, so switching books reloads the same letter from the new file; the list
// is cleared before CurrentBookFile changes and the append runs.
void switchBook(BookContext &context, int book, const QString &file) {
    context.CurrentBook = book;
    if (g_view) {
        g_view->showBookLabel(book);
        g_view->clearSummary();
        g_view->clearContactList();
    }
    context.CurrentBookFile = file;
    appendTab(file, TabIndexOf(context.CurrentTab));
}
}  // namespace

void SwitchToYellowPages(BookContext &book) {
    switchBook(book, 1, YellowBookFile);
}
void SwitchToWhitePages(BookContext &book) {
    switchBook(book, 2, WhiteBookFile);
}

// Any other key, or a different case, does nothing.
void SwitchBookByKey(BookContext &book, const QString &key) {
    if (key == QLatin1String("Yellow")) SwitchToYellowPages(book);
    if (key == QLatin1String("White")) SwitchToWhitePages(book);
}

void HandlePhonebookRequests(BookContext &book) {
    if (book.BookRequest != -1) {
        // A request of 0 picks White and 1 picks Yellow, the reverse of the book numbers 2 and 1
        // that switchBook records; any other value is simply reset.
        if (book.BookRequest == 0) SwitchToWhitePages(book);
        if (book.BookRequest == 1) SwitchToYellowPages(book);
        book.BookRequest = -1;
    }
    if (book.LetterRequest != -1) {
        const int letter = book.LetterRequest;
        // Runs after the book switch, so the requested letter is read from the newly chosen book;
        // ShowLetterTab clears the list the switch just filled.
        ShowLetterTab(book, letter);
        book.LetterRequest = -1;
    }
}

}  // namespace books
