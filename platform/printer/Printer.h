#pragma once
// The program's one printer, shaped like the VB Printer object the print routines
// were written against: a pen position in the current scale unit, a font and a
// colour that stay set from one job to the next, Print / Line / NewPage / EndDoc /
// KillDoc, and the Printers collection.
//
// A job's pages are handed to a backend one by one as the printer finishes them;
// the printer keeps only the page it is printing, and the real backends draw each
// page on the output at once. An abandoned job (KillDoc) leaves nothing on a
// device or in a file, and a job that printed nothing is never sent.
// Positions are kept in inches from the top-left corner of the printable area,
// whatever the scale unit.
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace printer {

enum PageOrientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

enum ScaleUnit : int {
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,  // device dots, taken as 1/600 inch
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

// A font of a job: the printed texts name it by its place in the job's font table.
struct PrintFont {
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inches
    int color = 0;
    double width = 1.0 / 600;  // inches
};

// One text or line of a printed page.
struct Mark {
    enum Kind : unsigned char { Text, Line };
    Kind kind = Text;
    bool rightToLeft = false;  // a text laid out as a right-to-left paragraph (PrinterObject::Print)
    unsigned short font = 0;   // a text's font in the job's table
    unsigned start = 0;        // a text's characters in the page's text
    unsigned length = 0;
    double x = 0, y = 0;  // a text's top-left corner, inches
    LineItem line;        // a line
};

// A finished page as the printer hands it over: its marks in the order they were
// printed, every text's characters in one buffer.
struct PrintedPage {
    PageOrientation orientation = vbPRORPortrait;
    std::vector<Mark> marks;
    std::u16string text;
    QStringView textOf(const Mark &m) const { return QStringView(text.data() + m.start, qsizetype(m.length)); }
    void clear() {
        marks.clear();
        text.clear();
    }
};

// A job as it starts, and its font table as it ends.
struct Job {
    QString deviceName;  // the program's printer when the job began ("" = the default)
    QString outputFile;  // printing to a file: the PDF to write
    QPageSize paper;
    std::vector<PrintFont> fonts;
};

// One printed text spelled out: what a recorder keeps.
struct TextItem {
    double x = 0, y = 0;  // inches; y is the top of the line
    QString text;         // one line, no line breaks
    QString fontName;
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    int color = 0;  // r + 256 g + 65536 b
    bool rightToLeft = false;
};

// A text as it is printed, its characters and font borrowed from the printer.
struct TextRef {
    double x = 0, y = 0;
    QStringView text;
    const PrintFont *font = nullptr;
    int color = 0;
    bool rightToLeft = false;
    TextItem item() const;
};

using PageItem = std::variant<TextItem, LineItem>;

struct Page {
    PageOrientation orientation = vbPRORPortrait;
    std::vector<PageItem> items;
};

// A job spelled out page by page: what a recorder keeps of the jobs it was sent.
struct Document {
    QString deviceName;
    QString outputFile;
    QPageSize paper;
    std::vector<Page> pages;
};
// A finished page spelled out.
Page Expand(const PrintedPage &page, const std::vector<PrintFont> &fonts);

// What became of a job handed over at EndDoc.
struct JobResult {
    bool sent = false;   // a document went to a printer or a file
    QString outputFile;  // the PDF written, when the job went to a file
    QString error;       // why it could not be printed, in words for a person
};

// A job's output is built and written at its end on the thread the program's
// windows run on, and so are its pages unless another thread prints them
// (PrintingAside, below). While a job holds the window's thread the
// printer lets the program's events run, at most kEventPace milliseconds of a
// steady clock apart, so that the window answers its user all through a job of
// any length; a click on the printer icon among them abandons the job (KillDoc)
// at whatever stage it is. The pace is one millisecond, so that a click waits
// as little as may be for the job's next look at the events: running them when
// none are waiting costs a few microseconds.
inline constexpr int kEventPace = 1;
// Lets the events run once kEventPace has passed since they last ran, or at
// once when `now`; with no application it does nothing, and on another thread
// it only carries out a kill asked for meanwhile (PrintingAside).
// False when the job being printed or handed over has been abandoned.
bool AnswerEvents(bool now = false);
// True while AnswerEvents lets the events run: a print command given then
// would print into the job under way.
bool AnsweringEvents();

// Held on the window's thread while another thread prints the open job (a
// report's pages), the window's thread answering its events meanwhile: the
// printer is then that thread's alone. A KillDoc given on the window's thread
// meanwhile is asked of the printing thread, which carries it out at its next
// output call (AnswerEvents); JobCancelled tells it at once. A kill still asked
// when the printing thread has ended is carried out as this ends.
class PrintingAside {
public:
    PrintingAside();
    ~PrintingAside();
    PrintingAside(const PrintingAside &) = delete;
    PrintingAside &operator=(const PrintingAside &) = delete;
};

// Where jobs go. The printer object does the layout; a backend lists the devices,
// tells the printable area and delivers finished jobs. It is told of a job as it
// is printed: its start, each page's start and each text and line, each page when
// it is finished, and the job's end, its dropping or its cancelling.
class Backend {
public:
    virtual ~Backend() = default;
    // Installed printers in the system's order.
    virtual QStringList printerNames() = 0;
    // The system's default printer; "" when none is installed.
    virtual QString defaultPrinterName() = 0;
    // Size in inches of the printable area of a page.
    virtual QSizeF printableSize(const QString &deviceName, const QPageSize &paper, PageOrientation orientation) = 0;
    // True when the job will be written to a file rather than sent to a printer.
    virtual bool writesFile(const Job &job) { return !job.outputFile.isEmpty(); }

    virtual void jobStarted(const Job & /*job*/) {}
    virtual void pageStarted(int /*page*/, PageOrientation) {}
    virtual void textPrinted(int /*page*/, const TextRef &) {}
    virtual void linePrinted(int /*page*/, const LineItem &) {}
    // A page is finished (a page left empty at the end of a job is not), its
    // texts' fonts in `fonts`, the job's table so far. The page is the printer's,
    // and is reused once this returns.
    virtual void pageFinished(int /*page*/, const PrintedPage &, const std::vector<PrintFont> & /*fonts*/) {}
    // The job ended with output on the pages finished: deliver them. A backend
    // that takes long lets the events run meanwhile (AnswerEvents); once they
    // abandon the job it delivers nothing and returns a result not sent.
    virtual JobResult jobEnded(const Job &job) = 0;
    // The job ended with nothing printed: nothing is delivered.
    virtual void jobDropped() {}
    // The job was abandoned (KillDoc): nothing is delivered.
    virtual void jobCancelled() {}
};

// Installs a backend and returns the previous one; nullptr restores the system
// backend. The printer's own state (font, colour, orientation) is kept.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// The font used for printing and for measuring: sized in a 7200-dots-per-inch
// space (100 pixels to the point) without hinting, so fractional point sizes hold
// and measurements do not depend on the screen.
inline constexpr double kFontDotsPerInch = 7200.0;
QFont MakePrintFont(const QString &name, double size, bool bold, bool italic);
// True when the name, or a substitute of it, is an installed font family that
// prints: one with outlines, not only bitmaps.
bool FontExists(const QString &name);

// Tab stops of printed text: every 8 average character widths of the font (the
// width of an "x"), counted from the left edge of the printable area, as text
// printers have always set them. A tab moves on to the first stop after the
// position it stands at. Distances are in the font's dots.
double TabStopDistance(const QFontMetricsF &metrics);
// The stop a tab at `x` moves on to, x in the font's dots from the left edge of
// the printable area, `stop` the distance between stops.
inline double NextTabStop(double x, double stop) {
    return (std::floor(x / stop + 1e-9) + 1) * stop;
}
// Calls piece(run, x) for each run of `line` between tabs that is not empty, x
// its left edge; `x` is where the line starts, `stop` the distance between tab
// stops and width(run) a run's width, as it prints (PrintedAdvances). Returns
// where the line ends.
template <class Width, class Piece>
double ForEachTabbedRun(QStringView line, double x, double stop, Width &&width, Piece &&piece) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(u'\t', from);
        const QStringView run = line.mid(from, (tab < 0 ? line.size() : tab) - from);
        if (!run.isEmpty()) {
            piece(run, x);
            x += width(run);
        }
        if (tab < 0) return x;
        x = NextTabStop(x, stop);
        from = tab + 1;
    }
}

