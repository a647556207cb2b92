#include "platform/printer/QtPrintBackend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/files/DurableFile.h"
#include "platform/fonts/Colors.h"
#include "platform/printer/PdfFile.h"
#include "platform/printer/PrinterLog.h"

namespace printer {
namespace {

QColor toColor(int value) {
    // System colour values (high bit set) have no meaning on paper: black.
    if (value < 0 || value > 0xFFFFFF) return Qt::black;
    return colors::FromBgr(static_cast<quint32>(value));
}

QPageLayout::Orientation toQt(PageOrientation o) {
    return o == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A text's characters without a copy; the page outlives the call that draws it.
QString borrowed(QStringView text) {
    return QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16()), text.size());
}

// Qt's PDF engine compresses every page through two buffers of 16 MB, of which a
// page touches a few kilobytes. With the C library's default of giving large
// freed blocks back to the system, each page maps them anew and the kernel's
// work is most of a page's cost; kept in the heap they are reused page after
// page, and only the pages touched are ever resident.
void keepLargeBlocks() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)kept;
#endif
}

}  // namespace

// ---------------------------------------------------------------------------

QString PageDrawer::begin(QPagedPaintDevice &target, PageOrientation first) {
    keepLargeBlocks();
    target_ = &target;
    first_ = true;
    fonts_.clear();
    target.setPageOrientation(toQt(first));
    if (!painter_.begin(&target)) return QStringLiteral("The printer could not start the job.");
    scale_ = target.logicalDpiX() / kFontDotsPerInch;
    return {};
}

PageDrawer::Font &PageDrawer::fontFor(size_t index, const std::vector<PrintFont> &fonts) {
    // The job's font table only grows: each font is made once, when first drawn.
    while (fonts_.size() <= index) {
        const PrintFont &f = fonts[fonts_.size()];
        auto made = std::make_unique<Font>();
        made->font = MakePrintFont(f.name, f.size, f.bold, f.italic);
        made->raw = QRawFont::fromFont(made->font);
        const QFontMetricsF metrics(made->font);
        made->ascent = metrics.ascent();
        fonts_.push_back(std::move(made));
    }
    return *fonts_[index];
}

bool PageDrawer::layOut(Font &font, QStringView text) {
    if (!font.raw.isValid()) return false;
    glyphs_.resize(static_cast<size_t>(text.size()));
    positions_.resize(static_cast<size_t>(text.size()));
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Marks that combine, scripts that join or run right to left, and
        // characters beyond the basic plane are shaped by Qt.
        if (c >= 0x0300 && (c < 0x0370 || c >= 0x0590)) return false;
        Glyph &g = c < 0x100 ? font.latin[c] : font.other[c];
        if (!g.known) {
            const QChar ch(c);
            int n = 1;
            if (!font.raw.glyphIndexesForChars(&ch, 1, &g.index, &n) || n != 1) g.index = 0;
            if (g.index != 0) {
                QPointF advance;
                font.raw.advancesForGlyphIndexes(&g.index, &advance, 1);
                g.advance = advance.x();
            }
            g.known = true;
        }
        // A character the font lacks is drawn by Qt in a font that has it.
        if (g.index == 0) return false;
        glyphs_[static_cast<size_t>(i)] = g.index;
        positions_[static_cast<size_t>(i)] = QPointF(x, 0);
        x += g.advance;
    }
    width_ = x;
    return true;
}

void PageDrawer::drawText(const Mark &mark, QStringView text, Font &font) {
    const double left = mark.x * kFontDotsPerInch, baseline = mark.y * kFontDotsPerInch + font.ascent;
    // Each piece between tabs from where the one before ended; a tab moves on to
    // the printer's next tab stop, as the layout measured it. The pieces of a
    // right-to-left line that holds a tab stand mirrored (TabbedRuns).
    double stop = -1;  // measured at the first tab
    const auto tabStop = [&] {
        if (stop < 0) stop = TabStopDistance(QFontMetricsF(font.font));
        return stop;
    };
    runs_.measure(
        text, mark.rightToLeft, left,
        [&](QStringView piece) { return QFontMetricsF(font.font).horizontalAdvance(borrowed(piece)); }, tabStop);
    double x = left;
    qsizetype from = 0;
    for (size_t index = 0;; ++index) {
        const qsizetype tab = text.indexOf(u'\t', from);
        const QStringView piece = text.mid(from, (tab < 0 ? text.size() : tab) - from);
        if (!piece.isEmpty()) x += drawPiece(mark, piece, font, QPointF(runs_.at(index, x), baseline));
        if (tab < 0) break;
        if (tabStop() > 0) x = NextTabStop(x, tabStop());
        from = tab + 1;
    }
}

