#include "framework/core/UpdateManager.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace VektaFramework {

void UpdateManager::AddEvent(Action action) { _updateEvent.Add(std::move(action)); }
void UpdateManager::RemoveEvent(const Action& action) { _updateEvent.Remove(action); }

void UpdateManager::Update() {
    _timer = engine::Mathf::MoveTowards(_timer, 1.0f, engine::Time::deltaTime());
    if (_timer < 1.0f) return;
    // A failing callback skips the rest of this dispatch; the timer stays full, so the next
    // frame dispatches again from the first callback.
    auto handlers = _updateEvent.Handlers();
    for (auto& h : handlers) {
        try {
            h();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("a once-per-second callback failed: ") + e.what());
            return;
        }
    }
    _timer = 0;
}

void UpdatableBehaviour::OnEnable() {
    if (!_manager) _manager = UpdateManager::Instance();
    if (_manager) _manager->AddEvent(UpdateManager::Action::Bind(this, &UpdatableBehaviour::OnUpdate));
    OnUpdate();
}

void UpdatableBehaviour::OnDisable() {
    if (_manager) _manager->RemoveEvent(UpdateManager::Action::Bind(this, &UpdatableBehaviour::OnUpdate));
}

}  // namespace VektaFramework
