#pragma once
// The VirOda document as a file and as text: bytes with CR LF line ends, read
// and written whole, at most 40000 bytes. A file is read in the form the text
// codec finds it in (filetext::FormOf: Windows-1252, or UTF-8 or UTF-16 as
// another program wrote it) and written back in the same form, its byte-order
// mark and line breaks included. The editor box keeps its line breaks as single
// line feeds; the document text, in which every position and length of the
// find window counts, has CR LF for each of them.
#include <QByteArray>
#include <QString>

#include "platform/text/FileText.h"

namespace viroda {

// The largest document, signature or phone log the editor takes.
inline constexpr qint64 MaxDocumentBytes = 40000;

// How a document's characters are stored. A new document is Windows-1252.
using DocumentEncoding = filetext::Form;

// A document's file as the editor last read or wrote it: its bytes then. An
// empty path: the text has no file.
struct DocumentOnDisk {
    QString path;
    QByteArray bytes;
};

struct DocumentLoad {
    enum Status { Loaded, TooLarge, Failed };
    Status status = Failed;
    QString text;   // the editor's form: line feeds only
    QString error;  // Failed: the path and the reason, for a person
    DocumentEncoding encoding;
    // False when the box cannot show the file as it is: bytes that are not
    // text in its encoding (NUL bytes, bytes Windows-1252 leaves undefined,
    // broken UTF-8 or UTF-16), or line and paragraph separators, which the box
    // turns into line breaks. Saving the text over such a file changes more
    // than was typed.
    bool exact = true;
    DocumentOnDisk disk;  // Loaded: the file as it was read
};

// Reads a whole file. A missing file is made empty first (as the phone log and
// the signature expect). More than MaxDocumentBytes bytes is refused unread.
DocumentLoad LoadDocument(const QString &path);

// The bytes a document is stored as: CR LF line ends and one closing CR LF,
// added only when the text does not end with a line break already, so a file
// opened and saved again keeps its size. Characters the encoding cannot hold
// become "?"; `lossy` (when given) tells whether any did.
QByteArray DocumentBytes(const QString &editorText, DocumentEncoding encoding = {}, bool *lossy = nullptr);

// The characters of the text that the encoding cannot hold, each once, in the
// order they first appear; "" when it holds them all.
QString CharactersOutside(const QString &editorText, DocumentEncoding encoding);

// What a save of a document did.
struct DocumentSave {
    enum Status { Saved, Kept, Failed };
    // Kept: the file changed on the disk since it was read or written, and the
    // user chose to keep it as it is; nothing was written.
    Status status = Failed;
    QString error;        // Failed: the path and the reason, for a person
    QString joined;       // Saved: the editor's text the save added after the text given (phone log lines)
    DocumentOnDisk disk;  // Saved: the file as the save left it, known to the next save
};

// Writes the whole file through a new file beside it that replaces the old one
// only once every byte is written and on the disk; a save that cannot go that
// way (a read-only folder, a full disk) leaves the file as it was.
//
// `known` is the file the text was read from or last saved to, as it was then
// (DocumentLoad::disk, DocumentSave::disk; no path for a text without one).
// A save over that file when it changed on the disk since asks first whether
// to save over it (Vesk::AgreeToSaveOverChangedFile), and writes only on Yes.
// Lines appended to the phone log meanwhile are no such change: they join the
// end of the text, without a question, so that no call logged is lost.
DocumentSave SaveDocument(const QString &path, const QString &editorText, DocumentEncoding encoding,
                          const DocumentOnDisk &known);

// The file at `path` as a save of `editorText` in `encoding` left it.
DocumentOnDisk SavedDocument(const QString &path, const QString &editorText, DocumentEncoding encoding = {});

// How the file changed on the disk since the editor read or wrote it, told by
// its bytes: a file written again with the same bytes is unchanged, whatever
// its times say, and a change within the same tick of the file system's clock
// is seen all the same.
struct DiskChange {
    enum Kind { Unchanged, Appended, Changed, Removed };
    Kind kind = Unchanged;
    QByteArray appended;  // Appended: the bytes after those read or written
    DocumentOnDisk now;   // Unchanged or Appended: the file as it is now
};
DiskChange ChangeOnDisk(const DocumentOnDisk &known);

// The editor's text that bytes appended to a file add to `editorText` read
// from it: on lines of their own after it, in the file's encoding.
QString AppendedText(const QString &editorText, const QByteArray &appended, DocumentEncoding encoding);

// Whether two paths name the same file, links followed; a path of no file
// names the file it would make.
bool SameFile(const QString &a, const QString &b);

// File text (any of CR LF, CR or LF) in the editor's form, and back.
QString EditorText(const QString &fileText);
QString DocumentText(const QString &editorText);

// Positions: characters before a point of the editor's text, and the same point
// counted in the document text. A document position inside a CR LF pair goes to
// the line break's start, or past it with `roundUp`.
int DocumentPosition(const QString &editorText, int editorPosition);
int EditorPosition(const QString &editorText, int documentPosition, bool roundUp = false);

}  // namespace viroda
