#include "printing/rules/ReportRun.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "books/rules/BookFile.h"
#include "common/LineBreaks.h"
#include "common/Options.h"
#include "common/PrintJob.h"
#include "common/PrinterIcon.h"
#include "common/ProgramTitles.h"
#include "common/Vesk.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"
#include "printing/rules/PrintState.h"
#include "printing/rules/Sheet.h"

namespace printing {

using books::Field;

CollectedBook::CollectedBook(std::vector<books::Field> fields) : fields_(std::move(fields)) {
    slot_.fill(-1);
    for (size_t i = 0; i < fields_.size(); ++i) slot_[static_cast<size_t>(fields_[i])] = static_cast<int>(i);
}

void CollectedBook::clear() {
    entries.clear();
    bytes_.clear();
}

void CollectedBook::decode(const Entry &e, Text &text) const {
    const size_t pieces = fields_.size() + 1;
    const char *at = bytes_.data() + e.at;
    text.bounds.resize(pieces + 1);
    unsigned total = 0;
    for (size_t i = 0; i < pieces; ++i) {
        quint16 length;
        std::memcpy(&length, at + 2 * i, 2);
        text.bounds[i] = total;
        total += length;
    }
    text.bounds[pieces] = total;
    text.chars.resize(total);
    cp1252::decodeTo(std::string_view(at + 2 * pieces, total), text.chars.data());
}

void CollectedBook::prefetch(const Entry &e) const {
    // The lengths, the key and the first fields: what a block reads first.
    const char *at = bytes_.data() + e.at;
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 128);
}

namespace {

// Keys compare upper-cased, as QString::toUpper makes them, by character code.
// Each byte of a key upper-cases to one or two characters; the table holds them,
// the second 0 when there is one.
struct UpperTable {
    char16_t first[256], second[256];
    UpperTable() {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString upper = cp1252::decode(std::string_view(&c, 1)).toUpper();
            first[b] = upper.size() > 0 ? char16_t(upper.at(0).unicode()) : 0;
            second[b] = upper.size() > 1 ? char16_t(upper.at(1).unicode()) : 0;
        }
    }
};

const UpperTable &Upper() {
    static const UpperTable table;
    return table;
}

// The characters of a stored key upper-cased, one at a time; 0 past the end.
class UpperKey {
public:
    explicit UpperKey(std::string_view key) : key_(key) {}
    char32_t next() {
        if (pending_) return std::exchange(pending_, 0);
        if (at_ >= key_.size()) return 0;
        const auto b = static_cast<unsigned char>(key_[at_++]);
        pending_ = Upper().second[b] ? char32_t(Upper().second[b]) + 1 : 0;
        // A zero byte upper-cases to a character that still orders before every
        // other: past the end is below it.
        return char32_t(Upper().first[b]) + 1;
    }

private:
    std::string_view key_;
    size_t at_ = 0;
    char32_t pending_ = 0;
};

// -1, 0 or 1 as the upper-cased stored keys order.
int CompareUpper(std::string_view a, std::string_view b) {
    UpperKey x(a), y(b);
    for (;;) {
        const char32_t cx = x.next(), cy = y.next();
        if (cx != cy) return cx < cy ? -1 : 1;
        if (cx == 0) return 0;
    }
}

// The first eight upper-cased characters of a stored key as two numbers that
// order as they do.
std::pair<quint64, quint64> Prefix(std::string_view key) {
    UpperKey k(key);
    quint64 p[2] = {0, 0};
    for (quint64 &half : p)
        for (int i = 0; i < 4; ++i) half = (half << 16) | quint64(k.next() & 0xFFFF);
    return {p[0], p[1]};
}

}  // namespace

std::string_view CollectedBook::storedKey(const Entry &e) const {
    quint16 length;
    std::memcpy(&length, bytes_.data() + e.at, 2);
    return std::string_view(bytes_).substr(e.at + 2 * (fields_.size() + 1), length);
}

