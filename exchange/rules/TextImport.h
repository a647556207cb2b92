#pragma once
// The delimited-text import: the whole file is read and converted before the book
// is touched, its header line skipped, and every further line made into an entry
// and stored. A file that cannot be read, or whose first line holds no separator,
// changes nothing.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "exchange/rules/ImportMapping.h"
#include "exchange/rules/ImportStore.h"
#include "platform/text/FileText.h"

namespace exchange {

// A text source read whole: its text in Windows-1252, where characters the books
// cannot hold were replaced in it (in order), its header's columns, and what its
// reading took from outside its encoding.
struct TextSource {
    QByteArray text;
    std::vector<QString> columns;
    std::vector<qsizetype> replacedAt;
    filetext::Reading reading;
};
// Empty when the file cannot be read, is empty, is no text (it holds NUL bytes)
// or its first line names fewer than two columns; `why` (when given) then says
// which, with the path, for a person.
std::optional<TextSource> ReadTextSource(const QString &path, const QString &separator, QString *why = nullptr);

struct ImportProgress {
    // The record just written (the progress caption's number).
    std::function<void(int record)> caption;
    // Called between batches with the book unlocked; false stops the import.
    std::function<bool()> pause;
};

struct ImportResult {
    bool importable = true;  // false: the source could not be read (nothing changed)
    QString notImportable;   // then why, for a person, where it is known
    bool stopped = false;    // the caller asked to stop
    QString error;           // a failed write; the import ended there
    ImportCounts counts;
    filetext::Reading reading;  // what reading the source took from outside its encoding
    bool ok() const { return importable && error.isEmpty(); }
};

inline ImportResult NotImportableResult() {
    ImportResult r;
    r.importable = false;
    return r;
}

ImportResult ImportTextSource(const TextSource &source, const QString &separator, const TextColumns &columns,
                              const QString &bookPath, const ImportProgress &progress = {});

// The status text of an ended import: what was added, replaced and skipped, and
// how many fields took characters the books cannot hold in another form.
QString ImportCountsText(const ImportCounts &counts);
// The same for an import stopped by the user before the end of its `source`
// ("file", "table"): what was stored, and that the rest was not imported.
QString ImportStoppedText(const ImportCounts &counts, const QString &source);

// What reading a text file took from outside its encoding, as sentences to
// follow the counts (each with a blank before it), or nothing.
QString ReadingText(const filetext::Reading &reading);

}  // namespace exchange
