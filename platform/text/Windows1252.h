#pragma once
// The one codec between single-byte Windows-1252 file text and QString.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <string_view>
#include <vector>

namespace cp1252 {

// Bytes to text. Every byte maps to a character; the five bytes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the
// same code, so reading and writing a file gives back the same bytes.
QString decode(std::string_view bytes);
inline QString decode(const QByteArray &bytes) {
    return decode(std::string_view(bytes.constData(), bytes.size()));
}
// Bytes to text written at `out`, which has room for one character a byte.
void decodeTo(std::string_view bytes, char16_t *out);

// Text to bytes. A character with no Windows-1252 byte becomes '?'.
QByteArray encode(const QString &text);

// Text from outside the program to bytes: a character with no byte of its own
// becomes the closest one that has (the letter without its accents, Ż -> Z; a
// letter that has no accent to drop by a small table, ł -> l), else '?'.
// Combining marks that follow a letter are joined with it first, and a mark
// left over is dropped. One byte stands for each character kept or replaced; the
// offset of each replaced one (of its letter, for a dropped mark) is added to
// `replacedAt`, in order.
QByteArray encodeClosest(QStringView text, std::vector<qsizetype> *replacedAt = nullptr);

// A character, as typed, that the code page does not hold, and the text of the
// byte that stands for it: its closest letter, else "?". `typed` is one
// character, or a letter with the marks that were dropped from it.
struct Replacement {
    QString typed;
    QString stored;
};
// What encodeClosest replaces in `text`: each typed character once, in the
// order first met. Empty when the code page holds all of it.
std::vector<Replacement> replacements(QStringView text);

// Encodes into a fixed buffer of `width` bytes as encodeClosest does: cut to the
// width, padded with blanks.
void encodeFixed(const QString &text, char *out, int width);

}  // namespace cp1252
