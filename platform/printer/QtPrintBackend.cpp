#include "platform/printer/QtPrintBackend.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/fonts/Colors.h"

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

void setUpPdf(QPrinter &target, const KeptJob &document, const QString &path) {
    target.setOutputFormat(QPrinter::PdfFormat);
    target.setOutputFileName(path);
    target.setPageSize(document.job.paper);
    target.setPageMargins(QMarginsF(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin), QPageLayout::Inch);
    target.setCreator(QStringLiteral("Dorvane"));
}

}  // namespace

JobResult KeepingBackend::jobEnded(const Job &job) {
    kept_.job = job;
    const JobResult result = send(kept_);
    kept_ = KeptJob();
    return result;
}

QString RenderDocument(QPrinter &target, const KeptJob &document) {
    if (document.pages.empty()) return {};
    target.setFullPage(false);
    target.setPageOrientation(toQt(document.pages.front().orientation));
    QPainter painter;
    if (!painter.begin(&target)) return QStringLiteral("The printer could not start the job.");
    // Each font of the job is made once.
    std::vector<QFont> fonts;
    fonts.reserve(document.job.fonts.size());
    for (const PrintFont &f : document.job.fonts) fonts.push_back(MakePrintFont(f.name, f.size, f.bold, f.italic));
    bool first = true;
    for (const PrintedPage &page : document.pages) {
        if (!first) {
            target.setPageOrientation(toQt(page.orientation));
            if (!target.newPage()) {
                painter.end();
                return QStringLiteral("The printer could not start a new page.");
            }
        }
        first = false;
        painter.resetTransform();
        const double scale = target.resolution() / kFontDotsPerInch;
        painter.scale(scale, scale);
        for (const Mark &mark : page.marks) {
            if (mark.kind == Mark::Text) {
                if (mark.length == 0 || mark.font >= fonts.size()) continue;
                painter.setFont(fonts[mark.font]);
                painter.setPen(toColor(mark.line.color));
                // The top of the line at y; a tab in the text (the search list has one
                // between key and match) moves on to the printer's next tab stop.
                const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
                const double y = mark.y * kFontDotsPerInch;
                const QStringView text = page.textOf(mark);
                if (!text.contains(u'\t')) {
                    painter.drawText(QRectF(mark.x * kFontDotsPerInch, y, 1e6, 1e6), flags, text.toString());
                    continue;
                }
                const QFontMetricsF metrics(fonts[mark.font]);
                ForEachTabbedRun(text, mark.x * kFontDotsPerInch, metrics, [&](QStringView run, double x) {
                    painter.drawText(QRectF(x, y, 1e6, 1e6), flags, run.toString());
                });
            } else {
                const LineItem &line = mark.line;
                QPen pen(toColor(line.color));
                pen.setWidthF(line.width * kFontDotsPerInch);
                painter.setPen(pen);
                painter.drawLine(QPointF(line.x1, line.y1) * kFontDotsPerInch,
                                 QPointF(line.x2, line.y2) * kFontDotsPerInch);
            }
        }
    }
    if (!painter.end()) return QStringLiteral("The printer could not finish the job.");
    return {};
}

JobResult WritePdf(const KeptJob &document, const QString &path) {
    JobResult result;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("Could not print: the folder %1 cannot be made.").arg(folder);
        return result;
    }
    QPrinter target(QPrinter::HighResolution);
    setUpPdf(target, document, path);
    const QString error = RenderDocument(target, document);
    if (!error.isEmpty() || !QFileInfo::exists(path)) {
        result.error = QStringLiteral("Could not print to the file %1.").arg(path);
        return result;
    }
    result.sent = true;
    result.outputFile = path;
    return result;
}

QString FreePdfName(const QString &folder) {
    const QString stem = QStringLiteral("Dorvane print %1")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    return UnusedFileName(QDir(folder).filePath(stem + QStringLiteral(".pdf")));
}

// ---------------------------------------------------------------------------

QStringList SystemBackend::printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString SystemBackend::defaultPrinterName() {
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
    QPrinter probe(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    probe.setPageSize(paper);
    probe.setPageOrientation(toQt(orientation));
    QSizeF size = probe.pageLayout().paintRect(QPageLayout::Inch).size();
    if (size.isEmpty()) size = DefaultPrintableSize(paper, orientation);
    sizes_.insert(key, size);
    return size;
}

JobResult SystemBackend::send(const KeptJob &document) {
    const QString name = document.job.deviceName.isEmpty() ? defaultPrinterName() : document.job.deviceName;
    if (!document.job.outputFile.isEmpty()) return WritePdf(document, document.job.outputFile);
    if (name.isEmpty() || !printerNames().contains(name)) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty()) folder = QDir::homePath();
        return WritePdf(document, FreePdfName(folder));
    }
    JobResult result;
    QPrinter target(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    target.setPageSize(document.job.paper);
    target.setDocName(QStringLiteral("Dorvane"));
    const QString error = RenderDocument(target, document);
    if (!error.isEmpty()) {
        result.error = QStringLiteral("Could not print on %1: %2").arg(name, error);
        return result;
    }
    result.sent = true;
    return result;
}

JobResult PdfBackend::send(const KeptJob &document) {
    return WritePdf(document, mode_ == FixedFile ? path_ : FreePdfName(path_));
}

}  // namespace printer
