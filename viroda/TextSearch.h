#pragma once
// The find window "Search...": finds a text in the VirOda box and selects the hit.
// It exists once, stays above the other windows and never edits the text.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace viroda {

class TextSearch : public QDialog {
    Q_OBJECT
public:
    // The window if it is loaded, else null.
    static TextSearch *Existing();
    // The Search command: loads the window over `box` when needed and brings it
    // forward. `findPosition` is the 1-based position just after the last hit
    // (the hit plus the length of the search text as typed), 0 before any hit and
    // after Cancel: it outlives the window, so the owner of the box keeps it.
    static TextSearch *Open(QPlainTextEdit *box, int &findPosition);

    ~TextSearch() override;

    QLineEdit *Text1;
    QCheckBox *Check1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;

    int findPosition() const { return findPosition_; }

    void Form_Load();
    void Command1_Click();  // Find
    void Command2_Click();  // Find Next
    void Command3_Click();  // Cancel

protected:
    void reject() override;
    // Closing by the frame unloads the window but keeps the position.
    void closeEvent(QCloseEvent *event) override;

private:
    TextSearch(QPlainTextEdit *box, int &findPosition);
    void search(int start);

    QPointer<QPlainTextEdit> box_;
    int &findPosition_;
};

}  // namespace viroda
