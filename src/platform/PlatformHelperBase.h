#pragma once
// The platform manager's plugin calls, behind an abstract helper so that another platform (or a
// test) can install its own.
#include <cstdint>
#include <string>

#include "platform/PlatformEvent.h"

namespace VektaFramework {

class PlatformHelperBase {
public:
    virtual ~PlatformHelperBase() = default;
    virtual std::string AndroidClass() const = 0;
    virtual void Login(LoginType type) = 0;
    virtual void Logout(LoginType type) = 0;
    virtual void DoBilling(const std::string& iapId) = 0;
    virtual std::string GetData() = 0;
    virtual void SetData(const std::string& key, std::int32_t val) = 0;
    virtual void SetData(const std::string& key, const std::string& val) = 0;
    virtual void GoGameCenter() = 0;
    virtual void GoComment() = 0;
    virtual void ShowUserAgreement() = 0;
    virtual void ShowPrivacyPolicy() = 0;
    virtual void OnBackPressed() = 0;
    virtual void ShowToast(const std::string& msg) = 0;
    virtual void HideLoadingView() = 0;
};

// The Android helper: each operation is one static call of the plugin's PlatformManager class.
class PlatformHelper : public PlatformHelperBase {
public:
    static constexpr const char* kAndroidClass = "com.vekta.plugin.mgr.PlatformManager";
    std::string AndroidClass() const override { return kAndroidClass; }
    void Login(LoginType type) override;
    void Logout(LoginType type) override;
    void DoBilling(const std::string& iapId) override;
    std::string GetData() override;
    void SetData(const std::string& key, std::int32_t val) override;
    void SetData(const std::string& key, const std::string& val) override;
    void GoGameCenter() override;
    void GoComment() override;
    void ShowUserAgreement() override;
    void ShowPrivacyPolicy() override;
    void OnBackPressed() override;
    void ShowToast(const std::string& msg) override;
    void HideLoadingView() override;
};

}  // namespace VektaFramework
