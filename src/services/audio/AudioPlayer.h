#pragma once
// Plays a named clip when its object is shown (playOnAwake) or on request.
#include <string>

#include "engine/Component.h"

namespace VektaFramework {

enum class AudioType { Music = 0, Sound = 1 };

class AudioPlayer : public engine::Component {
public:
    bool playOnAwake = false;
    bool delay = false;
    float delayTime = 0.0f;  // seconds of game time
    AudioType type = AudioType::Sound;
    std::string audioName;

    void Play();
    void OnEnable() override;
};

}  // namespace VektaFramework
