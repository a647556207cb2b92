#pragma once
// The VirOda document as a file and as text: single-byte Windows-1252 bytes with
// CR LF line ends, read and written whole, at most 40000 bytes. The editor box
// keeps its line breaks as single line feeds; the document text, in which every
// position and length of the find window counts, has CR LF for each of them.
#include <QByteArray>
#include <QString>

namespace Vesk {

// The largest document, signature or phone log the editor takes.
inline constexpr qint64 MaxDocumentBytes = 40000;

struct DocumentLoad {
    enum Status { Loaded, TooLarge, Failed };
    Status status = Failed;
    QString text;   // the editor's form: line feeds only
    QString error;  // Failed: the path and the reason, for a person
};

// Reads a whole file. A missing file is made empty first (as the phone log and
// the signature expect). More than MaxDocumentBytes bytes is refused unread.
DocumentLoad LoadDocument(const QString &path);

// The bytes a document is stored as: CR LF line ends and one closing CR LF,
// added only when the text does not end with a line break already, so a file
// opened and saved again keeps its size. Characters outside Windows-1252 become
// "?"; `lossy` (when given) tells whether any did.
QByteArray DocumentBytes(const QString &editorText, bool *lossy = nullptr);

// Writes the whole file, replacing it only once every byte is written. False
// with a reason for a person when it cannot be written.
bool SaveDocument(const QString &path, const QString &editorText, QString *error = nullptr, bool *lossy = nullptr);

// File text (any of CR LF, CR or LF) in the editor's form, and back.
QString EditorText(const QString &fileText);
QString DocumentText(const QString &editorText);

// Positions: characters before a point of the editor's text, and the same point
// counted in the document text. A document position inside a CR LF pair goes to
// the line break's start, or past it with `roundUp`.
int DocumentPosition(const QString &editorText, int editorPosition);
int EditorPosition(const QString &editorText, int documentPosition, bool roundUp = false);

}  // namespace Vesk
