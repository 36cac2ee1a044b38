/*
 * Fills the advert tuning fields from the settings asset's JSON.
 */
#include "platform/ADSetting.h"

#include "engine/JsonFields.h"

TS_REGISTER_SETTINGS(ADSetting)

void ADSetting::FromJson(const nlohmann::json& j) {
    TS_READ(j, noActionTime);
    TS_READ(j, scoreList);
}
