#pragma once
// What this layer hands the engine by name: the shop's settings type, the app's popups, the "Login"
// scene and the app screens' part of the game scene. Registered once at start-up by the program's
// wiring, after the layers below (engine/EngineLayer.h says how).
struct AppUiLayer {
    // Registers the layers below, then this one; a second call does nothing.
    static void Register();
};
