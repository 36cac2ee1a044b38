/*
 * Runs a scene load behind a loading screen. LoadScene records the requested scene and starts
 * LoadSequence, which raises the start event, counts the shown progress up and then lets the scene
 * activate. The end event takes another path: OnSceneLoaded compares a loaded scene with the
 * recorded request, so OnStart must have subscribed it first. The events are static, so listeners
 * need no instance.
 */
#include "framework/loading/LoadingManager.h"

#include <cmath>

#include "engine/World.h"

namespace VektaFramework {

namespace {
// Holds one static event per type E, so two events of the same type would share their listeners.
// That is why the start and end events, both Event<>, keep statics of their own.
template <class E>
E& ResettingEvent() {
    static E e;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::World::OnReset([] { e.Clear(); });
    }
    return e;
}
}  // namespace

engine::Event<>& LoadingManager::LoadStartEvent() {
    static engine::Event<> e;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::World::OnReset([] { e.Clear(); });
    }
    return e;
}

engine::Event<float>& LoadingManager::LoadProcessEvent() { return ResettingEvent<engine::Event<float>>(); }

engine::Event<>& LoadingManager::LoadEndEvent() {
    static engine::Event<> e;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::World::OnReset([] { e.Clear(); });
    }
    return e;
}

void LoadingManager::LoadScene(int index) {
    if (index < 0 || index >= engine::SceneManager::sceneCountInBuildSettings()) return;
    _byName = false;
    _index = index;
    StartCoroutine(LoadSequence(false, {}, index));
}

void LoadingManager::LoadScene(const std::string& sceneName) {
    if (sceneName.empty()) return;
    _byName = true;
    _sceneName = sceneName;
    StartCoroutine(LoadSequence(true, sceneName, -1));
}

void LoadingManager::OnStart() {
    if (subscribed_) return;
    subscribed_ = true;
    engine::SceneManager::sceneLoaded().Add(
        engine::Delegate<void(engine::Scene, engine::LoadSceneMode)>::Bind(this, &LoadingManager::OnSceneLoaded));
}

// The name is taken by value because the coroutine outlives the call that started it.
engine::Co LoadingManager::LoadSequence(bool byName, std::string name, int index) {
    LoadStartEvent().Invoke();
    auto op = byName ? engine::SceneManager::LoadSceneAsync(name) : engine::SceneManager::LoadSceneAsync(index);
    int nowProcess = 0;
    if (!op) co_return;  // the platform refused the load (logged there)
    op->allowSceneActivation = false;
    while (true) {
        if (op->isDone() && op->progress() < 0.9f) co_return;  // the load failed (the platform logged why)
        // While activation is held back, progress stops at 0.9, so 0.9 counts as 100; below that,
        // 0.5 gives 50. The shown value still climbs by one per pass, so 100 takes at least 100
        // passes.
        const int target = op->progress() >= 0.9f ? 100 : static_cast<int>(op->progress() * 100);
        if (nowProcess < target) ++nowProcess;
        LoadProcessEvent().Invoke(static_cast<float>(nowProcess) / 100.0f);
        if (nowProcess == 100) {
            op->allowSceneActivation = true;
            while (!op->isDone()) co_await engine::NextFrame{};
            co_await engine::NextFrame{};
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// By value: the scene event's handler type.
void LoadingManager::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {  // NOLINT(performance-unnecessary-value-param)
    if (_byName ? scene.name == _sceneName : scene.buildIndex == _index) LoadEndEvent().Invoke();
}

}  // namespace VektaFramework
