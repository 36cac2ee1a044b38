#pragma once
// The world: every live scene object, the frame loop and the engine's per-frame services. Only
// one world exists; tests reset it between cases.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"

namespace engine {

namespace detail {
// Every scene object in creation order, dead ones included until the end of their frame (the
// world's own list: read it, never keep it across a frame).
const std::vector<std::shared_ptr<GameObject>>& ObjectList();
// Changes whenever a scene search could find something else: an object or component made or
// destroyed, an object shown, hidden or moved to another scene.
std::uint64_t ObjectsVersion();
void ObjectsChanged();
}  // namespace detail

enum class FramePhase {
    BeginFrame,   // before input dispatch: window events, plugin messages, HTTP polling
    AfterUpdate,  // after Update, timed sequences and tweens, before LateUpdate
    EndFrame,     // after LateUpdate and deferred destruction
    Render,       // drawing
    AfterInput,   // after the pointer reached world colliders, before Update: UI events
};

class World {
public:
    // Runs one frame with a real-time delta of `dt` seconds (none while the app is in the
    // background), holding the frame lock.
    static void Frame(float dt);
    // Held while a frame runs. The game runs on one thread; only the system's app-life reports
    // (AppLifecycle), which a phone delivers from its own thread, take it to wait for the frame
    // in progress. Recursive: those reports may also come from inside a frame.
    static std::recursive_mutex& FrameMutex();

    // Tells every component that the application is paused (true) or resumed (false).
    static void Pause(bool paused);
    // Runs the quit notifications (and the saves hung on them). Does not end the process.
    static void Quit();
    static bool quitRequested();
    static void RequestQuit();  // the game's own quit: the frame loop quits at the end of the frame

    // Destroys every object, stops every sequence and tween, resets time and input, and runs the
    // registered reset functions (singletons forget their instances). Scene registrations stay.
    static void Reset();
    // Registers a function that Reset calls (in registration order).
    static void OnReset(std::function<void()> fn);

    // Per-frame services hook in here; returns an id for RemoveHook.
    static int AddHook(FramePhase phase, std::function<void()> fn);
    static void RemoveHook(int id);

    // Seconds of real time until the world's own clocks next need a frame: 0 while a timed
    // sequence waits for the next frame, a tween moves or a scene loads; the time to the nearest
    // timed wait or tween delay otherwise; infinity when only input or a polled condition can
    // change anything. A loop that rests between frames rests no longer than this.
    static double nextWorkIn();

    // All live scene objects of loaded scenes, in creation order.
    static std::vector<GameObject*> AllObjects();
    static std::vector<GameObject*> RootObjects(int scene);
    // The first of FindObjectsOfType.
    template <class T>
    static T* FindObjectOfType() {
        const std::vector<T*>& all = Found<T>();
        return all.empty() ? nullptr : all.front();
    }
    // The live components that are T on every shown object of the loaded scenes, in the objects'
    // creation order.
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        return Found<T>();
    }

    static constexpr int kDontDestroyScene = -1;
    static constexpr int kAssetScene = -2;
    static int activeScene();

    // Internal entry points used by the engine's own classes.
    static void Register(std::shared_ptr<GameObject> go);
    static void RegisterComponent(std::shared_ptr<Component> c);
    static void QueueStart(Component* c);
    static void QueueDeferred(std::shared_ptr<Component> c);
    static void QueueDestroy(GameObject* go);
    static void QueueDestroy(Component* c);
    static bool constructing();
    static void BeginConstruction();
    static void EndConstruction();
    static void SetCreationScene(int scene);
    static int creationScene();

    // Coroutine scheduler.
    static std::uint64_t StartCoroutine(Component* owner, Co::Handle root);
    static void StopCoroutine(Component* owner, std::uint64_t id);
    static void StopAllCoroutines(Component* owner);
    static int CountCoroutines(const Component* owner);

private:
    // The answer of the last search for T, kept until the objects change (the frame searches for
    // its cameras, canvases, renderers and popups many times, mostly over an unchanged scene).
    template <class T>
    static const std::vector<T*>& Found() {
        struct Answer {
            std::uint64_t version = 0;
            std::vector<T*> found;
        };
        thread_local Answer answer;
        const std::uint64_t now = detail::ObjectsVersion();
        if (answer.version == now) return answer.found;
        answer.found.clear();
        // The objects and their components are looked at in place.
        for (auto& go : detail::ObjectList())
            if (go->IsAlive() && go->scene() != kAssetScene && go->activeInHierarchy())
                for (auto& c : go->components())
                    if (c->IsAlive())
                        if (auto* t = ComponentAs<T>(c.get())) answer.found.push_back(t);
        answer.version = now;
        return answer.found;
    }
};

}  // namespace engine
