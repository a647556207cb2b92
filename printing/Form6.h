#pragma once
// The print dialog "Print": which address book ("Yellow Pages", "White Pages" or
// both) and which page style (Normal, Pocket, Mini) the job prints. The command
// that opens it raises its job on the dialog (ListingMode, ReportMode or
// MergeFlag); the print button runs the raised jobs once per chosen book.
#include <QDialog>

#include "printing/rules/ReportRun.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace printing {

// What the print dialog needs of the main window beyond a report run.
class PrintHost : public ReportHost {
public:
    // Merge-prints the VirOda letter to book 1 ("Yellow Pages") or 2 ("White
    // Pages"); returns when it has printed or was cancelled.
    virtual void printMergeDocument(int book) = 0;
};

// The jobs the print dialog runs, each raised by the command that opens it.
enum class PrintJob { Listing, Report, Merge };

class Form6 : public QDialog {
    Q_OBJECT
public:
    static Form6 *Existing();
    // Shows the dialog modeless, creating it (centred) when it does not exist,
    // and raises `job` on it; for the merge job only the book choice and the
    // buttons show. Null, with nothing raised, while a job prints.
    static Form6 *Open(printing::PrintHost &host, PrintJob job);

    // Whether the commands that opened the dialog raised `job`; the print button
    // runs the raised jobs and drops them, Cancel drops them.
    bool raised(PrintJob job) const;

    QFrame *Frame2;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QRadioButton *Option3;
    QGroupBox *Frame1;
    QRadioButton *Option4;
    QRadioButton *Option5;
    QRadioButton *Option6;
    QGroupBox *Frame3;
    QLabel *Label1;
    QPushButton *Command1;
    QPushButton *Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit Form6(printing::PrintHost &host);
    printing::PageStyle style() const;
    // The books the choice names, in print order (none for no choice).
    std::vector<int> books() const;
    // Runs `job` for each book, pausing `pauseSeconds` between them. False when
    // the run ended before its last book: the user stopped it in a pause, or the
    // program is ending.
    bool runForBooks(const std::vector<int> &books, int pauseSeconds, const std::function<void(int book)> &job);

    void dropJobs();

    printing::PrintHost &host_;
    int ListingMode = 0;
    int ReportMode = 0;
    int MergeFlag = 0;
    QButtonGroup *bookChoice_;
    QButtonGroup *styleChoice_;
    bool closing_ = false;
};

}  // namespace printing
