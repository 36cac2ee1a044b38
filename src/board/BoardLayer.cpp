/*
 * Registers the board's settings types and cell template by name, so that the engine can create
 * them from those names.
 */
#include "board/BoardLayer.h"

#include "board/Block.h"
#include "board/Catalogue.h"
#include "engine/Prefabs.h"
#include "engine/ScriptableObject.h"
#include "record/RecordLayer.h"

void BoardLayer::Register() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call arriving during registration also returns at once.
    registered = true;
    RecordLayer::Register();
    engine::ScriptableObject::RegisterType<MainProject::BlockGroupsData>("BlockGroupsData");
    engine::ScriptableObject::RegisterType<MainProject::BlockTypeWeight>("BlockTypeWeight");
    engine::ScriptableObject::RegisterType<MainProject::ColorBlockData>("ColorBlockData");
    engine::ScriptableObject::RegisterType<MainProject::TwoColorBlockWeight>("TwoColorBlockWeight");
    engine::Prefabs::Register(Block::kTemplate, &Block::BuildTemplate);
}
