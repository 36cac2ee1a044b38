/*
 * Fills the advert tuning values from the settings asset's JSON.
 */
#include "platform/ADSetting.h"

#include "engine/JsonFields.h"

void ADSetting::FromJson(const nlohmann::json& j) {
    TS_READ(j, noActionTime);
    TS_READ(j, scoreList);
}