// Where the runs between tabs of a printed line stand. A line's runs stand
// one after another from its start, a tab moving on to the next stop. A
// right-to-left line that holds a tab counts its stops from its start as well
// and runs from its right end: each run stands as far left of that end as it
// stands after the line's start, each laid out right to left, and the line
// stands from where the printer put it.
class TabbedRuns {
public:
    // Takes the measure of `line`, which starts at `left`, when it runs right to
    // left and holds a tab: `width(run)` tells the width of a run that is not
    // empty, `stop()` the distance between stops (none when 0), asked once.
    template <class Width, class Stop>
    void measure(QStringView line, bool rightToLeft, double left, Width &&width, Stop &&stop) {
        widths_.clear();
        if (!rightToLeft || !line.contains(u'\t')) return;
        const double distance = stop();
        double x = left;
        for (qsizetype from = 0;;) {
            const qsizetype tab = line.indexOf(u'\t', from);
            const QStringView run = line.mid(from, (tab < 0 ? line.size() : tab) - from);
            const double w = run.isEmpty() ? 0 : width(run);
            widths_.push_back(w);
            x += w;
            if (tab < 0) break;
            if (distance > 0) x = NextTabStop(x, distance);
            from = tab + 1;
        }
        left_ = left;
        end_ = x;
    }
    // The left edge of the line's run `index` (counted from 0, empty runs
    // too), which stands at `x` were the line's runs one after another.
    double at(size_t index, double x) const { return index < widths_.size() ? left_ + end_ - x - widths_[index] : x; }

private:
    std::vector<double> widths_;  // of a line measured, each run's; else empty
    double left_ = 0, end_ = 0;   // where it starts and ends
};

