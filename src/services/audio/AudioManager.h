#pragma once
// Music and sound effects by key, with the player's switches and volumes kept in AudioDB.
//
//   AudioManager::Instance()->PlaySound("putdown_block");   // plays one frame later
//   AudioManager::Instance()->PlayMusic("bgm");              // not restarted when already current
//   AudioManager::Instance()->SetIsMusicOn(false);           // mutes at once; saved at pause/quit
#include <memory>
#include <string>

#include "data/DataSingleton.h"
#include "engine/Coroutine.h"
#include "services/audio/AudioDB.h"
#include "services/audio/AudioSource.h"

namespace VektaFramework {

class AudioManager : public DataSingleton<AudioManager, AudioDB> {
public:
    std::shared_ptr<AudioDB> Default() override { return std::make_shared<AudioDB>(); }

    bool IsMusicOn() const { return data->isMusicOn; }
    void SetIsMusicOn(bool on);
    bool IsSoundOn() const { return data->isSoundOn; }
    void SetIsSoundOn(bool on);
    float MusicVolume() const { return data->musicVolume; }
    void SetMusicVolume(float v);
    float SoundVolume() const { return data->soundVolume; }
    void SetSoundVolume(float v);

    void PlayMusic(const std::string& key);
    void PlaySound(const std::string& key);
    void PlaySound(const std::shared_ptr<AudioClip>& clip);

    AudioSource* musicSource() const { return _musicSource.get(); }
    AudioSource* soundSource() const { return _soundSource.get(); }

protected:
    void OnStart() override;
    // The switches and volumes reach storage when they change, not only at pause or quit.
    bool IsSaveOnChange() override { return true; }

private:
    AudioSource* EnsureMusicSource();
    AudioSource* EnsureSoundSource();
    engine::Co OneShot(std::shared_ptr<AudioClip> clip);

    engine::Ptr<AudioSource> _musicSource;
    engine::Ptr<AudioSource> _soundSource;
};

}  // namespace VektaFramework
