/*
 * Expands the record macro for FbIgData, whose field visitor is empty.
 */
#include "platform/fbig/FbIgData.h"

#include "data/DataFields.h"

namespace FbIg {
TS_DATA_RECORD_IMPL(FbIgData)
}  // namespace FbIg