double PageDrawer::drawPiece(const Mark &mark, QStringView piece, Font &font, QPointF at) {
    // A plain text is drawn from the font's glyphs, looked up once a job; a
    // right-to-left line as Qt lays it out, which sets a full stop or a blank
    // at a Latin word's end on its left.
    if (!mark.rightToLeft && layOut(font, piece)) {
        run_.setRawFont(font.raw);
        run_.setRawData(glyphs_.data(), positions_.data(), static_cast<int>(glyphs_.size()));
        painter_.drawGlyphRun(at, run_);
        return width_;
    }
    if (font_ != mark.font) {
        painter_.setFont(font.font);
        font_ = mark.font;
    }
    const QString chars = borrowed(piece);
    // A right-to-left line's paragraph runs right to left from where it starts.
    painter_.setLayoutDirection(mark.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter_.drawText(at, chars);
    return QFontMetricsF(font.font).horizontalAdvance(chars);
}

QString PageDrawer::draw(const PrintedPage &page, const std::vector<PrintFont> &fonts) {
    if (!painter_.isActive()) return QStringLiteral("The printer could not start the job.");
    if (!first_) {
        target_->setPageOrientation(toQt(page.orientation));
        if (!target_->newPage()) return QStringLiteral("The printer could not start a new page.");
    }
    first_ = false;
    painter_.resetTransform();
    if (scale_ != 1) painter_.scale(scale_, scale_);
    font_ = -1;
    color_ = -1;
    for (const Mark &mark : page.marks) {
        if (mark.kind == Mark::Text) {
            if (mark.length == 0 || mark.font >= fonts.size()) continue;
            if (mark.line.color != color_) {
                painter_.setPen(toColor(mark.line.color));
                color_ = mark.line.color;
            }
            drawText(mark, page.textOf(mark), fontFor(mark.font, fonts));
        } else {
            const LineItem &line = mark.line;
            QPen pen(toColor(line.color));
            pen.setWidthF(line.width * kFontDotsPerInch);
            painter_.setPen(pen);
            color_ = -1;
            painter_.drawLine(QPointF(line.x1, line.y1) * kFontDotsPerInch,
                              QPointF(line.x2, line.y2) * kFontDotsPerInch);
        }
    }
    return {};
}

QString PageDrawer::end() {
    if (!painter_.isActive()) return QStringLiteral("The printer could not start the job.");
    if (!painter_.end()) return QStringLiteral("The printer could not finish the job.");
    return {};
}

void PageDrawer::abandon() {
    if (painter_.isActive()) painter_.end();
}

// ---------------------------------------------------------------------------

namespace {

class PdfOutput : public JobOutput {
public:
    PdfOutput(const QString &path, bool replace, const files::DiskCalls &calls)
        : path_(path), replace_(replace), calls_(calls) {}
    ~PdfOutput() override { abandon(); }

    QString open(const Job &job, PageOrientation) {
        // The folder the program chose for a file of its own naming is made;
        // one the user named is theirs, and missing is told as with any file.
        if (!replace_) QDir().mkpath(QFileInfo(path_).absolutePath());
        // Hidden and not named as a PDF while it is written; in place under its
        // name only once the whole file is on the disk. Should the program be
        // killed while it prints, the next file written into the folder removes
        // it. A file the user made read-only is not printed over; one kept under
        // the name is never touched anyway.
        file_ = std::make_unique<files::Replacement>(
            path_, files::Replacement::Link::Replace,
            replace_ ? files::Replacement::ReadOnly::Refuse : files::Replacement::ReadOnly::Replace, calls_);
        if (!file_->open()) return failed();
        // While the file waits for its pages and is finished, the window
        // answers its user; a click on the printer icon then abandons it.
        if (!pdf_.begin(file_->handle(), job.paper, kDefaultMargin, [] { return AnswerEvents(true); })) return failed();
        return {};
    }

    QString draw(const PrintedPage &page, const std::vector<PrintFont> &fonts) override {
        if (!pdf_.page(page, fonts)) return failed();
        return {};
    }

    JobResult finish() override {
        JobResult result;
        if (!pdf_.finish()) {
            if (!pdf_.stopped()) result.error = failed();
            abandon();
            return result;
        }
        // The file's bytes go to the disk, then the file is put in place and its
        // folder goes to the disk: the longest waits of a job's end on a busy
        // disk, each on a thread of its own while the window answers its user.
        int error = 0;
        aside([&, fd = file_->handle()] { error = calls_.fdatasync(fd) == 0 ? 0 : errno; });
        if (error != 0) {
            result.error = notPrinted(files::Reason(error));
            abandon();
            return result;
        }
        // Abandoned while the bytes went to the disk: nothing is put in place.
        if (!AnswerEvents(true)) {
            abandon();
            return result;
        }
        // Once it is being put in place the job is delivered: a click on the
        // printer icon meanwhile comes too late.
        QString target = path_;
        bool placed = false;
        aside([&] {
            placed =
                file_->commit(replace_ ? files::Replacement::Existing::Replace : files::Replacement::Existing::Keep);
            // A file that appeared under the name meanwhile is kept: the new one
            // takes a free name.
            for (int tries = 0; !placed && !replace_ && tries < 100 && file_->result().error == EEXIST; ++tries) {
                target = FreePdfName(QFileInfo(path_).absolutePath());
                placed = file_->commitAs(target, files::Replacement::Existing::Keep);
            }
        });
        // Written under its name and on the disk with its folder, or not at all.
        if (!placed) {
            result.error = failed();
            return result;
        }
        result.sent = true;
        result.outputFile = target;
        return result;
    }

    void abandon() override {
        file_.reset();  // removes the temporary file
    }

private:
    // Runs `work` on a thread of its own, answering the events every kEventPace
    // ms meanwhile, and returns once it is done.
    static void aside(const std::function<void()> &work) {
        std::future<void> done = std::async(std::launch::async, work);
        while (done.wait_for(std::chrono::milliseconds(kEventPace)) != std::future_status::ready) AnswerEvents(true);
        done.get();
    }

    QString failed() const {
        QString why = pdf_.error();
        if (why.isEmpty() && file_ && !file_->result().ok) why = file_->result().reason;
        if (why.isEmpty()) return QStringLiteral("Could not print to the file %1.").arg(path_);
        return notPrinted(why);
    }

    // The job's words for a file not printed to, ending as every failed write's
    // message does: why, and whether the file there before is unchanged.
    QString notPrinted(const QString &why) const {
        return QStringLiteral("Could not print to the file %1: %2")
            .arg(path_, files::NotWrittenBecause(why, file_ && file_->fileKept()));
    }

    QString path_;
    bool replace_;
    files::DiskCalls calls_;
    std::unique_ptr<files::Replacement> file_;
    PdfFile pdf_;
};

class DeviceOutput : public JobOutput {
public:
    explicit DeviceOutput(const QString &name)
        : name_(name), target_(QPrinterInfo::printerInfo(name), QPrinter::HighResolution) {}
    ~DeviceOutput() override { abandon(); }

    QString open(const Job &job, PageOrientation first) {
        target_.setPageSize(job.paper);
        target_.setDocName(QStringLiteral("Dorvane"));
        target_.setFullPage(false);
        const QString error = drawer_.begin(target_, first);
        return error.isEmpty() ? error : failed(error);
    }
    QString draw(const PrintedPage &page, const std::vector<PrintFont> &fonts) override {
        const QString error = drawer_.draw(page, fonts);
        return error.isEmpty() ? error : failed(error);
    }
    JobResult finish() override {
        JobResult result;
        const QString error = drawer_.end();
        done_ = true;
        if (!error.isEmpty()) {
            result.error = failed(error);
            return result;
        }
        result.sent = true;
        return result;
    }
    void abandon() override {
        if (done_) return;
        done_ = true;
        target_.abort();
        drawer_.abandon();
    }

private:
    QString failed(const QString &error) const { return QStringLiteral("Could not print on %1: %2").arg(name_, error); }

    QString name_;
    QPrinter target_;
    PageDrawer drawer_;
    bool done_ = false;
};

}  // namespace

std::unique_ptr<JobOutput> OpenPdf(const Job &job, PageOrientation first, const QString &path, bool replace,
                                   QString &error, const files::DiskCalls &calls) {
    auto out = std::make_unique<PdfOutput>(path, replace, calls);
    error = out->open(job, first);
    if (!error.isEmpty()) return nullptr;
    return out;
}

QString FreePdfName(const QString &folder) {
    const QString stem = QStringLiteral("Dorvane print %1")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    return UnusedFileName(QDir(folder).filePath(stem + QStringLiteral(".pdf")));
}

// ---------------------------------------------------------------------------

DrawingBackend::~DrawingBackend() = default;

void DrawingBackend::drop() {
    if (output_) output_->abandon();
    output_.reset();
}

void DrawingBackend::jobStarted(const Job &job) {
    drop();
    job_ = job;
    error_.clear();
}

void DrawingBackend::pageFinished(int page, const PrintedPage &printed, const std::vector<PrintFont> &fonts) {
    if (!error_.isEmpty()) return;
    if (!output_) {
        output_ = open(job_, printed.orientation, error_);
        if (!output_) {
            if (error_.isEmpty()) error_ = QStringLiteral("Could not print.");
            qCWarning(lcPrinter).noquote() << "the job could not be opened:" << error_;
            return;
        }
    }
    error_ = output_->draw(printed, fonts);
    if (!error_.isEmpty()) {
        qCWarning(lcPrinter).noquote() << "page" << page << "could not be drawn:" << error_;
        drop();
    }
}

JobResult DrawingBackend::jobEnded(const Job &) {
    JobResult result;
    if (!error_.isEmpty()) {
        result.error = error_;
    } else if (output_) {
        result = output_->finish();
        if (!result.error.isEmpty()) qCWarning(lcPrinter).noquote() << "the job could not be finished:" << result.error;
    }
    output_.reset();
    error_.clear();
    return result;
}

void DrawingBackend::jobDropped() {
    drop();
    error_.clear();
}

void DrawingBackend::jobCancelled() {
    drop();
    error_.clear();
}

// ---------------------------------------------------------------------------

namespace {

std::mutex &loadMutex() {
    static std::mutex m;
    return m;
}

// The load under way or done; none before it starts.
std::shared_future<void> &load() {
    static std::shared_future<void> f;
    return f;
}

}  // namespace

void LoadSystemPrintingAside() {
    const std::lock_guard<std::mutex> hold(loadMutex());
    if (load().valid()) return;
    load() = std::async(std::launch::async, [] {
                 // Asking for the default printer loads the plugin and, through
                 // it, the print system's library.
                 (void)QPrinterInfo::defaultPrinterName();
             }).share();
}

void SystemPrintingLoaded() {
    std::shared_future<void> f;
    {
        const std::lock_guard<std::mutex> hold(loadMutex());
        f = load();
    }
    if (f.valid()) f.wait();
}

QStringList SystemBackend::printerNames() {
    SystemPrintingLoaded();
    return QPrinterInfo::availablePrinterNames();
}

QString SystemBackend::defaultPrinterName() {
    SystemPrintingLoaded();
    return QPrinterInfo::defaultPrinterName();
}

bool SystemBackend::writesFile(const Job &job) {
    if (!job.outputFile.isEmpty()) return true;
    const QString name = job.deviceName.isEmpty() ? defaultPrinterName() : job.deviceName;
    return name.isEmpty() || !printerNames().contains(name);
}

QSizeF SystemBackend::printableSize(const QString &deviceName, const QPageSize &paper, PageOrientation orientation) {
    const QString name = deviceName.isEmpty() ? defaultPrinterName() : deviceName;
    if (name.isEmpty()) return DefaultPrintableSize(paper, orientation);
    const QString key = QStringLiteral("%1|%2|%3").arg(name, paper.key()).arg(orientation);
    auto found = sizes_.constFind(key);
    if (found != sizes_.constEnd()) return *found;
    SystemPrintingLoaded();
    QPrinter probe(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    probe.setPageSize(paper);
    probe.setPageOrientation(toQt(orientation));
    QSizeF size = probe.pageLayout().paintRect(QPageLayout::Inch).size();
    if (size.isEmpty()) size = DefaultPrintableSize(paper, orientation);
    sizes_.insert(key, size);
    return size;
}

std::unique_ptr<JobOutput> SystemBackend::open(const Job &job, PageOrientation first, QString &error) {
    if (!job.outputFile.isEmpty()) return OpenPdf(job, first, job.outputFile, true, error);
    const QString name = job.deviceName.isEmpty() ? defaultPrinterName() : job.deviceName;
    if (name.isEmpty() || !printerNames().contains(name)) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty()) folder = QDir::homePath();
        const QString path = FreePdfName(folder);
        qCInfo(lcPrinter).noquote() << (name.isEmpty()
                                            ? QStringLiteral("no printer is installed:")
                                            : QStringLiteral("the printer \"%1\" is not installed:").arg(name))
                                    << "the job goes to the file" << path;
        return OpenPdf(job, first, path, false, error);
    }
    SystemPrintingLoaded();
    auto out = std::make_unique<DeviceOutput>(name);
    error = out->open(job, first);
    if (!error.isEmpty()) return nullptr;
    return out;
}

std::unique_ptr<JobOutput> PdfBackend::open(const Job &job, PageOrientation first, QString &error) {
    const bool fixed = mode_ == FixedFile;
    return OpenPdf(job, first, fixed ? path_ : FreePdfName(path_), fixed, error, calls_);
}

}  // namespace printer
