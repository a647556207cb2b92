#pragma once
// The search window "Search K.I.V. Database": a text, the fields to look in, one
// or both books, and the list of matches, from which a double click takes the
// main window to the match's book and letter tab.
#include <QDialog>
#include <array>

#include "books/rules/BookContext.h"
#include "books/rules/ContactSearch.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace books {

class Form4 : public QDialog {
    Q_OBJECT
public:
    // The window if it is open, else null.
    static Form4 *Existing();
    // The search commands: creates and loads the window when it is closed, brings
    // it forward when open, and puts the focus into the search box. `book` is the
    // main window's book context, which a double click on a match steers and a
    // close puts back; the main window outlives the window.
    static Form4 *Open(BookContext &book);

    ~Form4() override;

    QLabel *Label2;
    QLineEdit *Text1;
    QPushButton *Command1;
    QLabel *Label4;
    QPushButton *Command2;
    QPushButton *Command3;
    QCheckBox *Check1;
    QLabel *Label3;
    QCheckBox *Check11;
    // The 26 field boxes in the order the search tests them (SearchFields).
    std::array<QCheckBox *, SearchFieldCount> FieldBoxes{};
    QLabel *Label1;
    QPushButton *Command4;
    QListWidget *List1;
    QLabel *Label5;
    QPushButton *Command5;
    QFrame *Line1;
    QFrame *Line2;
    QFrame *Line3;

    // A field box by its control name ("Check7"), or null.
    QCheckBox *fieldBox(const QString &name) const;
    // The lines of the list of matches, in order.
    QStringList lines() const;
    bool searching() const { return searching_; }
    // How long a search reads before it lets events run, in milliseconds; 0
    // lets them run after every record.
    void setPauseEveryMs(int ms) { pauseEveryMs_ = ms; }

    void Form_Load();
    void Check11_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void List1_DblClick();
    void Filterit();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit Form4(BookContext &book);
    void Form_Unload();
    void setIndicator(bool running);

    BookContext &book_;
    // Where the main window stood when this window opened, which a close that
    // picked no match puts back.
    int bookSave_ = 1;
    QString tabSave_;
    int pauseEveryMs_ = SearchPauseEveryMs;
    bool picked_ = false;
    bool searching_ = false;
    bool stopRequested_ = false;
    bool closing_ = false;

    friend class Form4Host;
};

}  // namespace books
