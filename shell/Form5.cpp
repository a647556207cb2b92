#include "shell/Form5.h"

#include <QCloseEvent>
#include <QPointer>

#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/launcher/Launcher.h"

namespace shell {

namespace {

QPointer<Form5> g_form5;

}  // namespace

Form5 *Form5::Existing() { return g_form5.data(); }

Form5 *Form5::Open() {
    return Vesk::OpenOnce(g_form5, [] { return new Form5; });
}

Form5::Form5(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Run..."));
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Vesk::TwipsRect(0, 0, 5130, 1605).size());

    using namespace Vesk;
    Label1 = MakeAutoSizeLabel(this, "Label1", 120, 120, QStringLiteral("Command Line:"));
    Text1 = MakeTextBox(this, "Text1", {120, 360, 4815, 285});
    Command3 = MakeButton(this, "Command3", {120, 720, 1815, 255}, QStringLiteral("&Browse"));
    Command1 = MakeButton(this, "Command1", {3720, 720, 1215, 255}, QStringLiteral("&Cancel"));
    Command2 = MakeDefaultButton(this, "Command2", {3720, 1080, 1215, 375}, QStringLiteral("&Run"));
    Check1 = MakeCheckBox(this, "Check1", {120, 1200, 2535, 255}, QStringLiteral("Run &Minimizied"));

    SetTabChain({Check1, Text1, Command1, Command2, Command3});

    OnClick(Command2, this, &Form5::Command2_Click);
    OnClick(Command1, this, &Form5::Command1_Click);
    OnClick(Command3, this, &Form5::Command3_Click);
}

void Form5::Command2_Click() {
    const auto state = Check1->isChecked() ? launcher::WindowState::Minimized : launcher::WindowState::Normal;
    // The line is split into the program and its arguments as a shell would split
    // it, but no shell runs it: quotes group words and nothing else is special.
    // A line that cannot be read, like one that names no program, starts nothing.
    if (const auto words = launcher::SplitWords(Text1->text()); words && !words->isEmpty())
        launcher::StartProgram(words->front(), words->mid(1), state);
    close();
}

void Form5::Command1_Click() { hide(); }

void Form5::Command3_Click() {
    // File must exist, path must exist, keep the current folder, no read-only box,
    // overwrite prompt.
    CMDialog1.Flags = 6158;
    CMDialog1.DialogTitle = QStringLiteral("Select Program File");
    CMDialog1.DefaultExt = QStringLiteral(".exe");
    CMDialog1.Filter = QStringLiteral("Programs (*.exe)|*.exe|All Files (*.*)|*.*");
    CMDialog1.FileName.clear();
    if (!CMDialog1.ShowOpen()) return;
    // The path becomes one word of the command line, whatever blanks or quotes it holds.
    if (!CMDialog1.FileName.isEmpty()) Text1->setText(launcher::QuoteWord(CMDialog1.FileName));
}

// Esc presses Cancel: the window is hidden and keeps what was typed.
void Form5::reject() { Command1_Click(); }

// The close box destroys the window, unlike Cancel.
void Form5::closeEvent(QCloseEvent *event) { event->accept(); }

}  // namespace shell
