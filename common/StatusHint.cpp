/*
 * Keeps the last hint for CurrentHint and passes each to the single sink, if one is set.
 */
#include "common/StatusHint.h"

namespace Vesk {
namespace {
QString g_hint;
std::function<void(const QString &)> g_sink;
}  // namespace

void ShowHint(const QString &text) {
    g_hint = text;
    if (g_sink) g_sink(text);
}

QString CurrentHint() { return g_hint; }
void SetHintSink(std::function<void(const QString &)> sink) { g_sink = std::move(sink); }

}  // namespace Vesk
