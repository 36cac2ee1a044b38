/*
 * Expands the record macro that goes with GxUserData's class declaration.
 */
#include "server/GxUserData.h"

#include "data/DataFields.h"

namespace Gxtech {
TS_DATA_RECORD_IMPL(GxUserData)
}  // namespace Gxtech
