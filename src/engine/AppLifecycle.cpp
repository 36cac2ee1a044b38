#include "engine/AppLifecycle.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

struct LifecycleState {
    bool installed = false;
    // Holds the thread that first touches the state until Install replaces it, so Install has to
    // run on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> background{false};
    std::atomic<bool> quitNotified{false};
    std::atomic<bool> lowMemoryPending{false};
    int frameHook = 0;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> handlers;
};

LifecycleState& TheLifecycleState() {
    static LifecycleState s;
    return s;
}

bool OnMainThread() { return std::this_thread::get_id() == TheLifecycleState().mainThread; }

// SDL sends a "will" and a "did" event for one change; both lead to the same method, whose
// background flag drops the second.
int SDLCALL Watch(void*, SDL_Event* e) {
    switch (e->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: AppLifecycle::EnterBackground(); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: AppLifecycle::EnterForeground(); break;
        case SDL_APP_TERMINATING: AppLifecycle::Terminate(); break;
        case SDL_APP_LOWMEMORY:
            // The handler list has no lock, so another thread only sets a flag for the frame hook.
            if (OnMainThread())
                AppLifecycle::LowMemory();
            else
                TheLifecycleState().lowMemoryPending = true;
            break;
        default: break;
    }
    return 1;
}

}  // namespace

void AppLifecycle::Install() {
    auto& l = TheLifecycleState();
    if (l.installed) return;
    l.installed = true;
    l.mainThread = std::this_thread::get_id();
    SDL_AddEventWatch(Watch, nullptr);
    l.frameHook = World::AddHook(FramePhase::BeginFrame, [] {
        // exchange reads and clears in one step: several warnings give one call, and one arriving
        // during the handlers is kept for the next frame.
        if (TheLifecycleState().lowMemoryPending.exchange(false)) LowMemory();
    });
}

void AppLifecycle::Uninstall() {
    auto& l = TheLifecycleState();
    if (!l.installed) return;
    l.installed = false;
    SDL_DelEventWatch(Watch, nullptr);
    World::RemoveHook(l.frameHook);
}

void AppLifecycle::EnterBackground() {
    std::lock_guard lock(World::FrameMutex());
    // A gesture in progress ends with the trip (its release happens where the app cannot see it),
    // so nothing held is dropped by a later tap.
    Input::CancelPointer();
    if (TheLifecycleState().background.exchange(true)) return;
    Log::Info("app: entering the background");
    World::Pause(true);
}

void AppLifecycle::EnterForeground() {
    std::lock_guard lock(World::FrameMutex());
    if (!TheLifecycleState().background.exchange(false)) return;
    Log::Info("app: back in the foreground");
    World::Pause(false);
}

bool AppLifecycle::inBackground() { return TheLifecycleState().background; }

void AppLifecycle::Terminate() {
    auto& l = TheLifecycleState();
    // Comes first so that the request is made even when the return below skips the wait.
    World::RequestQuit();
    // In the background the main thread may be held inside SDL's event poll (with the frame
    // lock) until the system lets it run again: waiting for it here could wait forever, and the
    // pause has saved everything already.
    if (l.background && !OnMainThread()) return;
    std::lock_guard lock(World::FrameMutex());
    QuitOnce();
}

void AppLifecycle::QuitOnce() {
    // Terminate already holds this lock when it calls here, so the frame mutex must let its owner
    // lock it again.
    std::lock_guard lock(World::FrameMutex());
    if (TheLifecycleState().quitNotified.exchange(true)) return;
    World::Quit();
}

void AppLifecycle::LowMemory() {
    auto handlers = TheLifecycleState().handlers;  // a handler may remove itself
    Log::Info("app: low memory; freeing cached pictures and idle copies");
    for (auto& [id, fn] : handlers) fn();
}

int AppLifecycle::AddLowMemoryHandler(std::function<void()> fn) {
    auto& l = TheLifecycleState();
    // Ids are not reused, so removing with an old id cannot hit a later handler.
    const int id = l.nextId++;
    l.handlers.emplace_back(id, std::move(fn));
    return id;
}

void AppLifecycle::RemoveLowMemoryHandler(int id) {
    auto& h = TheLifecycleState().handlers;
    std::erase_if(h, [id](const auto& p) { return p.first == id; });
}

// Clears the flags only; the handlers, the event watch and the recorded main thread stay.
void AppLifecycle::ResetState() {
    auto& l = TheLifecycleState();
    l.background = false;
    l.quitNotified = false;
    l.lowMemoryPending = false;
}

}  // namespace engine
