#pragma once
// Merge printing: the VirOda text printed as a letter to every live entry of a
// book, in the order of the entries' keys, each letter a print job of its own
// made of the date, the address block, the salutation, the text and the
// signature. The book is read once.
#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <vector>

#include "books/rules/ContactRecord.h"
#include "common/LargeBuffer.h"
#include "common/PrinterIcon.h"

namespace viroda {

// The entries of a merge in letter order: each entry's key ("Last, First" or
// the company name) and the address block of its letter (MergeAddressBlock),
// all in one buffer, so a large book fits in memory in few allocations.
class MergeList {
public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    QStringView key(size_t i) const { return view(items_[i].at, items_[i].keyLength); }
    QStringView address(size_t i) const { return view(items_[i].at + items_[i].keyLength, items_[i].addressLength); }
    void add(QStringView key, QStringView address);
    void clear();

private:
    friend bool CollectMergeEntries(const QString &, bool, const QString &, MergeList &, const std::function<void()> &,
                                    QString *);
    struct Item {
        quint64 first = 0, next = 0;  // the key's first six characters upper-cased, as numbers that order as they do
        unsigned at = 0;              // the key, then the address block
        unsigned keyLength = 0, addressLength = 0;
    };
    QStringView view(unsigned at, unsigned length) const { return QStringView(text_.data() + at, qsizetype(length)); }
    Vesk::LargeString<char16_t> text_;
    Vesk::LargeVector<Item> items_;
};

// The live entries of the book at `bookPath` in one pass, `eachRecord` run
// before every record: a trimmed last name that is neither empty, nor twenty
// zero bytes, nor exactly "DELETED" makes a person; otherwise a company name with
// an empty last name makes a company listing. Sorted by key, upper-cased and
// compared by character code; entries that share a key keep their book order.
// False when the book cannot be read.
bool CollectMergeEntries(const QString &bookPath, bool tabBeforeSalutation, const QString &defaultSalutation,
                         MergeList &entries, const std::function<void()> &eachRecord = {}, QString *error = nullptr);

// The address lines and salutation of one letter: a person's name line and job
// title, then company, address lines, postal code and country that are not
// empty, each on a line; two empty lines, an optional tab and the salutation (the
// entry's own trimmed, else `defaultSalutation` as stored), two empty lines.
QString MergeAddressBlock(books::RecordView r, bool company, bool tabBeforeSalutation, const QString &defaultSalutation);

struct MergeLetterStyle {
    QString text;  // the VirOda text, CR LF line breaks
    QString fontName;
    double fontSize = 10;
    int color = 0;
    QString date;       // today as "Medium Date"
    QString signature;  // CR LF line breaks
};

// Prints one letter per entry, in order, each ended as a job of its own; the
// letters are one run of the printer, so printed to a file they all go into one
// file. Before each letter `beforeLetter` runs and `cancel` is tested: once it is
// raised no further letter is printed. Returns the letters printed.
int PrintMergeLetters(const MergeList &entries, const MergeLetterStyle &style, const Vesk::PrintCancel &cancel,
                      const std::function<void()> &beforeLetter = {});

}  // namespace viroda
