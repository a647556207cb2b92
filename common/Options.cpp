#include "common/Options.h"

#include "common/Vesk.h"
#include "platform/text/VbText.h"

namespace Vesk {

namespace {

QString Stored(const char *key) {
    return QuerySettingValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(key), QStringLiteral("StringValue"));
}

}  // namespace

bool OptionIsOn(const YesNoOption &option, const QString &stored) {
    const QString word = vb::UCase(vb::Trim(stored));
    if (word.isEmpty()) return option.byDefault;
    return word == QLatin1String(option.yesWord);
}

bool OptionIsOn(const YesNoOption &option) {
    return OptionIsOn(option, Stored(option.key));
}

QString OptionStoredForm(const YesNoOption &option, bool on) {
    return QString::fromLatin1(on ? option.yesWord : option.noWord);
}

void StoreOption(const YesNoOption &option, bool on) {
    SetSettingValue(QString::fromLatin1(option.key), QStringLiteral("StringValue"), OptionStoredForm(option, on),
                    REG_SZ);
}

QString CustomFieldCaption(int number) {
    return vb::Trim(Stored(number == 1 ? Custom1Key : Custom2Key));
}

}  // namespace Vesk
