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
//   without a mark, as a program writes it that leaves the mark out; an odd
//   last byte (a file cut short) is no part of the judgement, and Decode drops
//   it as it does behind a mark;
// - UTF-8 holding more than ASCII: UTF-8. A file may hold bytes that are no
//   part of a UTF-8 sequence (two files joined, one of them Windows-1252): it is
//   still UTF-8 when it holds at least one well-formed sequence of two bytes or
//   more and no more such stray bytes than sequences. Those bytes are then read
//   as Windows-1252 (see Decode). Text that is Windows-1252 throughout forms a
//   UTF-8 sequence only by chance (a capital with an accent and a sign such as
//   "Ã©"), far more seldom than it holds a letter with an accent that forms
//   none, so it stays Windows-1252; a file without a single sequence always does;
// - anything else: Windows-1252.
// `holdsNul` (when given) tells whether the bytes hold a NUL byte.
Form FormOf(QByteArrayView bytes, bool *holdsNul = nullptr);

// What a reading took from outside its form's own text.
struct Reading {
    // UTF-8: bytes that are no part of a well-formed sequence, each read as the
    // Windows-1252 character of that byte.
    qsizetype singleBytes = 0;
    // UTF-16: a last byte that is half a character (a file cut short), dropped.
    qsizetype dropped = 0;
};

// The text of `bytes` read in `form`; a mark at the start is not part of it.
// `exact` (when given) tells whether every byte was read as a character that
// is text in that form: false for a NUL byte, a byte Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), bytes that are not UTF-8 where the
// form says they are (each read as Windows-1252), UTF-16 surrogates without
// their pair (each read as U+FFFD) and a dropped last byte of UTF-16. `reading`
// (when given) counts the bytes read as Windows-1252 and dropped.
QString Decode(QByteArrayView bytes, Form form, bool *exact = nullptr, Reading *reading = nullptr);

// The bytes of `text` in `form`, its mark first. A character the encoding
// cannot hold becomes '?' (in Windows-1252 the characters beyond the code page;
// in every encoding a surrogate without its pair).
QByteArray Encode(QStringView text, Form form);

// Whether `form` holds the character `c` (a code point).
bool Holds(Form form, char32_t c);

// The name a person knows the encoding by: "Windows-1252", "UTF-8", "UTF-16".
QString Name(Encoding encoding);

}  // namespace filetext
