/*
 * Turns each helper operation into one static plugin call, with the class name taken from
 * AndroidClass() and the method name written here as text. Those names and the argument order must
 * match the Java side, since the C++ compiler cannot check them. Results other than GetData's do
 * not come back from these calls.
 */
#include "platform/AndroidHelper.h"
#include "platform/PlatformHelperBase.h"

namespace VektaFramework {

void PlatformHelper::Login(LoginType type) {
    // The enum crosses as its number, for example 1 for WECHAT, so renumbering LoginType changes
    // what the plugin receives.
    AndroidHelper::CallAndroidStatic(AndroidClass(), "login", {static_cast<std::int32_t>(type)});
}
// The plugin logs out whatever the login type was.
void PlatformHelper::Logout(LoginType) { AndroidHelper::CallAndroidStatic(AndroidClass(), "logout"); }
void PlatformHelper::DoBilling(const std::string& iapId) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "doBilling", {iapId});
}
// Without a bridge this is empty text, which PlatformManager::TakeData treats as no new data.
std::string PlatformHelper::GetData() { return AndroidHelper::CallAndroidStatic<std::string>(AndroidClass(), "getData"); }
// Sends the value as an integer argument; the overload below uses the same Java method name with a
// text argument.
void PlatformHelper::SetData(const std::string& key, std::int32_t val) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "setData", {key, val});
}
void PlatformHelper::SetData(const std::string& key, const std::string& val) {
    AndroidHelper::CallAndroidStatic(AndroidClass(), "setData", {key, val});
}
void PlatformHelper::GoGameCenter() { AndroidHelper::CallAndroidStatic(AndroidClass(), "goGameCenter"); }
void PlatformHelper::GoComment() { AndroidHelper::CallAndroidStatic(AndroidClass(), "goComment"); }
void PlatformHelper::ShowUserAgreement() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showUserAgreement"); }
void PlatformHelper::ShowPrivacyPolicy() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showPrivacyPolicy"); }
void PlatformHelper::OnBackPressed() { AndroidHelper::CallAndroidStatic(AndroidClass(), "onBackPressed"); }
void PlatformHelper::ShowToast(const std::string& msg) { AndroidHelper::CallAndroidStatic(AndroidClass(), "showToast", {msg}); }
void PlatformHelper::HideLoadingView() { AndroidHelper::CallAndroidStatic(AndroidClass(), "hideLoadingView"); }

}  // namespace VektaFramework