bool CollectBook(const QString &path, CollectedBook &book) {
    book.clear();
    auto file = books::BookFile::Open(path, books::BookFile::Mode::Read);
    if (!file) return false;
    auto &found = book.entries;
    const size_t kept = book.fields().size();
    // Room for what a usual book holds, made once: growing the buffers during
    // the pass would copy them again and again.
    const size_t records = static_cast<size_t>(std::max(0, file->recordCount()));
    found.reserve(records);
    book.bytes_.reserve(records * (2 * (kept + 1) + 24 + kept * 12));
    std::vector<std::string_view> values(kept);
    file->forEach([&](int n, books::RecordView r) {
        const std::string_view last = books::TrimBlanks(r.raw(Field::LastName));
        bool company = false;
        std::string_view first;
        if (!last.empty()) {
            if (r.isAllZero(Field::LastName) || last == "DELETED") return true;
            first = books::TrimBlanks(r.raw(Field::FirstName));
        } else {
            first = books::TrimBlanks(r.raw(Field::Company));
            if (first.empty()) return true;
            company = true;
        }
        CollectedBook::Entry e;
        e.record = n;
        e.company = company;
        e.at = static_cast<unsigned>(book.bytes_.size());
        // The key as ContactKey makes it: "Last, First" or the company name.
        const quint16 keyLength = static_cast<quint16>(company ? first.size() : last.size() + 2 + first.size());
        auto &bytes = book.bytes_;
        bytes.append(reinterpret_cast<const char *>(&keyLength), 2);
        for (size_t i = 0; i < kept; ++i) {
            values[i] = books::TrimBlanks(r.raw(book.fields()[i]));
            const quint16 length = static_cast<quint16>(values[i].size());
            bytes.append(reinterpret_cast<const char *>(&length), 2);
        }
        const size_t keyAt = bytes.size();
        if (company) {
            bytes.append(first);
        } else {
            bytes.append(last);
            bytes.append(", ");
            bytes.append(first);
        }
        std::tie(e.order, e.orderNext) = Prefix(std::string_view(bytes).substr(keyAt, keyLength));
        for (const std::string_view v : values) bytes.append(v);
        found.push_back(e);
        return true;
    });

    // Key order; equal keys keep their file order. The sort compares the start
    // of the keys it carries, and reads the whole keys only on a tie.
    std::sort(found.begin(), found.end(), [&](const CollectedBook::Entry &a, const CollectedBook::Entry &b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.orderNext != b.orderNext) return a.orderNext < b.orderNext;
        const int c = CompareUpper(book.storedKey(a), book.storedKey(b));
        return c < 0 || (c == 0 && a.record < b.record);
    });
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

// One entry as its block prints it.
struct Block {
    const CollectedBook &book;
    const CollectedBook::Entry &e;
    const QString &custom1, &custom2;  // the captions of the custom fields
    const CollectedBook::Text &text;   // the entry decoded
    QStringView key() const { return text.key(); }
    QStringView v(Field f) const { return book.value(text, f); }
};

// ---- the entry blocks, one per report and style --------------------------------

void ListingNormal(Sheet &s, const Block &b) {
    s.row({{0.01, b.key()},
           {2.01, u"Home: ", b.v(Field::HomePhone)},
           {3.8, u"Work: ", b.v(Field::WorkPhone)},
           {5.6, u"Fax: ", b.v(Field::FaxNumber)}});
    s.row({{2.01, u"Pager: ", b.v(Field::PagerNumber)},
           {3.8, u"Other: ", b.v(Field::OtherPhone)},
           {5.6, u"E-Mail: ", b.v(Field::EMailAddress)}});
    s.gap(0.15);
}

void ListingPocket(Sheet &s, const Block &b) {
    s.row({{0.01, b.key()}, {1.3, u"Home: ", b.v(Field::HomePhone)}, {2.7, u"Work: ", b.v(Field::WorkPhone)}});
    s.row({{1.3, u"Fax: ", b.v(Field::FaxNumber)}, {2.7, u"Pager: ", b.v(Field::PagerNumber)}});
    s.row({{1.3, u"Other: ", b.v(Field::OtherPhone)}, {2.7, u"E-Mail: ", b.v(Field::EMailAddress)}});
    s.gap(0.15);
}

