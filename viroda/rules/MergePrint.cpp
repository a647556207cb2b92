#include "viroda/rules/MergePrint.h"

#include <algorithm>
#include <optional>

#include "books/rules/BookFile.h"
#include "common/LineBreaks.h"
#include "common/PrinterIcon.h"
#include "platform/printer/Printer.h"
#include "platform/text/Windows1252.h"
#include "viroda/rules/LetterText.h"

namespace viroda {

void MergeList::add(QStringView key, QStringView address) {
    Item item;
    item.at = static_cast<unsigned>(text_.size());
    item.keyLength = static_cast<unsigned>(key.size());
    item.addressLength = static_cast<unsigned>(address.size());
    text_.append(reinterpret_cast<const char16_t *>(key.utf16()), static_cast<size_t>(key.size()));
    text_.append(reinterpret_cast<const char16_t *>(address.utf16()), static_cast<size_t>(address.size()));
    items_.push_back(item);
}

void MergeList::clear() {
    text_.clear();
    items_.clear();
}

namespace {

using Text = Vesk::LargeString<char16_t>;

// A field's bytes, blanks trimmed, appended to `to` as text.
template <class String>
void appendField(String &to, books::RecordView r, books::Field f) {
    const std::string_view bytes = books::TrimBlanks(r.raw(f));
    const size_t at = to.size();
    to.resize(at + bytes.size());
    cp1252::decodeTo(bytes, to.data() + at);
}

template <class String>
void append(String &to, QStringView text) {
    to.append(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<size_t>(text.size()));
}

// The address block of MergeAddressBlock appended to `t`.
template <class String>
void appendAddressBlock(String &t, books::RecordView r, bool company, bool tabBeforeSalutation,
                        const QString &defaultSalutation) {
    auto line = [&](books::Field f) {
        if (books::TrimBlanks(r.raw(f)).empty()) return;
        appendField(t, r, f);
        t += u"\r\n";
    };
    if (!company) {
        // The name line: title, first and last name with a blank between each,
        // blanks trimmed from its ends.
        const size_t from = t.size();
        appendField(t, r, books::Field::Title);
        t += u' ';
        appendField(t, r, books::Field::FirstName);
        t += u' ';
        appendField(t, r, books::Field::LastName);
        size_t b = from, e = t.size();
        while (b < e && t[b] == u' ') ++b;
        while (e > b && t[e - 1] == u' ') --e;
        t.resize(e);
        t.erase(from, b - from);
        t += u"\r\n";
        line(books::Field::JobTitle);
    }
    for (books::Field f :
         {books::Field::Company, books::Field::Address1, books::Field::Address2, books::Field::Address3,
          books::Field::Address4, books::Field::PostalCode, books::Field::Country})
        line(f);
    t += u"\r\n\r\n";
    if (tabBeforeSalutation) t += u'\t';
    if (books::TrimBlanks(r.raw(books::Field::Salutation)).empty())
        append(t, defaultSalutation);
    else
        appendField(t, r, books::Field::Salutation);
    t += u"\r\n\r\n";
}

// The characters of a key upper-cased as vb::UCase makes them (a character may
// become more than one: "ß" becomes "SS"), one at a time, each as one more than
// its code so that the end of the key, 0, orders before every character.
class UpperChars {
public:
    explicit UpperChars(QStringView key) : key_(key) {}
    char32_t next() {
        if (pendingAt_ < pending_.size()) return char32_t(pending_[pendingAt_++].unicode()) + 1;
        if (at_ >= key_.size()) return 0;
        const char16_t c = key_[at_++].unicode();
        if (c < 0x80) return char32_t(c >= u'a' && c <= u'z' ? c - 32 : c) + 1;
        pending_ = QString(QChar(c)).toUpper();
        pendingAt_ = 1;
        return char32_t(pending_[0].unicode()) + 1;
    }

private:
    QStringView key_;
    qsizetype at_ = 0;
    QString pending_;
    qsizetype pendingAt_ = 0;
};

// Three upper-cased characters as a number that orders as they do.
quint64 ThreeChars(UpperChars &chars) {
    quint64 p = 0;
    for (int j = 0; j < 3; ++j) p = (p << 17) | chars.next();
    return p;
}

// -1, 0 or 1 as two keys order upper-cased, by character code.
int CompareUpper(QStringView a, QStringView b) {
    UpperChars x(a), y(b);
    for (;;) {
        const char32_t cx = x.next(), cy = y.next();
        if (cx != cy) return cx < cy ? -1 : 1;
        if (cx == 0) return 0;
    }
}

}  // namespace

bool CollectMergeEntries(const QString &bookPath, bool tabBeforeSalutation, const QString &defaultSalutation,
                         MergeList &entries, const std::function<void()> &eachRecord, QString *error) {
    entries.clear();
    auto book = books::BookFile::Open(bookPath, books::BookFile::Mode::Read, error, true);
    if (!book) return false;
    const size_t records = static_cast<size_t>(std::max(0, book->recordCount()));
    // Room for what a usual book holds, made once.
    MergeList found;
    found.items_.reserve(records);
    found.text_.reserve(records * 160);
    book->forEach([&](int, books::RecordView r) {
        if (eachRecord) eachRecord();
        const std::string_view last = books::TrimBlanks(r.raw(books::Field::LastName));
        const bool person = !last.empty() && !r.isAllZero(books::Field::LastName) && last != "DELETED";
        if (!person && (!last.empty() || books::TrimBlanks(r.raw(books::Field::Company)).empty())) return true;
        Text &t = found.text_;
        MergeList::Item item;
        item.at = static_cast<unsigned>(t.size());
        if (person) {
            appendField(t, r, books::Field::LastName);
            t += u", ";
            appendField(t, r, books::Field::FirstName);
        } else {
            appendField(t, r, books::Field::Company);
        }
        item.keyLength = static_cast<unsigned>(t.size()) - item.at;
        appendAddressBlock(t, r, !person, tabBeforeSalutation, defaultSalutation);
        item.addressLength = static_cast<unsigned>(t.size()) - item.at - item.keyLength;
        // The start of the key, upper-cased, orders the entries.
        UpperChars upper(found.view(item.at, item.keyLength));
        item.first = ThreeChars(upper);
        item.next = ThreeChars(upper);
        found.items_.push_back(item);
        return true;
    });
    // Ordered by the upper-cased keys, compared by character code; equal keys
    // keep their book order. The sort compares the first six characters each
    // entry carries and reads whole keys only on a tie, rare enough that a large
    // book is not read all over memory.
    std::sort(found.items_.begin(), found.items_.end(), [&](const MergeList::Item &a, const MergeList::Item &b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.next != b.next) return a.next < b.next;
        const int c = CompareUpper(found.view(a.at, a.keyLength), found.view(b.at, b.keyLength));
        return c < 0 || (c == 0 && a.at < b.at);
    });
    entries.text_ = std::move(found.text_);
    entries.items_ = std::move(found.items_);
    return true;
}

