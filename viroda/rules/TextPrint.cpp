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

// For each character of `printed`, `text` with line breaks (CR LF) put in,
// whether it stands in a paragraph of `text` that runs right to left: one
// whose first strong letter is right to left, as the box shows it. A break put
// in belongs to the paragraph it stands in. Empty when no paragraph does.
std::vector<bool> RightToLeftAt(const QString &text, const QString &printed) {
    std::vector<bool> own(static_cast<size_t>(text.size()));
    bool any = false;
    qsizetype at = 0;
    Vesk::ForEachLine(text, [&](QStringView line, QStringView end) {
        const bool rtl = line.isRightToLeft();
        any |= rtl;
        std::fill_n(own.begin() + at, line.size() + end.size(), rtl);
        at += line.size() + end.size();
    });
    if (!any) return {};
    std::vector<bool> rtl(static_cast<size_t>(printed.size()));
    qsizetype from = 0;  // the next character of `text` to find in `printed`
    for (qsizetype i = 0; i < printed.size(); ++i) {
        const bool found = from < text.size() && printed[i] == text[from];
        rtl[static_cast<size_t>(i)] = own[static_cast<size_t>(found ? from : std::max<qsizetype>(from - 1, 0))];
        if (found) ++from;
    }
    return rtl;
}

// Prints the lines of `piece`, which starts at `offset` in the printed text,
// from the left edge, as the box shows them; a line of a right-to-left
// paragraph (`rtl`) runs right to left, so a Latin word or a full stop keeps
// the side the box gives it even on a line of its own. The blanks a line of
// such a paragraph ends in, where it was broken, would stand at its left end:
// they are left out, as the box leaves them out.
void PrintLines(printer::PrinterObject &p, const QString &piece, qsizetype offset, const std::vector<bool> &rtl) {
    Vesk::ForEachLine(piece, [&](QStringView line, QStringView) {
        const qsizetype at = offset + (line.data() - piece.data());
        const bool rightToLeft = at < qsizetype(rtl.size()) && rtl[static_cast<size_t>(at)];
        if (rightToLeft)
            while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        p.setRightToLeft(rightToLeft);
        p.setCurrentX(0);
        p.Print({line});
    });
    p.setRightToLeft(false);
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
    const std::vector<bool> rtl = RightToLeftAt(job.text, text);
    const QString title = job.title.isEmpty() ? QStringLiteral("Untitled") : job.title;
    const QString date = clk::Today().toString(QStringLiteral("MM-dd-yyyy"));
    const int count = static_cast<int>(pages.size());
    const auto cancelled = [&hooks] { return hooks.cancel && hooks.cancel->requested(); };
    qsizetype offset = 0;  // where the page's characters start in the text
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
        const QString &page = pages[static_cast<size_t>(i)];
        if (rtl.empty())
            p.Print(page);
        else
            PrintLines(p, page, offset, rtl);
        offset += page.size();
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
