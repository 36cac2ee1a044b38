#pragma once
// What this layer hands the engine by name: the game settings type. Registered once at start-up by
// the program's wiring, after the layers below (engine/EngineLayer.h says how).
struct RecordLayer {
    // Registers the layers below, then this one; a second call does nothing.
    static void Register();
};
