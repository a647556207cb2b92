#include "platform/printer/Printer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>
#include <vector>

#include "platform/printer/QtPrintBackend.h"

namespace printer {
namespace {

const QString kDefaultFont = QStringLiteral("Arial");

std::unique_ptr<Backend> &backend() {
    static std::unique_ptr<Backend> b = std::make_unique<SystemBackend>();
    return b;
}

std::function<void(const QString &)> &noticeSink() {
    static std::function<void(const QString &)> sink;
    return sink;
}

void notice(const QString &message) {
    if (noticeSink()) noticeSink()(message);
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
QFontMetricsF metricsFor(const QString &name, double size, bool bold, bool italic) {
    struct Entry {
        QString name;
        double size;
        bool bold, italic;
        QFontMetricsF metrics;
    };
    static std::vector<Entry> recent;
    for (const Entry &e : recent)
        if (e.size == size && e.bold == bold && e.italic == italic && e.name == name) return e.metrics;
    if (recent.size() >= 32) recent.erase(recent.begin());
    recent.push_back({name, size, bold, italic, QFontMetricsF(MakePrintFont(name, size, bold, italic))});
    return recent.back().metrics;
}

}  // namespace

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> next) {
    if (!next) next = std::make_unique<SystemBackend>();
    std::swap(backend(), next);
    return next;
}

void SetNoticeSink(std::function<void(const QString &)> sink) {
    noticeSink() = std::move(sink);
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

bool FontExists(const QString &name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return false;
    if (QFontDatabase::hasFamily(trimmed)) return true;
    for (const QString &sub : QFont::substitutes(trimmed))
        if (QFontDatabase::hasFamily(sub)) return true;
    return false;
}

QSizeF DefaultPrintableSize(const QPageSize &paper, PageOrientation orientation) {
    QSizeF size = paper.size(QPageSize::Inch);
    if (orientation == vbPRORLandscape) size.transpose();
    return QSizeF(size.width() - 2 * kDefaultMargin, size.height() - 2 * kDefaultMargin);
}

// ---------------------------------------------------------------------------

PrinterObject::PrinterObject() : fontName_(kDefaultFont) {}

void PrinterObject::resetToDefaults() {
    if (jobOpen_ && !killed_) backend()->jobCancelled();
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
    const PageOrientation o = jobOpen_ ? document_.pages.back().orientation : orientation_;
    return backend()->printableSize(device_, paper_, o);
}

double PrinterObject::ScaleWidth() const {
    return printable().width() / unit();
}
double PrinterObject::ScaleHeight() const {
    return printable().height() / unit();
}

double PrinterObject::TextHeight(const QString &text) const {
    const QFontMetricsF fm = metricsFor(fontName_, fontSize_, bold_, italic_);
    return splitLines(text).size() * fm.height() / kFontDotsPerInch / unit();
}

double PrinterObject::TextWidth(const QString &text) const {
    const QFontMetricsF fm = metricsFor(fontName_, fontSize_, bold_, italic_);
    double widest = 0;
    for (const QString &line : splitLines(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest / kFontDotsPerInch / unit();
}

void PrinterObject::beginOutput() {
    if (jobOpen_) return;
    jobOpen_ = true;
    killed_ = false;
    hasOutput_ = false;
    document_ = Document();
    document_.deviceName = device_;
    document_.outputFile = outputFile_;
    document_.paper = paper_;
    backend()->jobStarted();
    startPage();
}

void PrinterObject::startPage() {
    // A page holds about as many items as the one before it: room for them is
    // made once instead of growing item by item.
    const size_t before = document_.pages.empty() ? 0 : document_.pages.back().items.size();
    document_.pages.push_back(printer::Page{orientation_, {}});
    document_.pages.back().items.reserve(before);
    pageHeight_ = printable().height();
    if (!killed_) backend()->pageStarted(static_cast<int>(document_.pages.size()), orientation_);
}

void PrinterObject::printLine(const QString &line, double height) {
    // The printer's own paging: a line that no longer fits goes to the top of a
    // new page. A line that does not fit even there is printed anyway.
    if (y_ > 0 && y_ + height > pageHeight_ + 1e-9) {
        startPage();
        y_ = 0;
    }
    if (killed_) return;
    TextItem item;
    item.x = x_;
    item.y = y_;
    item.text = line;
    item.fontName = fontName_;
    item.fontSize = fontSize_;
    item.bold = bold_;
    item.italic = italic_;
    item.color = foreColor_;
    hasOutput_ = true;
    backend()->textPrinted(static_cast<int>(document_.pages.size()), item);
    document_.pages.back().items.push_back(std::move(item));
}

void PrinterObject::Print(const QString &text, bool endLine) {
    beginOutput();
    const QFontMetricsF fm = metricsFor(fontName_, fontSize_, bold_, italic_);
    const double height = fm.height() / kFontDotsPerInch;
    const bool oneLine = !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
    const QStringList lines = oneLine ? QStringList() : splitLines(text);
    if (oneLine) {
        printLine(text, height);
    } else {
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                x_ = 0;
                y_ += height;
            }
            printLine(lines[i], height);
        }
    }
    if (endLine) {
        x_ = 0;
        y_ += height;
    } else {
        x_ += fm.horizontalAdvance(oneLine ? text : lines.back()) / kFontDotsPerInch;
    }
}

void PrinterObject::Print(std::initializer_list<QString> pieces, bool endLine) {
    QString joined;
    for (const QString &piece : pieces) joined += piece;
    Print(joined, endLine);
}

void PrinterObject::Line(double x1, double y1, double x2, double y2, int color) {
    beginOutput();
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
    document_.pages.back().items.push_back(item);
    backend()->linePrinted(static_cast<int>(document_.pages.size()), item);
}

void PrinterObject::NewPage() {
    if (!jobOpen_) {
        beginOutput();
    }
    startPage();
    x_ = 0;
    y_ = 0;
}

JobResult PrinterObject::EndDoc() {
    JobResult result;
    const bool send = jobOpen_ && !killed_ && hasOutput_;
    Document finished = std::move(document_);
    jobOpen_ = false;
    killed_ = false;
    hasOutput_ = false;
    document_ = Document();
    x_ = 0;
    y_ = 0;
    if (!send) return result;
    // A page begun by NewPage and left empty is not ejected: routines that end
    // every page with NewPage would otherwise waste a blank sheet at the end.
    if (finished.pages.size() > 1 && finished.pages.back().items.empty()) finished.pages.pop_back();
    result = backend()->send(finished);
    if (!result.error.isEmpty())
        notice(result.error);
    else if (!result.outputFile.isEmpty())
        notice(QStringLiteral("Printed to the file %1").arg(result.outputFile));
    return result;
}

void PrinterObject::KillDoc() {
    if (!jobOpen_ || killed_) return;
    killed_ = true;
    document_.pages.clear();
    document_.pages.push_back(printer::Page{orientation_, {}});
    backend()->jobCancelled();
}

QString PrinterObject::DeviceName() const {
    return device_.isEmpty() ? backend()->defaultPrinterName() : device_;
}

bool PrinterObject::setDevice(const QString &deviceName) {
    if (jobOpen_ || !backend()->printerNames().contains(deviceName)) return false;
    const QString keepOutput = outputFile_;
    const QPageSize keepPaper = paper_;
    *this = PrinterObject();
    device_ = deviceName;
    outputFile_ = keepOutput;
    paper_ = keepPaper;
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
