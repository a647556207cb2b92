#include "exchange/rules/ProfileFile.h"

#include <QFile>

#include "platform/text/VbText.h"
#include "platform/text/Windows1252.h"

namespace exchange {

namespace {

QStringList SplitLines(const QByteArray &bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines << cp1252::decode(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines << cp1252::decode(bytes.mid(start));
    return lines;
}

QString Strip(const QString &s) {
    // Blanks and tabs around names and values.
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
    return s.mid(b, e - b);
}

}  // namespace

QStringList ReadTextLines(const QString &path, bool *ok) {
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    return opened ? SplitLines(f.readAll()) : QStringList();
}

ProfileFile ProfileFile::Read(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return FromText(f.readAll());
}

ProfileFile ProfileFile::FromText(const QByteArray &bytes) {
    ProfileFile p;
    p.readable_ = true;
    Section *current = nullptr;
    for (const QString &raw : SplitLines(bytes)) {
        const QString line = Strip(raw);
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            p.sections_.push_back({Strip(line.mid(1, close < 0 ? -1 : close - 1)), {}});
            current = &p.sections_.back();
            continue;
        }
        if (!current) continue;
        const qsizetype eq = line.indexOf(u'=');
        Entry e;
        e.key = Strip(eq < 0 ? line : line.left(eq));
        if (eq >= 0) {
            e.value = Strip(line.mid(eq + 1));
            if (e.value.size() >= 2 && ((e.value.startsWith(u'"') && e.value.endsWith(u'"')) ||
                                        (e.value.startsWith(u'\'') && e.value.endsWith(u'\''))))
                e.value = e.value.mid(1, e.value.size() - 2);
        }
        current->entries.push_back(std::move(e));
    }
    return p;
}

const ProfileFile::Section *ProfileFile::find(const QString &section) const {
    const QString wanted = Strip(section).toUpper();
    for (const Section &s : sections_)
        if (s.name.toUpper() == wanted) return &s;
    return nullptr;
}

bool ProfileFile::hasSection(const QString &section) const {
    return find(section) != nullptr;
}

QString ProfileFile::value(const QString &section, const QString &key, const QString &defaultValue, int size) const {
    QString out = defaultValue;
    if (const Section *s = find(section)) {
        const QString wanted = Strip(key).toUpper();
        for (const Entry &e : s->entries)
            if (e.key.toUpper() == wanted) {
                out = e.value;
                break;
            }
    }
    return size > 0 ? out.left(size - 1) : QString();
}

QStringList ProfileFile::keys(const QString &section) const {
    QStringList out;
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (!out.contains(e.key, Qt::CaseInsensitive)) out << e.key;
    return out;
}

}  // namespace exchange
