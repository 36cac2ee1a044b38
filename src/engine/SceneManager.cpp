/*
 * Queues scene loads and carries them out later in ProcessSceneLoads, so asking for a scene does
 * not destroy objects under the caller. The registered scenes, the queue and the active scene live
 * in the shared state behind W(). A request yields an AsyncOperation that the queue also holds;
 * processing removes the old objects, runs the builder, marks the operation done and then raises
 * sceneLoaded.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/WorldState.h"

namespace engine {

using detail::W;

// Registering an index again replaces its entry. The list stays sorted, so BuildIndexOf returns
// the lowest index when two scenes share a name.
void SceneManager::RegisterScene(int buildIndex, const std::string& name, Builder builder) {
    auto& scenes = W().scenes;
    std::erase_if(scenes, [&](const detail::SceneEntry& e) { return e.index == buildIndex; });
    scenes.push_back({buildIndex, name, std::move(builder)});
    std::sort(scenes.begin(), scenes.end(), [](auto& a, auto& b) { return a.index < b.index; });
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(W().scenes.size()); }

int SceneManager::BuildIndexOf(const std::string& name) {
    for (auto& e : W().scenes)
        if (e.name == name) return e.index;
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
    op->index = buildIndex;
    auto it = std::find_if(W().scenes.begin(), W().scenes.end(), [&](auto& e) { return e.index == buildIndex; });
    if (it == W().scenes.end()) {
        Log::Error("scene " + std::to_string(buildIndex) + " is not in the build");
        // An unknown scene gives a finished operation, so a caller waiting on isDone does not
        // hang; its progress stays 0.
        op->done_ = true;
        W().finishedLoads.push_back(op);
        return op;
    }
    W().loads.push_back({buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("scene '" + name + "' is not in the build");
        auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
        op->done_ = true;
        W().finishedLoads.push_back(op);
        return op;
    }
    return LoadSceneAsync(index);
}

void SceneManager::LoadScene(int buildIndex) { LoadSceneAsync(buildIndex); }
void SceneManager::LoadScene(const std::string& name) { LoadSceneAsync(name); }

Scene SceneManager::GetActiveScene() { return Scene{W().activeSceneIndex, W().activeSceneName, W().activeSceneHandle}; }

// Moves the whole hierarchy, so passing a child keeps its root and siblings too.
void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!Exists(go)) return;
    Transform* root = go->transform()->root();
    root->gameObject()->SetSceneRecursive(World::kDontDestroyScene);
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return W().sceneLoaded; }

namespace detail {

// Handles at most one load per call, in request order. A load whose activation is held back also
// holds up those queued behind it.
void ProcessSceneLoads() {
    auto& w = W();
    w.finishedLoads.clear();
    if (w.loads.empty()) return;
    auto& load = w.loads.front();
    // Copied, like the index below, because erasing the queue entry invalidates the reference to
    // it.
    auto op = load.op;
    op->framesLoading++;
    // Our scenes are code, so the data is "loaded" at once; activation waits for permission.
    op->progress_ = 0.9f;
    if (!op->allowSceneActivation || op->framesLoading < 1) return;
    const int index = load.index;
    w.loads.erase(w.loads.begin());
    auto it = std::find_if(w.scenes.begin(), w.scenes.end(), [&](auto& e) { return e.index == index; });
    if (it == w.scenes.end()) return;
    // Copied so that the builder may call RegisterScene, which changes the list this entry sits
    // in.
    auto builder = it->builder;
    const std::string name = it->name;
    // Unload: every object of the loaded scenes that does not survive loads.
    auto objects = World::AllObjects();
    // Destroying one object can take others in the list with it, hence the Exists test before each
    // is touched.
    for (auto* go : objects)
        if (Exists(go) && go->scene() != World::kDontDestroyScene && !go->transform()->parent()) Object::DestroyImmediate(go);
    // Set before the builder runs, so GetActiveScene already names the new scene there. Loading
    // the same scene again still gives a new handle.
    w.activeSceneHandle = w.nextSceneHandle++;
    w.activeSceneIndex = index;
    w.activeSceneName = name;
    {
        // The scope closes before the operation is marked done and sceneLoaded is raised, so
        // listeners run after construction has ended.
        ConstructionScope scope;
        builder();
    }
    op->progress_ = 1.0f;
    op->done_ = true;
    Log::Info("scene: " + name + " loaded");
    w.finishedLoads.push_back(op);
    w.sceneLoaded.Invoke(SceneManager::GetActiveScene(), LoadSceneMode::Single);
}

}  // namespace detail
}  // namespace engine
