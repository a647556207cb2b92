#pragma once
// An Access database as the import reads it: its tables in catalogue order, a
// table's fields by position, and its rows' values read by column name. Tables are
// found by their name in the catalogue; nothing is ever built from a name into a
// query. Values come as text: Null reads as "", other values in their ordinary
// text form, text converted to the books' Windows-1252 when stored. The reading
// runs in a helper process; each call waits for it with events running.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace exchange {

class AccessSource {
public:
    virtual ~AccessSource() = default;
    // Empty when the file cannot be read as an Access database; `why` (when
    // given) then says why, with the path, for a person: the reading helper's
    // reason, or why the helper gave none.
    static std::unique_ptr<AccessSource> Open(const QString &path, QString *why = nullptr);

    virtual QStringList tables() const = 0;
    // Empty when the table's fields cannot be read; `why` (when given) then
    // says why, as Open does.
    virtual std::optional<QStringList> fields(const QString &table, QString *why = nullptr) = 0;
    // Calls `visit` with the values of `columns` for each row, in the table's
    // order; a column the table lacks reads as "". False when the table cannot be
    // read (rows visited before stay visited); `why` (when given) then says why,
    // as Open does.
    using RowVisit = std::function<bool(const std::vector<QString> &values)>;
    virtual bool forEachRow(const QString &table, const QStringList &columns, QString *why, const RowVisit &visit) = 0;
    bool forEachRow(const QString &table, const QStringList &columns, const RowVisit &visit) {
        return forEachRow(table, columns, nullptr, visit);
    }
};

}  // namespace exchange
