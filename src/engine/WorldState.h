#pragma once
// Internal state of the world, shared by the engine's own .cpp files. Not for game code.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace engine::detail {

struct SceneEntry {
    int index;
    std::string name;
    SceneManager::Builder builder;
};

struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
};

struct WorldState {
    // Objects
    std::vector<std::shared_ptr<GameObject>> objects;    // creation order
    std::vector<std::shared_ptr<Component>> components;  // creation order; dead ones removed at frame end
    // Raised whenever `components` gains or loses an entry.
    std::uint64_t componentsVersion = 1;
    // Per frame hook (update, late update, fixed update): the components whose class has it, in
    // creation order, and the `componentsVersion` they were taken at. Most components have none
    // of the hooks, so the frame's passes visit these short lists instead of every component.
    std::vector<Component*> hookLists[3];
    std::uint64_t hookListsVersion[3] = {0, 0, 0};
    std::vector<std::shared_ptr<Component>> pendingStart;
    std::vector<std::shared_ptr<Component>> deferred;  // construction scope queue
    std::vector<Ptr<GameObject>> destroyQueue;
    std::vector<Ptr<Component>> destroyComponentQueue;
    struct Delayed {
        double at;
        Ptr<Object> obj;
    };
    std::vector<Delayed> delayedDestroy;
    int constructionDepth = 0;
    int creationSceneOverride = 0;  // 0: the active scene
    bool objectsDirty = false;
    // For the debug build's misuse warnings: how deep the frame loop is in game callbacks
    // (hooks, updates, sequences, tweens, pointer events), and the components whose Awake runs.
    int callbackDepth = 0;
    std::vector<const Component*> awaking;

    // Time
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    long long frameCount = 0;
    long long fixedCount = 0;
    bool inFixed = false;

    // Coroutines
    std::vector<std::unique_ptr<CoState>> coroutines;
    std::uint64_t nextCoroutine = 1;

    // Scenes
    std::vector<SceneEntry> scenes;
    int activeSceneHandle = 1;
    int activeSceneIndex = -1;
    std::string activeSceneName;
    int nextSceneHandle = 2;
    struct PendingLoad {
        int index;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<PendingLoad> loads;
    std::vector<std::shared_ptr<AsyncOperation>> finishedLoads;
    Event<Scene, LoadSceneMode> sceneLoaded;

    // Services
    std::vector<Hook> hooks;
    int nextHook = 1;
    std::vector<std::function<void()>> resets;
    bool quitRequested = false;
};

WorldState& W();

// Access to the engine-private flags of objects for the engine's own free functions.
struct Access {
    static std::uint32_t Hooks(Component* c) { return c->hooks_; }
    static bool& EnabledState(Component* c) { return c->enabledState_; }
    static bool& Started(Component* c) { return c->started_; }
    static bool& Awakened(Component* c) { return c->awakened_; }
    static int& CoroutineCount(Component* c) { return c->coroutineCount_; }
};

// Runs one sequence until its next wait (or its end).
void ResumeCoroutine(CoState& s);
void UpdateCoroutines(bool fixedPass);
void DispatchPointer();
void ResetInput();
void BeginInputFrame();
void UpdateTweens();
void ResetTweens();
// Seconds of game (scaled: false) or real (true) time until a live tween next changes something:
// 0 while one moves, what is left of the nearest start delay, infinity without tweens.
double TweenDueIn(bool unscaled);
// The same for timed sequences: 0 when one waits for the next frame, the time to the nearest
// timed wait otherwise (polled conditions count as nothing scheduled).
double CoroutineDueIn(bool unscaled);
void ProcessSceneLoads();
// Calls c->Awake(), noting that it runs (see WorldState::awaking).
void CallAwake(Component* c);
// Marks the frame loop as running game callbacks while it lives.
struct CallbackScope {
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

}  // namespace engine::detail
