#include "viroda/rules/ViroDaDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/text/Windows1252.h"

namespace viroda {

namespace {

Q_LOGGING_CATEGORY(lcDocument, "dorvane.viroda", QtCriticalMsg)

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const QByteArray &bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (n - i <= more) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (int k = 2; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}

bool plainAscii(const QByteArray &bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

QByteArray encode(const QString &text, DocumentEncoding encoding) {
    switch (encoding) {
        case DocumentEncoding::Utf8:
            return text.toUtf8();
        case DocumentEncoding::Utf8WithMark:
            return QByteArray(kByteOrderMark) + text.toUtf8();
        case DocumentEncoding::Windows1252:
            break;
    }
    return cp1252::encode(text);
}

// Why a new file cannot be made beside `path`, for a person.
QString whyNotOpened(const QString &path, const QString &systemReason) {
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("it is a folder, not a file");
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    // Asked with the rights the save itself has (not those of the real user).
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return QStringLiteral("the folder %1 does not exist").arg(folder);
        return QStringLiteral("the folder %1 is read-only").arg(folder);
    }
    if (info.exists() && ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0)
        return QStringLiteral("the file is read-only");
    return systemReason;
}

}  // namespace

DocumentEncoding EncodingOf(const QByteArray &bytes) {
    if (!validUtf8(bytes)) return DocumentEncoding::Windows1252;
    if (bytes.startsWith(kByteOrderMark)) return DocumentEncoding::Utf8WithMark;
    return plainAscii(bytes) ? DocumentEncoding::Windows1252 : DocumentEncoding::Utf8;
}

QString DecodeDocument(const QByteArray &bytes, DocumentEncoding encoding) {
    switch (encoding) {
        case DocumentEncoding::Utf8:
            return QString::fromUtf8(bytes);
        case DocumentEncoding::Utf8WithMark:
            return QString::fromUtf8(bytes.mid(3));
        case DocumentEncoding::Windows1252:
            break;
    }
    return cp1252::decode(bytes);
}

QString EncodingName(DocumentEncoding encoding) {
    return encoding == DocumentEncoding::Windows1252 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
}

QString EditorText(const QString &fileText) {
    QString t = fileText;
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
        if (!f.open(QIODevice::WriteOnly)) {
            result.error = QStringLiteral("%1 cannot be made: %2").arg(path, f.errorString());
            return result;
        }
        f.close();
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
    result.encoding = EncodingOf(bytes);
    qCInfo(lcDocument).noquote() << "read" << path << "as" << (result.encoding == DocumentEncoding::Windows1252 ? "Windows-1252" : "UTF-8");
    result.text = EditorText(DecodeDocument(bytes, result.encoding));
    result.status = DocumentLoad::Loaded;
    return result;
}

QByteArray DocumentBytes(const QString &editorText, DocumentEncoding encoding, bool *lossy) {
    QString text = DocumentText(EditorText(editorText));
    if (!text.endsWith(QStringLiteral("\r\n"))) text += QStringLiteral("\r\n");
    const QByteArray bytes = encode(text, encoding);
    if (lossy) *lossy = !CharactersOutside(text, encoding).isEmpty();
    return bytes;
}

QString CharactersOutside(const QString &editorText, DocumentEncoding encoding) {
    QString outside;
    QSet<char32_t> seen;
    for (const char32_t c : editorText.toUcs4()) {
        if (seen.contains(c)) continue;
        seen.insert(c);
        const QString one = QString::fromUcs4(&c, 1);
        // A lone surrogate is no character at all, in any encoding.
        const bool held = !QChar::isSurrogate(c) && DecodeDocument(encode(one, encoding), encoding) == one;
        if (!held) outside += one;
    }
    return outside;
}

bool SaveDocument(const QString &path, const QString &editorText, DocumentEncoding encoding, QString *error) {
    const QByteArray bytes = DocumentBytes(editorText, encoding);
    const bool existed = QFileInfo::exists(path);
    QSaveFile f(path);
    const auto fail = [&](const QString &why) {
        qCWarning(lcDocument).noquote() << "save of" << path << "failed:" << why;
        if (error) {
            *error = QStringLiteral("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(path), why);
            if (existed) *error += QStringLiteral(" The file on the disk is unchanged.");
        }
        f.cancelWriting();
        return false;
    };
    // No writing in place: where no new file can be made beside it, the file
    // stays as it is.
    if (!f.open(QIODevice::WriteOnly)) return fail(whyNotOpened(path, f.errorString()));
    if (f.write(bytes) != bytes.size()) return fail(f.errorString());
    if (!f.commit()) return fail(f.errorString());
    return true;
}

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
