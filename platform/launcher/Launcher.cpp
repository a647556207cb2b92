#include "platform/launcher/Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace launcher {
namespace {

class SystemBackend : public Backend {
public:
    bool startProgram(const QString &program, const QStringList &arguments, WindowState) override {
        // X11 offers no portable way to ask a new program for a minimized first
        // window, so the state is a wish the real backend cannot pass on.
        return QProcess::startDetached(program, arguments);
    }
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

std::unique_ptr<Backend> &backend() {
    static std::unique_ptr<Backend> b = std::make_unique<SystemBackend>();
    return b;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> next) {
    if (!next) next = std::make_unique<SystemBackend>();
    std::swap(backend(), next);
    return next;
}

bool StartProgram(const QString &program, const QStringList &arguments, WindowState state) {
    if (program.isEmpty()) return false;
    return backend()->startProgram(program, arguments, state);
}

bool OpenUrl(const QUrl &url) {
    if (!url.isValid() || url.isEmpty()) return false;
    return backend()->openUrl(url);
}

bool OpenFile(const QString &path) {
    if (path.isEmpty()) return false;
    return OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

std::optional<QStringList> SplitWords(const QString &line) {
    QStringList words;
    QString word;
    bool inWord = false;
    enum { Plain, Single, Double } mode = Plain;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        switch (mode) {
        case Plain:
            if (IsBlank(c)) {
                if (inWord) words << word;
                word.clear();
                inWord = false;
            } else if (c == u'\'') {
                mode = Single;
                inWord = true;
            } else if (c == u'"') {
                mode = Double;
                inWord = true;
            } else if (c == u'\\') {
                if (++i >= line.size()) return std::nullopt;
                // A backslash before a line break joins the lines, as in a shell.
                if (line[i] != u'\n') word += line[i];
                inWord = true;
            } else {
                word += c;
                inWord = true;
            }
            break;
        case Single:
            if (c == u'\'') mode = Plain;
            else word += c;
            break;
        case Double:
            if (c == u'"') {
                mode = Plain;
            } else if (c == u'\\' && i + 1 < line.size() &&
                       QStringView(u"$`\"\\\n").contains(line[i + 1])) {
                ++i;
                if (line[i] != u'\n') word += line[i];
            } else {
                word += c;
            }
            break;
        }
    }
    if (mode != Plain) return std::nullopt;
    if (inWord) words << word;
    return words;
}

QString QuoteWord(const QString &word) {
    if (word.isEmpty()) return QStringLiteral("''");
    bool plain = true;
    for (QChar c : word) {
        if (!(c.isLetterOrNumber() || QStringView(u"/._-+,:=@%").contains(c))) {
            plain = false;
            break;
        }
    }
    if (plain) return word;
    QString quoted = QStringLiteral("'");
    for (QChar c : word) {
        if (c == u'\'') quoted += QStringLiteral("'\\''");
        else quoted += c;
    }
    return quoted + u'\'';
}

}  // namespace launcher
