#pragma once
// The hint panel of the main window's status bar: any part sets its text, each
// text replacing the one before; "" clears it.
#include <QString>
#include <functional>

namespace Vesk {

// What the panel shows once a long piece of work (a save, a print run, an
// export) has ended: the program's title.
inline const QString WorkEndedHint = QStringLiteral("Ruq Tavrel and K.I.V.");

void ShowHint(const QString &text);
QString CurrentHint();
// The main window routes hints to its panel.
void SetHintSink(std::function<void(const QString &)> sink);

}  // namespace Vesk
