/*
 * Generates the JSON, image and by-name access methods of PublicData.
 */
#include "data/PublicData.h"

#include "data/DataFields.h"

namespace VektaFramework {
TS_DATA_RECORD_IMPL(PublicData)
}  // namespace VektaFramework
