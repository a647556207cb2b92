#include "printing/Form6.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <optional>

#include "common/PrintJob.h"
#include "common/PrinterIcon.h"
#include "common/ProgramTitles.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/WindowKit.h"
#include "platform/printer/Printer.h"
#include "printing/rules/PrintState.h"

namespace printing {

using Vesk::TwipsToPixels;

namespace {

QPointer<Form6> g_form6;
// True while the print button's work runs: the dialog then stays as it is.
bool g_busy = false;

// What a stop before books[from] left out of the run: "The White Pages were
// left out."
QString leftOutWords(const std::vector<int> &books, size_t from) {
    QStringList names;
    for (size_t i = from; i < books.size(); ++i)
        names << (books[i] == 2 ? QStringLiteral("the White Pages") : QStringLiteral("the Yellow Pages"));
    QString words = QStringLiteral("%1 were left out.").arg(names.join(QStringLiteral(" and ")));
    words[0] = words[0].toUpper();
    return words;
}

// The book choice's panel: dark, so that the yellow and the white captions read.
const QColor kPanel(64, 64, 64);

// A book option on the dark panel. Its palette carries the colours the style
// draws it with: the caption in its own colour on the panel, the indicator a
// light circle with a dark mark, so each stands out from what is behind it.
// The focus is drawn here too, in the caption's colour: the styles' own focus
// marks are meant for light backgrounds and all but vanish on the panel.
class BookOption : public QRadioButton {
public:
    BookOption(const QString &caption, const QColor &color, QWidget *parent) : QRadioButton(caption, parent) {
        QPalette p = palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Window, kPanel);
            p.setColor(group, QPalette::WindowText, color);
            p.setColor(group, QPalette::Base, Qt::white);
            p.setColor(group, QPalette::Text, Qt::black);
            p.setColor(group, QPalette::Highlight, color);
        }
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QRadioButton::paintEvent(event);
        if (!hasFocus()) return;
        QStyleOptionButton option;
        initStyleOption(&option);
        QRect box = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
        box.setWidth(std::min(box.width(), fontMetrics().horizontalAdvance(text().remove(QLatin1Char('&'))) + 4));
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
};

}  // namespace

Form6 *Form6::Existing() {
    return g_form6.data();
}

Form6 *Form6::Open(printing::PrintHost &host, PrintJob job) {
    if (g_busy || Vesk::PrintJobRunning()) {
        Vesk::RefuseWhilePrinting();
        return nullptr;
    }
    // The job is raised before the dialog shows: the merge job sizes it first.
    Form6 *w = Vesk::OpenOnce(
        g_form6, [&host] { return Vesk::Loaded(new Form6(host)); }, Vesk::NotShown);
    switch (job) {
        case PrintJob::Listing:
            w->ListingMode = 1;
            break;
        case PrintJob::Report:
            w->ReportMode = 1;
            break;
        case PrintJob::Merge:
            Vesk::SetOuterSizeTwips(w, 3450, 1815);
            w->MergeFlag = 1;
            break;
    }
    Vesk::ShowActive(w);
    return w;
}

bool Form6::raised(PrintJob job) const {
    switch (job) {
        case PrintJob::Listing:
            return ListingMode == 1;
        case PrintJob::Report:
            return ReportMode == 1;
        case PrintJob::Merge:
            return MergeFlag == 1;
    }
    return false;
}

void Form6::dropJobs() {
    MergeFlag = 0;
    ListingMode = 0;
    ReportMode = 0;
}

Form6::Form6(printing::PrintHost &host)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint),
      host_(host) {
    setWindowTitle(QStringLiteral("Print"));
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(Vesk::DialogFont());
    // The stored design gives the client area.
    setFixedSize(TwipsToPixels(3510), TwipsToPixels(3765));

    using namespace Vesk;
    // The book choice stands on a dark panel, so its yellow and white captions read.
    Frame2 = Make<QFrame>(this, "Frame2", {120, 75, 2175, 1215});
    Frame2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    QPalette panel = Frame2->palette();
    panel.setColor(QPalette::Window, kPanel);
    Frame2->setPalette(panel);
    Frame2->setAutoFillBackground(true);

    Option1 = Make<BookOption>(this, "Option1", {240, 240, 1935, 255}, QStringLiteral("&Yellow Pages Only"),
                               QColor(255, 255, 0));
    Option2 = Make<BookOption>(this, "Option2", {240, 600, 1815, 255}, QStringLiteral("&White Pages Only"),
                               QColor(255, 255, 255));
    Option3 = Make<BookOption>(this, "Option3", {240, 960, 1815, 255}, QStringLiteral("&Both"), QColor(255, 255, 255));
    // The first option takes the focus when the dialog shows, and with it the choice.
    Option1->setChecked(true);

    Frame1 = MakeFrame(this, "Frame1", {120, 1440, 2175, 1095}, QStringLiteral("Print Styles:"));
    Option4 = MakeOptionButton(Frame1, "Option4", {120, 240, 1935, 230}, QStringLiteral("Normal; 8.5\" X 11\""));
    Option4->setChecked(true);
    Option5 = MakeOptionButton(Frame1, "Option5", {120, 480, 2000, 230}, QStringLiteral("Pocket; 5.5\" X 8.0\""));
    Option6 = MakeOptionButton(Frame1, "Option6", {120, 720, 1815, 230}, QStringLiteral("Mini; 3.2\" X 5.0\""));

    // Each set is a choice of its own: the books stand on the dialog and the
    // styles in their frame, and a click, Space or an access key on the chosen
    // option never leaves a set without a choice.
    bookChoice_ = new QButtonGroup(this);
    for (QRadioButton *option : {Option1, Option2, Option3}) bookChoice_->addButton(option);
    styleChoice_ = new QButtonGroup(this);
    for (QRadioButton *option : {Option4, Option5, Option6}) styleChoice_->addButton(option);

    Frame3 = MakeFrame(this, "Frame3", {120, 2640, 3255, 1095}, QStringLiteral("Tip"));
    Label1 = MakeLabel(Frame3, "Label1", {120, 240, 3015, 855},
                       QStringLiteral("The formats provided fit most planners and address books. Print them on "
                                      "normal paper, and simply cut the page at the appropriate length."));

    Command1 = MakeDefaultButton(this, "Command1", {2400, 240, 855, 375}, QStringLiteral("&Print"));
    Command2 = MakeButton(this, "Command2", {2400, 720, 855, 375}, QStringLiteral("&Cancel"));
    // Enter with the focus on Cancel cancels, as on any button of a dialog.
    Command2->setAutoDefault(true);

    SetTabChain({Option1, Option2, Option3, Command1, Command2, Option4, Option5, Option6});
    Option1->setFocus();

    OnClick(Command1, this, &Form6::Command1_Click);
    OnClick(Command2, this, &Form6::Command2_Click);
}

