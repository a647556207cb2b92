#pragma once
// The desk calculator window "KivCalc". It keeps its whole state; closing it
// discards the state, and the next opening starts afresh.
#include "shell/rules/CalculatorEngine.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

class QFrame;

namespace shell {

class Calculator : public QWidget {
    Q_OBJECT
public:
    // Creates the window on first use, else brings the open one forward.
    static Calculator *Open();
    static Calculator *Existing();

    QLabel *Readout;
    std::array<QPushButton *, 10> Number{};
    QPushButton *Decimal;
    std::array<QPushButton *, 5> Operator{};
    QPushButton *Percent;
    QPushButton *Cancel;
    QPushButton *CancelEntry;
    QPushButton *Command1;

    void Number_Click(int index);
    void Decimal_Click();
    void Operator_Click(int index);
    void Percent_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    void Command1_Click();
    // Every character key typed in the window, before the focused control gets it.
    void Form_KeyPress(QChar key);

    const CalculatorEngine &engine() const { return engine_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit Calculator(QWidget *parent = nullptr);
    void Form_Load();
    void ShowReadout();

    CalculatorEngine engine_;
    // The key event last routed from a child, so that the same event reaching
    // the window after the child ignored it is not counted twice.
    const QEvent *routed_ = nullptr;
};

}  // namespace shell
