/*
 * Hands a program or an address to the installed backend, and splits and quotes command lines
 * shell-style. StartProgram, OpenUrl and OpenFile first refuse empty, invalid or missing input.
 * They then call the backend and pass every failure through logged. The backend lives in one
 * function-local static that SetBackend swaps, handing back the previous one. SystemBackend checks
 * a program with ProgramProblem before starting it detached, and explains a refused openUrl.
 * SplitWords and QuoteWord do not use the backend; a word quoted by QuoteWord reads back through
 * SplitWords unchanged.
 */
#include "platform/launcher/Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace launcher {

namespace {
// Only critical messages are enabled by default, so the warnings logged below stay hidden unless
// the logging rules enable this category.
Q_LOGGING_CATEGORY(lcLauncher, "dorvane.launcher", QtCriticalMsg)

// Every hand-off that could not be done is logged with what was handed over.
Outcome logged(Outcome outcome, const QString &what) {
    if (!outcome) qCWarning(lcLauncher).noquote() << "could not" << what << "-" << outcome.reason;
    return outcome;
}
}  // namespace

QString ProgramProblem(const QString &program) {
    // A name without a slash is looked up in PATH. A path with one is checked where it stands, so
    // a relative path is taken from the current folder.
    if (!program.contains(u'/')) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return QStringLiteral("No program \"%1\" was found in the folders of the search path (PATH).").arg(program);
        return QString();
    }
    const QFileInfo info(program);
    if (!info.exists()) return QStringLiteral("There is no program \"%1\".").arg(program);
    if (info.isDir()) return QStringLiteral("\"%1\" is a folder, not a program.").arg(program);
    if (!info.isExecutable())
        return QStringLiteral("\"%1\" is not marked as a program that may run (it lacks execute permission).")
            .arg(program);
    return QString();
}

namespace {

// The address as the user knows it: a file by its path, anything else as written.
QString Shown(const QUrl &url) {
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

class SystemBackend : public Backend {
public:
    Outcome startProgram(const QString &program, const QStringList &arguments, WindowState) override {
        // Checked first so that a missing or non-executable program gets a sentence saying why,
        // not only QProcess's error text.
        if (const QString problem = ProgramProblem(program); !problem.isEmpty()) return Outcome::Failed(problem);
        // X11 offers no portable way to ask a new program for a minimized first
        // window, so the state is a wish the real backend cannot pass on.
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (process.startDetached()) return {};
        return Outcome::Failed(QStringLiteral("\"%1\" could not be started: %2.").arg(program, process.errorString()));
    }
    Outcome openUrl(const QUrl &url) override {
        if (QDesktopServices::openUrl(url)) return {};
        // The desktop says no more than that it failed; what it lacks can be told.
        const QString kind = !url.isLocalFile()                      ? QStringLiteral("\"%1:\" addresses").arg(url.scheme())
                             : QFileInfo(url.toLocalFile()).isDir() ? QStringLiteral("folders")
                                                                    : QStringLiteral("files of this type");
        // The missing xdg-open is named only when it is absent; otherwise the message names what
        // was asked for.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            return Outcome::Failed(QStringLiteral("This desktop names no program to open %1: xdg-open, which "
                                                  "finds that program, is not installed.")
                                       .arg(kind));
        return Outcome::Failed(QStringLiteral("This desktop has no program set up to open %1 (%2).").arg(kind, Shown(url)));
    }
};

std::unique_ptr<Backend> &backend() {
    // Made on first use; SetBackend replaces the object this reference holds.
    static std::unique_ptr<Backend> b = std::make_unique<SystemBackend>();
    return b;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> next) {
    // After the swap, `next` holds the former backend, which goes back to the caller, so the
    // installed backend is never null.
    if (!next) next = std::make_unique<SystemBackend>();
    std::swap(backend(), next);
    return next;
}

Outcome StartProgram(const QString &program, const QStringList &arguments, WindowState state) {
    const QString what = QStringLiteral("start the program \"%1\"").arg(program);
    // An empty name is refused before the backend, so a recording backend never sees it, and the
    // failure is still logged.
    if (program.isEmpty()) return logged(Outcome::Failed(QStringLiteral("No program is named.")), what);
    return logged(backend()->startProgram(program, arguments, state), what);
}

Outcome OpenUrl(const QUrl &url) {
    const QString what = QStringLiteral("open \"%1\"").arg(Shown(url));
    // Checked in this order, so the first problem found is the one reported; a file: address of a
    // missing path never reaches the backend.
    if (url.isEmpty()) return logged(Outcome::Failed(QStringLiteral("No address is given.")), what);
    if (!url.isValid())
        return logged(Outcome::Failed(QStringLiteral("\"%1\" is not a valid address.").arg(url.toString())), what);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return logged(
            Outcome::Failed(QStringLiteral("There is no file or folder \"%1\".").arg(url.toLocalFile())), what);
    return logged(backend()->openUrl(url), what);
}

Outcome OpenFile(const QString &path) {
    if (path.isEmpty())
        return logged(Outcome::Failed(QStringLiteral("No file is named.")), QStringLiteral("open a file"));
    // Made absolute so that fromLocalFile gives a complete file: address; OpenUrl then checks that
    // it exists.
    return OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

std::optional<QStringList> SplitWords(const QString &line) {
    QStringList words;
    QString word;
    bool inWord = false;
    // inWord is kept apart from word so that an empty quoted pair such as '' still gives an empty
    // word.
    enum { Plain, Single, Double } mode = Plain;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        switch (mode) {
        case Plain:
            if (IsBlank(c)) {
                // A run of blanks gives no empty words, because a word is pushed only once
                // something began it.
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
                // A backslash as the last character has nothing to keep, so the whole line is
                // unreadable.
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
            // Nothing escapes inside single quotes, not even a backslash, so a single quote cannot
            // appear within them.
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
    // A quote still open at the end leaves the mode unchanged, so the line is refused.
    if (mode != Plain) return std::nullopt;
    if (inWord) words << word;
    return words;
}

QString QuoteWord(const QString &word) {
    // An empty word must be written as a quoted pair; with nothing written at all, SplitWords
    // would give no word back.
    if (word.isEmpty()) return QStringLiteral("''");
    bool plain = true;
    for (QChar c : word) {
        // Outside quotes SplitWords gives these characters no meaning, so a word made only of them
        // is returned as it is.
        if (!(c.isLetterOrNumber() || QStringView(u"/._-+,:=@%").contains(c))) {
            plain = false;
            break;
        }
    }
    if (plain) return word;
    QString quoted = QStringLiteral("'");
    for (QChar c : word) {
        // A single quote cannot stand inside single quotes, so it closes the quote, adds an
        // escaped quote and reopens: it's becomes 'it'\''s'.
        if (c == u'\'') quoted += QStringLiteral("'\\''");
        else quoted += c;
    }
    return quoted + u'\'';
}

}  // namespace launcher
