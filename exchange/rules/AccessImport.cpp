/*
 * Imports one Access table into a book. The wizard's answers are reduced to a list of distinct
 * column names, and the source streams each row's values for those columns. Each value is encoded
 * to Windows-1252 and handed by question to BuildImportedEntry, and the target then stores the
 * entry. Stores are grouped into batches, with the caption and pause callbacks run between
 * batches, and a last endBatch closes whatever remains.
 */
#include "exchange/rules/AccessImport.h"

#include "exchange/rules/ExchangeLog.h"
#include "platform/text/Windows1252.h"

namespace exchange {

ImportResult ImportAccessTable(AccessSource &source, const QString &table, const ImportAnswers &answers,
                               const QString &bookPath, const ImportProgress &progress) {
    ImportResult result;
    // The columns asked for, each once; a choice of "None" in any letter case is no column.
    QStringList columns;
    // index[q] is the position of question q's column in `columns`, or -1 for no column; answers
    // "Name", "City", "Name" give columns {Name, City} and index 0, 1, 0, so a column asked twice
    // is read once.
    std::array<int, QuestionCount> index{};
    for (int q = 0; q < QuestionCount; ++q) {
        const QString &choice = answers.choice(static_cast<Question>(q));
        if (choice.toUpper() == QLatin1String("NONE")) {
            index[q] = -1;
            continue;
        }
        qsizetype at = columns.indexOf(choice);
        if (at < 0) {
            at = columns.size();
            columns << choice;
        }
        index[q] = static_cast<int>(at);
    }
    QString error;
    auto target = ImportTarget::Open(bookPath, &error);
    if (!target) {
        result.error = error;
        qCWarning(lcExchange).noquote() << "Access import:" << error;
        return result;
    }
    const bool split = answers.SplitAddressAnswer == 6;
    // These live outside the visitor so each row reuses their storage; the views put into `row`
    // point into `bytes`, which must stay unchanged until BuildImportedEntry returns.
    std::vector<QByteArray> bytes;
    std::vector<char> replaced;
    std::vector<qsizetype> replacedAt;
    books::ContactRecord entry;
    int rows = 0, inBatch = 0;
    bool go = true;
    QString why;
    const bool read = source.forEachRow(table, columns, &why, [&](const std::vector<QString> &values) {
        ++rows;
        bytes.assign(values.size(), QByteArray());
        replaced.assign(values.size(), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            replacedAt.clear();
            bytes[i] = cp1252::encodeClosest(values[i], &replacedAt);
            replaced[i] = !replacedAt.empty();
        }
        RowValues row;
        for (int q = 0; q < QuestionCount; ++q) {
            // An index past the values given leaves the question empty, as a "None" choice does.
            if (index[q] < 0 || static_cast<size_t>(index[q]) >= bytes.size()) continue;
            const QByteArray &b = bytes[static_cast<size_t>(index[q])];
            row[q].text = std::string_view(b.constData(), b.size());
            row[q].named = !b.isEmpty();
            row[q].replaced = replaced[static_cast<size_t>(index[q])];
        }
        const EntryChanges changed = BuildImportedEntry(row, split, entry.data());
        if (target->StoreImportedEntry(entry, changed) == StoreOutcome::Failed) {
            result.error = target->lastError();
            return go = false;
        }
        // inBatch counts stores since the last endBatch; only the ImportBatchRows-th store of a
        // batch ends it and runs the callbacks.
        if (++inBatch < ImportBatchRows) return true;
        inBatch = 0;
        if (!target->endBatch(&error)) {
            result.error = error;
            return go = false;
        }
        if (progress.caption) progress.caption(target->recordLocation());
        // A pause callback that answers false ends the import as stopped rather than as failed.
        if (progress.pause && !progress.pause()) {
            result.stopped = true;
            return go = false;
        }
        return true;
    });
    // The last, partial batch is ended even after a failure; its error is kept only when none came
    // before.
    if (!target->endBatch(&error) && result.error.isEmpty()) result.error = error;
    result.counts = target->counts();
    // `go` is false only when the visitor itself ended the reading, so a false `read` with `go`
    // true is the source's failure: with no row read, the table is not importable; after some
    // rows, it is an error.
    if (!read && go) {
        if (rows == 0) {
            result.importable = false;
            result.notImportable = why;
        } else if (result.error.isEmpty()) {
            result.error = QStringLiteral("The table \"%1\" could not be read to its end.").arg(table);
        }
    }
    if (!result.error.isEmpty()) qCWarning(lcExchange).noquote() << "Access import:" << result.error;
    return result;
}

}  // namespace exchange
