#pragma once
// The recording printer: while it lives, the program's printer prints into a
// record of every page start, text, line, job end and cancel instead of onto a
// device, and keeps every document it was sent. The printer starts from its
// defaults and is put back to them at the end.
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer/Printer.h"

namespace testsupport {

struct PrintEvent {
    enum Kind { PageStart, Text, Line, End, Cancel };
    Kind kind = Text;
    int page = 0;  // 1-based page of the job
    printer::PageOrientation orientation = printer::vbPRORPortrait;
    printer::TextItem text;
    printer::LineItem line;

    // One readable line, positions in inches to three places:
    //   page 1 portrait
    //   text p1 (1.000, 0.500) Arial 10 bold italic #255 "Hello"
    //   line p1 (0.000, 1.000)-(7.900, 1.000) #0
    //   end
    //   cancel
    std::string describe() const;
};

class RecordingPrinter {
public:
    // `printers` are the installed printers the backend offers, the first the
    // system's default; printable areas are those of the default page.
    explicit RecordingPrinter(const QStringList &printers = {QStringLiteral("Office Laser")});
    ~RecordingPrinter();

    const std::vector<PrintEvent> &events() const;
    std::vector<std::string> describe() const;
    // Only the texts of the record, in order.
    std::vector<PrintEvent> texts() const;
    // The texts in order, each with its size and boldness: "10 bold Title".
    std::vector<std::string> sizedTexts() const;
    // The documents the printer sent (one per job that reached the device).
    const std::vector<printer::Document> &sent() const;
    // The pages begun since the record was made or cleared. Unlike the record,
    // it may be read while another thread prints a report's pages.
    int pagesStarted() const;
    void clear();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<printer::Backend> previous_;
};

}  // namespace testsupport
