#pragma once
// Static calls into the Android plugin through the engine's Java bridge. Where no bridge is
// installed (no plugin on this platform) nothing is called and the result forms return their
// type's default (false, or empty text). Exceptions of the Java side pass on to the caller.
#include <map>
#include <string>

#include "engine/JavaBridge.h"

namespace VektaFramework {

class AndroidHelper {
public:
    static void CallAndroidStatic(const std::string& className, const std::string& method, const engine::JavaArgs& args = {});
    // T is bool or std::string.
    template <class T>
    static T CallAndroidStatic(const std::string& className, const std::string& method, const engine::JavaArgs& args = {});
    // An instance method of the app's current activity (its one user is "StartVibrator").
    static void CallActivityMethod(const std::string& method, const engine::JavaArgs& args = {});
    // A java.util.HashMap of the pairs; none without a bridge.
    static engine::JavaObjectRef ToJavaHashMap(const std::map<std::string, std::string>& dic);
};

template <>
bool AndroidHelper::CallAndroidStatic<bool>(const std::string& className, const std::string& method,
                                            const engine::JavaArgs& args);
template <>
std::string AndroidHelper::CallAndroidStatic<std::string>(const std::string& className, const std::string& method,
                                                          const engine::JavaArgs& args);

}  // namespace VektaFramework
