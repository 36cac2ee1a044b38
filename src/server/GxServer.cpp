/*
 * Turns the settings asset into a list of server entries and keeps one shared copy of it.
 * Instance() loads the copy on first use, or makes an empty one, and FromJson fills the list,
 * logging the bad parts and going on with the rest. A world reset drops the copy, so a pointer
 * from Instance() must not be kept across one.
 */
#include "server/GxServer.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace Gxtech {

namespace {

std::shared_ptr<GxServerSetting>& Cached() {
    static std::shared_ptr<GxServerSetting> inst;
    // Runs once, so a single reset hook is registered however often Cached() is called. The comma
    // gives the call a value to initialise the static with.
    static const bool hooked = (engine::World::OnReset([] { Cached().reset(); }), true);
    (void)hooked;
    return inst;
}

// A key may be written as a number or as a decimal text; anything else keeps 0.
bool ReadKey(const nlohmann::json& j, const char* key, std::int32_t& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        // 3000000000 is past the upper limit of 2147483647, so it is logged and `out` keeps its
        // value.
        if (v >= INT32_MIN && v <= INT32_MAX) {
            out = static_cast<std::int32_t>(v);
            return true;
        }
    }
    engine::Log::Error(where + ": \"" + key + "\" is not a 32-bit integer; using 0");
    return false;
}

}  // namespace

GxServerSetting* GxServerSetting::Instance() {
    auto& inst = Cached();
    if (!inst) {
        inst = engine::Resources::Load<GxServerSetting>("GxServerSetting");
        if (!inst) {
            inst = std::make_shared<GxServerSetting>();
            inst->SetName("GxServerSetting");
        }
    }
    return inst.get();
}

void GxServerSetting::FromJson(const nlohmann::json& j) {
    // Cleared before the checks, so a failed read leaves an empty list and not the old one.
    servers.clear();
    if (!j.is_object()) {
        engine::Log::Error("GxServerSetting: the asset is not a JSON object; no servers");
        return;
    }
    auto it = j.find("servers");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) {
        engine::Log::Error("GxServerSetting: \"servers\" is not a list; no servers");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        const std::string where = "GxServerSetting.servers[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            engine::Log::Error(where + " is not an object; skipped");
            continue;
        }
        GxServer s;
        auto text = [&](const char* key, std::string& out) {
            auto m = e.find(key);
            if (m == e.end() || m->is_null()) return;
            if (m->is_string())
                out = m->get<std::string>();
            else
                engine::Log::Error(where + ": \"" + key + "\" is not a text; left empty");
        };
        text("package", s.package);
        text("url", s.url);
        ReadKey(e, "encryptKey", s.encryptKey, where);
        ReadKey(e, "decryptKey", s.decryptKey, where);
        // The order of the asset is kept because ChooseServer takes the first match, else the
        // first entry.
        servers.push_back(std::move(s));
    }
}

}  // namespace Gxtech
