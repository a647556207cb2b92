/*
 * Installs a common-dialog backend that answers each file, font, colour or printer dialog from a
 * queue of scripted answers, and records every request, help included, in a shown list. The queue
 * and the list live in a State shared by the backend and by the object the test holds. Answers are
 * used strictly in the order they were queued, and each dialog takes the front answer whatever its
 * type. The destructor puts back the former backend and expects the queue to be empty.
 */
#include "tests/testsupport/ScriptedCommonDialog.h"

#include <gtest/gtest.h>
#include <optional>
#include <variant>

namespace testsupport {

namespace {
// One file answer serves both open and save dialogs; filterIndex defaults to 1.
struct FileScript {
    QString path;
    int filterIndex = 1;
};
struct FontScript {
    commondialog::FontChoice font;
};
struct ColorScript {
    int color = 0;
};
struct PrinterScript {
    commondialog::PrinterAnswer answer;
};
// Makes the next dialog of any kind decline without failing the test.
struct CancelScript {};
using Script = std::variant<FileScript, FontScript, ColorScript, PrinterScript, CancelScript>;

// Names a dialog kind for failure messages; a value outside the enum reads "?".
const char *kindName(ScriptedCommonDialog::Kind kind) {
    switch (kind) {
    case ScriptedCommonDialog::Open: return "open";
    case ScriptedCommonDialog::Save: return "save";
    case ScriptedCommonDialog::Font: return "font";
    case ScriptedCommonDialog::Color: return "colour";
    case ScriptedCommonDialog::Printer: return "printer";
    case ScriptedCommonDialog::Help: return "help";
    }
    return "?";
}
}  // namespace

struct ScriptedCommonDialog::State {
    std::deque<Script> answers;
    std::vector<Shown> shown;

    // The next answer if it is of type T; nullopt (and a failure unless it was a
    // cancel) otherwise.
    template <typename T>
    std::optional<T> take(Kind kind) {
        if (answers.empty()) {
            ADD_FAILURE() << "Unexpected " << kindName(kind) << " dialog";
            return std::nullopt;
        }
        // The front answer is used up even when its type does not match, so the next dialog gets
        // the answer after it.
        Script next = answers.front();
        answers.pop_front();
        if (auto *wanted = std::get_if<T>(&next)) return *wanted;
        if (!std::holds_alternative<CancelScript>(next)) {
            ADD_FAILURE() << "The " << kindName(kind) << " dialog got an answer meant for another dialog";
        }
        return std::nullopt;
    }
};

namespace {
class ScriptCommonBackend : public commondialog::Backend {
public:
    explicit ScriptCommonBackend(std::shared_ptr<ScriptedCommonDialog::State> s) : s_(std::move(s)) {}

    commondialog::FileAnswer file(const commondialog::FileRequest &r) override {
        ScriptedCommonDialog::Shown shown;
        shown.kind = r.save ? ScriptedCommonDialog::Save : ScriptedCommonDialog::Open;
        shown.file = r;
        s_->shown.push_back(shown);
        commondialog::FileAnswer answer;
        // Without a matching script the answer stays default-constructed; only a matching script
        // sets accepted, path and filter index.
        if (auto script = s_->take<FileScript>(shown.kind)) {
            answer.accepted = true;
            answer.path = script->path;
            answer.filterIndex = script->filterIndex;
        }
        return answer;
    }
    commondialog::FontAnswer font(const commondialog::FontRequest &r) override {
        ScriptedCommonDialog::Shown shown;
        shown.kind = ScriptedCommonDialog::Font;
        shown.font = r;
        s_->shown.push_back(shown);
        commondialog::FontAnswer answer;
        if (auto script = s_->take<FontScript>(shown.kind)) {
            answer.accepted = true;
            answer.font = script->font;
        }
        return answer;
    }
    commondialog::ColorAnswer color(const commondialog::ColorRequest &r) override {
        ScriptedCommonDialog::Shown shown;
        shown.kind = ScriptedCommonDialog::Color;
        shown.color = r;
        s_->shown.push_back(shown);
        commondialog::ColorAnswer answer;
        if (auto script = s_->take<ColorScript>(shown.kind)) {
            answer.accepted = true;
            answer.color = script->color;
        }
        return answer;
    }
    commondialog::PrinterAnswer printer(const commondialog::PrinterRequest &r) override {
        ScriptedCommonDialog::Shown shown;
        shown.kind = ScriptedCommonDialog::Printer;
        shown.printer = r;
        s_->shown.push_back(shown);
        // The scripted answer is taken whole, with accepted forced to true whatever the script
        // held; otherwise a default answer is returned.
        if (auto script = s_->take<PrinterScript>(shown.kind)) {
            commondialog::PrinterAnswer answer = script->answer;
            answer.accepted = true;
            return answer;
        }
        return {};
    }
    // Help is only recorded and never takes an answer from the queue.
    void help(const commondialog::HelpRequest &r) override {
        ScriptedCommonDialog::Shown shown;
        shown.kind = ScriptedCommonDialog::Help;
        shown.help = r;
        s_->shown.push_back(shown);
    }

private:
    std::shared_ptr<ScriptedCommonDialog::State> s_;
};
}  // namespace

ScriptedCommonDialog::ScriptedCommonDialog() : state_(std::make_shared<State>()) {
    previous_ = commondialog::SetBackend(std::make_unique<ScriptCommonBackend>(state_));
}

ScriptedCommonDialog::~ScriptedCommonDialog() {
    commondialog::SetBackend(std::move(previous_));
    // Any answers queued but never taken fail the test here.
    EXPECT_TRUE(state_->answers.empty()) << "Scripted common-dialog answers were not used";
}

void ScriptedCommonDialog::answerFile(const QString &path, int filterIndex) {
    state_->answers.push_back(FileScript{path, filterIndex});
}
void ScriptedCommonDialog::answerFont(const commondialog::FontChoice &font) {
    state_->answers.push_back(FontScript{font});
}
void ScriptedCommonDialog::answerColor(int color) { state_->answers.push_back(ColorScript{color}); }
void ScriptedCommonDialog::answerPrinter(const commondialog::PrinterAnswer &answer) {
    state_->answers.push_back(PrinterScript{answer});
}
void ScriptedCommonDialog::cancelNext() { state_->answers.push_back(CancelScript{}); }

const std::vector<ScriptedCommonDialog::Shown> &ScriptedCommonDialog::shown() const { return state_->shown; }
// Counts the answers not yet taken, cancels included.
int ScriptedCommonDialog::pending() const { return static_cast<int>(state_->answers.size()); }

}  // namespace testsupport
