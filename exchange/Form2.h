#pragma once
// The planner importer "Planner Importer": one appointment per day of the older
// planner's index, with the day's text, from 11:00 AM to 1:00 PM.
#include <QWidget>

#include "platform/commondialog/CommonDialog.h"

class QLabel;
class QPushButton;

namespace exchange {

class ExchangeHost;

class Form2 : public QWidget {
    Q_OBJECT
public:
    static Form2 *Existing();
    // Shows the window modeless, creating it when needed.
    static Form2 *Open(ExchangeHost *host);

    QLabel *Label1;
    QPushButton *Command1;
    commondialog::CommonDialog CommonDialog1;

    void Command1_Click();

    // What the last import did: days added, days whose date could not be read,
    // days marked empty, rows the database refused.
    struct Outcome {
        int imported = 0;
        int unreadableDates = 0;
        int emptyDays = 0;
        int refused = 0;
    };

    const Outcome &lastOutcome() const { return lastOutcome_; }

private:
    explicit Form2(QWidget *parent = nullptr);
    ExchangeHost *host_ = nullptr;
    Outcome lastOutcome_;
};

}  // namespace exchange
