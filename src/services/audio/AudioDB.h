#pragma once
// The audio settings record (store key "AudioDB"): on/off switches and volumes.
#include "data/DataBase.h"

namespace VektaFramework {

class AudioDB : public DataBase {
    TS_DATA_RECORD(AudioDB)
public:
    bool isMusicOn = true;
    bool isSoundOn = true;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;

    template <class V>
    void VisitFields(V& v) {
        v("isMusicOn", isMusicOn);
        v("isSoundOn", isSoundOn);
        v("musicVolume", musicVolume);
        v("soundVolume", soundVolume);
    }
    // Volumes within 0..1.
    void Repair(Repairs& repairs) override;
};

}  // namespace VektaFramework
