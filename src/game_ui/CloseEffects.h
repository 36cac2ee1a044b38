#pragma once
// Clean-up helpers placed on effect objects: when the object's skeletal animation completes, or
// its particle system has stopped and its last particle is gone, the object is hidden, destroyed
// or returned to the object pool.
#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {
struct TrackEntry;
}

enum class CloseType { Hide = 0, Destroy = 1, Recycle = 2 };

class CloseSpine : public engine::Component {
public:
    CloseType closeType = CloseType::Hide;

    void Start() override;
    void OnDestroy() override;

private:
    void OnComplete(engine::TrackEntry* entry);
    void Unhook();
    bool hooked_ = false;
};

class CloseParticle : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void OnStopped();
    void Unhook();
    bool hooked_ = false;
};

class DestroyParticle : public CloseParticle {
protected:
    void OnStopped() override;
};
