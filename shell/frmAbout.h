#pragma once
// The about box: title, version, the product picture and two links (the home
// page, a mail to support). It stays above other windows until it is closed.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>

namespace shell {

// A label that reports a click, for the links and the picture.
class frmAboutLink : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The open box, or null.
    static frmAbout *Existing();
    // The open box, created (and loaded) when there is none.
    static frmAbout *Instance();

    QLabel *picProductIcon;
    std::array<QLabel *, 2> Label2{};
    QLabel *Label4;  // the notice line
    QLabel *lblVersion;
    QFrame *Line1;
    QFrame *Line5;
    frmAboutLink *Picture2;
    frmAboutLink *Label1;
    frmAboutLink *Label3;
    QPushButton *cmdOkay;

    void Label1_Click();
    void Picture2_Click();
    void Label3_Click();
    void cmdOkay_Click();

    // The designed client size.
    static QSize DesignSize();

private:
    explicit frmAbout(QWidget *parent = nullptr);
    void Form_Load();
};

// The program's icon and product picture, drawn so that no image file is needed.
QPixmap DorvaneIcon(int size);
QPixmap DorvaneProductPicture();

}  // namespace shell
