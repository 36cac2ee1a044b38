#pragma once
// Carried by every pooled object: its pool group and the optional automatic return.
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace VektaFramework {

enum class StopAction { Recycle = 0, Disable = 1, Destroy = 2, Callback = 3 };

class PoolObject : public engine::Component {
public:
    std::string poolName;      // group under which the copy is parked; empty: none
    bool autoRecycle = false;  // start the automatic return each time the object is shown
    bool unscaleTime = false;  // the automatic return counts real time
    float duration = 0;        // delay of the automatic return, seconds
    StopAction stopAction = StopAction::Recycle;
    bool autoDestroy = false;    // an idle copy may be destroyed before the general limit
    float destroyInterval = 0;   // idle seconds after which an autoDestroy copy is destroyed
    float destroyStartTime = 0;  // game time of the last return to the pool

    void Recycle();
    bool IsInPool() const;
    void CopySettingsFrom(const PoolObject& o);

    void OnEnable() override;

private:
    engine::Co AutoReturn();
};

}  // namespace VektaFramework
