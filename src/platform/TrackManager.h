#pragma once
// Analytics: TrackManager turns an event name and its properties into one JSON text and hands it
// to the analytics helper (on Android the plugin's TrackManager class). Fire and forget.
//
//   TrackManager::Instance()->Track("guide", props);   // ["guide",{"guide_step":3}]
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "framework/core/Singleton.h"

namespace VektaFramework {

class TrackHelperBase {
public:
    virtual ~TrackHelperBase() = default;
    virtual std::string AndroidClass() const = 0;
    virtual void Track(const std::string& s) = 0;
    virtual void UserSet(const std::string& s) = 0;
    virtual void UserAdd(const std::string& s) = 0;
};

// The Android helper: the plugin's static "track", "userSet" and "userAdd".
class TrackHelper : public TrackHelperBase {
public:
    static constexpr const char* kAndroidClass = "com.vekta.plugin.mgr.TrackManager";
    std::string AndroidClass() const override { return kAndroidClass; }
    void Track(const std::string& s) override;
    void UserSet(const std::string& s) override;
    void UserAdd(const std::string& s) override;
};

class TrackManager : public Singleton<TrackManager> {
public:
    void Init();
    void Init(std::shared_ptr<TrackHelperBase> trackHelper);
    TrackHelperBase* GetHelper() const { return _trackHelper.get(); }

    // Sends [eid] or, with properties (not a JSON null), [eid, eventObj].
    void Track(const std::string& eid);
    void Track(const std::string& eid, const nlohmann::ordered_json& eventObj);
    // Sends the one-member object: UserSet overwrites the property, UserAdd adds to it.
    void UserSet(const nlohmann::ordered_json& json);
    void UserAdd(const nlohmann::ordered_json& json);

    // The event text of Track.
    static std::string EventText(const std::string& eid, const nlohmann::ordered_json* eventObj);

private:
    std::shared_ptr<TrackHelperBase> _trackHelper;
};

}  // namespace VektaFramework
