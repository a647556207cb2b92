/*
 * Installs a launcher backend that records each program start or URL open in a call list instead
 * of acting, and puts back the former backend when the object is destroyed. The list and the fail
 * flag live in a State shared by the recorder, which the launcher owns, and by the object the test
 * holds, so either may outlive the other.
 */
#include "tests/testsupport/RecordingLauncher.h"

namespace testsupport {

struct RecordingLauncher::State {
    std::vector<Call> calls;
    bool fail = false;
};

namespace {

class Recorder : public launcher::Backend {
public:
    explicit Recorder(std::shared_ptr<RecordingLauncher::State> s) : s_(std::move(s)) {}
    launcher::Outcome startProgram(const QString &program, const QStringList &arguments,
                                   launcher::WindowState state) override {
        RecordingLauncher::Call c;
        c.kind = RecordingLauncher::Call::Program;
        c.program = program;
        c.arguments = arguments;
        c.state = state;
        s_->calls.push_back(c);
        // The fail flag is read at the moment of the call, so failAll affects only later calls;
        // the call is recorded either way.
        return outcome();
    }
    launcher::Outcome openUrl(const QUrl &url) override {
        RecordingLauncher::Call c;
        c.kind = RecordingLauncher::Call::Url;
        // A Url call keeps the default program, arguments and window state.
        c.url = url;
        s_->calls.push_back(c);
        return outcome();
    }

private:
    launcher::Outcome outcome() const {
        return s_->fail ? launcher::Outcome::Failed(QStringLiteral("The desktop refused it.")) : launcher::Outcome{};
    }

    std::shared_ptr<RecordingLauncher::State> s_;
};

}  // namespace

RecordingLauncher::RecordingLauncher() : state_(std::make_shared<State>()) {
    previous_ = launcher::SetBackend(std::make_unique<Recorder>(state_));
}

RecordingLauncher::~RecordingLauncher() { launcher::SetBackend(std::move(previous_)); }

const std::vector<RecordingLauncher::Call> &RecordingLauncher::calls() const { return state_->calls; }
void RecordingLauncher::clear() { state_->calls.clear(); }
void RecordingLauncher::failAll(bool fail) { state_->fail = fail; }

}  // namespace testsupport
