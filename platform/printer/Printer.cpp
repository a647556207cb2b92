#include "platform/printer/Printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/printer/PrintedAdvances.h"
#include "platform/printer/PrinterLog.h"
#include "platform/printer/QtPrintBackend.h"
#include "platform/waits/Waits.h"

namespace printer {
namespace {

const QString kDefaultFont = QStringLiteral("Arial");

std::unique_ptr<Backend> &backend() {
    static std::unique_ptr<Backend> b = std::make_unique<SystemBackend>();
    return b;
}

std::function<void(const PrintNotice &)> &noticeSink() {
    static std::function<void(const PrintNotice &)> sink;
    return sink;
}

void notice(const PrintNotice &n) {
    if (noticeSink()) noticeSink()(n);
}

// CR LF, a lone LF and a lone CR each end a line.
QStringList splitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

// The metrics of the last few fonts asked for: print routines measure and print
// line after line in one or two fonts, and making a font anew for each line is
// most of a line's cost.
// The height of a line is kept with them. What is returned holds until the next
// call.
struct FontMetrics {
    QString name;
    double size;
    bool bold, italic;
    double height;   // of a line, in the font's dots
    double tabStop;  // dots between tab stops
    // The widths its texts print with.
    std::shared_ptr<PrintedAdvances> advances;
};

const FontMetrics &metricsFor(const QString &name, double size, bool bold, bool italic) {
    static std::vector<FontMetrics> recent;
    for (const FontMetrics &e : recent)
        if (e.size == size && e.bold == bold && e.italic == italic && e.name == name) return e;
    if (recent.size() >= 32) recent.erase(recent.begin());
    const QFont font = MakePrintFont(name, size, bold, italic);
    const QFontMetricsF metrics(font);
    auto advances = std::make_shared<PrintedAdvances>();
    advances->use(font);
    recent.push_back({name, size, bold, italic, metrics.height(), TabStopDistance(metrics), advances});
    return recent.back();
}

qint64 steadyMsecs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When the events last ran, or the job's first page was begun: a job short
// enough to print within one pace runs none.
qint64 &eventsRanAt() {
    static qint64 at = 0;
    return at;
}

bool &answering() {
    static bool on = false;
    return on;
}

}  // namespace

bool AnsweringEvents() {
    return answering();
}

namespace {

// Another thread prints the open job (PrintingAside), and a kill the window's
// thread gave meanwhile waits for it.
std::atomic<bool> g_printingAside{false};
std::atomic<bool> g_killAsked{false};

bool onWindowThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

PrintingAside::PrintingAside() {
    g_killAsked = false;
    g_printingAside = true;
}

PrintingAside::~PrintingAside() {
    g_printingAside = false;
    if (g_killAsked.exchange(false)) Printer().KillDoc();
}

bool PrinterObject::JobCancelled() const {
    return killed_ || g_killAsked.load(std::memory_order_relaxed);
}

bool AnswerEvents(bool now) {
    // Another thread printing carries out a kill asked for meanwhile; only the
    // window's thread answers events.
    if (!onWindowThread()) {
        if (g_killAsked.load(std::memory_order_relaxed) && g_killAsked.exchange(false)) Printer().KillDoc();
    } else if (now || steadyMsecs() - eventsRanAt() >= kEventPace) {
        const bool outer = answering();
        answering() = true;
        const PrinterObject &p = Printer();
        const waits::Waiting mark(p.HandingOver() ? QStringLiteral("the printer handing over its job")
                                                  : QStringLiteral("the printer on page %1 of its job").arg(p.Page()));
        QCoreApplication::processEvents();
        answering() = outer;
        eventsRanAt() = steadyMsecs();
    }
    return !Printer().JobCancelled();
}

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> next) {
    if (!next) next = std::make_unique<SystemBackend>();
    std::swap(backend(), next);
    return next;
}

void SetNoticeSink(std::function<void(const PrintNotice &)> sink) {
    noticeSink() = std::move(sink);
}

QString UnusedFileName(const QString &path) {
    if (!QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.fileName().chopped(suffix.size());
    for (int n = 2;; ++n) {
        const QString next = info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
        if (!QFileInfo::exists(next)) return next;
    }
}

QFont MakePrintFont(const QString &name, double size, bool bold, bool italic) {
    QFont font(name);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * kFontDotsPerInch / 72.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferQuality));
    return font;
}