void ListingMini(Sheet &s, const Block &b) {
    s.text(0.01, b.key());
    s.text(0.8, u"Home: ", b.v(Field::HomePhone));
    s.text(0.8, u"Work: ", b.v(Field::WorkPhone));
    s.text(0.8, u"Fax: ", b.v(Field::FaxNumber));
    s.text(0.8, u"Pager: ", b.v(Field::PagerNumber));
    s.text(0.8, u"Other: ", b.v(Field::OtherPhone));
    s.text(0.8, u"E-Mail: ", b.v(Field::EMailAddress));
    s.gap(0.15);
}

void Addresses(Sheet &s, const Block &b) {
    s.text(0, b.v(Field::Address1));
    s.text(0, b.v(Field::Address2));
    s.text(0, b.v(Field::Address3));
    s.text(0, b.v(Field::Address4));
}

void CustomAndMemo(Sheet &s, const Block &b, double ruleEnd) {
    s.text(0, b.custom1, u": ", b.v(Field::CustomField1));
    s.text(0, b.custom2, u": ", b.v(Field::CustomField2));
    s.text(0, u"Memo: ", b.v(Field::Memo));
    s.rule(ruleEnd);
    s.gap(0.1);
}

void CompleteNormal(Sheet &s, const Block &b) {
    const Cell cls{4.01, u"Class: ", b.v(Field::Class)};
    const Cell ref{6, u"Date Reference: ", b.v(Field::DateReference)};
    if (b.e.company)
        s.row({{0, b.key()}, cls, ref});
    else
        s.row({{0, b.key()}, {2.01, b.v(Field::JobTitle)}, cls, ref});
    s.gap(0.05);
    if (!b.e.company) s.text(0, b.v(Field::Company));
    Addresses(s, b);
    s.row({{0, b.v(Field::PostalCode)}, {4.01, u"Country: ", b.v(Field::Country)}});
    s.gap(0.1);
    s.row({{0, u"Home: ", b.v(Field::HomePhone)},
           {2.01, u"Work: ", b.v(Field::WorkPhone)},
           {4.01, u"Fax: ", b.v(Field::FaxNumber)},
           {6.01, u"Pager: ", b.v(Field::PagerNumber)}});
    s.row({{0, u"Other: ", b.v(Field::OtherPhone)}, {2.01, u"E-Mail: ", b.v(Field::EMailAddress)}});
    s.text(0, u"Web Page: ", b.v(Field::WebPage));
    CustomAndMemo(s, b, 7.9);
}

void CompletePocket(Sheet &s, const Block &b) {
    s.row({{0, b.key()}, {2, u"Class: ", b.v(Field::Class)}, {3.3, u"Date Reference: ", b.v(Field::DateReference)}});
    if (!b.e.company) s.text(0, b.v(Field::JobTitle));
    s.gap(0.05);
    if (!b.e.company) s.text(0, b.v(Field::Company));
    Addresses(s, b);
    s.row({{0, b.v(Field::PostalCode)}, {b.e.company ? 2.71 : 2, u"Country: ", b.v(Field::Country)}});
    s.gap(0.1);
    s.row({{0, u"Home: ", b.v(Field::HomePhone)},
           {2, u"Work: ", b.v(Field::WorkPhone)},
           {3.3, u"Fax: ", b.v(Field::FaxNumber)}});
    s.row({{0, u"Pager: ", b.v(Field::PagerNumber)},
           {2, u"Other: ", b.v(Field::OtherPhone)},
           {3.3, u"E-Mail: ", b.v(Field::EMailAddress)}});
    s.text(0, u"Web Page: ", b.v(Field::WebPage));
    CustomAndMemo(s, b, 5.2);
}

