#pragma once
// Scenes are C++ builder functions registered by build index and name. Loading a scene destroys
// every object of the loaded scenes except those marked to survive loads, then runs the builder.
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"

namespace engine {

class GameObject;

struct Scene {
    int buildIndex = -1;
    std::string name;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A background scene load. progress stops at 0.9 while activation is held back.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

    // Engine use.
    int index = -1;
    float progress_ = 0;
    bool done_ = false;
    int framesLoading = 0;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(int buildIndex, const std::string& name, Builder builder);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);  // -1 when not registered

    // Loads at the end of the current frame.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene GetActiveScene();
    static void DontDestroyOnLoad(GameObject* go);

    // Raised after a scene has been built and activated.
    static Event<Scene, LoadSceneMode>& sceneLoaded();
};

}  // namespace engine