// What the user is told of the printer's work: a job begins (what was told of
// the last one is over), a job or run was written to files, or a job failed.
struct PrintNotice {
    enum Kind { Started, Written, Failed };
    Kind kind = Started;
    QStringList files;  // Written: the files, full paths
    QString message;    // Failed: why, in words for a person
    QString leftOut;    // Written: what a stop left out of the run, in words for a person
};
// The shell points this at its status bar.
void SetNoticeSink(std::function<void(const PrintNotice &notice)> sink);

// `path` when no file has that name, else the first "name (2).pdf", "name
// (3).pdf" ... beside it that is free.
QString UnusedFileName(const QString &path);

class PrinterObject;

// The direction a paragraph runs in, as the screen lays out a paragraph whose
// text sets it: right to left when its first strong letter is a right-to-left
// one (Hebrew, Arabic), else left to right, a paragraph without one too.
bool RunsRightToLeft(QStringView paragraph);

// Whether any paragraph of `text` can run right to left: it holds a letter or
// mark that runs right to left. Without one, every line of it runs left to
// right by its own text.
bool HoldsRightToLeft(QStringView text);

// The paragraphs of a text as typed, whose lines are printed in order with
// line breaks put in where a line was too long for its room (common/
// LineBreaks.h, or a cut every so many characters): each line printed through
// Print runs in the direction of the paragraph of the typed text it stands in,
// so that all the lines of a long paragraph run its way, those whose own first
// letter runs the other way too. The typed text outlives the object.
class Paragraphs {
public:
    explicit Paragraphs(QStringView typed) : typed_(typed) {}
    // PrinterObject::Print of the typed text's next lines, with line breaks put
    // in; its own line breaks between them printed or left out.
    void Print(PrinterObject &p, std::initializer_list<QStringView> pieces, bool endLine = true);

private:
    friend class PrinterObject;
    // The direction of the paragraph `line` stands in, when `line` is the typed
    // text's next characters, its line breaks before them left out: then the
    // text after it is next. Else the direction of `line` itself.
    bool rightToLeft(QStringView line);

