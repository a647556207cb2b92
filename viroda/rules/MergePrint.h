#pragma once
// Merge printing: the VirOda text printed as a letter to every live entry of a
// book, in the order of the entries' keys, each letter a print job of its own
// made of the date, the address block, the salutation, the text and the
// signature. The book is read once.
#include <QString>
#include <functional>
#include <vector>

#include "books/rules/ContactRecord.h"

namespace Vesk {

struct MergeEntry {
    QString key;      // "Last, First" or the company name
    QString address;  // the letter's address block (MergeAddressBlock)
};

// The live entries of the book at `bookPath` in one pass, `eachRecord` run
// before every record: a trimmed last name that is neither empty, nor twenty
// zero bytes, nor exactly "DELETED" makes a person; otherwise a company name with
// an empty last name makes a company listing. Sorted by key, upper-cased and
// compared by character code; entries that share a key keep their book order.
// Each entry keeps only its key and address block, so a large book fits in
// memory. False when the book cannot be read.
bool CollectMergeEntries(const QString &bookPath, bool tabBeforeSalutation, const QString &defaultSalutation,
                         std::vector<MergeEntry> &entries, const std::function<void()> &eachRecord = {},
                         QString *error = nullptr);

// The address lines and salutation of one letter: a person's name line and job
// title, then company, address lines, postal code and country that are not
// empty, each on a line; two empty lines, an optional tab and the salutation (the
// entry's own trimmed, else `defaultSalutation` as stored), two empty lines.
QString MergeAddressBlock(RecordView r, bool company, bool tabBeforeSalutation, const QString &defaultSalutation);

struct MergeLetterStyle {
    QString text;  // the VirOda text, CR LF line breaks
    QString fontName;
    double fontSize = 10;
    int color = 0;
    QString date;       // today as "Medium Date"
    QString signature;  // CR LF line breaks
};

// Prints one letter per entry, in order, each ended as a job of its own. Before
// each letter `beforeLetter` runs and PrintCancel is tested: once it is 1 no
// further letter is printed. Returns the letters printed.
int PrintMergeLetters(const std::vector<MergeEntry> &entries, const MergeLetterStyle &style,
                      const std::function<void()> &beforeLetter = {});

}  // namespace Vesk
