/*
 * Holds the registered main window in one file-level pointer, null until set.
 */
#include "common/MainWindowHost.h"

namespace Vesk {
namespace {
MainWindowHost *g_host = nullptr;
}  // namespace

void SetMainWindowHost(MainWindowHost *host) { g_host = host; }
MainWindowHost *CurrentMainWindowHost() { return g_host; }

}  // namespace Vesk
