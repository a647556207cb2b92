/*
 * Loads, converts and saves the VirOda document, whose file keeps CR LF breaks while the editor
 * holds plain LF. LoadDocument returns the decoded text with the bytes read, and SaveDocument
 * checks those bytes against the file through ChangeOnDisk before replacing it, returning the
 * bytes it wrote as the base for the next save. DocumentPosition and EditorPosition translate
 * caret positions, each LF counting two characters in the file.
 */
#include "viroda/rules/ViroDaDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <cerrno>

#include "common/EditConflict.h"
#include "platform/files/DurableFile.h"
#include "telephony/rules/PhoneLog.h"

namespace viroda {

namespace {

Q_LOGGING_CATEGORY(lcDocument, "dorvane.viroda", QtCriticalMsg)

// A file beyond this size is not read to compare it with a document: it is
// another file than the one read.
constexpr qint64 MaxComparedBytes = 64 * 1024 * 1024;

}  // namespace

QString EditorText(const QString &fileText) {
    QString t = fileText;
    // CR LF is replaced first; replacing the lone CR first would turn each CR LF into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString DocumentText(const QString &editorText) {
    QString t = editorText;
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

DocumentLoad LoadDocument(const QString &path) {
    DocumentLoad result;
    QFile f(path);
    if (!f.exists()) {
        // Made as any file the program writes, a link in its place followed
        // only under the writer's rule.
        QString refused;
        // A missing file is created empty, so it then loads as an empty document instead of
        // failing.
        const int made = files::OpenFile(path, O_WRONLY | O_CREAT | O_CLOEXEC, &refused);
        if (made < 0) {
            result.error =
                QStringLiteral("%1 cannot be made: %2").arg(path, refused.isEmpty() ? files::Reason(errno) : refused);
            qCWarning(lcDocument).noquote() << result.error;
            return result;
        }
        ::close(made);
    }
    if (!f.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString());
        return result;
    }
    if (f.size() > MaxDocumentBytes) {
        result.status = DocumentLoad::TooLarge;
        return result;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString());
        return result;
    }
    result.disk = {path, bytes};
    result.encoding = filetext::FormOf(bytes);
    qCInfo(lcDocument).noquote() << "read" << path << "as" << filetext::Name(result.encoding.encoding)
                                 << (result.encoding.mark ? "with its mark" : "");
    const QString text = filetext::Decode(bytes, result.encoding, &result.exact);
    // Unicode line and paragraph separators, which EditorText does not convert, also clear exact.
    if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator)) result.exact = false;
    result.text = EditorText(text);
    result.status = DocumentLoad::Loaded;
    return result;
}

QByteArray DocumentBytes(const QString &editorText, DocumentEncoding encoding, bool *lossy) {
    // Passing through EditorText first makes every break, whether LF, CR or CR LF, come out as one
    // CR LF; without it an editor CR LF would become CR CR LF. The written text always ends with a
    // break.
    QString text = DocumentText(EditorText(editorText));
    if (!text.endsWith(QStringLiteral("\r\n"))) text += QStringLiteral("\r\n");
    const QByteArray bytes = filetext::Encode(text, encoding);
    if (lossy) *lossy = !CharactersOutside(text, encoding).isEmpty();
    return bytes;
}

QString CharactersOutside(const QString &editorText, DocumentEncoding encoding) {
    QString outside;
    QSet<char32_t> seen;
    // Each code point is tested once, so a character repeated in the text appears once in the
    // result, in the order first met.
    for (const char32_t c : editorText.toUcs4()) {
        if (seen.contains(c)) continue;
        seen.insert(c);
        if (!filetext::Holds(encoding, c)) outside += QString::fromUcs4(&c, 1);
    }
    return outside;
}

namespace {

// Writes the file, whatever it holds now.
bool writeDocument(const QString &path, const QString &editorText, DocumentEncoding encoding, QString *error) {
    // The file counts as written only when open, write and commit all succeed; a failure at any
    // step puts the reason in error and returns false.
    const QByteArray bytes = DocumentBytes(editorText, encoding);
    // No writing in place: where no new file can be made beside it, the file
    // stays as it is.
    files::Replacement f(path);
    if (f.open() && f.write(bytes) && f.commit()) return true;
    qCWarning(lcDocument).noquote() << "save of" << path << "failed:" << f.result().reason;
    if (error) *error = f.notWritten();
    return false;
}

}  // namespace

DocumentOnDisk SavedDocument(const QString &path, const QString &editorText, DocumentEncoding encoding) {
    return {path, DocumentBytes(editorText, encoding)};
}

