#include "platform/TrackManager.h"

#include <nlohmann/json.hpp>

#include "platform/AndroidHelper.h"
#include "platform/PlatformText.h"

namespace VektaFramework {

using nlohmann::ordered_json;

void TrackHelper::Track(const std::string& s) { AndroidHelper::CallAndroidStatic(AndroidClass(), "track", {s}); }
void TrackHelper::UserSet(const std::string& s) { AndroidHelper::CallAndroidStatic(AndroidClass(), "userSet", {s}); }
void TrackHelper::UserAdd(const std::string& s) { AndroidHelper::CallAndroidStatic(AndroidClass(), "userAdd", {s}); }

void TrackManager::Init() { Init(std::make_shared<TrackHelper>()); }
void TrackManager::Init(std::shared_ptr<TrackHelperBase> trackHelper) { _trackHelper = std::move(trackHelper); }

std::string TrackManager::EventText(const std::string& eid, const ordered_json* eventObj) {
    ordered_json arr = ordered_json::array();
    arr.push_back(eid);
    if (eventObj && !eventObj->is_null()) arr.push_back(*eventObj);
    return PlatformText::Dump(arr);
}

// (An editor build on Windows or macOS would write these texts to the debug log instead; this
// engine has no such editor, so they always go to the helper.)
void TrackManager::Track(const std::string& eid) {
    if (_trackHelper) _trackHelper->Track(EventText(eid, nullptr));
}

void TrackManager::Track(const std::string& eid, const ordered_json& eventObj) {
    if (_trackHelper) _trackHelper->Track(EventText(eid, &eventObj));
}

void TrackManager::UserSet(const ordered_json& json) {
    if (_trackHelper) _trackHelper->UserSet(PlatformText::Dump(json));
}

void TrackManager::UserAdd(const ordered_json& json) {
    if (_trackHelper) _trackHelper->UserAdd(PlatformText::Dump(json));
}

}  // namespace VektaFramework
