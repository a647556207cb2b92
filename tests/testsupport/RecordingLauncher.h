#pragma once
// Records every hand-off instead of starting anything, for the life of the object.
#include "platform/launcher/Launcher.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

namespace testsupport {

class RecordingLauncher {
public:
    struct Call {
        enum Kind { Program, Url } kind = Program;
        QString program;
        QStringList arguments;
        launcher::WindowState state = launcher::WindowState::Normal;
        QUrl url;
    };

    RecordingLauncher();
    ~RecordingLauncher();
    RecordingLauncher(const RecordingLauncher &) = delete;
    RecordingLauncher &operator=(const RecordingLauncher &) = delete;

    const std::vector<Call> &calls() const;
    void clear();
    // Every later start or open fails with the reason "The desktop refused it."
    // (it is still recorded).
    void failAll(bool fail);

    struct State;

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<launcher::Backend> previous_;
};

}  // namespace testsupport
