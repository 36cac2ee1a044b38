#pragma once
// Loads a scene in the background and reports a smoothed progress (at most one point per frame)
// that a loading screen can show; the new scene is activated once the shown progress is 100 %.
#include <string>

#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/SceneManager.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

class LoadingManager : public SceneSingleton<LoadingManager> {
public:
    static engine::Event<>& LoadStartEvent();
    static engine::Event<float>& LoadProcessEvent();
    static engine::Event<>& LoadEndEvent();

    void LoadScene(int index);
    void LoadScene(const std::string& sceneName);

    bool _byName = false;
    std::string _sceneName;
    int _index = -1;

protected:
    void OnStart() override;

private:
    engine::Co LoadSequence(bool byName, std::string name, int index);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    bool subscribed_ = false;
};

}  // namespace VektaFramework
