#include "books/Form4.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "books/ContactList.h"
#include "common/LineBreaks.h"
#include "common/MainWindowHost.h"
#include "common/Options.h"
#include "common/PrintJob.h"
#include "common/StatusHint.h"
#include "common/TabColumns.h"
#include "common/ToolWindow.h"
#include "common/Twips.h"
#include "common/Vesk.h"
#include "common/WindowKit.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/files/Paths.h"
#include "platform/help/Help.h"
#include "platform/printer/Printer.h"
#include "platform/waits/Waits.h"

namespace books {

namespace {

QPointer<Form4> g_form4;

const QString &MatchLine(const SearchMatch &m) {
    return m.line;
}

// The custom-field boxes are two rows tall so that a longer name can take two
// lines: the caption breaks after the last blank that still fits the first line.
void SetWrappedCaption(QCheckBox *box, const QString &caption) {
    const QFontMetrics fm(box->font());
    const int room = box->width() - box->style()->pixelMetric(QStyle::PM_IndicatorWidth) -
                     box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) - 4;
    if (fm.horizontalAdvance(caption) <= room) {
        box->setText(caption);
        return;
    }
    qsizetype cut = -1;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption.at(i) == u' ' && fm.horizontalAdvance(caption.left(i)) <= room) cut = i + 1;
    box->setText(cut > 0 ? caption.left(cut) + u'\n' + caption.mid(cut) : caption);
}

}  // namespace

// The search reads the window through this; once the window is gone or closing
// the pass is told to stop and nothing of the window is touched again.
class Form4Host : public SearchHost {
public:
    // From here the list is drawn as pause() tells.
    explicit Form4Host(Form4 *form) : form_(form) {
        form_->List1->setUpdatesEnabled(false);
        sinceDrawn_.start();
    }
    QString searchText() override { return alive() ? form_->Text1->text() : QString(); }
    FieldTicks ticks() override {
        FieldTicks t{};
        if (alive())
            for (int i = 0; i < SearchFieldCount; ++i)
                t[static_cast<size_t>(i)] = form_->FieldBoxes[static_cast<size_t>(i)]->isChecked();
        return t;
    }
    bool bothBooks() override { return alive() && form_->Check1->isChecked(); }
    void addMatches(const std::vector<SearchMatch> &matches) override {
        if (alive()) Vesk::AppendRows(form_->List1, matches, MatchLine);
    }
    bool pause() override {
        // While the pass runs the list takes no input, and it is drawn with the
        // lines found so far at most every kListDrawEveryMs: events run far
        // more often than a screen shows a change, and drawing the list and its
        // scroll bars at every pause would cost as much as the search itself.
        if (alive()) {
            const bool draw = sinceDrawn_.hasExpired(kListDrawEveryMs);
            form_->List1->setUpdatesEnabled(draw);
            if (draw) sinceDrawn_.start();
        }
        const waits::Waiting mark(QStringLiteral("a search of the books"));
        QCoreApplication::processEvents();
        return alive() && !form_->stopRequested_;
    }

    // Lays the list out with every line it now holds and draws it from now on:
    // laid out first, it is drawn once with its final scroll bars rather than
    // drawn, laid out while drawn and drawn again.
    void done() {
        if (!alive()) return;
        form_->List1->doItemsLayout();
        form_->List1->setUpdatesEnabled(true);
    }

private:
    static constexpr int kListDrawEveryMs = 50;
    bool alive() const { return form_ && !form_->closing_; }
    QPointer<Form4> form_;
    QElapsedTimer sinceDrawn_;
};

Form4 *Form4::Existing() {
    return g_form4.data();
}

Form4 *Form4::Open(BookContext &book) {
    Form4 *w = Vesk::OpenOnce(g_form4, [&book] { return new Form4(book); });
    w->Text1->setFocus();
    return w;
}