TextItem TextRef::item() const {
    TextItem t;
    t.x = x;
    t.y = y;
    t.text = text.toString();
    if (font) {
        t.fontName = font->name;
        t.fontSize = font->size;
        t.bold = font->bold;
        t.italic = font->italic;
    }
    t.color = color;
    t.rightToLeft = rightToLeft;
    return t;
}

Page Expand(const PrintedPage &page, const std::vector<PrintFont> &fonts) {
    Page out;
    out.orientation = page.orientation;
    out.items.reserve(page.marks.size());
    for (const Mark &m : page.marks) {
        if (m.kind == Mark::Line) {
            out.items.emplace_back(m.line);
            continue;
        }
        TextRef ref;
        ref.x = m.x;
        ref.y = m.y;
        ref.text = page.textOf(m);
        ref.font = m.font < fonts.size() ? &fonts[m.font] : nullptr;
        ref.color = m.line.color;
        ref.rightToLeft = m.rightToLeft;
        out.items.emplace_back(ref.item());
    }
    return out;
}

double TabStopDistance(const QFontMetricsF &metrics) {
    return 8 * metrics.horizontalAdvance(QLatin1Char('x'));
}

bool FontExists(const QString &name) {
    // A face drawn only from bitmaps cannot be printed: Qt would print another
    // face in its place.
    const auto printable = [](const QString &family) {
        return QFontDatabase::hasFamily(family) && QFontDatabase::isScalable(family);
    };
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return false;
    if (printable(trimmed)) return true;
    for (const QString &sub : QFont::substitutes(trimmed))
        if (printable(sub)) return true;
    return false;
}

QSizeF DefaultPrintableSize(const QPageSize &paper, PageOrientation orientation) {
    QSizeF size = paper.size(QPageSize::Inch);
    if (orientation == vbPRORLandscape) size.transpose();
    return QSizeF(size.width() - 2 * kDefaultMargin, size.height() - 2 * kDefaultMargin);
}

bool RunsRightToLeft(QStringView paragraph) {
    return paragraph.isRightToLeft();
}

bool HoldsRightToLeft(QStringView text) {
    // Nothing before Hebrew's block runs right to left.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x0590) continue;
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        switch (QChar::direction(c)) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
                return true;
            default:
                break;
        }
    }
    return false;
}

void Paragraphs::Print(PrinterObject &p, std::initializer_list<QStringView> pieces, bool endLine) {
    Paragraphs *const outer = p.paragraphs_;
    p.paragraphs_ = this;
    p.Print(pieces, endLine);
    p.paragraphs_ = outer;
}

bool Paragraphs::rightToLeft(QStringView line) {
    if (line.isEmpty()) return false;
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    qsizetype at = next_;
    while (at < typed_.size() && isBreak(typed_[at])) ++at;
    if (!typed_.mid(at).startsWith(line)) return RunsRightToLeft(line);
    next_ = at + line.size();
    if (at < from_ || at >= to_) {
        from_ = at;
        while (from_ > 0 && !isBreak(typed_[from_ - 1])) --from_;
        to_ = at;
        while (to_ < typed_.size() && !isBreak(typed_[to_])) ++to_;
        paragraphRightToLeft_ = RunsRightToLeft(typed_.mid(from_, to_ - from_));
    }
    return paragraphRightToLeft_;
}

// ---------------------------------------------------------------------------

PrinterObject::PrinterObject() : fontName_(kDefaultFont) {}