DiskChange ChangeOnDisk(const DocumentOnDisk &known) {
    DiskChange change;
    QFile f(known.path);
    if (!f.exists()) {
        change.kind = DiskChange::Removed;
        return change;
    }
    // Changed is the default: a file that cannot be opened or read, or is larger than
    // MaxComparedBytes, counts as changed.
    change.kind = DiskChange::Changed;
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcDocument).noquote() << known.path
                                        << "cannot be read to compare it with the text:" << f.errorString();
        return change;
    }
    if (f.size() > MaxComparedBytes) return change;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        qCWarning(lcDocument).noquote() << known.path
                                        << "cannot be read to compare it with the text:" << f.errorString();
        return change;
    }
    if (bytes == known.bytes) {
        change.kind = DiskChange::Unchanged;
    } else if (bytes.size() > known.bytes.size() && bytes.startsWith(known.bytes)) {
        change.kind = DiskChange::Appended;
        change.appended = bytes.mid(known.bytes.size());
    } else {
        return change;
    }
    change.now = {known.path, bytes};
    return change;
}

DocumentSave SaveDocument(const QString &path, const QString &editorText, DocumentEncoding encoding,
                          const DocumentOnDisk &known) {
    DocumentSave save;
    // The disk is checked only when the known record names the same file, so a save under a new
    // path writes without asking; Removed and Unchanged files are saved without a question too.
    if (!known.path.isEmpty() && SameFile(known.path, path)) {
        const DiskChange change = ChangeOnDisk(known);
        if (change.kind == DiskChange::Appended && SameFile(path, telephony::PhoneLogFile())) {
            // The phone log only grows: the calls logged while it was shown
            // follow whatever the user wrote, and none is lost.
            qCInfo(lcDocument).noquote() << "lines appended to" << path << "since it was read join the text";
            save.joined = AppendedText(editorText, change.appended, encoding);
        } else if (change.kind == DiskChange::Appended || change.kind == DiskChange::Changed) {
            qCInfo(lcDocument).noquote() << path
                                         << "changed on the disk since it was read or saved; asking before saving "
                                            "over it";
            if (!Vesk::AgreeToSaveOverChangedFile(path)) {
                save.status = DocumentSave::Kept;
                return save;
            }
        }
    }
    // save.disk records the bytes written, joined lines included, as the base for the next
    // comparison; a failed write returns before it is set.
    const QString text = editorText + save.joined;
    if (!writeDocument(path, text, encoding, &save.error)) return save;
    save.status = DocumentSave::Saved;
    save.disk = SavedDocument(path, text, encoding);
    return save;
}

bool SameFile(const QString &a, const QString &b) {
    const QFileInfo x(a), y(b);
    // Existing files compare by canonical path, so two links to one file match; otherwise the
    // absolute paths must be equal.
    if (x.exists() && y.exists()) return x.canonicalFilePath() == y.canonicalFilePath();
    return x.absoluteFilePath() == y.absoluteFilePath();
}

QString AppendedText(const QString &editorText, const QByteArray &appended, DocumentEncoding encoding) {
    // The appended bytes are decoded without a byte-order mark, and an LF goes before them when
    // the text does not already end with one, so they start a line.
    const QString lines = EditorText(filetext::Decode(appended, {encoding.encoding, false}));
    if (editorText.isEmpty() || editorText.endsWith(QLatin1Char('\n'))) return lines;
    return QLatin1Char('\n') + lines;
}

// Each LF before the editor position adds one, being CR LF in the file: in "ab\ncd" position 4
// becomes 5.
int DocumentPosition(const QString &editorText, int editorPosition) {
    const int end = std::min<int>(editorPosition, editorText.size());
    int pos = editorPosition;
    for (int i = 0; i < end; ++i)
        if (editorText.at(i) == QLatin1Char('\n')) ++pos;
    return pos;
}

int EditorPosition(const QString &editorText, int documentPosition, bool roundUp) {
    int doc = 0;
    int i = 0;
    for (; i < editorText.size(); ++i) {
        // In "ab\ncd", document position 3 falls between CR and LF and gives 3 with roundUp, else
        // 2; position 4 gives 3, and any past the end gives the text's length.
        const int width = editorText.at(i) == QLatin1Char('\n') ? 2 : 1;
        if (doc + width > documentPosition) {
            // Inside a CR LF pair: before or after the line break.
            if (doc < documentPosition && roundUp) return i + 1;
            return i;
        }
        doc += width;
    }
    return i;
}

}  // namespace viroda
