/*
 * Applies the desk calculator's rules, keeping the display text and the entry state as strings.
 * Digit and Point build the display text, and Operator decides from `operandCount_` whether the
 * text starts a number, becomes the first operand, or completes a pair. A completed pair goes
 * through Apply, and the result replaces the first operand. Any failure sets `error_` and shows
 * ErrorText, and every step except Cancel then does nothing.
 */
#include "shell/rules/CalculatorEngine.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace shell {

namespace {
// These are the entry states compared against: NUMS means a number is being typed, NEG means a
// minus sign waits for its digits.
const QString NUMS = QStringLiteral("NUMS");
const QString NEG = QStringLiteral("NEG");
}  // namespace

// Empty shows as "", so LeadingNumber finds no number in it and reads 0.
QString CalculatorEngine::Operand::shown() const {
    switch (kind) {
    case Text: return text;
    case Number: return FormatNumber(number);
    default: return QString();
    }
}

void CalculatorEngine::Load() {
    pointEntered_ = false;
    operandCount_ = 0;
    inputState_ = QStringLiteral("NONE");
    // A single space matches no operator, so Apply leaves the operands alone until a real operator
    // is pending.
    pendingOperator_ = QStringLiteral(" ");
}

void CalculatorEngine::Fail() {
    error_ = true;
    display_ = ErrorText;
}

QString CalculatorEngine::FormatNumber(double v) {
    // Assigning 0 turns -0.0 into +0.0, because -0.0 == 0 is true.
    if (v == 0) v = 0;  // no "-0"
    // The C locale with 'g' and 15 digits gives "9" for 9.0, "0.3" for 0.1 + 0.2, and "1e+20" for
    // 1e20.
    return QLocale::c().toString(v, 'g', 15);
}

bool CalculatorEngine::ToNumber(const Operand &o, double &out) {
    if (o.kind == Operand::Number) {
        out = o.number;
        return std::isfinite(out);
    }
    if (o.kind == Operand::Empty) {
        out = 0;
        return true;
    }
    // The whole text, allowing surrounding spaces, must be a number. "12." and ".5" are accepted,
    // while "5abc" and "-" are not.
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *$"));
    const QString t = o.text;
    if (!number.match(t).hasMatch()) return false;
    QString s = t.trimmed();
    // A trailing point is dropped before conversion: "12." becomes "12".
    if (s.endsWith(u'.')) s.chop(1);
    bool ok = false;
    out = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(out);
}