    QStringView typed_;
    qsizetype next_ = 0;                 // the typed text's next character
    qsizetype from_ = 0, to_ = -1;       // the paragraph last found
    bool paragraphRightToLeft_ = false;  // its direction
};

class PrinterObject {
public:
    PrinterObject();

    // Read and set between jobs; a change during a job applies from its next page.
    PageOrientation Orientation() const { return orientation_; }
    void setOrientation(int orientation);

    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    // Inches in one unit of the current scale.
    double InchesPerUnit() const { return unit(); }

    QString FontName() const { return fontName_; }
    // An unknown font is refused and the current one kept; false then.
    bool setFontName(const QString &name);
    double FontSize() const { return fontSize_; }
    bool setFontSize(double size);
    bool FontBold() const { return bold_; }
    void setFontBold(bool on) { bold_ = on; }
    bool FontItalic() const { return italic_; }
    void setFontItalic(bool on) { italic_ = on; }
    int ForeColor() const { return foreColor_; }
    void setForeColor(int color) { foreColor_ = color; }
    // Width of lines in device dots (1/600 inch); at least 1.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int dots) { drawWidth_ = dots < 1 ? 1 : dots; }

    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Printable area of the page in the current scale unit.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Prints the pieces joined, from the current position. Each line break in the
    // text starts a new line at the left edge; after the last line the position
    // moves to the left edge one line lower (without `endLine` it stays after the
    // text instead). A line that would run past the bottom of the page goes to a
    // new page.
    // Each line runs in the direction of its paragraph (RunsRightToLeft), here
    // the line itself; Paragraphs::Print gives the paragraphs of a text whose
    // lines were broken to fit. A line of a right-to-left paragraph is laid out
    // right to left, in the bidirectional order the screen gives it (runs of
    // left-to-right letters within it left to right), and leaves out the blanks
    // it ends with: they would stand at its left end, where the screen shows
    // none. A line still stands from the current x, as wide as TextWidth tells.
    void Print(const QString &text = QString(), bool endLine = true);
    void Print(std::initializer_list<QStringView> pieces, bool endLine = true);

    // Height of the text's lines together (one line for ""), and the width of its
    // widest line, in the current font and scale unit.
    double TextHeight(const QString &text) const;
    double TextWidth(const QString &text) const;

    // Line (x1, y1)-(x2, y2) in a colour (the fore colour when none is given); the
    // position ends at (x2, y2).
    void Line(double x1, double y1, double x2, double y2, int color = -1);

    void NewPage();
    // Hands the job to the device. An empty or abandoned job sends nothing, and
    // an empty last page (EndDoc straight after NewPage) is not printed.
    JobResult EndDoc();
    // Abandons the job: nothing of it reaches the device, and output is ignored
    // until EndDoc. With no job begun there is nothing to abandon. While the job
    // is handed over (EndDoc, EndRun) it is abandoned too, as long as nothing of
    // it has been delivered. The backend is told once the work it is doing on
    // the job returns: the events that ask for this run inside that work.
    void KillDoc();

    // 0 when no job is open, else the page of the job being printed.
    int Page() const { return jobOpen_ ? pageNumber_ - firstPage_ + 1 : 0; }
    bool JobOpen() const { return jobOpen_; }
    bool JobCancelled() const;
    // True while EndDoc or EndRun hands a job to the device (its file is built
    // and written): no other job may start meanwhile.
    bool HandingOver() const { return handingOver_; }

    // The device jobs go to; "" means the system's default printer, or a PDF file
    // when none is installed.
    QString DeviceName() const;
    // Chooses the program's printer as VB's Set Printer did: the new device starts
    // from its defaults (font, colour, scale, orientation). False for a name that
    // is not installed, and while a job is open.
    bool setDevice(const QString &deviceName);

    QPageSize PaperSize() const { return paper_; }
    void setPaperSize(const QPageSize &paper) { paper_ = paper; }

    // Printing to a file: jobs are written as PDF to this path until it is set
    // back to "". The path is the user's choice, so the first job written there
    // replaces a file of that name; after that each job goes to the first free
    // name beside it (UnusedFileName), so nothing printed is replaced unasked.
    QString OutputFileName() const { return outputFile_; }
    void setOutputFileName(const QString &path) {
        outputFile_ = path;
        mayReplace_ = !path.isEmpty();
    }

