/*
 * Implements CommonDialog's Show methods: each one packs the object's properties into a request,
 * hands it to the installed Backend, and writes the answer back only when the user accepted,
 * recording the outcome in cancelled_. The default QtBackend shows Qt's file, colour and print
 * dialogs and FontColorDialog for fonts, and passes help requests to a handler that is installed
 * separately. Filter strings of alternating description and pattern fields are parsed into entries
 * and then turned into Qt name filters. The backend and the help handler are function-local
 * statics, created on first use; SetBackend swaps the stored backend in place.
 */
#include "platform/commondialog/CommonDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/commondialog/FontColorDialog.h"
#include "platform/fonts/Colors.h"
#include "platform/printer/Printer.h"
#include "platform/printer/QtPrintBackend.h"

namespace commondialog {
namespace {

// Stays empty until SetHelpHandler installs something; help() checks it first, so without a
// handler help does nothing.
std::function<void(const HelpRequest &)> &helpHandler() {
    static std::function<void(const HelpRequest &)> handler;
    return handler;
}

// On cancel, each method returns a default-built answer, whose accepted is false.
class QtBackend : public Backend {
public:
    FileAnswer file(const FileRequest &r) override {
        FileAnswer answer;
        // Parented to the active window, so the dialog sits over whatever window is in front. An
        // empty title falls back to "Open" or "Save As".
        QFileDialog dialog(QApplication::activeWindow(),
                           r.title.isEmpty() ? (r.save ? QStringLiteral("Save As") : QStringLiteral("Open")) : r.title);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Only an open dialog with cdlOFNFileMustExist insists on an existing file; everything
        // else accepts any typed name.
        dialog.setFileMode(!r.save && (r.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile
                                                                      : QFileDialog::AnyFile);
        // Qt asks before overwriting by default, so the confirmation is turned off unless the flag
        // asks for it.
        if (r.save && !(r.flags & cdlOFNOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = QtNameFilters(r.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex is 1-based and clamped to the list: with three filters, 0 selects the
            // first and 9 selects the third.
            dialog.selectNameFilter(filters.value(std::clamp(r.filterIndex, 1, int(filters.size())) - 1));
        }
        if (!r.defaultExt.isEmpty()) dialog.setDefaultSuffix(r.defaultExt);
        const QFileInfo current(r.fileName);
        // InitDir takes priority; otherwise the folder of the pre-filled file is used, but only
        // when that folder exists.
        if (!r.initDir.isEmpty())
            dialog.setDirectory(r.initDir);
        else if (!r.fileName.isEmpty() && current.dir().exists())
            dialog.setDirectory(current.absolutePath());
        if (!r.fileName.isEmpty()) dialog.selectFile(current.fileName());
        // Accepting with no file selected counts as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
        answer.accepted = true;
        answer.path = dialog.selectedFiles().front();
        // Converts the chosen filter back to 1-based; when the filter is not found, indexOf gives
        // −1, and max turns that into 1.
        answer.filterIndex = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
        return answer;
    }

    FontAnswer font(const FontRequest &r) override {
        FontAnswer answer;
        FontColorDialog dialog(r, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted) return answer;
        answer.accepted = true;
        answer.font = dialog.choice();
        return answer;
    }

    ColorAnswer color(const ColorRequest &r) override {
        ColorAnswer answer;
        // Colours are stored as BGR integers and converted both ways; QColorDialog returns an
        // invalid colour on cancel.
        const QColor chosen = QColorDialog::getColor(colors::FromBgr(r.color), QApplication::activeWindow());
        if (!chosen.isValid()) return answer;
        answer.accepted = true;
        answer.color = colors::ToBgr(chosen);
        return answer;
    }

    PrinterAnswer printer(const PrinterRequest &r) override {
        PrinterAnswer answer;
        // Called before any printer information is read.
        printer::SystemPrintingLoaded();
        // An empty device name means the system's default printer.
        const QString name = r.deviceName.isEmpty() ? QPrinterInfo::defaultPrinterName() : r.deviceName;
        QPrinter target(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        target.setPageSize(r.paper);
        target.setPageOrientation(r.orientation == printer::vbPRORLandscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
        // A stored output file opens the dialog already set to print to that PDF.
        if (!r.outputFile.isEmpty()) {
            target.setOutputFormat(QPrinter::PdfFormat);
            target.setOutputFileName(r.outputFile);
        }
        QPrintDialog dialog(&target, QApplication::activeWindow());
        // cdlPDPrintSetup changes only the title; the same print dialog is shown either way.
        if (r.flags & cdlPDPrintSetup) dialog.setWindowTitle(QStringLiteral("Print Setup"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted) return answer;
        answer.accepted = true;
        // The answer carries either an output file or a device name, never both; ShowPrinter
        // relies on this.
        if (target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty())
            answer.outputFile = target.outputFileName();
        else
            answer.deviceName = target.printerName();
        // Anything other than landscape maps back to portrait.
        answer.orientation = target.pageLayout().orientation() == QPageLayout::Landscape ? printer::vbPRORLandscape
                                                                                         : printer::vbPRORPortrait;
        answer.paper = target.pageLayout().pageSize();
        return answer;
    }

    void help(const HelpRequest &r) override {
        if (helpHandler()) helpHandler()(r);
    }
};

// Returned by reference, so SetBackend swaps straight into the static.
std::unique_ptr<Backend> &backend() {
    static std::unique_ptr<Backend> b = std::make_unique<QtBackend>();
    return b;
}

}  // namespace

// Fields are taken in pairs, so a trailing description with no pattern field is ignored. Example:
// "Text|*.txt; *.log|All|" gives one entry with patterns *.txt and *.log; "All" has no patterns
// and is dropped.
std::vector<FilterEntry> ParseFilter(const QString &filter) {
    std::vector<FilterEntry> entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry entry;
        entry.description = parts[i].trimmed();
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!pattern.trimmed().isEmpty()) entry.patterns << pattern.trimmed();
        if (entry.patterns.isEmpty()) continue;
        entries.push_back(entry);
    }
    return entries;
}

// Example: description "All (*.*)" with pattern *.* becomes "All (*)". The brackets are matched
// against the original patterns joined by ";", but the output uses the converted patterns joined
// by blanks.
QStringList QtNameFilters(const QString &filter) {
    QStringList result;
    for (const FilterEntry &entry : ParseFilter(filter)) {
        QStringList patterns;
        // On Windows "*.*" matched every file; here a name need not hold a dot.
        for (const QString &p : entry.patterns) patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        const QString bracketed = QLatin1Char('(') + entry.patterns.join(QLatin1Char(';')) + QLatin1Char(')');
        QString description = entry.description;
        // Qt reads the patterns from the brackets at the end of the text, so a
        // description that already shows them gets the real ones in their place.
        if (description.endsWith(bracketed)) description.chop(bracketed.size());
        description = description.trimmed();
        // An empty description leaves only the bracketed patterns.
        result << (description.isEmpty() ? QString() : description + QLatin1Char(' ')) + QLatin1Char('(') +
                      patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

// A null argument reinstalls a fresh QtBackend. The previous backend is returned so a test can
// restore it afterwards.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> next) {
    if (!next) next = std::make_unique<QtBackend>();
    std::swap(backend(), next);
    return next;
}

void SetHelpHandler(std::function<void(const HelpRequest &)> handler) {
    helpHandler() = std::move(handler);
}

bool CommonDialog::showFile(bool save) {
    FileRequest r;
    r.save = save;
    r.title = DialogTitle;
    r.fileName = FileName;
    r.initDir = InitDir;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    // The leading dot is dropped (".txt" becomes "txt"), because the request and Qt's default
    // suffix both take the extension without it.
    r.defaultExt = DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt.mid(1) : DefaultExt;
    r.flags = Flags;
    const FileAnswer answer = backend()->file(r);
    // An accepted answer with an empty path is also treated as a cancel, and then nothing changes.
    cancelled_ = !answer.accepted || answer.path.isEmpty();
    if (cancelled_) return false;
    FileName = answer.path;
    FileTitle = QFileInfo(answer.path).fileName();
    // Storing the chosen filter means the next show opens on it.
    FilterIndex = answer.filterIndex;
    return true;
}

bool CommonDialog::ShowOpen() {
    return showFile(false);
}
bool CommonDialog::ShowSave() {
    return showFile(true);
}

bool CommonDialog::ShowFont() {
    FontRequest r;
    // The dialog opens on the object's current font and colour.
    r.current = {FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru, Color};
    r.flags = Flags;
    r.min = Min;
    r.max = Max;
    const FontAnswer answer = backend()->font(r);
    cancelled_ = !answer.accepted;
    if (cancelled_) return false;
    FontName = answer.font.name;
    // A size of 0 means none was chosen; it is no size below the lower limit.
    FontSize = r.limitSizes() && answer.font.size > 0 ? std::clamp(answer.font.size, Min, Max)
                                                      : std::max(answer.font.size, 0.0);
    FontBold = answer.font.bold;
    FontItalic = answer.font.italic;
    FontUnderline = answer.font.underline;
    FontStrikethru = answer.font.strikethru;
    // The colour changes only when the effects, and so the colour list, were offered.
    if (r.showEffects()) Color = answer.font.color;
    return true;
}

bool CommonDialog::ShowColor() {
    const ColorAnswer answer = backend()->color({Color, Flags});
    cancelled_ = !answer.accepted;
    if (cancelled_) return false;
    Color = answer.color;
    return true;
}

bool CommonDialog::ShowPrinter() {
    // Reads and writes the program's single printer object, so the choice applies to all later
    // printing.
    printer::PrinterObject &target = printer::Printer();
    PrinterRequest r;
    r.flags = Flags;
    r.deviceName = target.DeviceName();
    r.orientation = target.Orientation();
    r.paper = target.PaperSize();
    r.outputFile = target.OutputFileName();
    const PrinterAnswer answer = backend()->printer(r);
    cancelled_ = !answer.accepted;
    if (cancelled_) return false;
    // Printing to a file keeps the device as it was. Choosing a device clears the output file, and
    // the device is switched only when it actually changed.
    if (!answer.outputFile.isEmpty()) {
        target.setOutputFileName(answer.outputFile);
    } else {
        target.setOutputFileName(QString());
        if (!answer.deviceName.isEmpty() && answer.deviceName != target.DeviceName())
            target.setDevice(answer.deviceName);
    }
    target.setOrientation(answer.orientation);
    // An invalid page size leaves the paper as it was.
    if (answer.paper.isValid()) target.setPaperSize(answer.paper);
    return true;
}

void CommonDialog::ShowHelp() {
    // Help has no outcome, so cancelled_ is left unchanged.
    backend()->help({HelpFile, HelpCommand, HelpContext});
}

// An unknown action shows nothing, returns false and leaves cancelled_ unchanged; help always
// returns true.
bool CommonDialog::setAction(int action) {
    switch (action) {
        case ShowOpenAction:
            return ShowOpen();
        case ShowSaveAction:
            return ShowSave();
        case ShowColorAction:
            return ShowColor();
        case ShowFontAction:
            return ShowFont();
        case ShowPrinterAction:
            return ShowPrinter();
        case ShowHelpAction:
            ShowHelp();
            return true;
        default:
            return false;
    }
}

}  // namespace commondialog
