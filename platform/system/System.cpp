#include "platform/system/System.h"

namespace sys {
namespace {
constexpr uint32_t kFixedVersion = VersionWord(5, 1);
uint32_t g_version = kFixedVersion;
}  // namespace

uint32_t GetVersion() { return g_version; }
void SetReportedVersion(uint32_t version) { g_version = version == 0 ? kFixedVersion : version; }

}  // namespace sys
