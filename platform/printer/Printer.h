#pragma once
// The program's one printer, shaped like the VB Printer object the print routines
// were written against: a pen position in the current scale unit, a font and a
// colour that stay set from one job to the next, Print / Line / NewPage / EndDoc /
// KillDoc, and the Printers collection.
//
// Output is kept in memory until EndDoc and only then handed to a backend, so an
// abandoned job (KillDoc) never reaches a device, and a job that printed nothing
// is never sent. Positions are kept in inches from the top-left corner of the
// printable area, whatever the scale unit.
#include <QFont>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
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

struct TextItem {
    double x = 0, y = 0;  // inches; y is the top of the line
    QString text;         // one line, no line breaks
    QString fontName;
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    int color = 0;  // r + 256 g + 65536 b
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inches
    int color = 0;
    double width = 1.0 / 600;  // inches
};

using PageItem = std::variant<TextItem, LineItem>;

struct Page {
    PageOrientation orientation = vbPRORPortrait;
    std::vector<PageItem> items;
};

struct Document {
    QString deviceName;  // the program's printer when the job began ("" = the default)
    QString outputFile;  // printing to a file: the PDF to write
    QPageSize paper;
    std::vector<Page> pages;
};

// What became of a job handed over at EndDoc.
struct JobResult {
    bool sent = false;   // a document went to a printer or a file
    QString outputFile;  // the PDF written, when the job went to a file
    QString error;       // why it could not be printed, in words for a person
};

// Where jobs go. The printer object does the layout; a backend lists the devices,
// tells the printable area and delivers finished documents. The page and item
// notices let a recorder see the job as it is built.
class Backend {
public:
    virtual ~Backend() = default;
    // Installed printers in the system's order.
    virtual QStringList printerNames() = 0;
    // The system's default printer; "" when none is installed.
    virtual QString defaultPrinterName() = 0;
    // Size in inches of the printable area of a page.
    virtual QSizeF printableSize(const QString &deviceName, const QPageSize &paper, PageOrientation orientation) = 0;
    // Delivers a finished, non-empty document.
    virtual JobResult send(const Document &document) = 0;

    virtual void jobStarted() {}
    virtual void pageStarted(int /*page*/, PageOrientation) {}
    virtual void textPrinted(int /*page*/, const TextItem &) {}
    virtual void linePrinted(int /*page*/, const LineItem &) {}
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
// True when the name, or a substitute of it, is an installed font family.
bool FontExists(const QString &name);

// Told where a job went when it went to a file, and of jobs that failed; the
// shell points this at its status bar.
void SetNoticeSink(std::function<void(const QString &message)> sink);

class PrinterObject {
public:
    PrinterObject();

    // Read and set between jobs; a change during a job applies from its next page.
    PageOrientation Orientation() const { return orientation_; }
    void setOrientation(int orientation);

    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);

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
    void Print(const QString &text = QString(), bool endLine = true);
    void Print(std::initializer_list<QString> pieces, bool endLine = true);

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
    // until EndDoc. With no job begun there is nothing to abandon.
    void KillDoc();

    // 0 when no job is open, else the page being printed.
    int Page() const { return jobOpen_ ? static_cast<int>(document_.pages.size()) : 0; }
    bool JobOpen() const { return jobOpen_; }
    bool JobCancelled() const { return killed_; }

    // The device jobs go to; "" means the system's default printer, or a PDF file
    // when none is installed.
    QString DeviceName() const;
    // Chooses the program's printer as VB's Set Printer did: the new device starts
    // from its defaults (font, colour, scale, orientation). False for a name that
    // is not installed, and while a job is open.
    bool setDevice(const QString &deviceName);

    QPageSize PaperSize() const { return paper_; }
    void setPaperSize(const QPageSize &paper) { paper_ = paper; }

    // Printing to a file: every job is written as a PDF to this path until it is
    // set back to "".
    QString OutputFileName() const { return outputFile_; }
    void setOutputFileName(const QString &path) { outputFile_ = path; }

    // Back to the state of a fresh program (tests).
    void resetToDefaults();

private:
    double unit() const;  // inches per scale unit
    QSizeF printable() const;
    void beginOutput();
    void startPage();
    void printLine(const QString &line, double height);

    PageOrientation orientation_ = vbPRORPortrait;
    int scaleMode_ = vbTwips;
    QString fontName_;
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    int foreColor_ = 0;
    int drawWidth_ = 1;
    double x_ = 0, y_ = 0;   // inches
    double pageHeight_ = 0;  // printable height of the page being printed, inches
    QString device_;
    QPageSize paper_{QPageSize::Letter};
    QString outputFile_;

    bool jobOpen_ = false;
    bool killed_ = false;
    bool hasOutput_ = false;
    Document document_;
};

// The program's printer.
PrinterObject &Printer();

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