void PrinterObject::resetToDefaults() {
    if ((jobOpen_ && !killed_) || gathering_) backend()->jobCancelled();
    *this = PrinterObject();
}

void PrinterObject::setOrientation(int orientation) {
    if (orientation == vbPRORPortrait || orientation == vbPRORLandscape)
        orientation_ = static_cast<PageOrientation>(orientation);
}

void PrinterObject::setScaleMode(int mode) {
    switch (mode) {
        case vbTwips:
        case vbPoints:
        case vbPixels:
        case vbInches:
        case vbMillimeters:
        case vbCentimeters:
            scaleMode_ = mode;
            break;
        default:
            break;
    }
}

double PrinterObject::unit() const {
    switch (scaleMode_) {
        case vbPoints:
            return 1.0 / 72;
        case vbPixels:
            return 1.0 / 600;
        case vbInches:
            return 1.0;
        case vbMillimeters:
            return 1.0 / 25.4;
        case vbCentimeters:
            return 1.0 / 2.54;
        default:
            return 1.0 / 1440;
    }
}

bool PrinterObject::setFontName(const QString &name) {
    if (name.trimmed() == fontName_) return true;
    if (!FontExists(name)) return false;
    fontName_ = name.trimmed();
    return true;
}

bool PrinterObject::setFontSize(double size) {
    if (!(size > 0) || size > 2160) return false;
    fontSize_ = size;
    return true;
}

double PrinterObject::CurrentX() const {
    return x_ / unit();
}
double PrinterObject::CurrentY() const {
    return y_ / unit();
}
void PrinterObject::setCurrentX(double x) {
    x_ = x * unit();
}
void PrinterObject::setCurrentY(double y) {
    y_ = y * unit();
}

QSizeF PrinterObject::printable() const {
    const PageOrientation o = jobOpen_ ? page_.orientation : orientation_;
    if (!jobOpen_) return backend()->printableSize(device_, paper_, o);
    // A job's device and paper stay as they began: the system is asked once a
    // job for each orientation, not at every page.
    QSizeF &known = jobPrintable_[o == vbPRORLandscape ? 1 : 0];
    if (!known.isValid()) known = backend()->printableSize(device_, paper_, o);
    return known;
}

double PrinterObject::ScaleWidth() const {
    return printable().width() / unit();
}
double PrinterObject::ScaleHeight() const {
    return printable().height() / unit();
}

double PrinterObject::TextHeight(const QString &text) const {
    return splitLines(text).size() * metricsFor(fontName_, fontSize_, bold_, italic_).height / kFontDotsPerInch /
           unit();
}

double PrinterObject::TextWidth(const QString &text) const {
    const FontMetrics &font = metricsFor(fontName_, fontSize_, bold_, italic_);
    double widest = 0;
    for (const QString &line : splitLines(text)) {
        const bool rightToLeft = RunsRightToLeft(line);
        widest = std::max(
            widest, ForEachTabbedRun(
                        line, 0, font.tabStop, [&](QStringView run) { return font.advances->width(run, rightToLeft); },
                        [](auto, auto) {}));
    }
    return widest / kFontDotsPerInch / unit();
}

void PrinterObject::beginOutput() {
    if (jobOpen_) return;
    jobOpen_ = true;
    killed_ = false;
    hasOutput_ = false;
    if (gathering_) {
        // A later job of a run gathered in one file: its first page follows the
        // pages of the jobs before it.
        firstPage_ = pageNumber_ + 1;
        openPage();
        eventsRanAt() = steadyMsecs();
        return;
    }
    notice({PrintNotice::Started, {}, {}, {}});
    job_.deviceName = device_;
    job_.outputFile = outputFile_.isEmpty() || mayReplace_ ? outputFile_ : UnusedFileName(outputFile_);
    job_.paper = paper_;
    job_.fonts.clear();
    jobPrintable_[0] = jobPrintable_[1] = QSizeF();
    font_ = -1;
    pageNumber_ = 0;
    firstPage_ = 1;
    page_.clear();
    backend()->jobStarted(job_);
    gathering_ = runDepth_ > 0 && backend()->writesFile(job_);
    runHasOutput_ = false;
    startPage();
    eventsRanAt() = steadyMsecs();
}

