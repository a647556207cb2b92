/*
 * Pure text rules for talking to a modem: which dial command to use, which port a name points to,
 * how a local area code is cut off a number, which characters may reach the modem and how others
 * are blanked, the init and dial texts, how an answer is judged, and how keypad keys map to
 * characters. Each function works only on its arguments and constant tables, so no call order
 * matters.
 */
#include "telephony/rules/Modem.h"

#include "platform/text/VbText.h"

namespace telephony {

QString DialCommand(const QString &comType) {
    // An empty type counts as tone, so a number still dials when the option was never set.
    if (comType == QLatin1String("Tone") || comType.isEmpty()) return QStringLiteral("ATDT");
    if (comType == QLatin1String("Pulse")) return QStringLiteral("ATDP");
    return QString();
}

int PortNumber(const QString &comPort) {
    const QString name = vb::Trim(comPort);
    if (name.isEmpty()) return 0;
    const QChar last = name.back();
    return (last >= QLatin1Char('0') && last <= QLatin1Char('9')) ? last.digitValue() : 0;
}

QString StripLocalAreaCode(const QString &number, const QString &localAreaCode) {
    const QString code = vb::Trim(localAreaCode);
    if (code.isEmpty()) return number;
    // Only the first four characters are searched: number "1555 1234" with code "555" finds it at
    // 1, end becomes 4, the blank moves it to 5, and "1234" is returned. The same code later in
    // the number is left alone.
    const qsizetype at = number.left(4).indexOf(code);
    if (at < 0) return number;
    qsizetype end = at + code.size();
    while (end < number.size() &&
           (number[end] == QLatin1Char(')') || number[end] == QLatin1Char('-') || number[end] == QLatin1Char(' ')))
        ++end;
    return number.mid(end);
}

bool IsDialCharacter(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
    // Letters are listed in both cases because the comparison is exact.
    static const QString allowed = QStringLiteral(" *#,-().+WPT!wpt");
    return allowed.contains(c);
}

bool IsDialable(const QString &number) {
    // An empty number passes, since all_of over nothing is true.
    return std::all_of(number.begin(), number.end(), IsDialCharacter);
}

bool HoldsControlCharacter(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString PrintableNumber(const QString &number) {
    QString out = number;
    // Replacement is in place, so the text keeps its length and its other characters.
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return out;
}

QString InitText(const QString &comInit) {
    // Ends with CR only, while DialText ends with CR LF.
    return vb::Trim(comInit) + QLatin1Char('\r');
}

QString DialText(const QString &dialCommand, const QString &comPrefix, const QString &number) {
    return dialCommand + comPrefix + number + QStringLiteral("\r\n");
}

bool ModemAnswerOk(const QString &answer) {
    return vb::UCase(vb::Trim(answer)).contains(QLatin1String("OK"));
}

QChar KeypadCharacter(int key) {
    static const QString keys = QStringLiteral("123456789*0,");
    // A key outside 0 to 11 gives a null character, which KeypadKeyOf turns back into -1.
    return key >= 0 && key < keys.size() ? keys[key] : QChar();
}

int KeypadKeyOf(QChar c) {
    // Must hold the same characters in the same order as KeypadCharacter's table, or a key and its
    // character stop matching.
    static const QString keys = QStringLiteral("123456789*0,");
    return c.isNull() ? -1 : static_cast<int>(keys.indexOf(c));
}

}  // namespace telephony
