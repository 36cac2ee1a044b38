#pragma once
// What the engine hooks into its own frame and reset before a game runs: the delivery of the
// plugin's reports at the start of every frame. Each layer has such a registration (its
// `<Layer>Layer::Register`), called once at start-up by the program's wiring (main(), a test
// program's main, the simulator, a benchmark); each calls the one of the layer below first, so
// the top one registers everything, lowest layer first. Nothing registers itself from a static
// initialiser: a program links only what it uses.
namespace engine {

struct EngineLayer {
    // Registers the engine's frame hooks and resets; a second call does nothing.
    static void Register();
};

}  // namespace engine
