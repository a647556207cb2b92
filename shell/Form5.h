#pragma once
// The "Run..." window: the user types or picks a command line and starts it.
#include "platform/commondialog/CommonDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

class Form5 : public QDialog {
    Q_OBJECT
public:
    // Creates the window on first use, else shows the existing (perhaps hidden) one.
    static Form5 *Open();
    static Form5 *Existing();

    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *Command3;
    QPushButton *Command1;
    QPushButton *Command2;
    QCheckBox *Check1;
    commondialog::CommonDialog CMDialog1;  // the file-open dialog of Browse

    void Command2_Click();  // Run
    void Command1_Click();  // Cancel
    void Command3_Click();  // Browse

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit Form5(QWidget *parent = nullptr);
};

}  // namespace shell