void Form6::Form_Load() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

printing::PageStyle Form6::style() const {
    if (Option5->isChecked()) return printing::PageStyle::Pocket;
    if (Option6->isChecked()) return printing::PageStyle::Mini;
    return printing::PageStyle::Normal;
}

std::vector<int> Form6::books() const {
    if (Option1->isChecked()) return {1};
    if (Option2->isChecked()) return {2};
    if (Option3->isChecked()) return {1, 2};
    return {};
}

bool Form6::runForBooks(const std::vector<int> &books, int pauseSeconds, const std::function<void(int book)> &job) {
    Vesk::PrintCancel &cancel = host_.printCancel();
    for (size_t i = 0; i < books.size(); ++i) {
        // The program ending under the first book's job, or in the pause after
        // it, ends the run.
        if (i > 0 && !Vesk::PrintingStopped()) {
            // The pause holds the job, so the job's icon and words stay up: the
            // user told to cancel the job with the icon finds it there. Its
            // click ends the pause, and the books after it are not printed;
            // what the books before printed stays as it is.
            host_.showPrinterIcon(true);
            host_.setStatus(Vesk::PrintingStatus);
            printing::PauseBetweenBooks(pauseSeconds, cancel);
            // Each book's job shows its own, as it starts (a merge asks for
            // its signature first).
            host_.showPrinterIcon(false);
            host_.setStatus(Vesk::ProgramStatusTitle);
            if (cancel.requested()) {
                printer::Printer().setLeftOutOfRun(leftOutWords(books, i));
                return false;
            }
        }
        if (Vesk::PrintingStopped()) return false;
        job(books[i]);
    }
    return true;
}

void Form6::Command1_Click() {
    if (g_busy || Vesk::PrintJobRunning()) {
        Vesk::RefuseWhilePrinting();
        return;
    }
    g_busy = true;
    hide();
    Vesk::SetOuterSizeTwips(this, 5165, 3180);
    const std::vector<int> chosen = books();
    const printing::PageStyle chosenStyle = style();
    printing::PrintHost &host = host_;
    // Everything one press prints (the letters of a merge, both books of "Both")
    // is one run: printed to a file, it all goes into one file.
    std::optional<printer::PrintRun> run(std::in_place);

    // A stop in a pause between books ends the press: no raised job after it
    // prints either.
    bool goOn = true;
    if (MergeFlag == 1) {
        MergeFlag = 0;
        // The merge holds the printer like any run, so no other print command
        // starts into its letters while it waits for events.
        goOn = runForBooks(chosen, 3, [&host](int book) {
            Vesk::PrintJobGuard guard;
            host.printMergeDocument(book);
        });
    }
    // A listing or report job closes the dialog, so a second raised job finds
    // no book chosen and prints nothing.
    bool closed = false;
    if (ListingMode == 1 && goOn) {
        ListingMode = 0;
        runForBooks(chosen, 10,
                    [&](int book) { printing::RunReport(printing::ReportKind::Listing, chosenStyle, book, host); });
        closed = !chosen.empty();
    }
    if (ReportMode == 1 && goOn) {
        if (!closed) {
            runForBooks(chosen, 10, [&](int book) {
                printing::RunReport(printing::ReportKind::Complete, chosenStyle, book, host);
            });
            closed = !chosen.empty();
        }
    }
    ReportMode = 0;
    ListingMode = 0;
    // Printed to a file, the run's file is built and written as it ends, the
    // window answering meanwhile: the printer icon stays up, and a click on it
    // abandons the file.
    host.showPrinterIcon(true);
    run.reset();
    host.showPrinterIcon(false);
    host.printCancel().clear();
    g_busy = false;
    if (closed) {
        closing_ = true;
        close();
    }
}

void Form6::Command2_Click() {
    if (g_busy) return;
    dropJobs();
    closing_ = true;
    close();
}

void Form6::reject() {
    Command2_Click();
}

void Form6::closeEvent(QCloseEvent *event) {
    if (g_busy) {
        event->ignore();
        return;
    }
    // Closing by the frame is Cancel.
    if (!closing_) dropJobs();
    event->accept();
}

}  // namespace printing
