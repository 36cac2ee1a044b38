/*
 * Checks both volumes of the record against 0 to 1; the two switches need no range check.
 */
#include "services/audio/AudioDB.h"

#include "data/DataFields.h"

namespace VektaFramework {
TS_DATA_RECORD_IMPL(AudioDB)

void AudioDB::Repair(Repairs& repairs) {
    KeepWithin(repairs, "musicVolume", musicVolume, 0.0f, 1.0f, 1.0f);
    KeepWithin(repairs, "soundVolume", soundVolume, 0.0f, 1.0f, 1.0f);
}
}  // namespace VektaFramework
