/*
 * Reads and writes options as text values named StringValue under keys in HKEY_LOCAL_MACHINE.
 * Yes/no options compare the stored text with their yes word by a YesRule, text options fall back
 * to their default when blank, and numbered options build their key from a stem and a number. A
 * font is stored as three options: trimmed family, size and colour.
 */
#include "common/Options.h"

#include <algorithm>
#include <cmath>

#include "common/Vesk.h"
#include "platform/text/VbText.h"

namespace Vesk {

namespace {

QString Stored(const QString &key) {
    return QuerySettingValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("StringValue"));
}

void Store(const QString &key, const QString &value) {
    CreateSettingKey(key, HKEY_LOCAL_MACHINE);
    SetSettingValue(key, QStringLiteral("StringValue"), value, REG_SZ);
}

// Word and WordOrNo trim and upper-case the text, so the yes word matches only if it is written in
// upper case. Blank text gives the default under Word but off under WordOrNo. WordAnyCase does not
// trim, so " YES" is off, and LeadingOne is on when vb::Val reads exactly 1.
bool IsOn(const YesNoOption &option, YesRule rule, const QString &stored) {
    const QLatin1String yes(option.yesWord);
    switch (rule) {
        case YesRule::Word:
        case YesRule::WordOrNo: {
            const QString word = vb::UCase(vb::Trim(stored));
            if (word.isEmpty()) return rule == YesRule::Word && option.byDefault;
            return word == yes;
        }
        case YesRule::WordAnyCase:
            return vb::UCase(stored) == yes;
        case YesRule::WordAsStored:
            return stored == yes;
        case YesRule::LeadingOne:
            return vb::Val(stored) == 1.0;
    }
    // Reached only for a rule outside the enumerators.
    return false;
}

}  // namespace

// Always uses the Word rule, whatever the option's strict rule is.
bool OptionIsOn(const YesNoOption &option, const QString &stored) {
    return IsOn(option, YesRule::Word, stored);
}

bool OptionIsOn(const YesNoOption &option) {
    return OptionIsOn(option, Stored(QString::fromLatin1(option.key)));
}

bool OptionIsOnStrictly(const YesNoOption &option, const QString &stored) {
    return IsOn(option, option.strict, stored);
}

bool OptionIsOnStrictly(const YesNoOption &option) {
    return OptionIsOnStrictly(option, Stored(QString::fromLatin1(option.key)));
}

QString OptionStoredForm(const YesNoOption &option, bool on) {
    return QString::fromLatin1(on ? option.yesWord : option.noWord);
}

void StoreOption(const YesNoOption &option, bool on) {
    Store(QString::fromLatin1(option.key), OptionStoredForm(option, on));
}

QString StoredText(const TextOption &option) {
    return Stored(QString::fromLatin1(option.key));
}

QString OptionText(const TextOption &option) {
    const QString stored = StoredText(option);
    return vb::Trim(stored).isEmpty() ? QString::fromLatin1(option.byDefault) : stored;
}

// Rounded first, so "2.5" gives 3. Zero, text vb::Val cannot read, NaN or infinity fall back to
// the default, so a stored 0 never comes back; anything else is clamped into int range.
int OptionNumber(const TextOption &option, const QString &stored) {
    const double n = std::round(vb::Val(stored));
    if (n == 0 || !std::isfinite(n)) return static_cast<int>(vb::Val(QString::fromLatin1(option.byDefault)));
    return static_cast<int>(std::clamp(n, -2147483648.0, 2147483647.0));
}

void StoreOption(const TextOption &option, const QString &value) {
    Store(QString::fromLatin1(option.key), value);
}

QString NumberedOption::key(int number) const {
    return QString::fromLatin1(stem) + QString::number(number);
}

QString StoredText(const NumberedOption &option, int number) {
    return Stored(option.key(number));
}

void StoreOption(const NumberedOption &option, int number, const QString &value) {
    Store(option.key(number), value);
}

// Two decimals, then trailing zeros and the dot chopped: 10.50 gives "10.5" and 100.00 gives
// "100", because the dot test stops the loop before the integer's own zeros.
QString FontSizeText(double points) {
    // QString::number never uses the user's locale.
    QString text = QString::number(points, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

void StoreFont(const FontOption &font, const QString &family, double points, int colour) {
    StoreOption(font.name, vb::Trim(family));
    StoreOption(font.size, FontSizeText(points));
    StoreOption(font.colour, QString::number(colour));
}

void StoreFont(const NumberedFontOption &font, int number, const QString &family, double points, int colour) {
    StoreOption(font.name, number, vb::Trim(family));
    StoreOption(font.size, number, FontSizeText(points));
    StoreOption(font.colour, number, QString::number(colour));
}

// Any number other than 1 reads the second caption.
QString CustomFieldCaption(int number) {
    return vb::Trim(StoredText(number == 1 ? Custom1Option : Custom2Option));
}

}  // namespace Vesk
