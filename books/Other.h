#pragma once
// The Other Associates window: the entries of both books that share a company,
// one "Y: " or "W: " line each with the entry beside it, and the summary of the
// entry picked.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <vector>

#include "books/rules/BookQuery.h"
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

    // Adds a line for each entry, keeping the entry beside its line.
    void addAssociates(const std::vector<BookEntry> &entries);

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

// Looks an entry up in its own book: its record while that still holds the
// entry, else the first whose names and company compare exactly, the names read
// from its key as any contact key is. The entry's summary, or "" when none matches.
QString LookUpAssociate(const BookEntry &picked);

}  // namespace books
