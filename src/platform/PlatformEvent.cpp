/*
 * Defines the static events and hooks ClearAll into the world reset during static initialisation,
 * so subscribers from one world do not receive reports in the next.
 */
#include "platform/PlatformEvent.h"

#include "engine/World.h"

namespace VektaFramework {

engine::Event<LoginType, std::string> PlatformEvent::loginEvent;
engine::Event<> PlatformEvent::updateDataEvent;
engine::Event<> PlatformEvent::lunchFromGC;
engine::Event<float> PlatformEvent::withdrawSuccessEvent;
engine::Event<std::string> PlatformEvent::billingSuccessEvent;
engine::Event<std::string> PlatformEvent::billingFailEvent;

void PlatformEvent::ClearAll() {
    loginEvent.Clear();
    updateDataEvent.Clear();
    lunchFromGC.Clear();
    withdrawSuccessEvent.Clear();
    billingSuccessEvent.Clear();
    billingFailEvent.Clear();
}

namespace {
// The constant exists only to make the lambda run once at program start, before any reset.
[[maybe_unused]] const bool kPlatformEventResetHooked = [] {
    engine::World::OnReset(&PlatformEvent::ClearAll);
    return true;
}();
}  // namespace

}  // namespace VektaFramework
