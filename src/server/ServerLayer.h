#pragma once
// What this layer hands the engine by name: the server's settings type, and the resets of its
// connection and events. Registered once at start-up by the program's wiring, after the layers
// below (engine/EngineLayer.h says how).
namespace Gxtech {

struct ServerLayer {
    // Registers the layers below, then this one; a second call does nothing.
    static void Register();
};

}  // namespace Gxtech
