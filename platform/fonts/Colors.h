#pragma once
// The stored colour numbers, r + 256 g + 65536 b (0x00BBGGRR), as used by the
// settings, the font dialog, the calendar style sets and the printer.
#include <QColor>

namespace colors {

inline QColor FromBgr(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
inline int ToBgr(const QColor &c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

}  // namespace colors
