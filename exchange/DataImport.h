#pragma once
// The import wizard "Import Wizard": a source file (an Access database or a tab-
// or comma-delimited text file), then one question per contact field answered by
// a double-click on the source's columns, then the target book and "&Import!".
#include <QWidget>

#include "exchange/rules/ImportAnswers.h"
#include "platform/commondialog/CommonDialog.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace exchange {

class ExchangeHost;
class AccessSource;
struct ImportProgress;
struct ImportResult;
struct TextSource;

class DataImport : public QWidget {
    Q_OBJECT
public:
    static DataImport *Existing();
    // The import command: starts the wizard afresh (a wizard whose import is
    // running is only brought to the front). Null when the wizard closed itself
    // while choosing its source.
    static DataImport *Open(ExchangeHost *host);
    ~DataImport() override;

    QLabel *Label2;
    QLabel *Label3;
    QListWidget *List1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QFrame *Shape1;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QFrame *Line1;
    QFrame *Line2;
    QLabel *Label1;
    commondialog::CommonDialog CMDialog1;

    // The step procedure: the work of the step the answers have reached.
    void Form_Load();
    void List1_DblClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void ShowTextColumns();

    // What the wizard has been told so far.
    const ImportWizardAnswers &answers() const { return answers_; }
    bool importRunning() const { return running_; }
    bool closedItself() const { return closedItself_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit DataImport(ExchangeHost *host, QWidget *parent = nullptr);
    // Lists a table or field name, or "None", the name kept beside its line as the answer.
    void addChoice(const QString &name);
    // The Access source's tables to choose from, none chosen yet; the names
    // beginning with "MS" in any letter case are left out.
    void showTables();
    void centre();
    void closeSelf();
    // Readies the window for an import and gives the progress it shows: the record
    // in the caption, and a stop once Cancel or the close box asks for one.
    ImportProgress beginImport();
    // Shows how the import ended; a wizard asked to stop closes then.
    void endImport(const ImportResult &result);
    int selectedBook() const;
    template <typename Read>
    auto whileWaiting(Read read);

    ExchangeHost *host_;
    ImportWizardAnswers answers_;
    std::unique_ptr<TextSource> text_;
    std::unique_ptr<AccessSource> access_;
    bool running_ = false;
    bool waiting_ = false;  // the Access helper is at work; events run meanwhile
    bool stopRequested_ = false;
    bool closedItself_ = false;
};

}  // namespace exchange