void CompleteMini(Sheet &s, const Block &b) {
    if (b.e.company)
        s.text(0, b.key());
    else
        s.row({{0, b.key()}, {1.41, b.v(Field::JobTitle)}});
    s.row({{0, u"Class: ", b.v(Field::Class)}, {1.41, u"Date Reference: ", b.v(Field::DateReference)}});
    s.gap(0.05);
    if (!b.e.company) s.text(0, b.v(Field::Company));
    Addresses(s, b);
    s.row({{0, b.v(Field::PostalCode)}, {1.41, u"Country: ", b.v(Field::Country)}});
    s.gap(0.1);
    s.row({{0, u"Home: ", b.v(Field::HomePhone)}, {1.41, u"Work: ", b.v(Field::WorkPhone)}});
    s.row({{0, u"Fax: ", b.v(Field::FaxNumber)}, {1.41, u"Pager: ", b.v(Field::PagerNumber)}});
    s.row({{0, u"Other: ", b.v(Field::OtherPhone)}, {1.41, u"E-Mail: ", b.v(Field::EMailAddress)}});
    s.text(0, u"Web Page: ", b.v(Field::WebPage));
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
    double tailGap;    // the blank space an entry ends with
    double pageWidth;  // inches, cut from the sheet's left edge; 0: the whole sheet
};

const Style &StyleOf(ReportKind kind, PageStyle style) {
    static const Style styles[2][3] = {
        {
            {"Printing: Telecommunications Listing", 0, 10, 10, 1.0, 0.5, 0.5, 0.5, 1.0, 9.71,
             "Telecommunications Listing: ", " Total Entries    ", " Entries   ", 4, 4, ListingNormal, 0.15, 0},
            {"Printing: Telecommunications Listing", 7, 7, 7, 0.5, 0.01, 0.01, 0.01, 0.2, 7.51, "",
             " Total Entries    ", " Total Entries    ", 4, 4, ListingPocket, 0.15, 5.5},
            {"Printing: Telecommunications Listing", 7, 7, 7, 0.01, 0.01, 0.01, 0.01, 0.2, 4.51, "",
             " Total Entries    ", " Total Entries    ", 4, 4, ListingMini, 0.15, 3.2},
        },
        {
            {"Printing: Complete Report", 10, 10, 10, 1, 0.5, 1, 0.5, 1, 9.21,
             "Complete Report: ", " Total Entries    ", " Total Entries    ", 4, 5, CompleteNormal, 0.1, 0},
            {"Printing: Complete Report", 7.75, 7.75, 8.5, 0, 0.05, 0, 0.05, 0.25, 7.1, "", " Total Entries    ",
             " Total Entries    ", 4, 5, CompletePocket, 0.1, 5.5},
            {"Printing: Complete Report", 6.5, 6.5, 6.5, 0, 0.05, 0, 0.05, 0.25, 3.11, "", " Total Entries    ",
             " Total Entries    ", 4, 5, CompleteMini, 0.1, 3.2},
        },
    };
    return styles[kind == ReportKind::Complete][static_cast<int>(style)];
}

// Prints a page's heading as its one line from the current position, at
// `size` points, or where the line would run past `right` (inches) at the
// largest size that keeps it within: however many digits its numbers have,
// the heading stays one line above the page's first entry.
void PrintHeading(printer::PrinterObject &p, const QString &heading, double size, double right) {
    p.setFontSize(size);
    const double room = right - p.CurrentX();
    // Every page has a heading: one that fits is told by its summed widths,
    // without laying it out.
    if (room > 0 && !Vesk::FitsWithin(p, heading, right)) {
        // Widths grow with the size nearly in proportion: the size scaled down
        // to the room, then made smaller by the printer's finest step, a
        // hundredth of a point, while the line still runs past.
        double fitted = std::floor(size * room / p.TextWidth(heading) * 100) / 100;
        while (p.setFontSize(fitted) && !Vesk::FitsWithin(p, heading, right)) fitted -= 0.01;
    }
    p.Print(heading);
}

