#pragma once
// Results that arrive later from the plugin, as static events. Each starts holding one handler
// that does nothing; a world reset clears the subscribers.
#include <cstdint>
#include <string>

#include "engine/Event.h"

namespace VektaFramework {

enum class LoginType : std::int32_t { NONE = 0, WECHAT = 1, ALIPAY = 2 };

struct PlatformEvent {
    static engine::Event<LoginType, std::string> loginEvent;
    static engine::Event<> updateDataEvent;
    static engine::Event<> lunchFromGC;
    static engine::Event<float> withdrawSuccessEvent;
    static engine::Event<std::string> billingSuccessEvent;
    static engine::Event<std::string> billingFailEvent;
    static void ClearAll();
};

}  // namespace VektaFramework
