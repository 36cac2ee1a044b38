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
// Changes whenever a component is made or the dead ones leave the world's list.
std::uint64_t ComponentsVersion();

// The members of a class's scene search (World::FindObjectsOfType): every live component of the
// world that is a T, shown or not, in the world's order (objects by creation, then their
// components). The world tells each search of this thread about a new component and about the
// dead ones leaving, so a search is taken again from the whole world only when it missed a change
// (another thread's world, a reset).
class SearchCache {
public:
    // `version`: the world's ComponentsVersion() before the change.
    virtual void Added(Component* c, std::uint64_t version) = 0;
    virtual void Pruned(std::uint64_t version) = 0;

    virtual ~SearchCache() = default;
};
std::vector<SearchCache*>& SearchCaches();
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
    // its cameras, canvases, renderers, colliders and popups many times, mostly over an unchanged
    // scene). An answer is made from the search's members (a handful of cameras or colliders),
    // not from every object of the world.
    template <class T>
    class Search final : public detail::SearchCache {
    public:
        Search() { detail::SearchCaches().push_back(this); }
        ~Search() override { std::erase(detail::SearchCaches(), static_cast<detail::SearchCache*>(this)); }

        const std::vector<T*>& Answer() {
            const std::uint64_t now = detail::ObjectsVersion();
            if (answerVersion_ == now) return found_;
            if (membersVersion_ != detail::ComponentsVersion()) TakeMembers();
            found_.clear();
            for (T* t : members_) {
                const GameObject* go = t->gameObject();
                if (t->IsAlive() && go && go->IsAlive() && go->activeInHierarchy() && go->scene() != kAssetScene)
                    found_.push_back(t);
            }
            answerVersion_ = now;
            return found_;
        }

        void Added(Component* c, std::uint64_t version) override {
            if (membersVersion_ != version) return;  // taken again at the next search anyway
            membersVersion_ = version + 1;
            T* t = ComponentAs<T>(c);
            if (!t || !c->gameObject()) return;
            // After every member of an older or the same object: the object's components in order.
            const int id = c->gameObject()->GetInstanceID();
            auto at = members_.end();
            while (at != members_.begin() && (*(at - 1))->gameObject()->GetInstanceID() > id) --at;
            members_.insert(at, t);
        }
        void Pruned(std::uint64_t version) override {
            if (membersVersion_ != version) return;
            std::erase_if(members_, [](const T* t) { return !t->IsAlive(); });
            membersVersion_ = version + 1;
        }

    private:
        void TakeMembers() {
            members_.clear();
            for (auto& go : detail::ObjectList())
                if (go->IsAlive())
                    for (auto& c : go->components())
                        if (c->IsAlive())
                            if (auto* t = ComponentAs<T>(c.get())) members_.push_back(t);
            membersVersion_ = detail::ComponentsVersion();
        }

        std::vector<T*> members_, found_;
        std::uint64_t membersVersion_ = 0, answerVersion_ = 0;
    };

    template <class T>
    static const std::vector<T*>& Found() {
        thread_local Search<T> search;
        return search.Answer();
    }
};

}  // namespace engine