void PrinterObject::startPage() {
    // The finished page goes to the backend; its storage is kept for the next.
    if (pageNumber_ >= firstPage_ && !killed_)
        inBackend([&] { backend()->pageFinished(pageNumber_, page_, job_.fonts); });
    openPage();
}

void PrinterObject::openPage() {
    page_.clear();
    page_.orientation = orientation_;
    ++pageNumber_;
    pageHeight_ = printable().height();
    if (!killed_) backend()->pageStarted(pageNumber_, orientation_);
}

unsigned short PrinterObject::currentFont() {
    auto same = [&](const PrintFont &f) {
        return f.size == fontSize_ && f.bold == bold_ && f.italic == italic_ && f.name == fontName_;
    };
    if (font_ >= 0 && same(job_.fonts[static_cast<size_t>(font_)])) return static_cast<unsigned short>(font_);
    for (size_t i = 0; i < job_.fonts.size(); ++i) {
        if (same(job_.fonts[i])) {
            font_ = static_cast<int>(i);
            return static_cast<unsigned short>(font_);
        }
    }
    job_.fonts.push_back({fontName_, fontSize_, bold_, italic_});
    font_ = static_cast<int>(job_.fonts.size()) - 1;
    return static_cast<unsigned short>(font_);
}

bool PrinterObject::beginLine(double height) {
    // The printer's own paging: a line that no longer fits goes to the top of a
    // new page. A line that does not fit even there is printed anyway.
    if (y_ > 0 && y_ + height > pageHeight_ + 1e-9) {
        startPage();
        y_ = 0;
    }
    return !killed_;
}

// The characters of page_.text from `start` on are a printed line at the current
// position.
void PrinterObject::endText(size_t start) {
    const QStringView line = QStringView(page_.text).mid(qsizetype(start));
    const bool rightToLeft = paragraphs_ ? paragraphs_->rightToLeft(line) : RunsRightToLeft(line);
    if (rightToLeft)
        while (page_.text.size() > start && QChar(page_.text.back()).isSpace()) page_.text.pop_back();
    Mark m;
    m.kind = Mark::Text;
    m.font = currentFont();
    m.start = static_cast<unsigned>(start);
    m.length = static_cast<unsigned>(page_.text.size() - start);
    m.x = x_;
    m.y = y_;
    m.line.color = foreColor_;
    m.rightToLeft = rightToLeft;
    page_.marks.push_back(m);
    hasOutput_ = true;
    TextRef ref;
    ref.x = x_;
    ref.y = y_;
    ref.text = page_.textOf(m);
    ref.font = &job_.fonts[m.font];
    ref.color = foreColor_;
    ref.rightToLeft = rightToLeft;
    backend()->textPrinted(pageNumber_, ref);
}

void PrinterObject::Print(const QString &text, bool endLine) {
    Print({QStringView(text)}, endLine);
}

