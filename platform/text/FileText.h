#pragma once
// How a text file's bytes are its characters: which encoding a file is written
// in, its text, and the bytes a text is written back as. The program writes
// Windows-1252 (see Windows1252.h); files that come from elsewhere may be UTF-8
// or UTF-16, and are read and written back in their own form.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace filetext {

enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };

// An encoding and whether a byte-order mark leads the file. Windows-1252 with a
// mark is single-byte text behind the UTF-8 mark, as some programs write it.
struct Form {
    Encoding encoding = Encoding::Windows1252;
    bool mark = false;
    bool operator==(const Form &) const = default;
};

// The form of a file's bytes, by the first rule that fits:
// - a UTF-16 mark (either byte order): UTF-16 of that order;
// - the UTF-8 mark: UTF-8 when the rest is UTF-8, else Windows-1252 behind it;
// - NUL bytes, in one of each two places far more than in the other, in bytes
//   that read in that byte order as UTF-16 text (paired surrogates, no NUL
//   character and no control other than tab, line and page breaks): UTF-16
//   without a mark, as a program writes it that leaves the mark out;
// - well-formed UTF-8 holding more than ASCII: UTF-8;
// - anything else: Windows-1252.
// `holdsNul` (when given) tells whether the bytes hold a NUL byte.
Form FormOf(QByteArrayView bytes, bool *holdsNul = nullptr);

// The text of `bytes` read in `form`; a mark at the start is not part of it.
// `exact` (when given) tells whether every byte was read as a character that
// is text in that form: false for a NUL byte, a byte Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) and bytes that are not UTF-8 or
// UTF-16 where the form says they are (each read as U+FFFD).
QString Decode(QByteArrayView bytes, Form form, bool *exact = nullptr);

// The bytes of `text` in `form`, its mark first. A character the encoding
// cannot hold becomes '?' (in Windows-1252 the characters beyond the code page;
// in every encoding a surrogate without its pair).
QByteArray Encode(QStringView text, Form form);

// Whether `form` holds the character `c` (a code point).
bool Holds(Form form, char32_t c);

// The name a person knows the encoding by: "Windows-1252", "UTF-8", "UTF-16".
QString Name(Encoding encoding);

}  // namespace filetext
