#pragma once
// The "Send Fax" window: the installed printers, one of which is a fax driver;
// "Use this Device to Send Fax" makes the picked device the program's printer and
// prints the VirOda text on it.
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

namespace telephony {

class Faxer : public QWidget {
    Q_OBJECT
public:
    // Shows the window, made on first use with a fresh list of printers; `text`
    // gives the VirOda text at the moment of sending.
    static Faxer *Open(std::function<QString()> text);
    static Faxer *Existing();

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    explicit Faxer(std::function<QString()> text);
    std::function<QString()> text_;
};

}  // namespace telephony