void PrinterObject::Print(std::initializer_list<QStringView> pieces, bool endLine) {
    if (refusedWhileHandingOver()) return;
    beginOutput();
    AnswerEvents();
    const FontMetrics &font = metricsFor(fontName_, fontSize_, bold_, italic_);
    const double height = font.height / kFontDotsPerInch;
    // Every line goes straight into the page's text; CR LF, a lone LF and a lone
    // CR each end a line, a CR LF even when split between two pieces.
    bool open = beginLine(height);
    size_t start = page_.text.size();
    bool afterCr = false;
    auto endLineHere = [&] {
        if (open) endText(start);
        x_ = 0;
        y_ += height;
        open = beginLine(height);
        start = page_.text.size();
    };
    for (QStringView piece : pieces) {
        const char16_t *c = piece.utf16();
        const qsizetype n = piece.size();
        if (n == 0) continue;
        qsizetype from = afterCr && c[0] == u'\n' ? 1 : 0;
        afterCr = false;
        // The next CR and the next LF, each looked for again only once passed.
        qsizetype cr = piece.indexOf(u'\r', from), lf = piece.indexOf(u'\n', from);
        for (;;) {
            const qsizetype at = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
            if (at < 0) break;
            if (open) page_.text.append(c + from, static_cast<size_t>(at - from));
            from = at + 1;
            if (c[at] == u'\r') {
                if (from < n && c[from] == u'\n')
                    ++from;
                else
                    afterCr = from == n;
            }
            endLineHere();
            if (cr >= 0 && cr < from) cr = piece.indexOf(u'\r', from);
            if (lf >= 0 && lf < from) lf = piece.indexOf(u'\n', from);
        }
        if (open) page_.text.append(c + from, static_cast<size_t>(n - from));
    }
    // The last line: printed, its width measured when the position stays after
    // it, in the direction it prints in.
    const auto widthOf = [&](QStringView line, bool rightToLeft) {
        const double from = x_ * kFontDotsPerInch;
        return ForEachTabbedRun(
                   line, from, font.tabStop, [&](QStringView run) { return font.advances->width(run, rightToLeft); },
                   [](auto, auto) {}) -
               from;
    };
    double width = 0;
    if (open) {
        const QString line = endLine ? QString() : QStringView(page_.text).mid(qsizetype(start)).toString();
        endText(start);
        if (!endLine) width = widthOf(line, page_.marks.back().rightToLeft);
    } else if (!endLine) {
        // An abandoned job prints nothing but still moves the position.
        QString last;
        for (QStringView piece : pieces) last += piece;
        const qsizetype cut = std::max(last.lastIndexOf(QLatin1Char('\r')), last.lastIndexOf(QLatin1Char('\n')));
        const QStringView line = QStringView(last).mid(cut + 1);
        width = widthOf(line, RunsRightToLeft(line));
    }
    if (endLine) {
        x_ = 0;
        y_ += height;
    } else {
        x_ += width / kFontDotsPerInch;
    }
}

void PrinterObject::Line(double x1, double y1, double x2, double y2, int color) {
    if (refusedWhileHandingOver()) return;
    beginOutput();
    AnswerEvents();
    LineItem item;
    item.x1 = x1 * unit();
    item.y1 = y1 * unit();
    item.x2 = x2 * unit();
    item.y2 = y2 * unit();
    item.color = color < 0 ? foreColor_ : color;
    item.width = drawWidth_ / 600.0;
    x_ = item.x2;
    y_ = item.y2;
    if (killed_) return;
    hasOutput_ = true;
    Mark m;
    m.kind = Mark::Line;
    m.line = item;
    page_.marks.push_back(m);
    backend()->linePrinted(pageNumber_, item);
}

void PrinterObject::NewPage() {
    if (refusedWhileHandingOver()) return;
    if (!jobOpen_) {
        beginOutput();
    }
    AnswerEvents();
    startPage();
    x_ = 0;
    y_ = 0;
}

JobResult PrinterObject::EndDoc() {
    JobResult result;
    if (!jobOpen_ || refusedWhileHandingOver()) return result;
    bool send = !killed_ && hasOutput_;
    if (send) {
        // A page begun by NewPage and left empty is not ejected: routines that end
        // every page with NewPage would otherwise waste a blank sheet at the end.
        if (pageNumber_ == firstPage_ || !page_.marks.empty())
            inBackend([&] { backend()->pageFinished(pageNumber_, page_, job_.fonts); });
        // The events the last page let run may have abandoned the job.
        send = !killed_;
    }
    if (send) {
        if (gathering_)
            runHasOutput_ = true;  // the file is written when the run ends
        else
            result = handOver();
    } else if (!killed_ && !gathering_) {
        backend()->jobDropped();
    }
    jobOpen_ = false;
    killed_ = false;
    hasOutput_ = false;
    page_.clear();
    if (!gathering_) {
        pageNumber_ = 0;
        firstPage_ = 1;
    }
    x_ = 0;
    y_ = 0;
    if (send && !gathering_) handedOver(result);
    return result;
}

