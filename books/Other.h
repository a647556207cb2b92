#pragma once
// The Other Associates window: the entries of both books that share a company,
// one "Y: " or "W: " line each, and the summary of the line picked.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "books/rules/ContactRecord.h"

namespace books {

class Other : public QDialog {
    Q_OBJECT
public:
    // The one window, created (not shown) on first use.
    static Other *Instance();
    // The window if it exists, else null.
    static Other *Existing();
    // Shows the window modeless and brings it forward, creating it when needed.
    static Other *Open();
    // Runs when the window closes; the main window clears its list's selection.
    static void SetUnloadHook(std::function<void()> hook);

    QListWidget *List1;
    QLabel *Label1;
    QPushButton *Command1;

    void List1_Click();
    void Command1_Click();

protected:
    void reject() override;

private:
    explicit Other(QWidget *parent = nullptr);
    void Form_Unload();
};

// The summary of an entry as the window shows it (lines joined by CR LF).
QString AssociateSummary(RecordView r);

// Looks a "Y: " / "W: " line up in the book its letter names: record `record`
// (the one the line was made from) while it still holds that entry, else the
// first whose names and company compare exactly. The entry's summary, or "" when
// none matches.
QString LookUpAssociate(const QString &line, int record = 0);

}  // namespace books
