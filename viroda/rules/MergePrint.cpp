#include "viroda/rules/MergePrint.h"

#include <algorithm>

#include "books/rules/BookFile.h"
#include "common/PrinterIcon.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"
#include "viroda/rules/LetterText.h"

namespace Vesk {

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

// A field's bytes, blanks trimmed, appended to `to` as text.
void appendField(std::u16string &to, RecordView r, Field f) {
    const std::string_view bytes = TrimBlanks(r.raw(f));
    const size_t at = to.size();
    to.resize(at + bytes.size());
    cp1252::decodeTo(bytes, to.data() + at);
}

void append(std::u16string &to, QStringView text) {
    to.append(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<size_t>(text.size()));
}

// The address block of MergeAddressBlock appended to `t`.
void appendAddressBlock(std::u16string &t, RecordView r, bool company, bool tabBeforeSalutation,
                        const QString &defaultSalutation) {
    auto line = [&](Field f) {
        if (TrimBlanks(r.raw(f)).empty()) return;
        appendField(t, r, f);
        t += u"\r\n";
    };
    if (!company) {
        // The name line: title, first and last name with a blank between each,
        // blanks trimmed from its ends.
        const size_t from = t.size();
        appendField(t, r, Field::Title);
        t += u' ';
        appendField(t, r, Field::FirstName);
        t += u' ';
        appendField(t, r, Field::LastName);
        size_t b = from, e = t.size();
        while (b < e && t[b] == u' ') ++b;
        while (e > b && t[e - 1] == u' ') --e;
        t.resize(e);
        t.erase(from, b - from);
        t += u"\r\n";
        line(Field::JobTitle);
    }
    for (Field f : {Field::Company, Field::Address1, Field::Address2, Field::Address3, Field::Address4,
                    Field::PostalCode, Field::Country})
        line(f);
    t += u"\r\n\r\n";
    if (tabBeforeSalutation) t += u'\t';
    if (TrimBlanks(r.raw(Field::Salutation)).empty())
        append(t, defaultSalutation);
    else
        appendField(t, r, Field::Salutation);
    t += u"\r\n\r\n";
}

// The key's characters upper-cased as vb::UCase makes them, appended to `to`:
// ASCII directly, anything else through it.
void appendUpper(std::u16string &to, std::u16string_view key) {
    bool ascii = true;
    for (const char16_t c : key) ascii = ascii && c < 0x80;
    if (!ascii) {
        append(to, vb::UCase(QStringView(key.data(), qsizetype(key.size())).toString()));
        return;
    }
    for (const char16_t c : key) to.push_back(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
}

}  // namespace

bool CollectMergeEntries(const QString &bookPath, bool tabBeforeSalutation, const QString &defaultSalutation,
                         MergeList &entries, const std::function<void()> &eachRecord, QString *error) {
    entries.clear();
    auto book = BookFile::Open(bookPath, BookFile::Mode::Read, error, true);
    if (!book) return false;
    const size_t records = static_cast<size_t>(std::max(0, book->recordCount()));
    // Room for what a usual book holds, made once.
    MergeList found;
    found.items_.reserve(records);
    found.text_.reserve(records * 160);
    // The keys upper-cased, one after another: they give the order.
    std::u16string upper;
    upper.reserve(records * 24);
    std::vector<unsigned> upperAt;
    upperAt.reserve(records + 1);
    book->forEach([&](int, RecordView r) {
        if (eachRecord) eachRecord();
        const std::string_view last = TrimBlanks(r.raw(Field::LastName));
        const bool person = !last.empty() && !r.isAllZero(Field::LastName) && last != "DELETED";
        if (!person && (!last.empty() || TrimBlanks(r.raw(Field::Company)).empty())) return true;
        std::u16string &t = found.text_;
        MergeList::Item item;
        item.at = static_cast<unsigned>(t.size());
        if (person) {
            appendField(t, r, Field::LastName);
            t += u", ";
            appendField(t, r, Field::FirstName);
        } else {
            appendField(t, r, Field::Company);
        }
        item.keyLength = static_cast<unsigned>(t.size()) - item.at;
        appendAddressBlock(t, r, !person, tabBeforeSalutation, defaultSalutation);
        item.addressLength = static_cast<unsigned>(t.size()) - item.at - item.keyLength;
        upperAt.push_back(static_cast<unsigned>(upper.size()));
        appendUpper(upper, std::u16string_view(t).substr(item.at, item.keyLength));
        found.items_.push_back(item);
        return true;
    });
    upperAt.push_back(static_cast<unsigned>(upper.size()));
    // Ordered by the upper-cased keys, compared by character code; equal keys
    // keep their book order. The sort moves small records holding the start of
    // each key and reads whole keys only on a tie.
    auto upperOf = [&](unsigned i) {
        return std::u16string_view(upper).substr(upperAt[i], upperAt[i + 1] - upperAt[i]);
    };
    struct Sortable {
        quint64 prefix;
        unsigned index;
    };
    std::vector<Sortable> order(found.items_.size());
    for (unsigned i = 0; i < order.size(); ++i) {
        const std::u16string_view k = upperOf(i);
        quint64 prefix = 0;
        // One more than each character, so that a shorter key orders first.
        for (size_t j = 0; j < 3; ++j) prefix = (prefix << 17) | (j < k.size() ? quint64(k[j]) + 1 : 0);
        order[i] = {prefix, i};
    }
    std::sort(order.begin(), order.end(), [&](const Sortable &a, const Sortable &b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = upperOf(a.index).compare(upperOf(b.index));
        return c < 0 || (c == 0 && a.index < b.index);
    });
    entries.text_ = std::move(found.text_);
    entries.items_.reserve(order.size());
    for (const Sortable &o : order) entries.items_.push_back(found.items_[o.index]);
    return true;
}

QString MergeAddressBlock(RecordView r, bool company, bool tabBeforeSalutation, const QString &defaultSalutation) {
    std::u16string t;
    appendAddressBlock(t, r, company, tabBeforeSalutation, defaultSalutation);
    return QString(reinterpret_cast<const QChar *>(t.data()), qsizetype(t.size()));
}

int PrintMergeLetters(const MergeList &entries, const MergeLetterStyle &style,
                      const std::function<void()> &beforeLetter) {
    printer::PrinterObject &p = printer::Printer();
    // Each Print ends its line, so the prints after the date are one text of
    // lines: the empty lines, the address block, the text and the closing.
    const QString before = CrLf + CrLf + CrLf;
    const QString after = CrLf + style.text + CrLf + CrLf + style.signature;
    int printed = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (beforeLetter) beforeLetter();
        if (PrintCancel == 1) break;
        p.setFontName(style.fontName);
        p.setForeColor(style.color);
        p.setFontSize(style.fontSize);
        p.setCurrentY(0.5);
        p.setCurrentX(0);
        p.setFontSize(10);
        p.Print(style.date);
        p.setFontSize(style.fontSize);
        p.Print({before, entries.address(i), after});
        p.EndDoc();
        ++printed;
    }
    return printed;
}

}  // namespace Vesk
