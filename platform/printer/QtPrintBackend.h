#pragma once
// The real backends: the system's printers through Qt PrintSupport (CUPS), and
// PDF files. Both draw a finished document the same way.
#include "platform/printer/Printer.h"

#include <QHash>

class QPrinter;

namespace printer {

// Draws the document's pages on a printer that is already set up for its
// device or file; returns "" or what went wrong.
QString RenderDocument(QPrinter &target, const Document &document);

// Writes the document as a PDF with the default page (the paper of the document,
// a quarter-inch margin).
JobResult WritePdf(const Document &document, const QString &path);

// A file name for a job printed when no printer is installed: in `folder`, not
// yet taken.
QString FreePdfName(const QString &folder);

// Jobs go to the program's printer (the system default when none was chosen);
// to a PDF file when printing to a file, or when no printer is installed, in the
// user's documents folder.
class SystemBackend : public Backend {
public:
    QStringList printerNames() override;
    QString defaultPrinterName() override;
    QSizeF printableSize(const QString &deviceName, const QPageSize &paper, PageOrientation orientation) override;
    JobResult send(const Document &document) override;

private:
    QHash<QString, QSizeF> sizes_;
};

// Every job becomes a PDF: at a fixed path (each job replaces the last), or under
// a fresh name in a folder. It offers no printers.
class PdfBackend : public Backend {
public:
    enum Mode { FixedFile, Folder };
    PdfBackend(const QString &path, Mode mode = FixedFile) : path_(path), mode_(mode) {}
    QStringList printerNames() override { return {}; }
    QString defaultPrinterName() override { return {}; }
    QSizeF printableSize(const QString &, const QPageSize &paper, PageOrientation orientation) override {
        return DefaultPrintableSize(paper, orientation);
    }
    JobResult send(const Document &document) override;

private:
    QString path_;
    Mode mode_;
};

}  // namespace printer
