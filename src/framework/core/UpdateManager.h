#pragma once
// Calls registered callbacks once per second of game time.
#include "engine/Event.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

class UpdateManager : public SceneSingleton<UpdateManager> {
public:
    using Action = engine::Delegate<void()>;
    // Adding the same callback twice makes it run twice per dispatch.
    void AddEvent(Action action);
    // Removes the last registered entry equal to `action`; nothing if none.
    void RemoveEvent(const Action& action);
    float timer() const { return _timer; }

    void Update() override;

private:
    engine::Event<> _updateEvent;
    float _timer = 1.0f;
};

// A component registered with the UpdateManager while it is enabled: OnUpdate runs once when it
// is enabled and then once per dispatch.
class UpdatableBehaviour : public engine::Component {
protected:
    virtual void OnUpdate() = 0;
    // Overrides must call the base handlers to keep the registration.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ptr<UpdateManager> _manager;
};

}  // namespace VektaFramework
