/*
 * Parses initialization text into ordered sections of key-value entries and answers lookups by
 * linear, case-insensitive search. SplitLines decodes and splits the bytes, FromText builds the
 * sections, and find, value and keys read them.
 */
#include "exchange/rules/ProfileFile.h"

#include <QFile>

#include "platform/text/FileText.h"
#include "platform/text/VbText.h"

namespace exchange {

namespace {

QStringList SplitLines(const QByteArray &bytes) {
    QString text = filetext::Decode(bytes, filetext::FormOf(bytes));
    // A NUL byte reads as a blank: no value carries one into an entry or a day.
    text.replace(QChar(u'\0'), QLatin1Char(' '));
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        // For "a\r\nb\rc", CR LF ends "a" as one break, CR ends "b", and "c" is taken after the
        // loop; a final break adds no empty line.
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines << text.mid(start);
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
    // Set only here, so a file that Read could not open stays unreadable, while any opened file,
    // even an empty one, is readable.
    p.readable_ = true;
    Section *current = nullptr;
    for (const QString &raw : SplitLines(bytes)) {
        const QString line = Strip(raw);
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a ']' the name runs to the line's end (mid with -1). Sections with the same
            // name are all kept, and find returns the first.
            p.sections_.push_back({Strip(line.mid(1, close < 0 ? -1 : close - 1)), {}});
            // The pointer is reset after each push_back, so it never points at a section that
            // growing sections_ has moved.
            current = &p.sections_.back();
            continue;
        }
        // Lines before the first section are dropped.
        if (!current) continue;
        const qsizetype eq = line.indexOf(u'=');
        Entry e;
        // A line without '=' is a key with an empty value.
        e.key = Strip(eq < 0 ? line : line.left(eq));
        if (eq >= 0) {
            e.value = Strip(line.mid(eq + 1));
            // One matching pair of quotes is removed from a value of two or more characters, so
            // "\"\"" becomes empty while a lone quote stays.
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
    // A size of 0 or less gives an empty string even over the default, and 255 keeps 254
    // characters.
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
