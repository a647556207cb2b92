#include "exchange/rules/TextImport.h"

#include <QFile>
#include <algorithm>

#include "exchange/rules/DelimitedText.h"
#include "platform/text/Windows1252.h"

namespace DATAIMP {

std::optional<TextSource> ReadTextSource(const QString &path, const QString &separator) {
    QFile file(path);
    if (separator.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    TextSource source;
    source.text = exchange::ToBookText(raw).bytes;
    const QByteArray sep = cp1252::encode(separator);
    source.columns = exchange::HeaderColumns(source.text, std::string_view(sep.constData(), sep.size()));
    if (source.columns.size() < 2) return std::nullopt;
    return source;
}

ImportResult ImportTextSource(const TextSource &source, const QString &separator, const TextColumns &columns,
                              const QString &bookPath, const ImportProgress &progress) {
    ImportResult result;
    QString error;
    // Each line is at most one entry: lines end at LF, or at CR alone.
    const auto lines = [&] {
        const qsizetype lf = source.text.count('\n');
        return static_cast<int>(std::min<qsizetype>(lf ? lf : source.text.count('\r'), 1 << 24));
    }();
    auto target = ImportTarget::Open(bookPath, &error, lines);
    if (!target) {
        result.error = error;
        return result;
    }
    const QByteArray sep = cp1252::encode(separator);
    exchange::DelimitedReader reader(std::string_view(source.text.constData(), source.text.size()),
                                     std::string_view(sep.constData(), sep.size()));
    std::vector<std::string> values;
    reader.next(values, true);  // the header line
    int inBatch = 0;
    while (reader.next(values)) {
        if (target->StoreImportedEntry(MapTextRow(values, columns)) == StoreOutcome::Failed) {
            result.error = target->lastError();
            break;
        }
        if (++inBatch < ImportBatchRows) continue;
        inBatch = 0;
        if (!target->endBatch(&error)) {
            result.error = error;
            break;
        }
        if (progress.caption) progress.caption(target->recordLocation());
        if (progress.pause && !progress.pause()) {
            result.stopped = true;
            break;
        }
    }
    if (!target->endBatch(&error) && result.error.isEmpty()) result.error = error;
    result.counts = target->counts();
    return result;
}

QString ImportCountsText(const ImportCounts &c) {
    QString text = QStringLiteral("%1 added, %2 replaced").arg(c.added).arg(c.replaced);
    if (c.skipped) text += QStringLiteral(", %1 skipped (no last name or company)").arg(c.skipped);
    return text + u'.';
}

}  // namespace DATAIMP
