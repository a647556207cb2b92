#pragma once
// The envelope composer "Create Envelope": four return-address lines, seven
// delivery-address lines, each with its own font and colour, a bar-code label,
// and the buttons that choose a line's font, save the return address as the
// default, open the preferences and print.
#include <QWidget>
#include <array>

#include "books/rules/BookQuery.h"
#include "platform/commondialog/CommonDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace printing {

// What the envelope needs of the main window.
class EnvelopeHost {
public:
    virtual ~EnvelopeHost() = default;
    // The contact list's selected entry, an empty one when none.
    virtual books::ContactEntry selectedEntry() const = 0;
    virtual QString bookFileName() const = 0;  // "\DATAY.RUQ" or "\DATAW.RUQ"
    virtual void setStatus(const QString &text) = 0;
    virtual void showPreferences() = 0;
};

class Envelope : public QWidget {
    Q_OBJECT
public:
    static Envelope *Existing();
    // The window, created (and loaded) when it does not exist; not shown.
    static Envelope *Get(printing::EnvelopeHost &host);
    // The envelope command: the delivery address of the selected entry, the
    // bar code emptied, the window shown.
    static Envelope *CreateEnvelope(printing::EnvelopeHost &host);

    QPlainTextEdit *Text1;  // return line 1
    QLineEdit *Text7, *Text8, *Text9;
    QPlainTextEdit *Text2;  // delivery line 1
    QLineEdit *Text3, *Text4, *Text5, *Text6, *Text10, *Text11;
    std::array<QToolButton *, 11> Toolbar{};  // Toolbar1..Toolbar11
    QPushButton *Command3;
    QLabel *Label1;
    QPushButton *Command1;
    QPushButton *Command4;
    QPushButton *Command2;
    QPushButton *Command5;
    commondialog::CommonDialog CMDialog1;

    // The lines in print order, and their texts.
    std::array<QWidget *, 4> returnLines() const;
    std::array<QWidget *, 7> deliveryLines() const;
    static QString lineText(const QWidget *line);
    static void setLineText(QWidget *line, const QString &text);
    // A line's font colour as r + 256 g + 65536 b.
    static int lineColor(const QWidget *line);

    // The bar-code text Label1 shows and the envelope prints: "" or "s", the ZIP
    // code, its check digit, "s". A new entry, a load and a print clear it.
    QString ZipBarcode;

    void Form_Load();
    // Toolbar1..Toolbar11 by their number.
    void Toolbar_Click(int number);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit Envelope(printing::EnvelopeHost &host);
    printing::EnvelopeHost &host_;
};

}  // namespace printing
