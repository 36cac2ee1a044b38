/*
 * Defines the static events that carry plugin results to their subscribers, and the one call that
 * empties them.
 */
#include "platform/PlatformEvent.h"

namespace VektaFramework {

engine::Event<LoginType, std::string> PlatformEvent::loginEvent;
engine::Event<> PlatformEvent::updateDataEvent;
engine::Event<> PlatformEvent::lunchFromGC;
engine::Event<float> PlatformEvent::withdrawSuccessEvent;
engine::Event<std::string> PlatformEvent::billingSuccessEvent;
engine::Event<std::string> PlatformEvent::billingFailEvent;

// An event added to the struct needs its line here too, or its subscribers would outlive a world
// reset.
void PlatformEvent::ClearAll() {
    loginEvent.Clear();
    updateDataEvent.Clear();
    lunchFromGC.Clear();
    withdrawSuccessEvent.Clear();
    billingSuccessEvent.Clear();
    billingFailEvent.Clear();
}

}  // namespace VektaFramework
