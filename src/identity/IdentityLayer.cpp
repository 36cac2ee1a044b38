/*
 * Registers the server layer and then the type behind the "IdentitySetting" asset; a static flag
 * turns repeated calls into no-ops.
 */
#include "identity/IdentityLayer.h"

#include "engine/ScriptableObject.h"
#include "identity/IdentitySetting.h"
#include "server/ServerLayer.h"

namespace VektaFramework {

void IdentityLayer::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Gxtech::ServerLayer::Register();
    engine::ScriptableObject::RegisterType<IdentitySetting>("IdentitySetting");
}

}  // namespace VektaFramework
