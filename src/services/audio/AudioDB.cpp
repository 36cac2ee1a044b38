#include "services/audio/AudioDB.h"

#include "data/DataFields.h"

namespace VektaFramework {
TS_DATA_RECORD_IMPL(AudioDB)
}  // namespace VektaFramework
