#pragma once
// The common dialog control: one object per window that keeps its properties
// between uses (file name, title, filter, flags, font, colour, size limits) and
// shows the file-open, file-save, font, colour and printer dialogs on request.
// Each Show reports whether the user chose; a cancelled dialog changes nothing.
// A backend shows the dialogs: the real one uses Qt's and our own font dialog;
// tests install a scripted one.
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace commondialog {

// The flag values callers pass; their numbers are the stored ones.
enum Flag : int {
    cdlOFNOverwritePrompt = 2,
    cdlOFNHideReadOnly = 4,
    cdlOFNNoChangeDir = 8,
    cdlOFNPathMustExist = 2048,
    cdlOFNFileMustExist = 4096,

    cdlCFScreenFonts = 1,
    cdlCFPrinterFonts = 2,
    cdlCFEffects = 256,  // underline, strike-out and the colour choice
    cdlCFApply = 512,
    cdlCFLimitSize = 8192,  // sizes only from Min to Max
    cdlCFForceFontExist = 65536,

    cdlPDPrintSetup = 64,
};

enum Action : int {
    ShowOpenAction = 1,
    ShowSaveAction = 2,
    ShowColorAction = 3,
    ShowFontAction = 4,
    ShowPrinterAction = 5,
    ShowHelpAction = 6
};

// One "description|pattern" pair of a filter; a pattern may hold several
// patterns separated by ";".
struct FilterEntry {
    QString description;
    QStringList patterns;
};
// Pairs in order; a description without a pattern is dropped.
std::vector<FilterEntry> ParseFilter(const QString &filter);
// Qt's name filters for the pairs: the description, with the patterns in
// brackets unless it ends with them already. "*.*" means any file.
QStringList QtNameFilters(const QString &filter);

struct FileRequest {
    bool save = false;
    QString title;
    QString fileName;  // pre-fills the dialog
    QString initDir;
    QString filter;
    int filterIndex = 1;  // 1-based
    QString defaultExt;   // without a leading dot
    int flags = 0;
};
struct FileAnswer {
    bool accepted = false;
    QString path;
    int filterIndex = 1;
};

struct FontChoice {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    int color = 0;  // r + 256 g + 65536 b
};
struct FontRequest {
    FontChoice current;
    int flags = 0;
    double min = 0, max = 0;  // enforced when flags hold cdlCFLimitSize
    bool limitSizes() const { return (flags & cdlCFLimitSize) && max > 0; }
    bool showEffects() const { return flags & cdlCFEffects; }
};
struct FontAnswer {
    bool accepted = false;
    FontChoice font;
};

struct ColorRequest {
    int color = 0;
    int flags = 0;
};
struct ColorAnswer {
    bool accepted = false;
    int color = 0;
};

struct PrinterRequest {
    int flags = 0;
    QString deviceName;  // the program's printer ("" = the system default)
    int orientation = 1;
    QPageSize paper;
    QString outputFile;
};
struct PrinterAnswer {
    bool accepted = false;
    QString deviceName;  // the printer chosen; "" with an output file
    int orientation = 1;
    QPageSize paper{QPageSize::Letter};
    QString outputFile;  // printing to a file: the PDF to write
};

struct HelpRequest {
    QString helpFile;
    int command = 0;
    int context = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual FileAnswer file(const FileRequest &request) = 0;
    virtual FontAnswer font(const FontRequest &request) = 0;
    virtual ColorAnswer color(const ColorRequest &request) = 0;
    virtual PrinterAnswer printer(const PrinterRequest &request) = 0;
    virtual void help(const HelpRequest &request) = 0;
};

// Installs a backend and returns the previous one; nullptr restores the real one.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// What the real backend does with a help request; the help layer installs it.
void SetHelpHandler(std::function<void(const HelpRequest &)> handler);

class CommonDialog {
public:
    // Persistent properties, read and written directly as on the control.
    QString FileName;   // full path
    QString FileTitle;  // the chosen file's name without its folder
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    QString InitDir;
    int Flags = 0;

    QString FontName;
    double FontSize = 0;  // 0: no size chosen yet
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    int Color = 0;
    double Min = 0;
    double Max = 0;

    QString HelpFile;
    int HelpCommand = 0;
    int HelpContext = 0;

    // Each returns true when the user chose, false when the dialog was cancelled
    // (the properties are then as before).
    bool ShowOpen();
    bool ShowSave();
    bool ShowFont();
    bool ShowColor();
    // Chooses the program's printer and its orientation and paper, or a file to
    // print to.
    bool ShowPrinter();
    void ShowHelp();
    // The control's Action property: 1 open, 2 save, 3 colour, 4 font, 5 printer,
    // 6 help.
    bool setAction(int action);

    // True when the last dialog shown was cancelled.
    bool Cancelled() const { return cancelled_; }

private:
    bool showFile(bool save);
    bool cancelled_ = false;
};

}  // namespace commondialog