    // The jobs printed between BeginRun and EndRun are one command of the user's.
    // Where they go to a file they are gathered into one file, each job starting
    // on a page of its own, written when the run ends; to a printer each job
    // stays a job of its own. Runs nest: the outermost counts. Abandoning a job
    // (KillDoc) abandons the file gathered so far; a later job of the run starts
    // a new one. EndRun tells what became of the gathered file.
    void BeginRun() { ++runDepth_; }
    JobResult EndRun();
    // What a stop left out of the run under way (the jobs it did not print), in
    // words for a person: the notice of the run's file says it. The run's end
    // clears it.
    void setLeftOutOfRun(const QString &words) { leftOut_ = words; }

    // Back to the state of a fresh program (tests).
    void resetToDefaults();

private:
    friend class Paragraphs;
    double unit() const;  // inches per scale unit
    QSizeF printable() const;
    void beginOutput();
    void startPage();
    void openPage();
    // Tells the notice sink what became of a job or run handed over.
    void handedOver(const JobResult &result, const QString &leftOut = {});
    // Starts a printed line at the current position, on a new page when it does
    // not fit; false when the job was abandoned.
    bool beginLine(double height);
    void endText(size_t start);
    unsigned short currentFont();
    // Runs `work`, a call into the backend on the job, holding back what a
    // KillDoc from the events it lets run tells the backend until it returns.
    template <class Work>
    void inBackend(Work &&work);
    // The job's end handed to the backend, its events answered meanwhile.
    JobResult handOver();
    // True, and logged, for output that the events answered during a hand-over
    // give: the printer is busy with the job it hands over.
    bool refusedWhileHandingOver() const;
    // What KillDoc drops of the job, and the backend told.
    void dropJob();

    PageOrientation orientation_ = vbPRORPortrait;
    int scaleMode_ = vbTwips;
    QString fontName_;
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    int foreColor_ = 0;
    int drawWidth_ = 1;
    Paragraphs *paragraphs_ = nullptr;  // those of the text Paragraphs::Print prints
    double x_ = 0, y_ = 0;              // inches
    double pageHeight_ = 0;             // printable height of the page being printed, inches
    QString device_;
    QPageSize paper_{QPageSize::Letter};
    QString outputFile_;
    bool mayReplace_ = false;  // no job has written outputFile_ since the user chose it

    int runDepth_ = 0;
    bool gathering_ = false;     // a run's jobs go to one file: the backend's job spans them
    bool runHasOutput_ = false;  // a job of the gathered run was printed
    QString leftOut_;            // what a stop left out of the run
    int firstPage_ = 1;          // the first page of the job being printed

    bool jobOpen_ = false;
    bool killed_ = false;
    bool inBackend_ = false;    // a call into the backend on the job is under way
    bool killPending_ = false;  // KillDoc came during it: the backend is told after
    bool handingOver_ = false;
    bool hasOutput_ = false;
    Job job_;
    PrintedPage page_;  // the page being printed
    int pageNumber_ = 0;
    int font_ = -1;                   // the last font used in the job's table
    mutable QSizeF jobPrintable_[2];  // the job's printable area, portrait and landscape
};

// The program's printer.
PrinterObject &Printer();

// One run of the program's printer for the life of the object.
class PrintRun {
public:
    PrintRun() { Printer().BeginRun(); }
    ~PrintRun() { Printer().EndRun(); }
    PrintRun(const PrintRun &) = delete;
    PrintRun &operator=(const PrintRun &) = delete;
};

// The Printers collection: the installed printers by device name, in the
// system's order.
struct PrinterDevice {
    QString DeviceName;
};
std::vector<PrinterDevice> Printers();

// The default page of the PDF and recording backends: Letter with a quarter-inch
// unprintable margin, as common office printers have.
inline constexpr double kDefaultMargin = 0.25;
QSizeF DefaultPrintableSize(const QPageSize &paper, PageOrientation orientation);

}  // namespace printer
