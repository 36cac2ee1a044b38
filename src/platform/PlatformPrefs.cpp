#include "platform/PlatformPrefs.h"

#include <map>

#include "engine/World.h"

namespace VektaFramework {

// Kept in memory for the run until the engine's stored preferences are available here.
namespace {
std::map<std::string, std::string>& Store() {
    static std::map<std::string, std::string> s;
    return s;
}
[[maybe_unused]] const bool kResetHooked = [] {
    engine::World::OnReset([] { Store().clear(); });
    return true;
}();
}  // namespace

std::optional<std::string> PlatformPrefs::GetString(const std::string& key) {
    auto it = Store().find(key);
    if (it == Store().end()) return std::nullopt;
    return it->second;
}

void PlatformPrefs::SetString(const std::string& key, const std::string& value) { Store()[key] = value; }

}  // namespace VektaFramework
