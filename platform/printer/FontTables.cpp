/*
 * Reads and writes the big-endian numbers of TrueType/OpenType data and builds or takes apart
 * whole font files. assemble() writes the header, the sorted table directory with checksums, and
 * then the padded tables. tableOf() reads a table back out of such a file by its tag.
 * postScriptName() searches a face's "name" table, and unicodeCmap() builds a format 4 "cmap"
 * table with one segment per character.
 */
#include "platform/printer/FontTables.h"

#include <QRawFont>
#include <algorithm>
#include <cstdint>

namespace printer::sfnt {

unsigned u16(const QByteArray &data, qsizetype at) {
    // Returns 0 whenever either byte lies outside the data, so a short or missing table reads as
    // zeros. u32() also returns 0 in any half that is out of range.
    if (at < 0 || at + 2 > data.size()) return 0;
    return (unsigned(uchar(data[at])) << 8) | uchar(data[at + 1]);
}
int s16(const QByteArray &data, qsizetype at) {
    // Reads the two bytes as two's complement, so 0xFFFE gives -2.
    return static_cast<int16_t>(static_cast<uint16_t>(u16(data, at)));
}
quint32 u32(const QByteArray &data, qsizetype at) {
    return (quint32(u16(data, at)) << 16) | u16(data, at + 2);
}
void put16(std::string &out, unsigned v) {
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}
void put32(std::string &out, quint32 v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}
void set16(std::string &data, size_t at, unsigned v) {
    data[at] = static_cast<char>((v >> 8) & 0xFF);
    data[at + 1] = static_cast<char>(v & 0xFF);
}

// The fields a font's sorted tables start with so that a reader can search
// them: the range searched (the greatest power of two not above `count`, times
// the size of an entry), that power's exponent, and the entries past the range.
void putSearchFields(std::string &out, unsigned count, unsigned entrySize) {
    // For example, count 5 with entrySize 16 gives power 4 and log2 2. That writes 64, 2 and
    // (5-4)*16 = 16.
    unsigned power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    put16(out, power * entrySize);
    put16(out, log2);
    put16(out, (count - power) * entrySize);
}

// A font file put together from its tables, sorted by tag as the format asks.
std::string assemble(quint32 version, std::vector<std::pair<std::string, std::string>> tables) {
    // Sorting the pairs orders the directory by tag.
    std::sort(tables.begin(), tables.end());
    const auto count = static_cast<unsigned>(tables.size());
    std::string out;
    put32(out, version);
    put16(out, count);
    putSearchFields(out, count, 16);
    // The first table starts after the 12-byte header and one 16-byte entry per table, so 3 tables
    // start at 60.
    size_t offset = 12 + 16 * tables.size();
    for (auto &[tag, data] : tables) {
        const size_t length = data.size();
        // Padding to whole 32-bit words lets the checksum sum whole words and keeps the next table
        // aligned. The directory records the unpadded length, so 13 bytes become 16 but are
        // recorded as 13.
        data.resize((length + 3) & ~size_t(3), '\0');
        quint32 sum = 0;
        for (size_t i = 0; i < data.size(); i += 4)
            sum += (quint32(uchar(data[i])) << 24) | (quint32(uchar(data[i + 1])) << 16) |
                   (quint32(uchar(data[i + 2])) << 8) | uchar(data[i + 3]);
        out.append(tag);
        put32(out, sum);
        put32(out, static_cast<quint32>(offset));
        put32(out, static_cast<quint32>(length));
        offset += data.size();
    }
    for (const auto &table : tables) out.append(table.second);
    return out;
}

std::string bytes(const QByteArray &data) {
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

QByteArray tableOf(const std::string &file, std::string_view tag) {
    // Wraps the string without copying it, and is used only inside this call.
    const QByteArray data = QByteArray::fromRawData(file.data(), qsizetype(file.size()));
    for (unsigned i = 0, count = u16(data, 4); i < count; ++i) {
        const qsizetype entry = 12 + qsizetype(i) * 16;
        if (std::string_view(file).substr(size_t(entry), 4) != tag) continue;
        const quint32 at = u32(data, entry + 8), length = u32(data, entry + 12);
        // An entry that points past the file's end gives an empty table.
        if (quint64(at) + length > quint64(file.size())) return {};
        return QByteArray(file.data() + at, qsizetype(length));
    }
    return {};
}

QString postScriptName(const QRawFont &raw) {
    const QByteArray name = raw.fontTable("name");
    const unsigned count = u16(name, 2), strings = u16(name, 4);
    QString mac;
    for (unsigned i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        // Name ID 6 is the PostScript name.
        if (u16(name, record + 6) != 6) continue;
        const unsigned platform = u16(name, record), length = u16(name, record + 8);
        const qsizetype at = strings + u16(name, record + 10);
        if (at + length > name.size()) continue;
        if (platform == 3) {
            QString text;
            // Windows records are UTF-16BE, and the first one found is returned. A Mac record is
            // read as Latin-1, and the last one wins.
            for (unsigned k = 0; k + 1 < length; k += 2) text += QChar(char16_t(u16(name, at + k)));
            return text;
        }
        if (platform == 1) mac = QString::fromLatin1(name.constData() + at, length);
    }
    if (!mac.isEmpty()) return mac;
    return raw.familyName() + QLatin1Char('-') + raw.styleName();
}

std::string unicodeCmap(std::vector<std::pair<unsigned, unsigned>> map) {
    std::sort(map.begin(), map.end());
    // Format 4 must end with a segment at 0xFFFF. Its delta of 1 maps that character to glyph 0.
    map.emplace_back(0xFFFF, 0);
    const auto segments = static_cast<unsigned>(map.size());
    std::string cmap;
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3);
    put16(cmap, 1);
    // There is one encoding record (platform 3, encoding 1), and its subtable starts after the
    // 4-byte header and the 8-byte record.
    put32(cmap, 12);
    put16(cmap, 4);
    // The subtable has 14 header bytes, a 2-byte pad, and four arrays of 2 bytes per segment.
    put16(cmap, 16 + 8 * segments);
    put16(cmap, 0);
    put16(cmap, segments * 2);
    putSearchFields(cmap, segments, 2);
    for (const auto &m : map) put16(cmap, m.first);
    put16(cmap, 0);
    for (const auto &m : map) put16(cmap, m.first);
    // The delta wraps modulo 65536, so character 0x41 with glyph 36 is written as 0xFFE3. A reader
    // adds the delta to the character and wraps, which gives 36.
    for (const auto &m : map) put16(cmap, m.first == 0xFFFF ? 1 : (m.second - m.first) & 0xFFFF);
    // Zero range offsets make readers use the delta alone.
    for (size_t i = 0; i < map.size(); ++i) put16(cmap, 0);
    return cmap;
}

}  // namespace printer::sfnt