double CalculatorEngine::LeadingNumber(const Operand &o) {
    if (o.kind == Operand::Empty) return 0;
    // Only a leading number is needed, so "5abc" reads 5 here while ToNumber rejects it.
    static const QRegularExpression leading(
        QStringLiteral("^ *([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
    const auto m = leading.match(o.shown());
    if (!m.hasMatch()) return 0;
    QString s = m.captured(1);
    if (s.endsWith(u'.')) s.chop(1);
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    // An exponent beyond the double range reads as a non-finite value, which the
    // sum then reports.
    if (!ok) return s.startsWith(u'-') ? -HUGE_VAL : HUGE_VAL;
    return v;
}

// Digits go in front of the point until Point is pressed. "5." followed by 3 gives "53."; after
// Point, 2 is appended, giving "53.2".
void CalculatorEngine::Digit(int d) {
    if (error_ || d < 0 || d > 9) return;
    if (inputState_ != NUMS) {
        // The first digit of a new number replaces the display rather than extending it.
        display_ = QStringLiteral(".");
        pointEntered_ = false;
    }
    const QChar digit(u'0' + d);
    if (pointEntered_) {
        display_ += digit;
    } else {
        const qsizetype point = display_.indexOf(u'.');
        display_ = (point < 0 ? display_ : display_.left(point)) + digit + u'.';
    }
    // A waiting minus sign is put back onto the new number: NEG followed by 5 shows "-5.".
    if (inputState_ == NEG) display_.prepend(u'-');
    inputState_ = NUMS;
}

void CalculatorEngine::Point() {
    if (error_) return;
    if (inputState_ == NEG) display_ = QStringLiteral("-0.");
    else if (inputState_ != NUMS) display_ = QStringLiteral("0.");
    pointEntered_ = true;
    inputState_ = NUMS;
}

CalculatorEngine::Notice CalculatorEngine::Operator(const QString &o) {
    if (error_) return Notice::None;
    Notice notice = Notice::None;
    // The display as it stands before this key is kept, because it becomes the second operand when
    // a pair completes.
    entryText_ = display_;
    if (inputState_ == NUMS) ++operandCount_;
    switch (operandCount_) {
    case 0:
        // With no number yet, "-" starts a negative number rather than acting as an operator.
        if (o == u'-' && inputState_ != NEG) {
            display_.prepend(u'-');
            inputState_ = NEG;
        }
        break;
    case 1:
        first_ = {Operand::Text, display_, 0};
        // After a first operand, "-" starts a negative second number unless a number was just
        // typed or "=" was the last operator.
        if (o == u'-' && inputState_ != NUMS && pendingOperator_ != u'=') {
            display_ = QStringLiteral("-");
            inputState_ = NEG;
        }
        break;
    case 2:
        second_ = {Operand::Text, entryText_, 0};
        if (pendingOperator_ == u'/') {
            double divisor = 0;
            if (!ToNumber(second_, divisor)) {
                Fail();
                return notice;
            }
            // Division by zero is reported as a notice. Apply is skipped, and the first operand
            // stays on the display.
            if (divisor == 0) notice = Notice::DivideByZero;
        }
        if (notice == Notice::None && !Apply()) {
            Fail();
            return notice;
        }
        // The result becomes the new first operand, so a chain such as 2 + 3 + shows 5 and waits
        // for a second number.
        display_ = first_.shown();
        operandCount_ = 1;
        break;
    default:
        break;
    }
    // While a minus sign waits for digits, the operator already pending is kept.
    if (inputState_ != NEG) {
        inputState_ = QStringLiteral("OPS");
        pendingOperator_ = o;
    }
    return notice;
}

// The pending operation on the two operands into the first; false when an operand
// is not a number or the result is not finite.
bool CalculatorEngine::Apply() {
    const QString &p = pendingOperator_;
    if (p == u'=') {
        first_ = second_;
        return true;
    }
    double result = 0;
    if (p == u'+') {
        // "+" reads its operands leniently: "5abc" + "2." gives 7.
        result = LeadingNumber(first_) + LeadingNumber(second_);
    } else if (p == u'-' || p == u'X' || p == u'/' || p == u'%') {
        double a = 0, b = 0;
        if (!ToNumber(first_, a) || !ToNumber(second_, b)) return false;
        // Pending "%" falls through to multiplication. For example, "12." − "3." yields 9, and the
        // first operand becomes Number 9.
        if (p == u'-') result = a - b;
        else if (p == u'/') result = a / b;
        else result = a * b;
    } else {
        return true;
    }
    if (!std::isfinite(result)) return false;
    first_ = {Operand::Number, QString(), result};
    return true;
}

void CalculatorEngine::Percent() {
    if (error_) return;
    double v = 0;
    if (!ToNumber({Operand::Text, display_, 0}, v)) {
        Fail();
        return;
    }
    display_ = FormatNumber(v / 100);
    // The state is "Ops", which differs from NUMS, so the next digit starts a new number.
    inputState_ = QStringLiteral("Ops");
    pendingOperator_ = QStringLiteral("%");
    pointEntered_ = true;
    ++operandCount_;
}

void CalculatorEngine::Cancel() {
    display_ = QStringLiteral("0.");
    first_ = {Operand::Number, QString(), 0};
    second_ = {Operand::Number, QString(), 0};
    // Only Cancel clears the error. Load then resets the entry state, the operand count and the
    // pending operator.
    error_ = false;
    Load();
}

void CalculatorEngine::CancelEntry() {
    if (error_) return;
    display_ = QStringLiteral("0.");
    pointEntered_ = false;
    // The operands are kept, and the state differs from NUMS, so the next digit starts a fresh
    // number.
    inputState_ = QStringLiteral("CE");
}

}  // namespace shell