JobResult PrinterObject::EndRun() {
    JobResult result;
    if (runDepth_ == 0 || --runDepth_ > 0) return result;
    const QString leftOut = std::exchange(leftOut_, QString());
    if (jobOpen_) EndDoc();
    if (!gathering_) return result;
    gathering_ = false;
    pageNumber_ = 0;
    firstPage_ = 1;
    if (!runHasOutput_) {
        backend()->jobDropped();
        return result;
    }
    runHasOutput_ = false;
    result = handOver();
    killed_ = false;
    handedOver(result, leftOut);
    return result;
}

bool PrinterObject::refusedWhileHandingOver() const {
    if (!handingOver_) return false;
    qCWarning(lcPrinter) << "output given while a job is handed over is not printed";
    return true;
}

template <class Work>
void PrinterObject::inBackend(Work &&work) {
    inBackend_ = true;
    work();
    inBackend_ = false;
    if (killPending_) {
        killPending_ = false;
        dropJob();
    }
}

JobResult PrinterObject::handOver() {
    JobResult result;
    handingOver_ = true;
    inBackend([&] { result = backend()->jobEnded(job_); });
    handingOver_ = false;
    return result;
}

void PrinterObject::handedOver(const JobResult &result, const QString &leftOut) {
    if (!result.error.isEmpty()) {
        qCWarning(lcPrinter).noquote() << "the job was not printed:" << result.error;
        notice({PrintNotice::Failed, {}, result.error, {}});
        return;
    }
    if (result.outputFile.isEmpty()) return;
    // The user's own file is theirs to replace once; later jobs take free names.
    if (result.outputFile == outputFile_) mayReplace_ = false;
    notice({PrintNotice::Written, {result.outputFile}, {}, leftOut});
}

void PrinterObject::KillDoc() {
    if (g_printingAside && onWindowThread()) {
        g_killAsked = true;
        return;
    }
    if ((!jobOpen_ && !handingOver_) || killed_) return;
    qCInfo(lcPrinter) << "the job is abandoned on page" << pageNumber_ << "- nothing of it is delivered";
    killed_ = true;
    if (inBackend_) {
        killPending_ = true;
        return;
    }
    dropJob();
}

void PrinterObject::dropJob() {
    page_.clear();
    page_.orientation = orientation_;
    pageNumber_ = 1;
    firstPage_ = 1;
    // A run gathered in one file loses the file: what was gathered is abandoned
    // with the job, and a later job of the run starts a new file.
    gathering_ = false;
    runHasOutput_ = false;
    backend()->jobCancelled();
}

QString PrinterObject::DeviceName() const {
    return device_.isEmpty() ? backend()->defaultPrinterName() : device_;
}

bool PrinterObject::setDevice(const QString &deviceName) {
    if (jobOpen_ || gathering_ || !backend()->printerNames().contains(deviceName)) return false;
    const PrinterObject kept = *this;
    *this = PrinterObject();
    device_ = deviceName;
    outputFile_ = kept.outputFile_;
    mayReplace_ = kept.mayReplace_;
    paper_ = kept.paper_;
    runDepth_ = kept.runDepth_;
    return true;
}

PrinterObject &Printer() {
    static PrinterObject object;
    return object;
}

std::vector<PrinterDevice> Printers() {
    std::vector<PrinterDevice> list;
    for (const QString &name : backend()->printerNames()) list.push_back({name});
    return list;
}

}  // namespace printer
