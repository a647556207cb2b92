#pragma once
// The real backends: the system's printers through Qt PrintSupport (CUPS), and
// PDF files. Both draw a finished document the same way.
#include <QHash>

#include "platform/printer/Printer.h"

class QPrinter;

namespace printer {

// A job's finished pages, kept until the job ends.
struct KeptJob {
    Job job;
    std::vector<PrintedPage> pages;
};

// Draws the job's pages on a printer that is already set up for its device or
// file; returns "" or what went wrong.
QString RenderDocument(QPrinter &target, const KeptJob &document);

// Writes the job as a PDF with the default page (the paper of the job, a
// quarter-inch margin).
JobResult WritePdf(const KeptJob &document, const QString &path);

// A backend that keeps each finished page of a job and delivers them together
// when the job ends.
class KeepingBackend : public Backend {
public:
    void jobStarted(const Job &) override { kept_.pages.clear(); }
    void pageFinished(int, const PrintedPage &page, const std::vector<PrintFont> &) override {
        kept_.pages.push_back(page);
    }
    JobResult jobEnded(const Job &job) override;
    void jobDropped() override { kept_.pages.clear(); }
    void jobCancelled() override { kept_.pages.clear(); }

protected:
    virtual JobResult send(const KeptJob &document) = 0;

private:
    KeptJob kept_;
};

// A file name for a job printed when no printer is installed: in `folder`, not
// yet taken.
QString FreePdfName(const QString &folder);

// Jobs go to the program's printer (the system default when none was chosen);
// to a PDF file when printing to a file, or when no printer is installed, in the
// user's documents folder.
class SystemBackend : public KeepingBackend {
public:
    QStringList printerNames() override;
    QString defaultPrinterName() override;
    QSizeF printableSize(const QString &deviceName, const QPageSize &paper, PageOrientation orientation) override;
    bool writesFile(const Job &job) override;

protected:
    JobResult send(const KeptJob &document) override;

private:
    QHash<QString, QSizeF> sizes_;
};

// Every job becomes a PDF: at a fixed path (each job replaces the last), or under
// a fresh name in a folder. It offers no printers.
class PdfBackend : public KeepingBackend {
public:
    enum Mode { FixedFile, Folder };
    PdfBackend(const QString &path, Mode mode = FixedFile) : path_(path), mode_(mode) {}
    QStringList printerNames() override { return {}; }
    QString defaultPrinterName() override { return {}; }
    QSizeF printableSize(const QString &, const QPageSize &paper, PageOrientation orientation) override {
        return DefaultPrintableSize(paper, orientation);
    }
    bool writesFile(const Job &) override { return true; }

protected:
    JobResult send(const KeptJob &document) override;

private:
    QString path_;
    Mode mode_;
};

}  // namespace printer
