#pragma once
// Initialization files as the older data was written: "[Section]" lines, then
// "key=value" lines. Read as the profile-string reader reads them: sections and
// keys without regard to case, the first of equal names winning; blanks around
// names and values removed and one pair of enclosing quotes taken off a value;
// lines starting with ';' are comments; a line ends at CR LF, LF or CR. The text
// is Windows-1252 as the older program wrote it, or UTF-8 or UTF-16 where another
// program wrote it again (filetext::FormOf); a NUL byte reads as a blank.
#include <QString>
#include <QStringList>
#include <vector>

namespace exchange {

class ProfileFile {
public:
    // An unreadable or missing file reads as one without sections.
    static ProfileFile Read(const QString &path);
    static ProfileFile FromText(const QByteArray &bytes);

    bool readable() const { return readable_; }

    // The key's value, or `defaultValue` when the section or key is missing; cut
    // to `size` - 1 characters, as the reader's buffer of `size` holds them.
    QString value(const QString &section, const QString &key, const QString &defaultValue, int size) const;
    // The names of a section's keys in file order (empty when it is missing).
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;

private:
    struct Entry {
        QString key, value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    const Section *find(const QString &section) const;
    std::vector<Section> sections_;
    bool readable_ = false;
};

// The lines of a text file (CR LF, LF or CR end a line), read as above.
QStringList ReadTextLines(const QString &path, bool *ok = nullptr);

}  // namespace exchange
