/*
 * Replaces the device behind the platform manager, so that tests can supply device values and see
 * what the client stored or showed. Tests touch the data object directly while client code reaches
 * it through GetData and SetData, so each side sees the other's changes at once. Sign-in, billing
 * and screen calls do nothing.
 */
#pragma once
// A platform helper for the server client's tests: device data in memory, toasts recorded.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/PlatformEvent.h"
#include "platform/PlatformHelperBase.h"
#include "platform/PlatformManager.h"

namespace servertest {

struct FakePlatform : VektaFramework::PlatformHelperBase {
    // Starts as an object, not null, so GetData returns {} before anything is set.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    std::vector<std::string> toasts;

    std::string AndroidClass() const override { return "test"; }
    void Login(VektaFramework::LoginType) override {}
    void Logout(VektaFramework::LoginType) override {}
    void DoBilling(const std::string&) override {}
    std::string GetData() override { return data.dump(); }
    void SetData(const std::string& key, std::int32_t val) override { data[key] = val; }
    void SetData(const std::string& key, const std::string& val) override { data[key] = val; }
    void GoGameCenter() override {}
    void GoComment() override {}
    void ShowUserAgreement() override {}
    void ShowPrivacyPolicy() override {}
    void OnBackPressed() override {}
    void ShowToast(const std::string& msg) override { toasts.push_back(msg); }
    void HideLoadingView() override {}

    // A fresh fake installed as the platform manager's helper.
    static std::shared_ptr<FakePlatform> Install() {
        // The same instance goes to the manager and the caller.
        auto p = std::make_shared<FakePlatform>();
        VektaFramework::PlatformManager::Instance()->Init(p);
        return p;
    }
};

}  // namespace servertest
