#pragma once
// Answers the common dialogs from a script and records every dialog shown. A
// dialog with no scripted answer, or with an answer meant for another kind of
// dialog, fails the test and is cancelled.
#include "platform/commondialog/CommonDialog.h"

#include <deque>
#include <memory>
#include <vector>

namespace testsupport {

class ScriptedCommonDialog {
public:
    enum Kind { Open, Save, Font, Color, Printer, Help };

    struct Shown {
        Kind kind = Open;
        commondialog::FileRequest file;
        commondialog::FontRequest font;
        commondialog::ColorRequest color;
        commondialog::PrinterRequest printer;
        commondialog::HelpRequest help;
    };

    ScriptedCommonDialog();
    ~ScriptedCommonDialog();

    // The next open or save dialog chooses `path`.
    void answerFile(const QString &path, int filterIndex = 1);
    void answerFont(const commondialog::FontChoice &font);
    void answerColor(int color);
    void answerPrinter(const commondialog::PrinterAnswer &answer);
    // The next dialog, of any kind, is cancelled.
    void cancelNext();

    const std::vector<Shown> &shown() const;
    int pending() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<commondialog::Backend> previous_;
};

}  // namespace testsupport
