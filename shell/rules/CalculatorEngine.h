#pragma once
// The desk calculator's rules, with no window: the display text and the state a
// sequence of keys leaves behind. Typed numbers stay display texts ("12.",
// "-0.") until an operation reads them; results are doubles.
#include <QString>

namespace shell {

class CalculatorEngine {
public:
    enum class Notice { None, DivideByZero };

    CalculatorEngine() { Load(); }

    QString display() const { return display_; }
    QString inputState() const { return inputState_; }
    QString pendingOperator() const { return pendingOperator_; }
    int operandCount() const { return operandCount_; }
    // True after a step met a value that is not a number or not finite; only C
    // recovers.
    bool hasError() const { return error_; }

    void Digit(int d);
    void Point();
    // `o` is the operator's caption: "/", "+", "X", "-" or "=".
    Notice Operator(const QString &o);
    void Percent();
    void Cancel();       // C
    void CancelEntry();  // CE

    // Standard decimal text, at most 15 significant digits, no trailing point.
    static QString FormatNumber(double v);

    static inline const QString ErrorText = QStringLiteral("Error");

private:
    // An operand is a display text or a computed number; Empty reads as 0.
    struct Operand {
        enum Kind { Empty, Text, Number } kind = Empty;
        QString text;
        double number = 0;
        QString shown() const;
    };

    void Load();
    bool Apply();
    void Fail();
    // Whole-text conversion ("5." is 5); nothing on text that is not a number.
    static bool ToNumber(const Operand &o, double &out);
    // Leading-number reading, as "+" reads its operands.
    static double LeadingNumber(const Operand &o);

    QString display_ = QStringLiteral("0.");
    QString inputState_;
    QString pendingOperator_;
    int operandCount_ = 0;
    bool pointEntered_ = false;
    Operand first_, second_;
    QString entryText_;
    bool error_ = false;
};

}  // namespace shell
