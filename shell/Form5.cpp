#include "shell/Form5.h"

#include <QCloseEvent>
#include <QPointer>

#include "common/ToolWindow.h"
#include "common/Twips.h"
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

    Label1 = new QLabel(QStringLiteral("Command Line:"), this);
    Label1->move(Vesk::TwipsRect(120, 120, 0, 0).topLeft());
    Label1->adjustSize();
    Text1 = new QLineEdit(this);
    Text1->setGeometry(Vesk::TwipsRect(120, 360, 4815, 285));
    Command3 = new QPushButton(QStringLiteral("&Browse"), this);
    Command3->setGeometry(Vesk::TwipsRect(120, 720, 1815, 255));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setGeometry(Vesk::TwipsRect(3720, 720, 1215, 255));
    Command2 = new QPushButton(QStringLiteral("&Run"), this);
    Command2->setGeometry(Vesk::TwipsRect(3720, 1080, 1215, 375));
    Check1 = new QCheckBox(QStringLiteral("Run &Minimizied"), this);
    Check1->setGeometry(Vesk::TwipsRect(120, 1200, 2535, 255));

    for (QPushButton *b : {Command1, Command3}) b->setAutoDefault(false);
    Command2->setDefault(true);
    setTabOrder(Check1, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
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