QString Heading(const Style &s, const ReportFigures &f, bool first, const QString &date) {
    return QLatin1String(s.headPrefix) + QString::number(f.TotalEntries) +
           QLatin1String(first ? s.firstMiddle : s.laterMiddle) + f.BookTitle +
           QString(first ? s.firstBlanks : s.laterBlanks, QLatin1Char(' ')) + date + QStringLiteral("     Page # ") +
           QString::number(f.PageNumber) + QStringLiteral(" of ") + QString::number(f.PageCount);
}

QString PageStatus(const Style &s, const ReportFigures &f) {
    return QLatin1String(s.progress) + QStringLiteral("   Page ") + QString::number(f.PageNumber) +
           QStringLiteral(" of ") + QString::number(f.PageCount);
}

}  // namespace

ReportFigures RunReport(ReportKind kind, PageStyle style, int book, ReportHost &host) {
    ReportFigures f;
    if (Vesk::PrintingStopped()) return f;
    Vesk::PrintJobGuard guard([&host] { host.processEvents(); });
    if (!guard.acquired()) return f;
    // A request left from a click outside a run is not this run's.
    Vesk::PrintCancel &cancel = host.printCancel();
    cancel.clear();
    const auto stopWanted = [&cancel] { return cancel.requested(); };
    const Style &st = StyleOf(kind, style);
    host.showPrinterIcon(true);
    host.setStatus(Vesk::PrintingStatus);

    const QString fileName = book == 2 ? books::WhiteBookFile : books::YellowBookFile;
    const QString path = books::BookFilePath(fileName);
    auto finishQuietly = [&] {
        host.showPrinterIcon(false);
        host.setStatus(Vesk::ProgramStatusTitle);
        cancel.clear();
    };
    // The Normal listing prints nothing for a book that has no file yet.
    if (kind == ReportKind::Listing && style == PageStyle::Normal && !Vesk::FileExists(path)) {
        finishQuietly();
        return f;
    }
    // The book is read and sorted, and its pages laid out, away from the
    // window, which answers its user meanwhile: a large book takes seconds. A
    // click on the printer icon then stops the run before anything is printed.
    CollectedBook entries(ReportFields(kind));
    bool collected = false;
    WorkAside([&](const std::atomic<bool> &) { collected = CollectBook(path, entries); }, stopWanted);
    if (!collected) {
        finishQuietly();
        return f;
    }
    host.processEvents();
    if (cancel.requested()) {
        finishQuietly();
        return f;
    }
    f.BookTitle = book == 2 ? QStringLiteral("White Pages") : QStringLiteral("Yellow Pages");

    printer::PrinterObject &p = printer::Printer();
    const int keptOrientation = p.Orientation();
    p.setOrientation(printer::vbPRORPortrait);
    f.PrintLine = host.listFontName();
    f.PageNumber = 1;
    host.setStatus(QLatin1String(st.progress) + QStringLiteral("   Page 1"));

    double entrySize = st.entrySize;
    if (entrySize == 0) {
        entrySize = host.listFontSize();
        if (entrySize >= 11 || entrySize <= 0) entrySize = 10;
    }
    p.setScaleMode(printer::vbInches);
    p.setFontName(f.PrintLine);
    p.setForeColor(host.listTextColor());
    p.setFontSize(entrySize);
    const double lineHeight = p.TextHeight(QStringLiteral("Sample"));
    const SheetMeasure columns(p, st.pageWidth);
    const double sheetBottom = p.ScaleHeight();

    const QString custom1 = Vesk::CustomFieldCaption(1);
    const QString custom2 = Vesk::CustomFieldCaption(2);

    // Lay the pages out: an entry that ends at or below the style's page end
    // closes its page when more entries follow, and an entry that would run off
    // the sheet starts a new one. No page is begun for nothing.
    const size_t count = entries.entries.size();
    std::vector<int> pageOf(count, 1);
    const auto layOut = [&](const std::atomic<bool> &stop) {
        Sheet measure(nullptr, lineHeight, columns);
        measure.y = st.entryTop;
        int page = 1;
        CollectedBook::Text text;
        for (size_t i = 0; i < count; ++i) {
            if (i % 1024 == 0 && stop.load(std::memory_order_relaxed)) return;
            const CollectedBook::Entry &e = entries.entries[i];
            Sheet trial = measure;
            const Block b{entries, e, custom1, custom2, text};
            // A block is as high as its texts make it in their columns.
            entries.decode(e, text);
            st.block(trial, b);
            if (measure.y > st.entryTop && trial.y - st.tailGap > sheetBottom) {
                ++page;
                measure.y = st.entryTop;
                trial = measure;
                entries.decode(e, text);
                st.block(trial, b);
            }
            pageOf[i] = page;
            measure.y = trial.y;
            if (measure.y >= st.pageEnd && i + 1 < count) {
                ++page;
                measure.y = st.entryTop;
            }
        }
        f.PageCount = page;
    };
    WorkAside(layOut, stopWanted);
    if (cancel.requested()) {
        p.setOrientation(keptOrientation);
        finishQuietly();
        return ReportFigures();
    }
    f.TotalEntries = static_cast<int>(count);

    // Every page's heading carries the date the run began.
    const QString date = HeadingDate();
    // Page 1.
    p.setCurrentX(st.firstHeadX);
    p.setCurrentY(st.firstHeadY);
    PrintHeading(p, Heading(st, f, true, date), st.firstHeadSize, columns.right());
    host.showPrinterIcon(true);
    host.setStatus(PageStatus(st, f));
    qint64 statusShownAt = ProgressClock();

    // The pages are printed aside too, the printer then being the printing
    // thread's, while the window's thread answers its events. At most once a
    // ProgressPace the run shows the page it is on and lets the window's
    // events run at an event point of its own, both on the window's thread;
    // the printer icon's click stops it before its next page.
    const bool eventsEachEntry = kind == ReportKind::Listing && style == PageStyle::Mini;
    const auto printPages = [&](const std::atomic<bool> &stop) {
        Sheet sheet(&p, lineHeight, columns);
        sheet.y = st.entryTop;
        qint64 eventsRanAt = statusShownAt;
        CollectedBook::Text text;
        for (size_t i = 0; i < count; ++i) {
            qint64 now = 0;
            if (pageOf[i] != f.PageNumber || eventsEachEntry) {
                now = ProgressClock();
                if (now - eventsRanAt >= ProgressPace) {
                    OnWindowThread([&host] { host.processEvents(); });
                    eventsRanAt = now;
                }
                if (stop || cancel.requested() || p.JobCancelled()) break;
            }
            if (pageOf[i] != f.PageNumber) {
                p.NewPage();
                p.setScaleMode(printer::vbInches);
                p.setFontName(f.PrintLine);
                ++f.PageNumber;
                if (now - statusShownAt >= ProgressPace) {
                    const QString status = PageStatus(st, f);
                    OnWindowThread([&host, &status] { host.setStatus(status); });
                    statusShownAt = now;
                }
                p.setCurrentX(st.laterHeadX);
                p.setCurrentY(st.laterHeadY);
                PrintHeading(p, Heading(st, f, false, date), st.laterHeadSize, columns.right());
                sheet.y = st.entryTop;
            }
            p.setFontSize(entrySize);
            if (i + 1 < count) entries.prefetch(entries.entries[i + 1]);
            const CollectedBook::Entry &e = entries.entries[i];
            entries.decode(e, text);
            st.block(sheet, Block{entries, e, custom1, custom2, text});
        }
    };
    {
        const printer::PrintingAside aside;
        WorkAside(printPages, stopWanted);
    }

    // Where a job printed to a file went, or why it failed, the printer's notice
    // tells beside the panel.
    p.EndDoc();
    host.showPrinterIcon(false);
    host.setStatus(Vesk::ProgramStatusTitle);
    cancel.clear();
    p.setOrientation(keptOrientation);
    return f;
}

}  // namespace printing
