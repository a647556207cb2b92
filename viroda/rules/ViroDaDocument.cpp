#include "viroda/rules/ViroDaDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/text/Windows1252.h"

namespace Vesk {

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
    result.text = EditorText(cp1252::decode(bytes));
    result.status = DocumentLoad::Loaded;
    return result;
}

QByteArray DocumentBytes(const QString &editorText, bool *lossy) {
    QString text = DocumentText(EditorText(editorText));
    if (!text.endsWith(QStringLiteral("\r\n"))) text += QStringLiteral("\r\n");
    QByteArray bytes = cp1252::encode(text);
    if (lossy) *lossy = cp1252::decode(bytes) != text;
    return bytes;
}

bool SaveDocument(const QString &path, const QString &editorText, QString *error, bool *lossy) {
    const QByteArray bytes = DocumentBytes(editorText, lossy);
    QSaveFile f(path);
    // A file in a folder the program may not add files to is still written in place.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = QStringLiteral("%1 cannot be written: %2").arg(path, f.errorString());
        f.cancelWriting();
        return false;
    }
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

}  // namespace Vesk
