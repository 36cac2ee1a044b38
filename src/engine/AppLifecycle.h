#pragma once
// What the system tells the app about its life: going to the background and coming back, being
// ended, running low on memory.
//
// On a phone SDL reports these from the system's own thread, and the app must have reacted before
// the report returns: right after "entering the background" the process may be frozen or killed.
// So they are handled in an SDL event watch (Install), not in the frame loop's event poll, which
// may run a frame later or never. The watch waits for the frame in progress to end (World's frame
// lock) and then runs the pause notification, so the records are saved before it returns.
//
// Pause and resume run once per change, whoever reports it (the watch, a minimised window, a
// hidden page). Low memory frees what can be rebuilt (idle pooled copies, cached pictures and
// texts) on the main thread: at once when reported there, else at the start of the next frame.
#include <functional>

namespace engine {

class AppLifecycle {
public:
    // Adds the SDL event watch (once; SDL's event subsystem must be running). Call it from the
    // main thread: that thread is taken as the one that owns the frame loop and the textures.
    static void Install();
    static void Uninstall();

    // Pause notification (components' OnApplicationPause(true), which saves) unless already paused.
    static void EnterBackground();
    // Resume notification unless not paused.
    static void EnterForeground();
    static bool inBackground();

    // The system ends the app: the quit notifications run once (saves) and the frame loop is
    // asked to stop. When the app was already in the background, its pause saves stand and the
    // quit notifications run on the main thread in the normal quit path instead.
    static void Terminate();
    // The normal quit path's quit notifications, unless Terminate already ran them.
    static void QuitOnce();

    // Runs every low-memory handler (main thread only; reports from other threads are deferred
    // to the next frame).
    static void LowMemory();
    // A handler that frees memory that can be rebuilt; returns an id for RemoveLowMemoryHandler.
    static int AddLowMemoryHandler(std::function<void()> fn);
    static void RemoveLowMemoryHandler(int id);

    // Forgets the paused and quit states (tests; World::Reset calls it). Handlers stay.
    static void ResetState();
};

}  // namespace engine
