#pragma once
// The clip table: sound keys to clips, read from the settings asset "AudioClipSetting":
//   {"audioClips": {"dic": [{"key": "catch_block", "value": "sounds/catch_block.wav"}, ...]}}
// (a value may also be {"name": ..., "file": ...}).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"
#include "services/audio/AudioSource.h"

namespace VektaFramework {

struct AudioKeyValue {
    std::string key;
    std::shared_ptr<AudioClip> value;
};

class AudioDictionary {
public:
    std::vector<AudioKeyValue> dic;
    // The clip of the first entry whose key equals `key` exactly; none otherwise.
    std::shared_ptr<AudioClip> Find(const std::string& key) const;
    bool ContainsKey(const std::string& key) const { return Find(key) != nullptr; }
};

class AudioClipSetting : public ScriptableSingleton<AudioClipSetting> {
public:
    AudioDictionary audioClips;
    void FromJson(const nlohmann::json& j) override;
};

}  // namespace VektaFramework
