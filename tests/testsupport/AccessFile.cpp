#include "tests/testsupport/AccessFile.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtGlobal>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/text/Windows1252.h"

namespace testsupport {

namespace accessfile {

constexpr int kPage = kAccessPage;
// A data or long-value page: type, a constant 1, free bytes, owner, row count,
// then the row offsets; the rows themselves fill the page from its end.
constexpr int kRowCountAt = 8;
constexpr int kRowsAt = 10;
constexpr int kCataloguePage = 2;
constexpr int kMapsPage = 1;
// A table's usage map: type 0, the page its bitmap starts at, a bit a page.
constexpr int kMapBytes = 128;
constexpr int kMapBits = (kMapBytes - 5) * 8;
// A memo or OLE field in its row, 12 bytes: its length and kind, where its value
// lies, and a word left zero; an inline value follows it.
constexpr quint32 kInline = 0x80000000u;
constexpr quint32 kOnePage = 0x40000000u;
// The most a long-value page holds in one row, and in one link of a chain (the
// link begins with the place of the next).
constexpr int kLongOnOnePage = kPage - kRowsAt - 2;
constexpr int kChainLink = kLongOnOnePage - 4;
constexpr int kTableDefinitionAt = 43;
constexpr quint16 kGeneralSortOrder = 0x0409;
constexpr quint16 kWindows1252 = 0x04E4;
constexpr quint32 kSystemObject = 0x80000002u;
constexpr quint32 kTablesFolder = 0x0F000001u;

[[noreturn]] void Refuse(const QString &why) {
    qFatal("AccessFile: %s", qPrintable(why));
}

void Put16(QByteArray &bytes, qsizetype at, quint32 value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(QByteArray &bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Add16(QByteArray &bytes, quint32 value) {
    bytes.append(2, '\0');
    Put16(bytes, bytes.size() - 2, value);
}

void Add32(QByteArray &bytes, quint32 value) {
    bytes.append(4, '\0');
    Put32(bytes, bytes.size() - 4, value);
}

void Add64(QByteArray &bytes, quint64 value) {
    Add32(bytes, static_cast<quint32>(value & 0xFFFFFFFFu));
    Add32(bytes, static_cast<quint32>(value >> 32));
}

quint32 PageRow(int page, int row) {
    return static_cast<quint32>(page) << 8 | static_cast<quint32>(row);
}

// Text as the file keeps it: Windows-1252, every character its own byte.
QByteArray Cp1252(const QString &text, const QString &what) {
    const QByteArray bytes = cp1252::encode(text);
    if (cp1252::decode(bytes) != text) Refuse(what + " holds a character Windows-1252 does not: " + text);
    return bytes;
}

// The first page: the engine's name and version, then its settings (language,
// code page, no key, no password) masked by RC4 under the engine's fixed key.
QByteArray FirstPage() {
    QByteArray page(kPage, '\0');
    page[1] = 0x01;
    const QByteArray engine("Standard Jet DB");
    page.replace(4, engine.size(), engine);
    Put16(page, 0x3A, kGeneralSortOrder);
    Put16(page, 0x3C, kWindows1252);
    constexpr int kMaskedAt = 0x18, kMasked = 126;
    const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char state[256];
    for (int i = 0; i < 256; ++i) state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % 4]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (int n = 0, i = 0, j = 0; n < kMasked; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        page[kMaskedAt + n] = static_cast<char>(page[kMaskedAt + n] ^ state[(state[i] + state[j]) & 0xFF]);
    }
    return page;
}

// Pages that take rows from their end, each placed on the last page while it
// has room, else on a new one.
class RowPages {
public:
    RowPages(std::vector<QByteArray> &file, QByteArray owner) : file_(file), owner_(std::move(owner)) {}
    struct Place {
        int page = 0, row = 0, at = 0;  // at: the row's first byte in its page
    };
    Place put(const QByteArray &row) {
        if (row.size() > kLongOnOnePage)
            Refuse(QStringLiteral("a row of %1 bytes is longer than a page holds").arg(row.size()));
        if (current_ < 0 || free(file_[current_]) < row.size() + 2) {
            QByteArray page(kPage, '\0');
            page[0] = 0x01;
            page[1] = 0x01;
            page.replace(4, 4, owner_);
            Put16(page, 2, kPage - kRowsAt);
            current_ = static_cast<int>(file_.size());
            file_.push_back(page);
            pages_.push_back(current_);
        }
        QByteArray &page = file_[current_];
        const int rows = RowCount(page);
        const int end = rows == 0 ? kPage : Offset(page, rows - 1);
        const int at = end - static_cast<int>(row.size());
        page.replace(at, row.size(), row);
        Put16(page, kRowsAt + 2 * rows, static_cast<quint32>(at));
        Put16(page, kRowCountAt, static_cast<quint32>(rows + 1));
        Put16(page, 2, static_cast<quint32>(at - kRowsAt - 2 * (rows + 1)));
        return {current_, rows, at};
    }
    const std::vector<int> &pages() const { return pages_; }

private:
    static int RowCount(const QByteArray &page) {
        return static_cast<unsigned char>(page[kRowCountAt]) | static_cast<unsigned char>(page[kRowCountAt + 1]) << 8;
    }
    static int Offset(const QByteArray &page, int row) {
        const qsizetype at = kRowsAt + 2 * row;
        return static_cast<unsigned char>(page[at]) | static_cast<unsigned char>(page[at + 1]) << 8;
    }
    static int free(const QByteArray &page) {
        const int rows = RowCount(page);
        const int end = rows == 0 ? kPage : Offset(page, rows - 1);
        return end - kRowsAt - 2 * rows;
    }
    std::vector<QByteArray> &file_;
    QByteArray owner_;
    int current_ = -1;
    std::vector<int> pages_;
};

bool IsFixed(AccessType type) {
    return type != AccessType::Text && type != AccessType::Memo && type != AccessType::Ole;
}

int FixedSize(AccessType type) {
    switch (type) {
        case AccessType::Boolean:
            return 0;
        case AccessType::Integer:
            return 2;
        case AccessType::Long:
            return 4;
        default:
            return 8;
    }
}

// Where each column lies in a row: a fixed column at its offset among the
// fixed ones, a variable one by its number among the variable ones.
struct ColumnPlace {
    int fixedAt = 0;
    int variable = 0;  // variable columns before this one (its own number when variable)
};

std::vector<ColumnPlace> Places(const AccessTable &table, int *fixedBytes, int *variables) {
    std::vector<ColumnPlace> places;
    int fixed = 0, vars = 0;
    for (const AccessColumn &c : table.columns) {
        places.push_back({fixed, vars});
        if (IsFixed(c.type))
            fixed += FixedSize(c.type);
        else
            ++vars;
    }
    *fixedBytes = fixed;
    *variables = vars;
    return places;
}

// A long value waiting for its place, and where its row keeps its pointer.
struct LongValue {
    QByteArray bytes;
};
struct Fixup {
    int table = 0, row = 0, at = 0;  // at: the field's first byte in the row
    int value = 0;                   // index of the long value
};

qint64 Currency(const QVariant &v, const QString &what) {
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString();
        const qsizetype dot = text.indexOf('.');
        const QString whole = dot < 0 ? text : text.left(dot);
        QString part = dot < 0 ? QString() : text.mid(dot + 1);
        bool okWhole = true, okPart = true;
        const qint64 units = whole.toLongLong(&okWhole);
        if (part.size() > 4) okPart = false;
        part = part.leftJustified(4, '0');
        const qint64 fraction = part.toLongLong(&okPart);
        if (!okWhole || !okPart) Refuse(what + " is no currency: " + text);
        return units * 10000 + (text.startsWith('-') ? -fraction : fraction);
    }
    return std::llround(v.toDouble() * 10000.0);
}

double Days(const QVariant &v) {
    static const QDate kDayZero(1899, 12, 30);
    if (v.typeId() == QMetaType::QDate) return static_cast<double>(kDayZero.daysTo(v.toDate()));
    const QDateTime at = v.toDateTime();
    return static_cast<double>(kDayZero.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
}

// The row's bytes: the column count, the fixed columns, the variable ones, then
// from the end: the null mask, the variable column count, the jump table (for
// each 256 bytes the row's offsets pass, the first offset past them), and the
// variable columns' offsets (their low bytes, last first, the end of the data
// before them).
QByteArray Row(const AccessTable &table, int tableIndex, int rowIndex, const std::vector<ColumnPlace> &places,
               int fixedBytes, int variables, std::vector<LongValue> &longs, std::vector<Fixup> &fixups) {
    const AccessRow &values = table.rows[static_cast<size_t>(rowIndex)];
    const int columns = static_cast<int>(table.columns.size());
    if (static_cast<int>(values.size()) != columns)
        Refuse(QStringLiteral("row %1 of %2 has %3 values for %4 columns")
                   .arg(rowIndex)
                   .arg(table.name)
                   .arg(values.size())
                   .arg(columns));
    QByteArray row(1 + fixedBytes, '\0');
    row[0] = static_cast<char>(columns);
    QByteArray mask((columns + 7) / 8, '\0');
    std::vector<int> offsets;
    auto set = [&](int column) { mask[column / 8] = static_cast<char>(mask[column / 8] | 1 << (column % 8)); };
    // Fixed columns first, as the reader finds them by their offsets.
    for (int c = 0; c < columns; ++c) {
        const AccessColumn &column = table.columns[static_cast<size_t>(c)];
        const QVariant &v = values[static_cast<size_t>(c)];
        if (!IsFixed(column.type) || !v.isValid()) continue;
        const QString what = table.name + "." + column.name;
        QByteArray bytes;
        switch (column.type) {
            case AccessType::Boolean:
                if (v.toBool()) set(c);
                continue;
            case AccessType::Integer:
                Add16(bytes, static_cast<quint16>(v.toInt()));
                break;
            case AccessType::Long:
                Add32(bytes, static_cast<quint32>(v.toLongLong()));
                break;
            case AccessType::Currency:
                Add64(bytes, static_cast<quint64>(Currency(v, what)));
                break;
            case AccessType::Double: {
                const double d = v.toDouble();
                quint64 raw;
                std::memcpy(&raw, &d, sizeof raw);
                Add64(bytes, raw);
                break;
            }
            case AccessType::DateTime: {
                const double d = Days(v);
                quint64 raw;
                std::memcpy(&raw, &d, sizeof raw);
                Add64(bytes, raw);
                break;
            }
            default:
                break;
        }
        row.replace(1 + places[static_cast<size_t>(c)].fixedAt, bytes.size(), bytes);
        set(c);
    }
    for (int c = 0; c < columns; ++c) {
        const AccessColumn &column = table.columns[static_cast<size_t>(c)];
        if (IsFixed(column.type)) continue;
        const QVariant &v = values[static_cast<size_t>(c)];
        offsets.push_back(static_cast<int>(row.size()));
        if (!v.isValid()) continue;
        set(c);
        const QString what = table.name + "." + column.name;
        if (column.type == AccessType::Text) {
            const QByteArray bytes = Cp1252(v.toString(), what);
            if (bytes.size() > column.length)
                Refuse(QStringLiteral("%1 is longer than its %2 characters: %3")
                           .arg(what)
                           .arg(column.length)
                           .arg(v.toString()));
            row.append(bytes);
            continue;
        }
        const QByteArray bytes = column.type == AccessType::Memo ? Cp1252(v.toString(), what) : v.toByteArray();
        if (bytes.size() >= 1 << 24) Refuse(what + " is too long for a long value");
        QByteArray field;
        if (bytes.size() <= kInlineLong) {
            Add32(field, static_cast<quint32>(bytes.size()) | kInline);
            Add32(field, 0);
            Add32(field, 0);
            field.append(bytes);
        } else {
            Add32(field, static_cast<quint32>(bytes.size()) | (bytes.size() <= kLongOnOnePage ? kOnePage : 0));
            Add32(field, 0);  // the value's place, once it has one
            Add32(field, 0);
            fixups.push_back({tableIndex, rowIndex, static_cast<int>(row.size()), static_cast<int>(longs.size())});
            longs.push_back({bytes});
        }
        row.append(field);
    }
    if (variables == 0) return row + mask;
    const int end = static_cast<int>(row.size());
    offsets.push_back(end);
    const int tail = 1 + variables + 1 + static_cast<int>(mask.size());
    const int passed = end / 256;
    // The reader counts (length - 1) / 256 jumps and takes one for a spare when
    // the data's end passed fewer: so a spare stands where the count comes out one
    // more than the jumps the offsets need.
    int jumps = passed;
    if ((end + tail + jumps - 1) / 256 > jumps) ++jumps;
    if ((end + tail + jumps - 1) / 256 != jumps) Refuse(table.name + ": a row whose jump table cannot be written");
    row.append(static_cast<char>(end & 0xFF));
    for (int v = variables - 1; v >= 0; --v) row.append(static_cast<char>(offsets[static_cast<size_t>(v)] & 0xFF));
    if (jumps > passed) row.append('\xFF');
    for (int k = passed - 1; k >= 0; --k) {
        int first = 0;
        while (offsets[static_cast<size_t>(first)] < 256 * (k + 1)) ++first;
        row.append(static_cast<char>(first));
    }
    row.append(static_cast<char>(variables));
    return row + mask;
}

// The definition page: the counts, the usage maps' places, each column's entry
// (type, number, variable number, id, sort order, code page, flags, fixed
// offset, length), the columns' names, and the end of the list of columns
// with pages of their own.
QByteArray Definition(const AccessTable &table, bool system, int rows, int mapRow) {
    int fixedBytes = 0, variables = 0;
    const std::vector<ColumnPlace> places = Places(table, &fixedBytes, &variables);
    const int columns = static_cast<int>(table.columns.size());
    QByteArray page(kTableDefinitionAt, '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    page[2] = 'V';
    page[3] = 'C';
    Put32(page, 12, static_cast<quint32>(rows));
    page[20] = system ? 0x53 : 0x4E;
    Put16(page, 21, static_cast<quint32>(columns));
    Put16(page, 23, static_cast<quint32>(variables));
    Put16(page, 25, static_cast<quint32>(columns));
    Put32(page, 35, PageRow(kMapsPage, mapRow));
    Put32(page, 39, PageRow(kMapsPage, mapRow + 1));
    for (int c = 0; c < columns; ++c) {
        const AccessColumn &column = table.columns[static_cast<size_t>(c)];
        const bool fixed = IsFixed(column.type);
        QByteArray entry;
        entry.append(static_cast<char>(column.type));
        Add16(entry, static_cast<quint32>(c));
        Add16(entry, static_cast<quint32>(places[static_cast<size_t>(c)].variable));
        Add16(entry, static_cast<quint32>(c));
        Add16(entry, 0);
        Add16(entry, kGeneralSortOrder);
        Add16(entry, kWindows1252);
        entry.append(static_cast<char>((fixed ? 0x01 : 0x00) | 0x02 | (system ? 0x10 : 0x00)));
        Add16(entry, fixed ? static_cast<quint32>(places[static_cast<size_t>(c)].fixedAt) : 0);
        const int length = column.type == AccessType::Text      ? column.length
                           : column.type == AccessType::Boolean ? 1
                           : fixed                              ? FixedSize(column.type)
                                                                : 0;
        Add16(entry, static_cast<quint32>(length));
        page.append(entry);
    }
    for (const AccessColumn &column : table.columns) {
        const QByteArray name = Cp1252(column.name, table.name + " column name");
        if (name.isEmpty() || name.size() > 64)
            Refuse(table.name + ": a column name of 1 to 64 characters: " + column.name);
        page.append(static_cast<char>(name.size()));
        page.append(name);
    }
    Add16(page, 0xFFFF);
    if (page.size() > kPage) Refuse(table.name + ": too many columns for one definition page");
    Put32(page, 8, static_cast<quint32>(page.size()));
    page.append(QByteArray(kPage - page.size(), '\0'));
    return page;
}

// A table's properties as the engine keeps them: "KKD", the names used, then a
// block for each column that has a description.
QByteArray Properties(const AccessTable &table) {
    const QByteArray kName("Description");
    QByteArray names;
    Add16(names, static_cast<quint32>(kName.size()));
    names.append(kName);
    QByteArray blob("KKD", 4);
    auto chunk = [&](quint16 type, const QByteArray &body) {
        Add32(blob, static_cast<quint32>(6 + body.size()));
        Add16(blob, type);
        blob.append(body);
    };
    chunk(0x0080, names);
    bool any = false;
    for (const AccessColumn &column : table.columns) {
        if (column.description.isEmpty()) continue;
        any = true;
        const QByteArray name = Cp1252(column.name, table.name + " column name");
        const QByteArray text = Cp1252(column.description, table.name + "." + column.name + " description");
        QByteArray property;
        Add16(property, static_cast<quint32>(8 + text.size()));
        property.append('\0');
        property.append(static_cast<char>(AccessType::Memo));
        Add16(property, 0);  // the first name: Description
        Add16(property, static_cast<quint32>(text.size()));
        property.append(text);
        QByteArray block;
        Add32(block, static_cast<quint32>(6 + name.size() + property.size()));
        Add16(block, static_cast<quint32>(name.size()));
        block.append(name);
        block.append(property);
        chunk(0x0001, block);
    }
    return any ? blob : QByteArray();
}

AccessTable Catalogue(const std::vector<AccessTable> &tables) {
    AccessTable objects{QStringLiteral("MSysObjects"),
                        {{"Id", AccessType::Long},
                         {"ParentId", AccessType::Long},
                         {"Name", AccessType::Text, 255},
                         {"Type", AccessType::Integer},
                         {"DateCreate", AccessType::DateTime},
                         {"DateUpdate", AccessType::DateTime},
                         {"Flags", AccessType::Long},
                         {"LvProp", AccessType::Ole}},
                        {}};
    const QDateTime made(QDate(1997, 3, 14), QTime(10, 30));
    const QVariant none;
    // The folders the engine files its objects under, then the tables: this one
    // first, on its fixed page, and each given table at its definition page.
    objects.rows.push_back(
        {qint64(kTablesFolder), qint64(0x0F000000), "Tables", 3, made, made, qint64(0x80000000u), none});
    objects.rows.push_back(
        {qint64(0x0F000003), qint64(0x0F000000), "Relationships", 3, made, made, qint64(0x80000000u), none});
    objects.rows.push_back(
        {qint64(kCataloguePage), qint64(kTablesFolder), "MSysObjects", 1, made, made, qint64(kSystemObject), none});
    int page = kCataloguePage + 1;
    for (const AccessTable &table : tables) {
        const QByteArray props = Properties(table);
        objects.rows.push_back({qint64(page++), qint64(kTablesFolder), table.name, 1, made, made, qint64(0),
                                props.isEmpty() ? none : QVariant(props)});
    }
    return objects;
}

}  // namespace accessfile

QByteArray AccessFile(const std::vector<AccessTable> &given) {
    using namespace accessfile;
    std::vector<AccessTable> tables;
    tables.push_back(Catalogue(given));
    tables.insert(tables.end(), given.begin(), given.end());
    const int count = static_cast<int>(tables.size());
    if (2 * count * (kMapBytes + 2) > kPage - kRowsAt) Refuse(QStringLiteral("too many tables"));

    std::vector<QByteArray> file{FirstPage(), QByteArray()};
    for (int t = 0; t < count; ++t)
        file.push_back(Definition(tables[static_cast<size_t>(t)], t == 0,
                                  static_cast<int>(tables[static_cast<size_t>(t)].rows.size()), 2 * t));

    // The rows, each table on pages of its own; the long values the rows point to
    // kept apart, the catalogue's after the tables'.
    std::vector<LongValue> longs, catalogueLongs;
    std::vector<Fixup> fixups, catalogueFixups;
    std::vector<std::vector<RowPages::Place>> placed(static_cast<size_t>(count));
    std::vector<std::vector<int>> dataPages(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) {
        const AccessTable &table = tables[static_cast<size_t>(t)];
        int fixedBytes = 0, variables = 0;
        const std::vector<ColumnPlace> places = Places(table, &fixedBytes, &variables);
        QByteArray owner(4, '\0');
        Put32(owner, 0, static_cast<quint32>(kCataloguePage + t));
        RowPages pages(file, owner);
        for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
            const QByteArray row = Row(table, t, r, places, fixedBytes, variables, t == 0 ? catalogueLongs : longs,
                                       t == 0 ? catalogueFixups : fixups);
            placed[static_cast<size_t>(t)].push_back(pages.put(row));
        }
        dataPages[static_cast<size_t>(t)] = pages.pages();
    }

    // The long values: one that fits a page in one row, a longer one in a chain
    // of rows, each beginning with the place of the next (none after the last).
    RowPages longPages(file, QByteArray("LVAL"));
    auto place = [&](const std::vector<LongValue> &values, const std::vector<Fixup> &rowFixups) {
        for (const Fixup &fix : rowFixups) {
            const QByteArray &bytes = values[static_cast<size_t>(fix.value)].bytes;
            quint32 first = 0;
            if (bytes.size() <= kLongOnOnePage) {
                const RowPages::Place at = longPages.put(bytes);
                first = PageRow(at.page, at.row);
            } else {
                RowPages::Place previous{-1, 0, 0};
                for (qsizetype from = 0; from < bytes.size(); from += kChainLink) {
                    QByteArray link(4, '\0');
                    link.append(bytes.mid(from, kChainLink));
                    const RowPages::Place at = longPages.put(link);
                    if (previous.page < 0)
                        first = PageRow(at.page, at.row);
                    else
                        Put32(file[static_cast<size_t>(previous.page)], previous.at, PageRow(at.page, at.row));
                    previous = at;
                }
            }
            const RowPages::Place &row = placed[static_cast<size_t>(fix.table)][static_cast<size_t>(fix.row)];
            Put32(file[static_cast<size_t>(row.page)], row.at + fix.at + 4, first);
        }
    };
    place(longs, fixups);
    place(catalogueLongs, catalogueFixups);

    if (static_cast<int>(file.size()) > kMapBits) Refuse(QStringLiteral("more pages than a usage map holds"));
    // The usage maps: for each table the pages of its rows, and again the pages
    // with room left, which are not told apart from them.
    std::vector<QByteArray> mapsPage;
    RowPages maps(mapsPage, QByteArray(4, '\0'));
    for (int t = 0; t < count; ++t) {
        QByteArray map(kMapBytes, '\0');
        for (const int p : dataPages[static_cast<size_t>(t)])
            map[5 + p / 8] = static_cast<char>(map[5 + p / 8] | 1 << (p % 8));
        maps.put(map);
        maps.put(map);
    }
    file[kMapsPage] = mapsPage.front();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(file.size()) * kPage);
    for (const QByteArray &page : file) bytes.append(page);
    return bytes;
}

}  // namespace testsupport
