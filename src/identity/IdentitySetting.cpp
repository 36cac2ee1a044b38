/*
 * Keeps one shared settings object, loaded on first use and filled from JSON by member name. A
 * world reset empties the cache, so the next call loads again.
 */
#include "identity/IdentitySetting.h"

#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace VektaFramework {

namespace {
std::shared_ptr<IdentitySetting>& Cached() {
    static std::shared_ptr<IdentitySetting> inst;
    return inst;
}
}  // namespace

IdentitySetting* IdentitySetting::Instance() {
    static const bool hooked = [] {
        // The cache gives up its reference here, so a pointer from Instance() must not be kept
        // across a reset.
        engine::World::OnReset([] { Cached().reset(); });
        return true;
    }();
    (void)hooked;
    auto& inst = Cached();
    if (!inst) {
        inst = engine::Resources::Load<IdentitySetting>(kResourcePath);
        // The fallback is cached too: callers never get null, and the warning is not repeated on
        // each call.
        if (!inst) {
            engine::Log::Warning("identity: no IdentitySetting asset; the identity service has no credentials");
            inst = std::make_shared<IdentitySetting>();
            inst->SetName(kResourcePath);
        }
    }
    return inst.get();
}

void IdentitySetting::FromJson(const nlohmann::json& j) {
    // A wrong type is reported by member name only; the values themselves never reach the log.
    TS_READ(j, appId);
    TS_READ(j, bizId);
    TS_READ(j, secretKey);
    TS_READ(j, checkUrl);
    TS_READ(j, queryUrl);
    TS_READ(j, behaviourUrl);
}

}  // namespace VektaFramework
