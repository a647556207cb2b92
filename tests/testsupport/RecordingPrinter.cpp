/*
 * Installs a printer backend that records page starts, texts, lines, job ends and cancels as
 * events instead of printing. It also gathers each job's finished pages into a document kept in
 * sent. The events, documents, job in progress and page counter live in a State shared by the
 * backend, which the printer module owns, and by the RecordingPrinter the test holds. The
 * constructor installs the backend and then resets the printer; the destructor resets again before
 * putting back the former backend.
 */
#include "tests/testsupport/RecordingPrinter.h"

#include <atomic>

namespace testsupport {

struct RecordingPrinter::State {
    QStringList printers;
    std::vector<PrintEvent> events;
    std::vector<printer::Document> sent;
    printer::Document job;  // the pages of the job being printed
    // Atomic so that pagesStarted can be read from another thread while pages start; the rest of
    // State is not atomic.
    std::atomic<int> pagesStarted{0};
};

namespace {

class RecordingBackend : public printer::Backend {
public:
    explicit RecordingBackend(std::shared_ptr<RecordingPrinter::State> s) : s_(std::move(s)) {}

    QStringList printerNames() override { return s_->printers; }
    // The first listed printer is the default; with an empty list the default name is empty.
    QString defaultPrinterName() override { return s_->printers.value(0); }
    // The printer name is ignored: every printer reports the default printable area for the paper
    // and orientation.
    QSizeF printableSize(const QString &, const QPageSize &paper, printer::PageOrientation orientation) override {
        return printer::DefaultPrintableSize(paper, orientation);
    }
    void jobStarted(const printer::Job &job) override {
        // Each job starts a fresh document carrying the job's device, output file and paper, which
        // drops any pages left by a job that never ended.
        s_->job = printer::Document();
        s_->job.deviceName = job.deviceName;
        s_->job.outputFile = job.outputFile;
        s_->job.paper = job.paper;
    }
    void pageFinished(int, const printer::PrintedPage &page, const std::vector<printer::PrintFont> &fonts) override {
        s_->job.pages.push_back(printer::Expand(page, fonts));
    }
    printer::JobResult jobEnded(const printer::Job &) override {
        // The finished document moves into sent and job is emptied. The End event's page holds the
        // job's page count, for example 3 for a three-page job.
        s_->sent.push_back(std::move(s_->job));
        s_->job = printer::Document();
        PrintEvent e;
        e.kind = PrintEvent::End;
        e.page = static_cast<int>(s_->sent.back().pages.size());
        s_->events.push_back(e);
        printer::JobResult result;
        // Every job that ends is reported as sent.
        result.sent = true;
        return result;
    }
    void pageStarted(int page, printer::PageOrientation orientation) override {
        PrintEvent e;
        e.kind = PrintEvent::PageStart;
        e.page = page;
        e.orientation = orientation;
        s_->events.push_back(e);
        ++s_->pagesStarted;
    }
    void textPrinted(int page, const printer::TextRef &item) override {
        PrintEvent e;
        e.kind = PrintEvent::Text;
        e.page = page;
        e.text = item.item();
        s_->events.push_back(e);
    }
    void linePrinted(int page, const printer::LineItem &item) override {
        PrintEvent e;
        e.kind = PrintEvent::Line;
        e.page = page;
        e.line = item;
        s_->events.push_back(e);
    }
    void jobCancelled() override {
        // A cancel records only an event; the pages gathered so far stay in job until the next job
        // starts.
        PrintEvent e;
        e.kind = PrintEvent::Cancel;
        s_->events.push_back(e);
    }

private:
    std::shared_ptr<RecordingPrinter::State> s_;
};

QString inches(double v) {
    // Three decimals, so 1 becomes "1.000" and 7.9 becomes "7.900".
    return QString::number(v, 'f', 3);
}

}  // namespace

std::string PrintEvent::describe() const {
    QString s;
    switch (kind) {
        case PageStart:
            // Any orientation other than vbPRORLandscape reads as portrait.
            s = QStringLiteral("page %1 %2")
                    .arg(page)
                    .arg(orientation == printer::vbPRORLandscape ? "landscape" : "portrait");
            break;
        case Text:
            // Bold and italic each add a leading space only when set, so a plain text shows its
            // size followed directly by the colour, as in "Arial 10 #255".
            s = QStringLiteral("text p%1 (%2, %3) %4 %5%6%7 #%8 \"%9\"")
                    .arg(page)
                    .arg(inches(text.x), inches(text.y), text.fontName, QString::number(text.fontSize))
                    .arg(text.bold ? " bold" : "", text.italic ? " italic" : "")
                    .arg(text.color)
                    .arg(text.text);
            break;
        case Line:
            s = QStringLiteral("line p%1 (%2, %3)-(%4, %5) #%6")
                    .arg(page)
                    .arg(inches(line.x1), inches(line.y1), inches(line.x2), inches(line.y2))
                    .arg(line.color);
            break;
        case End:
            s = QStringLiteral("end");
            break;
        case Cancel:
            s = QStringLiteral("cancel");
            break;
    }
    return s.toStdString();
}

RecordingPrinter::RecordingPrinter(const QStringList &printers) : state_(std::make_shared<State>()) {
    state_->printers = printers;
    previous_ = printer::SetBackend(std::make_unique<RecordingBackend>(state_));
    // The reset comes after the backend is in place, so the printer starts from its defaults; the
    // events are then cleared so the record starts empty.
    printer::Printer().resetToDefaults();
    state_->events.clear();
}

RecordingPrinter::~RecordingPrinter() {
    // The reset comes first so that it reaches the recorder and not the backend being restored.
    printer::Printer().resetToDefaults();
    printer::SetBackend(std::move(previous_));
}

const std::vector<PrintEvent> &RecordingPrinter::events() const {
    return state_->events;
}

std::vector<std::string> RecordingPrinter::describe() const {
    std::vector<std::string> lines;
    for (const PrintEvent &e : state_->events) lines.push_back(e.describe());
    return lines;
}

std::vector<PrintEvent> RecordingPrinter::texts() const {
    std::vector<PrintEvent> list;
    for (const PrintEvent &e : state_->events)
        if (e.kind == PrintEvent::Text) list.push_back(e);
    return list;
}

std::vector<std::string> RecordingPrinter::sizedTexts() const {
    std::vector<std::string> out;
    for (const PrintEvent &e : texts())
        out.push_back(QStringLiteral("%1%2 %3")
                          .arg(e.text.fontSize)
                          .arg(e.text.bold ? QStringLiteral(" bold") : QString(), e.text.text)
                          .toStdString());
    return out;
}

int RecordingPrinter::pagesStarted() const {
    return state_->pagesStarted;
}

const std::vector<printer::Document> &RecordingPrinter::sent() const {
    return state_->sent;
}

void RecordingPrinter::clear() {
    state_->events.clear();
    state_->sent.clear();
    // The job in progress is left alone, so pages of an unfinished job still go into the next
    // document sent.
    state_->pagesStarted = 0;
}

}  // namespace testsupport
