/*
 * Keeps the device data in one JSON object that the accessors share, with the change event beside
 * it. The text getters look keys up through json::Member, so asking for a missing key does not add
 * it.
 */
#include "server/GxPlatformLink.h"

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "server/GxJson.h"

namespace Gxtech {
namespace {

struct LinkState {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    engine::Event<> updateDataEvent;
};

// The initialiser of `hooked` registers the reset hook once, on the first call. The hook itself
// calls S(), so it has to run after that initialisation has finished.
LinkState& S() {
    static LinkState s;
    static const bool hooked = (engine::World::OnReset([] {
                                    S().data = nlohmann::ordered_json::object();
                                    S().updateDataEvent.Clear();
                                }),
                                true);
    (void)hooked;
    return s;
}

std::string TextOf(const char* key) {
    const auto* v = json::Member(S().data, key);
    if (!v || v->is_null()) return {};
    auto t = json::ToText(*v);
    return t ? *t : std::string();
}

}  // namespace

std::string GxPlatformLink::GetChannel() {
    const auto* v = json::Member(S().data, "kChannel");
    if (!v || v->is_null()) return "default";
    auto t = json::ToText(*v);
    // An object or array, which ToText refuses, comes back as compact JSON here; TextOf turns it
    // into an empty text.
    return t ? *t : json::Compact(*v);
}

std::string GxPlatformLink::GetNickname() { return TextOf("kNickname"); }
std::string GxPlatformLink::GetAvatarUrl() { return TextOf("kAvatarUrl"); }

void GxPlatformLink::SetData(const std::string& key, const nlohmann::ordered_json& val) { S().data[key] = val; }

engine::Event<>& GxPlatformLink::UpdateDataEvent() { return S().updateDataEvent; }

nlohmann::ordered_json& GxPlatformLink::DeviceData() { return S().data; }

}  // namespace Gxtech
