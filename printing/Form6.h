#pragma once
// The print dialog "Print": which address book ("Yellow Pages", "White Pages" or
// both) and which page style (Normal, Pocket, Mini) the job prints. The command
// that opens it raises the job flag (ListingMode, ReportMode or MergeFlag); the
// print button runs the raised job once per chosen book.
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
    // Merge-prints the VirOda letter to the book in CurrentBook; returns when
    // it has printed or was cancelled.
    virtual void printMergeDocument() = 0;
};

class Form6 : public QDialog {
    Q_OBJECT
public:
    static Form6 *Existing();
    // Shows the dialog modeless, creating it (centred) when it does not exist.
    static Form6 *Open(printing::PrintHost &host);
    // The merge command's opening: only the book choice and the buttons show.
    static Form6 *OpenForMerge(printing::PrintHost &host);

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
    void runForBooks(const std::vector<int> &books, int pauseSeconds, const std::function<void()> &job);

    printing::PrintHost &host_;
    QButtonGroup *bookChoice_;
    QButtonGroup *styleChoice_;
    bool closing_ = false;
};

}  // namespace printing
