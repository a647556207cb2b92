/*
 * Routes PlayWave, StopSound and Beep to one backend for the whole program, by default one that
 * starts paplay or aplay as a child process for each sound. Each play first stops the process it
 * tracks, and a process deletes itself once it finishes or fails to start.
 */
#include "platform/sound/Sound.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace sound {
namespace {

// Plays through the first command-line player the system has. The file name is
// one argument of an argument list: no shell ever sees it.
class PlayerBackend : public Backend {
public:
    void play(const QString &path) override {
        stop();
        const QString player = findPlayer();
        if (player.isEmpty()) {
            QApplication::beep();
            return;
        }
        auto *process = new QProcess;
        process->setProgram(player);
        // The "--" ends the player's options, so a path that begins with a dash is still taken as
        // the file.
        process->setArguments({QStringLiteral("--"), path});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // A process that never starts emits no finished signal, so FailedToStart is where such a
        // process is deleted.
        QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) process->deleteLater();
        });
        // current_ is a QPointer: it turns null by itself once the process is deleted, and stop
        // then does nothing.
        current_ = process;
        process->start();
    }

    void stop() override {
        if (!current_) return;
        QProcess *process = current_.data();
        // Cleared before the kill: from here on, only the process's own connections delete it.
        current_.clear();
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // The finished signal deletes it once the player is gone.
            return;
        }
        // A process that has already ended is deleted here.
        process->deleteLater();
    }

    void beep() override { QApplication::beep(); }

private:
    static QString findPlayer() {
        for (const char *name : {"paplay", "aplay"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!found.isEmpty()) return found;
        }
        return QString();
    }

    QPointer<QProcess> current_;
};

std::unique_ptr<Backend> &current() {
    // Created on first use and kept for the life of the program.
    static std::unique_ptr<Backend> b = std::make_unique<PlayerBackend>();
    return b;
}

}  // namespace

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> next) {
    // An empty argument installs a fresh real backend; after the swap, `next` holds the old
    // backend, which goes back to the caller.
    if (!next) next = std::make_unique<PlayerBackend>();
    std::swap(current(), next);
    return next;
}

void PlayWave(const QString &path) {
    current()->play(path);
}
void StopSound() {
    current()->stop();
}
void Beep() {
    current()->beep();
}

}  // namespace sound
