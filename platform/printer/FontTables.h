#pragma once
// The parts of a TrueType or OpenType font file the PDF writer reads and
// writes: its big-endian numbers, its directory of tables, its names and the
// Unicode character map a reader finds a character's glyph by.
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QRawFont;

namespace printer::sfnt {

// The numbers at `at`; 0 past the end of the data.
unsigned u16(const QByteArray &data, qsizetype at);
int s16(const QByteArray &data, qsizetype at);
quint32 u32(const QByteArray &data, qsizetype at);
void put16(std::string &out, unsigned v);
void put32(std::string &out, quint32 v);
void set16(std::string &data, size_t at, unsigned v);
// The fields a font's sorted tables start with so that a reader can search them.
void putSearchFields(std::string &out, unsigned count, unsigned entrySize);
// A font file put together from its tables (tag, data), sorted by tag as the
// format asks, each with its checksum.
std::string assemble(quint32 version, std::vector<std::pair<std::string, std::string>> tables);
std::string bytes(const QByteArray &data);
// A table of a font file put together by assemble(); empty when it has none.
QByteArray tableOf(const std::string &file, std::string_view tag);
// The PostScript name the face's file gives itself.
QString postScriptName(const QRawFont &raw);
// Windows' Unicode character map (the "cmap" table) of each character of
// `map` to its glyph.
std::string unicodeCmap(std::vector<std::pair<unsigned, unsigned>> map);

}  // namespace printer::sfnt
