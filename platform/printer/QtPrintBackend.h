#pragma once
// The real backends: the system's printers through Qt PrintSupport (CUPS), and
// PDF files written by PdfFile. Each page is drawn on the job's output as soon as the printer
// finishes it, so a job of any length holds one page in memory. A PDF is written
// under a temporary name beside its own and takes its name only when the job
// ends: an abandoned or failed job leaves no file behind.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <array>
#include <memory>
#include <vector>

#include "platform/files/DurableFile.h"
#include "platform/printer/Printer.h"

class QPagedPaintDevice;

namespace printer {

// Draws finished pages one after another on a paged device, in the printer's
// inches from the top-left corner of the printable area.
class PageDrawer {
public:
    // Starts on `target`; its first page is turned as `first`. "" or what went wrong.
    QString begin(QPagedPaintDevice &target, PageOrientation first);
    // Draws the next page; each page after the first starts a sheet of its own.
    QString draw(const PrintedPage &page, const std::vector<PrintFont> &fonts);
    QString end();
    // Stops drawing at once; what was drawn is left to the caller to discard.
    void abandon();

private:
    // A font of the job with the glyphs of the characters it has drawn.
    struct Glyph {
        quint32 index = 0;  // 0: not looked up yet, or none in the font
        double advance = 0;
        bool known = false;
    };
    struct Font {
        QFont font;
        QRawFont raw;
        double ascent = 0;  // dots from the top of a line to its baseline
        std::array<Glyph, 256> latin{};
        QHash<char16_t, Glyph> other;
    };
    Font &fontFor(size_t index, const std::vector<PrintFont> &fonts);
    // Lays the text out as glyphs of the font in glyphs_ and positions_, its
    // width in width_; false when a character needs shaping or a glyph of
    // another font.
    bool layOut(Font &font, QStringView text);
    void drawText(const Mark &mark, QStringView text, Font &font);
    // Draws text without tabs with its baseline's start at `at`; its width.
    double drawPiece(const Mark &mark, QStringView piece, Font &font, QPointF at);

    QPainter painter_;
    QPagedPaintDevice *target_ = nullptr;
    bool first_ = true;
    double scale_ = 1;  // device dots per font dot
    std::vector<std::unique_ptr<Font>> fonts_;
    int font_ = -1;   // the painter's font, for texts drawn as Qt shapes them
    int color_ = -1;  // the pen's colour as last set for a text
    std::vector<quint32> glyphs_;
    std::vector<QPointF> positions_;
    double width_ = 0;
    QGlyphRun run_;
    TabbedRuns runs_;  // where a text's pieces between tabs stand
};

// One job's output while it is printed: its pages are drawn as they come.
class JobOutput {
public:
    virtual ~JobOutput() = default;
    // "" or what went wrong.
    virtual QString draw(const PrintedPage &page, const std::vector<PrintFont> &fonts) = 0;
    // The job is complete: the output is delivered.
    virtual JobResult finish() = 0;
    // The job is abandoned: nothing of it remains.
    virtual void abandon() = 0;
};

// A PDF of the job's paper with a quarter-inch margin (a PdfFile), written beside `path`
// under a temporary name and moved to `path` by finish() (replacing a file there
// when `replace`, else under the next free name as FreePdfName gives). The
// temporary file is removed when the job is abandoned or fails. Null, with
// `error` set, when the folder cannot be made or the file not opened. The file
// goes to the disk through `calls`.
std::unique_ptr<JobOutput> OpenPdf(const Job &job, PageOrientation first, const QString &path, bool replace,
                                   QString &error, const files::DiskCalls &calls = files::SystemDiskCalls());

// A file name for a job printed when no printer is installed: in `folder`, not
// yet taken.
QString FreePdfName(const QString &folder);

// A backend that opens a job's output with its first finished page and draws
// every page on it as it is finished.
class DrawingBackend : public Backend {
public:
    ~DrawingBackend() override;
    void jobStarted(const Job &job) override;
    void pageFinished(int page, const PrintedPage &printed, const std::vector<PrintFont> &fonts) override;
    JobResult jobEnded(const Job &job) override;
    void jobDropped() override;
    void jobCancelled() override;

protected:
    // The output of a job whose first page is finished; null with `error` set
    // when it cannot be opened.
    virtual std::unique_ptr<JobOutput> open(const Job &job, PageOrientation first, QString &error) = 0;

private:
    void drop();
    Job job_;
    std::unique_ptr<JobOutput> output_;
    QString error_;  // why the job cannot be printed, once it is known
};

// Loads the system's print support (Qt's printer plugin and the print system's
// library, which take a noticeable while on a busy machine) on a thread of its
// own, so that the first print, printer list or print dialog does not hold the
// window while it loads. Called once, at the program's start.
void LoadSystemPrintingAside();
// Returns once that load has ended: at once when it has, or when it was never
// started. Every use of the system's printers waits for it first: the load is
// not safe beside another.
void SystemPrintingLoaded();

// Jobs go to the program's printer (the system default when none was chosen);
// to a PDF file when printing to a file, or when no printer is installed, in the
// user's documents folder.
class SystemBackend : public DrawingBackend {
public:
    QStringList printerNames() override;
    QString defaultPrinterName() override;
    QSizeF printableSize(const QString &deviceName, const QPageSize &paper, PageOrientation orientation) override;
    bool writesFile(const Job &job) override;

protected:
    std::unique_ptr<JobOutput> open(const Job &job, PageOrientation first, QString &error) override;

private:
    QHash<QString, QSizeF> sizes_;
};

// Every job becomes a PDF: at a fixed path (each job replaces the last), or under
// a fresh name in a folder. It offers no printers.
class PdfBackend : public DrawingBackend {
public:
    enum Mode { FixedFile, Folder };
    PdfBackend(const QString &path, Mode mode = FixedFile, const files::DiskCalls &calls = files::SystemDiskCalls())
        : path_(path), mode_(mode), calls_(calls) {}
    QStringList printerNames() override { return {}; }
    QString defaultPrinterName() override { return {}; }
    QSizeF printableSize(const QString &, const QPageSize &paper, PageOrientation orientation) override {
        return DefaultPrintableSize(paper, orientation);
    }
    bool writesFile(const Job &) override { return true; }

protected:
    std::unique_ptr<JobOutput> open(const Job &job, PageOrientation first, QString &error) override;

private:
    QString path_;
    Mode mode_;
    files::DiskCalls calls_;
};

}  // namespace printer
