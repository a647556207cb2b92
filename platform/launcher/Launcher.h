#pragma once
// Hands work over to other programs: starts a program with an argument list, or
// asks the desktop to open an address or file with the user's default program.
// Nothing here goes through a shell, so no text handed over can start a further
// command. A backend does the work: the real one uses QProcess and
// QDesktopServices; tests install a recording one.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace launcher {

enum class WindowState { Normal, Minimized };

// What became of a hand-off: done, or why it could not be done, in a sentence a
// person reads ("There is no program /opt/mail.").
struct Outcome {
    bool ok = true;
    QString reason;
    explicit operator bool() const { return ok; }
    static Outcome Failed(const QString &reason) { return {false, reason}; }
};

class Backend {
public:
    virtual ~Backend() = default;
    // Starts `program` detached; the program runs on its own.
    virtual Outcome startProgram(const QString &program, const QStringList &arguments, WindowState state) = 0;
    // Opens a URL (mailto:, http:, https:, tel:, file:) with the desktop's default handler.
    virtual Outcome openUrl(const QUrl &url) = 0;
};

// Installs a backend and returns the previous one; nullptr restores the real one.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// Why `program` (a path, or a name looked up in PATH) cannot be started, as far
// as can be seen before trying; "" when nothing is seen in the way.
QString ProgramProblem(const QString &program);

// An empty program starts nothing and fails.
Outcome StartProgram(const QString &program, const QStringList &arguments = {},
                     WindowState state = WindowState::Normal);
Outcome OpenUrl(const QUrl &url);
// A local file opened with the program the desktop associates with its type. A
// file: address of a file that does not exist is not handed over.
Outcome OpenFile(const QString &path);

// Splits a command line into words as a POSIX shell does, without expanding
// anything: blanks and tabs separate words; '...' keeps everything literally;
// "..." keeps everything but lets a backslash escape $ ` " \ and newline; a
// backslash outside quotes keeps the next character. An unclosed quote or a
// trailing lone backslash makes the line unreadable (nullopt).
std::optional<QStringList> SplitWords(const QString &line);

// The word quoted so that SplitWords gives it back unchanged (as is when it
// needs no quoting).
QString QuoteWord(const QString &word);

}  // namespace launcher
