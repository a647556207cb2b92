#pragma once
// The "Incoming Call Report" window: every entry of both books that carries the
// caller's number, one line each ("Y: " or "W: " and the entry's name), kept in
// alphabetical order; picking a line shows a summary of that entry under the list.
#include <QWidget>

#include "telephony/rules/CallerId.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace telephony {

class CallID : public QWidget {
    Q_OBJECT
public:
    // The window, made (hidden, centred) when there is none or it is closing.
    static CallID *Instance();
    // The window when it exists and is not closing, else null.
    static CallID *Existing();

    void Form_Load();
    void Command1_Click();
    void List1_Click();

    // Adds the line of an entry at its place in the order, whatever order lines come in.
    void addReportLine(const CallReportEntry &entry);
    QStringList reportLines() const;

    QLabel *Label2 = nullptr;
    QListWidget *List1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit CallID(QWidget *parent = nullptr);
    // Closed windows are discarded once control returns to the main loop; a scan
    // still running by then fills a new window instead.
    bool closing_ = false;
};

}  // namespace telephony
