#include "viroda/rules/MergePrint.h"

#include <algorithm>

#include "books/rules/BookFile.h"
#include "common/PrinterIcon.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"
#include "viroda/rules/LetterText.h"

namespace Vesk {

bool CollectMergeEntries(const QString &bookPath, bool tabBeforeSalutation, const QString &defaultSalutation,
                         std::vector<MergeEntry> &entries, const std::function<void()> &eachRecord, QString *error) {
    entries.clear();
    auto book = BookFile::Open(bookPath, BookFile::Mode::Read, error, true);
    if (!book) return false;
    static const QString zeros(20, QChar(0));
    static const QString deleted = QStringLiteral("DELETED");
    book->forEach([&](int, RecordView r) {
        if (eachRecord) eachRecord();
        const QString last = r.trimmed(Field::LastName);
        if (!last.isEmpty() && last != zeros && last != deleted) {
            entries.push_back({last + QStringLiteral(", ") + r.trimmed(Field::FirstName),
                               MergeAddressBlock(r, false, tabBeforeSalutation, defaultSalutation)});
            return true;
        }
        if (last.isEmpty()) {
            if (const QString company = r.trimmed(Field::Company); !company.isEmpty())
                entries.push_back({company, MergeAddressBlock(r, true, tabBeforeSalutation, defaultSalutation)});
        }
        return true;
    });
    // The keys' upper-cased forms, made once, give the order.
    std::vector<std::pair<QString, size_t>> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) order.emplace_back(vb::UCase(entries[i].key), i);
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    std::vector<MergeEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto &o : order) sorted.push_back(std::move(entries[o.second]));
    entries = std::move(sorted);
    return true;
}

QString MergeAddressBlock(RecordView r, bool company, bool tabBeforeSalutation, const QString &defaultSalutation) {
    QString t;
    if (!company) {
        t += NameLine(r) + CrLf;
        if (const QString v = r.trimmed(Field::JobTitle); !v.isEmpty()) t += v + CrLf;
    }
    for (Field f : {Field::Company, Field::Address1, Field::Address2, Field::Address3, Field::Address4,
                    Field::PostalCode, Field::Country})
        if (const QString v = r.trimmed(f); !v.isEmpty()) t += v + CrLf;
    t += CrLf + CrLf;
    if (tabBeforeSalutation) t += QLatin1Char('\t');
    const QString own = r.trimmed(Field::Salutation);
    t += (own.isEmpty() ? defaultSalutation : own) + CrLf + CrLf;
    return t;
}

int PrintMergeLetters(const std::vector<MergeEntry> &entries, const MergeLetterStyle &style,
                      const std::function<void()> &beforeLetter) {
    printer::PrinterObject &p = printer::Printer();
    // Each Print ends its line, so the prints after the date are one text of
    // lines: the empty lines, the address block, the text and the closing.
    const QString before = CrLf + CrLf + CrLf;
    const QString after = CrLf + style.text + CrLf + CrLf + style.signature;
    int printed = 0;
    for (const MergeEntry &entry : entries) {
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
        p.Print({before, entry.address, after});
        p.EndDoc();
        ++printed;
    }
    return printed;
}

}  // namespace Vesk
