#pragma once
// The backup window "Backup Phonebooks": a volume to copy both address books to.
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace books {

class Form11 : public QWidget {
    Q_OBJECT
public:
    static Form11 *Existing();
    // The menu command: shows the window modeless, creating it when needed.
    static Form11 *Open();

    QLabel *Label1;
    QComboBox *Drive1;  // the mounted volumes, removable media first
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *Command1;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;

    // The root folder of the volume selected in the list ("" when none).
    QString selectedRoot() const;

    void Command1_Click();

private:
    explicit Form11(QWidget *parent = nullptr);
};

}  // namespace books
