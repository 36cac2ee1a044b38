/*
 * Registers the identity layer, then GameSetting by name; the flag is set first, so nested calls
 * return too.
 */
#include "record/RecordLayer.h"

#include "engine/ScriptableObject.h"
#include "identity/IdentityLayer.h"
#include "record/GameSetting.h"

void RecordLayer::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    VektaFramework::IdentityLayer::Register();
    engine::ScriptableObject::RegisterType<GameSetting>("GameSetting");
}
