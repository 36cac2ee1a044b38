#pragma once
// What this layer hands the engine by name: the catalogue's settings types and the cell's template.
// Registered once at start-up by the program's wiring, after the layers below (engine/EngineLayer.h
// says how).
struct BoardLayer {
    // Registers the layers below, then this one; a second call does nothing.
    static void Register();
};