QString MergeAddressBlock(books::RecordView r, bool company, bool tabBeforeSalutation,
                          const QString &defaultSalutation) {
    std::u16string t;
    appendAddressBlock(t, r, company, tabBeforeSalutation, defaultSalutation);
    return QString(reinterpret_cast<const QChar *>(t.data()), qsizetype(t.size()));
}

int PrintMergeLetters(const MergeList &entries, const MergeLetterStyle &style, const Vesk::PrintCancel &cancel,
                      const std::function<void()> &beforeLetter) {
    printer::PrinterObject &p = printer::Printer();
    // Each letter is a job of its own, on sheets of its own; printed to a file,
    // the letters of the merge are gathered in one file, each from a new page.
    const printer::PrintRun run;
    // Each Print ends its line, so the prints after the date are one text of
    // lines: the empty lines, the address block, the text and the closing.
    // Every line is kept within the printable width: one too wide (a paragraph
    // typed as one line) continues on the next. The date, the text and the
    // closing are the same in every letter and are fitted once.
    const QString before = CrLf + CrLf + CrLf;
    std::optional<QString> date, after;
    // Each line runs in the direction of the paragraph of the letter it
    // stands in, as typed: that of a long paragraph's every line.
    const QString typedAfter = CrLf + style.text + CrLf + CrLf + style.signature;
    QString typed;
    // An address comes from a book, in the code page's letters, which run left
    // to right: with no right-to-left letter in the text and the closing
    // either, every line runs left to right by its own text, and the letters
    // print without matching their lines to their paragraphs.
    const bool oneWay = !printer::HoldsRightToLeft(typedAfter);
    int printed = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The letters go in key order and the address blocks lie in book order:
        // the next one is fetched into the cache while this letter prints.
        if (i + 1 < entries.size()) {
            const QStringView next = entries.address(i + 1);
            const char *from = reinterpret_cast<const char *>(next.utf16());
            for (qsizetype at = 0; at < next.size() * 2; at += 64) __builtin_prefetch(from + at);
        }
        if (beforeLetter) beforeLetter();
        if (cancel.requested()) break;
        p.setFontName(style.fontName);
        p.setForeColor(style.color);
        p.setFontSize(style.fontSize);
        if (!after) after = Vesk::FitPrintableWidth(p, typedAfter);
        p.setCurrentY(0.5);
        p.setCurrentX(0);
        p.setFontSize(10);
        if (!date) date = Vesk::FitPrintableWidth(p, style.date);
        p.Print(*date);
        p.setFontSize(style.fontSize);
        const QString address = Vesk::FitPrintableWidth(p, entries.address(i));
        if (oneWay) {
            p.Print({before, address, *after});
        } else {
            typed.resize(0);
            typed.append(before).append(entries.address(i)).append(typedAfter);
            printer::Paragraphs(typed).Print(p, {before, address, *after});
        }
        p.EndDoc();
        ++printed;
    }
    return printed;
}

}  // namespace viroda
