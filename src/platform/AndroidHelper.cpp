/*
 * Each call fetches the current Java bridge afresh, gives up quietly when there is none, and
 * otherwise forwards the class, method and arguments together with the return kind it expects.
 * Only the bool and std::string forms of the template have a body, so using another result type
 * fails to link.
 */
#include "platform/AndroidHelper.h"

namespace VektaFramework {

void AndroidHelper::CallAndroidStatic(const std::string& className, const std::string& method, const engine::JavaArgs& args) {
    auto bridge = engine::JavaBridge::CurrentShared();
    if (!bridge) return;
    bridge->CallStatic(className, method, args, engine::JavaReturn::Void);
}

template <>
bool AndroidHelper::CallAndroidStatic<bool>(const std::string& className, const std::string& method,
                                            const engine::JavaArgs& args) {
    auto bridge = engine::JavaBridge::CurrentShared();
    if (!bridge) return false;
    return bridge->CallStatic(className, method, args, engine::JavaReturn::Boolean).boolean;
}

template <>
std::string AndroidHelper::CallAndroidStatic<std::string>(const std::string& className, const std::string& method,
                                                          const engine::JavaArgs& args) {
    auto bridge = engine::JavaBridge::CurrentShared();
    if (!bridge) return {};
    // A result that carries no text becomes an empty string, so a caller cannot tell it from a
    // missing bridge.
    return bridge->CallStatic(className, method, args, engine::JavaReturn::String).text.value_or(std::string());
}

void AndroidHelper::CallActivityMethod(const std::string& method, const engine::JavaArgs& args) {
    auto bridge = engine::JavaBridge::CurrentShared();
    if (!bridge) return;
    bridge->CallActivity(method, args);
}

engine::JavaObjectRef AndroidHelper::ToJavaHashMap(const std::map<std::string, std::string>& dic) {
    auto bridge = engine::JavaBridge::CurrentShared();
    if (!bridge) return nullptr;
    // The map yields its entries in key order with each key once, so the pairs are sorted and free
    // of duplicates.
    std::vector<std::pair<std::string, std::string>> pairs(dic.begin(), dic.end());
    return bridge->NewHashMap(pairs);
}

}  // namespace VektaFramework
