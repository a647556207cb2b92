#include "viroda/rules/TextPrint.h"

#include <algorithm>
#include <cmath>

#include "common/LineBreaks.h"
#include "common/PrintJob.h"
#include "common/PrinterIcon.h"
#include "platform/clock/Clock.h"
#include "platform/printer/Printer.h"
#include "platform/text/VbText.h"
#include "platform/waits/Waits.h"

namespace viroda {

int WrapLength() {
    printer::PrinterObject &p = printer::Printer();
    // Widths grow with the number of letters, so the first length that fills the
    // line is found by halving the range.
    if (p.TextWidth(QString(WrapMaxLetters, QLatin1Char('A'))) < WrapWidth) return 0;
    int lo = 1, hi = WrapMaxLetters;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (p.TextWidth(QString(mid, QLatin1Char('A'))) >= WrapWidth)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

QString CutIntoLines(const QString &text, int n) {
    if (n <= 0) return text;
    QString cut;
    cut.reserve(text.size() + text.size() / n * 2 + 2);
    for (qsizetype at = 0; at < text.size(); at += n) cut += text.mid(at, n) + QStringLiteral("\r\n");
    return cut;
}

QString TextHeaderLine(const QString &title, const QString &date, int page, int pageCount) {
    return vb::UCase(title) + QStringLiteral("     ") + date + QStringLiteral("     Page # ") + QString::number(page) +
           QStringLiteral(" of ") + QString::number(pageCount);
}

namespace {

// The runs of characters that make the pages. Each run starts from the even share
// of the estimated page count and grows by 10 characters until it is at least a
// page high or the text ends. A share already higher than a page is halved first,
// so no run runs past the bottom of its page.
std::vector<QString> CutPages(const QString &text, int estimate, const TextPrintHooks &hooks) {
    printer::PrinterObject &p = printer::Printer();
    std::vector<QString> pages;
    const qsizetype chunk = std::max<qsizetype>(1, text.size() / std::max(1, estimate));
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype length = chunk;
        while (length > 1 && p.TextHeight(text.mid(pos, length)) >= TextPageHeight + 0.01) length /= 2;
        QString piece;
        for (;;) {
            piece = text.mid(pos, length);
            length += 10;
            const double height = p.TextHeight(piece);
            if (height >= TextPageHeight + 0.01) break;
            if (hooks.processEvents) {
                const waits::Waiting mark(QStringLiteral("the VirOda print cutting its pages, at character %1 of %2")
                                              .arg(pos + piece.size())
                                              .arg(text.size()));
                hooks.processEvents();
            }
            if (hooks.cancel && hooks.cancel->requested()) return {};
            if (pos + piece.size() >= text.size()) break;
            if (height >= TextPageHeight) break;
        }
        pos += piece.size();
        pages.push_back(piece);
    }
    return pages;
}

void setFont(printer::PrinterObject &p, const TextPrintJob &job, double size) {
    p.setFontName(job.fontName);
    p.setFontSize(size);
}

}  // namespace

int PrintVirOdaText(const TextPrintJob &job, const TextPrintHooks &hooks) {
    Vesk::PrintJobGuard guard;
    if (!guard.acquired()) return 0;
    printer::PrinterObject &p = printer::Printer();
    const printer::PageOrientation orientation = p.Orientation();
    p.setOrientation(printer::vbPRORPortrait);
    p.setScaleMode(printer::vbInches);
    setFont(p, job, 10);
    p.setForeColor(job.color);

    QString text = job.text;
    if (job.wordwrap) text = CutIntoLines(text, WrapLength());
    p.setFontSize(job.fontSize);
    // No line runs past the right edge: one too wide continues on the next
    // line, so the pages are cut, and counted, with the lines really printed.
    // The fixed cut comes first; a cut line wider than the page (a box font
    // larger than the cut's 10 points) is broken too.
    text = Vesk::FitPrintableWidth(p, text);
    const int estimate =
        static_cast<int>(std::ceil((p.TextHeight(text) + p.TextHeight(PageCountTitle)) / TextPageHeight));

    if (hooks.showBusy) hooks.showBusy(true);
    // The count in the header is that of the pages really cut, not the estimate.
    const std::vector<QString> pages = CutPages(text, estimate, hooks);
    // Each line runs in the direction of the paragraph it was cut from.
    printer::Paragraphs paragraphs(job.text);
    const QString title = job.title.isEmpty() ? QStringLiteral("Untitled") : job.title;
    const QString date = clk::Today().toString(QStringLiteral("MM-dd-yyyy"));
    const int count = static_cast<int>(pages.size());
    const auto cancelled = [&hooks] { return hooks.cancel && hooks.cancel->requested(); };
    for (int i = 0; i < count && !cancelled(); ++i) {
        if (i > 0) {
            p.NewPage();
            p.setScaleMode(printer::vbInches);
        }
        setFont(p, job, job.fontSize);
        p.setCurrentX(0);
        p.setCurrentY(0.5);
        if (job.header) {
            p.Print(Vesk::FitPrintableWidth(p, TextHeaderLine(title, date, i + 1, count)));
            // The text starts below the header, however many lines a long
            // title takes.
            p.setCurrentY(std::max(1.0, p.CurrentY()));
        }
        p.setCurrentX(0);
        paragraphs.Print(p, {pages[static_cast<size_t>(i)]});
        if (hooks.processEvents) hooks.processEvents();
    }
    p.EndDoc();
    if (hooks.showBusy) hooks.showBusy(false);
    p.setOrientation(orientation);
    const int printed = cancelled() ? 0 : count;
    if (hooks.cancel) hooks.cancel->clear();
    return printed;
}

}  // namespace viroda
