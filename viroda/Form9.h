#pragma once
// The signature editor "Signature...": the closing of a merge letter, kept in
// "sig.txt" in the program folder. It answers the merge print that opened it:
// Answered tells that SignatureResult (1 OK, 2 Cancel) and SignatureText hold
// the answer.
#include <QDialog>

#include "viroda/rules/ViroDaDocument.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace viroda {

// "sig.txt" in the program folder.
QString SignatureFilePath();

class Form9 : public QDialog {
    Q_OBJECT
public:
    static Form9 *Existing();
    // Shows the window, loading it (and so the file) afresh when it is closed.
    static Form9 *Open();

    ~Form9() override;

    QPlainTextEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
    QLabel *Label1;

    // 0 no answer yet, 1 OK, 2 Cancel; the window closes once it has answered.
    int SignatureResult = 0;
    // The signature confirmed with OK, CR LF line breaks.
    QString SignatureText;

    void Form_Load();
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel

signals:
    void Answered();

protected:
    void reject() override;
    // Closing by the frame stores no answer.
    void closeEvent(QCloseEvent *event) override;

private:
    Form9();
    // The encoding of "sig.txt" as it was read, which OK writes back, and
    // whether the box could show the file as it is.
    viroda::DocumentEncoding encoding_;
    bool exact_ = true;
    // "sig.txt" as it was read, which OK saves over only when it is unchanged
    // or the user agrees.
    viroda::DocumentOnDisk disk_;
};

}  // namespace viroda
