#pragma once
// What this layer hands the engine by name: the advert and Instant Games settings types, and the
// resets of the platform's events. Registered once at start-up by the program's wiring, after the
// layers below (engine/EngineLayer.h says how).
namespace VektaFramework {

struct PlatformLayer {
    // Registers the layers below, then this one; a second call does nothing.
    static void Register();
};

}  // namespace VektaFramework
