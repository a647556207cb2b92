#include "printing/rules/ReportRun.h"

#include <QHash>

#include "books/rules/BookFile.h"
#include "common/Options.h"
#include "common/PrinterIcon.h"
#include "common/Sorts.h"
#include "common/Vesk.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"
#include "printing/rules/PrintState.h"
#include "printing/rules/Sheet.h"

namespace printing {

using Vesk::Field;

CollectedBook::CollectedBook(std::vector<Vesk::Field> fields) : fields_(std::move(fields)) {
    slot_.fill(-1);
    for (size_t i = 0; i < fields_.size(); ++i) slot_[static_cast<size_t>(fields_[i])] = static_cast<int>(i);
}

const QString &CollectedBook::value(const BookEntry &e, Field f) const {
    static const QString empty;
    const int i = slot_[static_cast<size_t>(f)];
    return i < 0 ? empty : e.values[static_cast<size_t>(i)];
}

bool CollectBook(const QString &path, CollectedBook &book) {
    book.entries.clear();
    auto file = Vesk::BookFile::Open(path, Vesk::BookFile::Mode::Read);
    if (!file) return false;
    std::vector<BookEntry> found;
    file->forEach([&](int n, Vesk::RecordView r) {
        const QString last = r.trimmed(Field::LastName);
        bool company = false;
        if (!last.isEmpty()) {
            if (r.isAllZero(Field::LastName) || last == QLatin1String("DELETED")) return true;
        } else {
            if (r.trimmed(Field::Company).isEmpty()) return true;
            company = true;
        }
        BookEntry e;
        e.key = Vesk::ContactKey(r);
        e.record = n;
        e.company = company;
        e.values.reserve(book.fields().size());
        for (Field f : book.fields()) {
            e.values.push_back(r.trimmed(f));
            const QString &v = e.values.back();
            e.lineBreaks = e.lineBreaks || v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r'));
        }
        found.push_back(std::move(e));
        return true;
    });

    // The keys are sorted in the shared key list; each sorted key then takes the
    // next entry of that exact key in file order, so equal keys print each of
    // their entries once.
    const int count = static_cast<int>(found.size());
    // Entries of one exact key, chained in file order: per key the first not yet
    // placed (plus one, 0 for none), per entry the next of its key (-1 for none).
    QHash<QString, int> firstOf;
    firstOf.reserve(count);
    std::vector<int> next(static_cast<size_t>(count), -1);
    for (int i = count - 1; i >= 0; --i) {
        const QString &key = found[static_cast<size_t>(i)].key;
        Vesk::ContactKeys[i] = key;
        int &first = firstOf[key];
        next[static_cast<size_t>(i)] = first - 1;
        first = i + 1;
    }
    if (count > 1) SORTS::SortKeys(0, count - 1, 5);
    book.entries.reserve(found.size());
    for (int i = 0; i < count; ++i) {
        int &first = firstOf[Vesk::ContactKeys[i]];
        const int at = first - 1;
        book.entries.push_back(std::move(found[static_cast<size_t>(at)]));
        first = next[static_cast<size_t>(at)] + 1;
    }
    return true;
}

std::vector<Field> ReportFields(ReportKind kind) {
    if (kind == ReportKind::Listing)
        return {Field::HomePhone,   Field::WorkPhone,  Field::FaxNumber,
                Field::PagerNumber, Field::OtherPhone, Field::EMailAddress};
    return {Field::JobTitle,     Field::Class,     Field::DateReference, Field::Company,      Field::Address1,
            Field::Address2,     Field::Address3,  Field::Address4,      Field::PostalCode,   Field::Country,
            Field::HomePhone,    Field::WorkPhone, Field::FaxNumber,     Field::PagerNumber,  Field::OtherPhone,
            Field::EMailAddress, Field::WebPage,   Field::CustomField1,  Field::CustomField2, Field::Memo,
            Field::Salutation};
}

namespace {

struct Block {
    const CollectedBook &book;
    const BookEntry &e;
    QString custom1, custom2;  // the captions of the custom fields
    QString v(Field f) const { return book.value(e, f); }
};

// ---- the entry blocks, one per report and style --------------------------------

void ListingNormal(Sheet &s, const Block &b) {
    s.row({{0.01, b.e.key},
           {2.01, QStringLiteral("Home: ") + b.v(Field::HomePhone)},
           {3.8, QStringLiteral("Work: ") + b.v(Field::WorkPhone)},
           {5.6, QStringLiteral("Fax: ") + b.v(Field::FaxNumber)}});
    s.row({{2.01, QStringLiteral("Pager: ") + b.v(Field::PagerNumber)},
           {3.8, QStringLiteral("Other: ") + b.v(Field::OtherPhone)},
           {5.6, QStringLiteral("E-Mail: ") + b.v(Field::EMailAddress)}});
    s.gap(0.15);
}

void ListingPocket(Sheet &s, const Block &b) {
    s.row({{0.01, b.e.key},
           {1.3, QStringLiteral("Home: ") + b.v(Field::HomePhone)},
           {2.7, QStringLiteral("Work: ") + b.v(Field::WorkPhone)}});
    s.row({{1.3, QStringLiteral("Fax: ") + b.v(Field::FaxNumber)},
           {2.7, QStringLiteral("Pager: ") + b.v(Field::PagerNumber)}});
    s.row({{1.3, QStringLiteral("Other: ") + b.v(Field::OtherPhone)},
           {2.7, QStringLiteral("E-Mail: ") + b.v(Field::EMailAddress)}});
    s.gap(0.15);
}

void ListingMini(Sheet &s, const Block &b) {
    s.text(0.01, b.e.key);
    s.text(0.8, QStringLiteral("Home: ") + b.v(Field::HomePhone));
    s.text(0.8, QStringLiteral("Work: ") + b.v(Field::WorkPhone));
    s.text(0.8, QStringLiteral("Fax: ") + b.v(Field::FaxNumber));
    s.text(0.8, QStringLiteral("Pager: ") + b.v(Field::PagerNumber));
    s.text(0.8, QStringLiteral("Other: ") + b.v(Field::OtherPhone));
    s.text(0.8, QStringLiteral("E-Mail: ") + b.v(Field::EMailAddress));
    s.gap(0.15);
}

void Addresses(Sheet &s, const Block &b) {
    s.text(0, b.v(Field::Address1));
    s.text(0, b.v(Field::Address2));
    s.text(0, b.v(Field::Address3));
    s.text(0, b.v(Field::Address4));
}

void CustomAndMemo(Sheet &s, const Block &b, double ruleEnd) {
    s.text(0, b.custom1 + QStringLiteral(": ") + b.v(Field::CustomField1));
    s.text(0, b.custom2 + QStringLiteral(": ") + b.v(Field::CustomField2));
    s.text(0, QStringLiteral("Memo: ") + b.v(Field::Memo));
    s.rule(ruleEnd);
    s.gap(0.1);
}

void CompleteNormal(Sheet &s, const Block &b) {
    const QString cls = QStringLiteral("Class: ") + b.v(Field::Class);
    const QString ref = QStringLiteral("Date Reference: ") + b.v(Field::DateReference);
    if (b.e.company)
        s.row({{0, b.e.key}, {4.01, cls}, {6, ref}});
    else
        s.row({{0, b.e.key}, {2.01, b.v(Field::JobTitle)}, {4.01, cls}, {6, ref}});
    s.gap(0.05);
    if (!b.e.company) s.text(0, b.v(Field::Company));
    Addresses(s, b);
    s.row({{0, b.v(Field::PostalCode)}, {4.01, QStringLiteral("Country: ") + b.v(Field::Country)}});
    s.gap(0.1);
    s.row({{0, QStringLiteral("Home: ") + b.v(Field::HomePhone)},
           {2.01, QStringLiteral("Work: ") + b.v(Field::WorkPhone)},
           {4.01, QStringLiteral("Fax: ") + b.v(Field::FaxNumber)},
           {6.01, QStringLiteral("Pager: ") + b.v(Field::PagerNumber)}});
    s.row({{0, QStringLiteral("Other: ") + b.v(Field::OtherPhone)},
           {2.01, QStringLiteral("E-Mail: ") + b.v(Field::EMailAddress)}});
    s.text(0, QStringLiteral("Web Page: ") + b.v(Field::WebPage));
    CustomAndMemo(s, b, 7.9);
}

void CompletePocket(Sheet &s, const Block &b) {
    s.row({{0, b.e.key},
           {2, QStringLiteral("Class: ") + b.v(Field::Class)},
           {3.3, QStringLiteral("Date Reference: ") + b.v(Field::DateReference)}});
    if (!b.e.company) s.text(0, b.v(Field::JobTitle));
    s.gap(0.05);
    if (!b.e.company) s.text(0, b.v(Field::Company));
    Addresses(s, b);
    s.row({{0, b.v(Field::PostalCode)}, {b.e.company ? 2.71 : 2, QStringLiteral("Country: ") + b.v(Field::Country)}});
    s.gap(0.1);
    s.row({{0, QStringLiteral("Home: ") + b.v(Field::HomePhone)},
           {2, QStringLiteral("Work: ") + b.v(Field::WorkPhone)},
           {3.3, QStringLiteral("Fax: ") + b.v(Field::FaxNumber)}});
    s.row({{0, QStringLiteral("Pager: ") + b.v(Field::PagerNumber)},
           {2, QStringLiteral("Other: ") + b.v(Field::OtherPhone)},
           {3.3, QStringLiteral("E-Mail: ") + b.v(Field::EMailAddress)}});
    s.text(0, QStringLiteral("Web Page: ") + b.v(Field::WebPage));
    CustomAndMemo(s, b, 5.2);
}

void CompleteMini(Sheet &s, const Block &b) {
    if (b.e.company)
        s.text(0, b.e.key);
    else
        s.row({{0, b.e.key}, {1.41, b.v(Field::JobTitle)}});
    s.row({{0, QStringLiteral("Class: ") + b.v(Field::Class)},
           {1.41, QStringLiteral("Date Reference: ") + b.v(Field::DateReference)}});
    s.gap(0.05);
    if (!b.e.company) s.text(0, b.v(Field::Company));
    Addresses(s, b);
    s.row({{0, b.v(Field::PostalCode)}, {1.41, QStringLiteral("Country: ") + b.v(Field::Country)}});
    s.gap(0.1);
    s.row({{0, QStringLiteral("Home: ") + b.v(Field::HomePhone)},
           {1.41, QStringLiteral("Work: ") + b.v(Field::WorkPhone)}});
    s.row({{0, QStringLiteral("Fax: ") + b.v(Field::FaxNumber)},
           {1.41, QStringLiteral("Pager: ") + b.v(Field::PagerNumber)}});
    s.row({{0, QStringLiteral("Other: ") + b.v(Field::OtherPhone)},
           {1.41, QStringLiteral("E-Mail: ") + b.v(Field::EMailAddress)}});
    s.text(0, QStringLiteral("Web Page: ") + b.v(Field::WebPage));
    CustomAndMemo(s, b, 2.9);
}

// ---- the style table ----------------------------------------------------------

struct Style {
    const char *progress;  // the status text's words
    double entrySize;      // points; 0: the contact list's size, at most 10
    double firstHeadSize, laterHeadSize;
    double firstHeadX, firstHeadY, laterHeadX, laterHeadY;
    double entryTop;                        // y of the first entry under every heading
    double pageEnd;                         // an entry ending at or below this y ends its page
    const char *headPrefix;                 // before the number of entries
    const char *firstMiddle, *laterMiddle;  // between the number and the book's title
    int firstBlanks, laterBlanks;           // between the title and the date
    void (*block)(Sheet &, const Block &);
    double tailGap;  // the blank space an entry ends with
};

const Style &StyleOf(ReportKind kind, PageStyle style) {
    static const Style styles[2][3] = {
        {
            {"Printing: Telecommunications Listing", 0, 10, 10, 1.0, 0.5, 0.5, 0.5, 1.0, 9.71,
             "Telecommunications Listing: ", " Total Entries    ", " Entries   ", 4, 4, ListingNormal, 0.15},
            {"Printing: Telecommunications Listing", 7, 7, 7, 0.5, 0.01, 0.01, 0.01, 0.2, 7.51, "",
             " Total Entries    ", " Total Entries    ", 4, 4, ListingPocket, 0.15},
            {"Printing: Telecommunications Listing", 7, 7, 7, 0.01, 0.01, 0.01, 0.01, 0.2, 4.51, "",
             " Total Entries    ", " Total Entries    ", 4, 4, ListingMini, 0.15},
        },
        {
            {"Printing: Complete Report", 10, 10, 10, 1, 0.5, 1, 0.5, 1, 9.21,
             "Complete Report: ", " Total Entries    ", " Total Entries    ", 4, 5, CompleteNormal, 0.1},
            {"Printing: Complete Report", 7.75, 7.75, 8.5, 0, 0.05, 0, 0.05, 0.25, 7.1, "", " Total Entries    ",
             " Total Entries    ", 4, 5, CompletePocket, 0.1},
            {"Printing: Complete Report", 6.5, 6.5, 6.5, 0, 0.05, 0, 0.05, 0.25, 3.11, "", " Total Entries    ",
             " Total Entries    ", 4, 5, CompleteMini, 0.1},
        },
    };
    return styles[kind == ReportKind::Complete][static_cast<int>(style)];
}

QString Heading(const Style &s, bool first) {
    return QLatin1String(s.headPrefix) + QString::number(Vesk::TotalEntries) +
           QLatin1String(first ? s.firstMiddle : s.laterMiddle) + Vesk::BookTitle +
           QString(first ? s.firstBlanks : s.laterBlanks, QLatin1Char(' ')) + HeadingDate() +
           QStringLiteral("     Page # ") + QString::number(Vesk::PageNumber) + QStringLiteral(" of ") +
           QString::number(Vesk::PageCount);
}

QString PageStatus(const Style &s) {
    return QLatin1String(s.progress) + QStringLiteral("   Page ") + QString::number(Vesk::PageNumber) +
           QStringLiteral(" of ") + QString::number(Vesk::PageCount);
}

}  // namespace

void RunReport(ReportKind kind, PageStyle style, int book, ReportHost &host) {
    PrintJobGuard guard;
    if (!guard.acquired()) {
        RefuseWhilePrinting();
        return;
    }
    // A request left from a click outside a run is not this run's.
    Vesk::PrintCancel = 0;
    const Style &st = StyleOf(kind, style);
    host.showPrinterIcon(true);
    host.setStatus(QStringLiteral("Please Wait While Printing..."));

    const QString fileName = book == 2 ? Vesk::WhiteBookFile : Vesk::YellowBookFile;
    const QString path = Vesk::BookFilePath(fileName);
    auto finishQuietly = [&] {
        host.showPrinterIcon(false);
        host.setStatus(ProgramStatusTitle);
        Vesk::PrintCancel = 0;
    };
    // The Normal listing prints nothing for a book that has no file yet.
    if (kind == ReportKind::Listing && style == PageStyle::Normal && !Vesk::FileExists(path)) {
        finishQuietly();
        return;
    }
    Vesk::BookTitle = book == 2 ? QStringLiteral("White Pages") : QStringLiteral("Yellow Pages");
    CollectedBook entries(ReportFields(kind));
    if (!CollectBook(path, entries)) {
        finishQuietly();
        return;
    }
    host.processEvents();
    if (Vesk::PrintCancel == 1) {
        finishQuietly();
        return;
    }

    printer::PrinterObject &p = printer::Printer();
    const int keptOrientation = p.Orientation();
    p.setOrientation(printer::vbPRORPortrait);
    Vesk::PrintLine = host.listFontName();
    Vesk::PageNumber = 1;
    host.setStatus(QLatin1String(st.progress) + QStringLiteral("   Page 1"));

    double entrySize = st.entrySize;
    if (entrySize == 0) {
        entrySize = host.listFontSize();
        if (entrySize >= 11 || entrySize <= 0) entrySize = 10;
    }
    p.setScaleMode(printer::vbInches);
    p.setFontName(Vesk::PrintLine);
    p.setForeColor(host.listTextColor());
    p.setFontSize(entrySize);
    const double lineHeight = p.TextHeight(QStringLiteral("Sample"));
    const double sheetBottom = p.ScaleHeight();

    const QString custom1 = Vesk::CustomFieldCaption(1);
    const QString custom2 = Vesk::CustomFieldCaption(2);

    // Lay the pages out: an entry that ends at or below the style's page end
    // closes its page when more entries follow, and an entry that would run off
    // the sheet starts a new one. No page is begun for nothing.
    const size_t count = entries.entries.size();
    std::vector<int> pageOf(count, 1);
    {
        Sheet measure(nullptr, lineHeight);
        measure.y = st.entryTop;
        int page = 1;
        // Blocks without line breaks have one height for a person and one for
        // a company listing.
        const bool plainCaptions = printing::PrintedLineCount(custom1) == 1 && printing::PrintedLineCount(custom2) == 1;
        double plainHeight[2] = {-1, -1};
        for (size_t i = 0; i < count; ++i) {
            const BookEntry &e = entries.entries[i];
            const Block b{entries, e, custom1, custom2};
            Sheet trial = measure;
            const bool plain = plainCaptions && !e.lineBreaks && PrintedLineCount(e.key) == 1;
            double &known = plainHeight[e.company ? 1 : 0];
            if (plain && known >= 0) {
                trial.y += known;
            } else {
                st.block(trial, b);
                if (plain) known = trial.y - measure.y;
            }
            if (measure.y > st.entryTop && trial.y - st.tailGap > sheetBottom) {
                ++page;
                measure.y = st.entryTop;
                trial = measure;
                st.block(trial, b);
            }
            pageOf[i] = page;
            measure.y = trial.y;
            if (measure.y >= st.pageEnd && i + 1 < count) {
                ++page;
                measure.y = st.entryTop;
            }
        }
        Vesk::PageCount = page;
    }
    Vesk::TotalEntries = static_cast<int>(count);

    // Page 1.
    p.setFontSize(st.firstHeadSize);
    p.setCurrentX(st.firstHeadX);
    p.setCurrentY(st.firstHeadY);
    p.Print(Heading(st, true));
    host.showPrinterIcon(true);
    host.setStatus(PageStatus(st));

    Sheet sheet(&p, lineHeight);
    sheet.y = st.entryTop;
    const bool eventsEachEntry = kind == ReportKind::Listing && style == PageStyle::Mini;
    for (size_t i = 0; i < count; ++i) {
        if (pageOf[i] != Vesk::PageNumber || eventsEachEntry) {
            host.processEvents();
            if (Vesk::PrintCancel == 1) break;
        }
        if (pageOf[i] != Vesk::PageNumber) {
            p.NewPage();
            p.setScaleMode(printer::vbInches);
            p.setFontName(Vesk::PrintLine);
            p.setFontSize(st.laterHeadSize);
            ++Vesk::PageNumber;
            host.setStatus(PageStatus(st));
            p.setCurrentX(st.laterHeadX);
            p.setCurrentY(st.laterHeadY);
            p.Print(Heading(st, false));
            sheet.y = st.entryTop;
        }
        p.setFontSize(entrySize);
        st.block(sheet, Block{entries, entries.entries[i], custom1, custom2});
    }

    const printer::JobResult sent = p.EndDoc();
    host.showPrinterIcon(false);
    // Where a job printed to a file went, or why it failed, stays in the panel.
    if (sent.error.isEmpty() && sent.outputFile.isEmpty()) host.setStatus(ProgramStatusTitle);
    Vesk::PrintCancel = 0;
    p.setOrientation(keptOrientation);
}

}  // namespace printing