Form4::Form4(BookContext &book) : QDialog(nullptr), book_(book) {
    setWindowTitle(QStringLiteral("Search K.I.V. Database"));
    // Sizes are measured for the classic 8-point dialog font.
    setFont(Vesk::DialogFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Vesk::TwipsRect(0, 0, 7935, 7560).size());

    using namespace Vesk;
    Command5 = MakeButton(this, "Command5", {6600, 120, 1215, 345}, QStringLiteral("&Help"));
    Label2 = MakeLineLabel(this, "Label2", {120, 300, 1695, 255}, QStringLiteral("Search for:"));
    Text1 = MakeTextBox(this, "Text1", {120, 570, 7695, 330});

    Command1 = MakeDefaultButton(this, "Command1", {120, 1020, 1215, 375}, QStringLiteral("&Search"));
    Label4 = MakeLineLabel(this, "Label4", {1455, 1080, 255, 255}, QString());
    Label4->setFrameShape(QFrame::Box);
    Label4->setAutoFillBackground(true);
    Command2 = MakeButton(this, "Command2", {1830, 1020, 1215, 375}, QStringLiteral("&Clear List"));
    Command3 = MakeButton(this, "Command3", {3165, 1020, 1215, 375}, QStringLiteral("Clos&e"));
    Check1 = MakeCheckBox(this, "Check1", {4620, 1080, 1695, 255}, QStringLiteral("&Both Books"));
    Check1->setChecked(true);

    Line1 = MakeSeparator(this, "Line1", {120, 1500, 7695, 30});
    Label3 = MakeLineLabel(this, "Label3", {120, 1620, 1695, 255}, QStringLiteral("Fields to Search:"));
    Check11 = MakeCheckBox(this, "Check11", {1935, 1620, 2295, 255}, QStringLiteral("Search All Fields"));

    constexpr int gridLeft = 120, gridTop = 1980, columnWidth = 1290, rowHeight = 300;
    for (int i = 0; i < SearchFieldCount; ++i) {
        const SearchFieldSpec &s = SearchFields[static_cast<size_t>(i)];
        const bool custom = !s.caption;
        FieldBoxes[static_cast<size_t>(i)] =
            MakeCheckBox(this, s.box,
                         {gridLeft + s.column * columnWidth, gridTop + s.row * rowHeight, columnWidth - 15,
                          custom ? 2 * rowHeight - 45 : rowHeight - 45},
                         s.caption ? QString::fromLatin1(s.caption) : QString());
    }

    Line2 = MakeSeparator(this, "Line2", {120, 3810, 7695, 30});
    Label1 = MakeLineLabel(this, "Label1", {120, 3990, 1695, 255}, QStringLiteral("Matching Entries:"));
    Command4 = MakeButton(this, "Command4", {1935, 3930, 1215, 345}, QStringLiteral("&Print List"));
    List1 = MakeList(this, "List1", {120, 4350, 7695, 2670});
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(8.25);
    listFont.setBold(true);
    List1->setFont(listFont);
    List1->setSortingEnabled(false);
    Vesk::ShowTabsAsColumns(List1);
    Line3 = MakeSeparator(this, "Line3", {120, 7080, 7695, 30});
    Label5 = MakeLineLabel(this, "Label5", {120, 7170, 7695, 255},
                           QStringLiteral("Double Click a match to go to that letter in the phone book."));

    SetTabChain({Text1, Command1, Command2, Command3, Check1, Check11});
    QWidget *previous = Check11;
    for (const char *name :
         {"Check7",  "Check2",  "Check3",  "Check5",  "Check6",  "Check13", "Check14", "Check21", "Check22",
          "Check23", "Check15", "Check9",  "Check4",  "Check16", "Check8",  "Check18", "Check17", "Check24",
          "Check26", "Check10", "Check12", "Check25", "Check27", "Check28", "Check19", "Check20"}) {
        QWidget *box = fieldBox(QString::fromLatin1(name));
        setTabOrder(previous, box);
        previous = box;
    }
    SetTabChain({previous, Command4, List1, Command5});

    connect(Check11, &QCheckBox::stateChanged, this, [this](int) { Check11_Click(); });
    OnClick(Command1, this, &Form4::Command1_Click);
    OnClick(Command2, this, &Form4::Command2_Click);
    OnClick(Command3, this, &Form4::Command3_Click);
    OnClick(Command4, this, &Form4::Command4_Click);
    OnClick(Command5, this, &Form4::Command5_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    setIndicator(false);
    Form_Load();
}

Form4::~Form4() = default;

QCheckBox *Form4::fieldBox(const QString &name) const {
    for (QCheckBox *box : FieldBoxes)
        if (box->objectName() == name) return box;
    return nullptr;
}

QStringList Form4::lines() const {
    QStringList out;
    for (int i = 0; i < List1->count(); ++i) out << List1->item(i)->text();
    return out;
}

void Form4::setIndicator(bool running) {
    QPalette p = Label4->palette();
    p.setColor(QPalette::Window, running ? QColor(255, 0, 0) : QColor(0, 255, 0));
    Label4->setPalette(p);
}

void Form4::Form_Load() {
    List1->clear();
    tabSave_ = book_.CurrentTab;
    bookSave_ = book_.CurrentBook;
    if (Check11->isChecked())
        Check11_Click();
    else
        Check11->setChecked(true);
    SetWrappedCaption(fieldBox(QStringLiteral("Check19")), Vesk::CustomFieldCaption(1));
    SetWrappedCaption(fieldBox(QStringLiteral("Check20")), Vesk::CustomFieldCaption(2));
}

void Form4::Check11_Click() {
    const bool on = Check11->isChecked();
    for (QCheckBox *box : FieldBoxes) box->setChecked(on);
}

void Form4::Command1_Click() {
    // A press while a pass runs ends that pass; the pass itself finishes the
    // ending once it sees the request.
    if (searching_) {
        stopRequested_ = true;
        return;
    }
    if (Text1->text().isEmpty()) return;
    const QString custom1 = Vesk::CustomFieldCaption(1);
    const QString custom2 = Vesk::CustomFieldCaption(2);
    setIndicator(true);
    QPointer<Form4> self(this);
    Form4Host host(this);
    List1->setEnabled(false);
    List1->clear();
    searching_ = true;
    stopRequested_ = false;

    const SearchEnd end = RunContactSearch(host, custom1, custom2, pauseEveryMs_);
    host.done();
    // Closed during the pass: the window may be gone already, and a closing window
    // is not written to.
    if (!self || closing_) return;
    searching_ = false;
    stopRequested_ = false;

    const bool finished = end == SearchEnd::Finished;
    List1->setEnabled(true);
    if (finished && List1->count() == 0) Vesk::ShowHint(QStringLiteral("No matching entries found."));
    setIndicator(false);
    Filterit();
    if (finished && List1->count() == 0)
        dialogs::MsgBox(QStringLiteral("No entries were found."), dialogs::vbOKOnly | dialogs::vbInformation,
                        QStringLiteral("No Entries Found"));
}

void Form4::Filterit() {
    const std::vector<SearchMatch> matches = Vesk::ListedRows<SearchMatch>(List1);
    // A list without a bare prefix line, as a search leaves it, is left alone.
    if (std::none_of(matches.begin(), matches.end(), [](const SearchMatch &m) { return IsBarePrefixLine(m.line); }))
        return;
    Vesk::FillRows(List1, ::books::Filterit(matches), MatchLine);
}

void Form4::Command2_Click() {
    List1->clear();
}

void Form4::Command3_Click() {
    close();
}

void Form4::Command4_Click() {
    // The list is a job of its own: pressed while another job prints, it is
    // refused, not printed into that job's pages.
    Vesk::PrintJobGuard guard;
    if (!guard.acquired()) return;
    printer::PrinterObject &p = printer::Printer();
    p.setFontName(List1->font().family());
    p.setFontSize(14.5);
    // A line too wide for the page (a long company, address or memo matched)
    // continues on the next line, within the page.
    Vesk::PrintFitted(p, QStringLiteral("Ruq Tavrel & K.I.V.: Search Results          ") +
                             clk::Format(clk::Today(), QStringLiteral("Long Date")));
    p.Print();
    p.Print();
    p.setFontSize(11.5);
    for (int i = 0; i < List1->count(); ++i) Vesk::PrintFitted(p, List1->item(i)->text());
    // Where the job went, or why it failed, reaches the status bar through the
    // printer's notices.
    p.EndDoc();
}

void Form4::Command5_Click() {
    help::ShowHelpContents(paths::JoinName(paths::ShareFolder(), QStringLiteral("\\help\\search.html")));
}

void Form4::List1_DblClick() {
    picked_ = false;
    const std::optional<SearchMatch> match = Vesk::RowOf<SearchMatch>(List1->currentItem());
    if (!match) return;

    book_.BookRequest = -1;
    if (match->book == u'W') book_.BookRequest = 0;
    if (match->book == u'Y') book_.BookRequest = 1;
    // The tab the contact list files the entry under, so a name that starts with
    // a blank reaches the "#" tab where it is listed; an entry the list files
    // nowhere asks for the "#" tab too.
    book_.LetterRequest = match->tab >= 0 ? match->tab : SymbolsTab;

    if (ContactListView *view = CurrentContactListView()) {
        view->clearContactList();
        LoadContactList(book_);
        view->clearSummary();
    }
    // The main window's request box: its handler shows the book and tab asked for.
    if (Vesk::MainWindowHost *main = Vesk::CurrentMainWindowHost()) main->flipRequestBox();

    picked_ = true;
    close();
}

void Form4::reject() {
    close();
}

void Form4::closeEvent(QCloseEvent *event) {
    if (!closing_) {
        closing_ = true;
        Form_Unload();
    }
    event->accept();
}

void Form4::Form_Unload() {
    if (picked_) {
        picked_ = false;
        return;
    }
    book_.CurrentTab = tabSave_;
    // The book switch sets the book file with the book, refills the list for the
    // restored tab and clears the summary.
    if (bookSave_ == 2)
        SwitchToWhitePages(book_);
    else
        SwitchToYellowPages(book_);
}

}  // namespace books
