#pragma once
// Sounds: a wave file played without waiting, and the plain beep. A new sound
// stops the one still playing, so sounds never pile up. A backend plays them:
// the real one starts the system's command-line player; tests install a recorder.
#include <QString>
#include <memory>
#include <vector>

namespace sound {

class Backend {
public:
    virtual ~Backend() = default;
    // Starts playing `path` and returns at once; stops any sound still playing.
    virtual void play(const QString &path) = 0;
    // Stops the sound still playing, if any.
    virtual void stop() = 0;
    virtual void beep() = 0;
};

// Installs a backend and returns the previous one; nullptr restores the real one.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// Plays a wave file without waiting. A file that cannot be played is silence:
// callers check the file beforehand when they care.
void PlayWave(const QString &path);
void StopSound();
void Beep();

// A backend that records every request and plays nothing.
class Recorder : public Backend {
public:
    enum Kind { Play, Stop, BeepSound };
    struct Call {
        Kind kind;
        QString path;
    };
    void play(const QString &path) override { calls.push_back({Play, path}); }
    void stop() override { calls.push_back({Stop, QString()}); }
    void beep() override { calls.push_back({BeepSound, QString()}); }
    std::vector<Call> calls;
};

}  // namespace sound
