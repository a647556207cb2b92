#pragma once
// The hint panel of the main window's status bar: any part sets its text, each
// text replacing the one before; "" clears it.
#include <QString>
#include <functional>

namespace Vesk {

void ShowHint(const QString &text);
QString CurrentHint();
// The main window routes hints to its panel.
void SetHintSink(std::function<void(const QString &)> sink);

}  // namespace Vesk
