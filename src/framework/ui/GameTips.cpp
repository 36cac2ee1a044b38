/*
 * Keeps the tip history and the installed presenter in one state, built on first use, which the
 * public methods reach through S(). The first call to S() also hooks the world reset, so no
 * separate setup is needed.
 */
#include "framework/ui/GameTips.h"

#include <utility>

#include "engine/World.h"

namespace VektaFramework {
namespace {

struct TipsState {
    GameTips::Presenter presenter;
    std::vector<std::string> history;
    bool hooked = false;
};

TipsState& S() {
    static TipsState s;
    if (!s.hooked) {
        s.hooked = true;
        // A reset world forgets its tips and its presenter (the platform layer installs it again).
        engine::World::OnReset([] {
            S().history.clear();
            S().presenter = nullptr;
        });
    }
    return s;
}

}  // namespace

void GameTips::PopTips(const std::string& text) {
    auto& s = S();
    // Recorded before it is shown, so a presenter that asks for LastTip() gets this text.
    s.history.push_back(text);
    if (s.presenter) s.presenter(text);
}

void GameTips::SetPresenter(Presenter presenter) { S().presenter = std::move(presenter); }
bool GameTips::HasPresenter() { return static_cast<bool>(S().presenter); }
const std::vector<std::string>& GameTips::History() { return S().history; }
std::string GameTips::LastTip() { return S().history.empty() ? std::string() : S().history.back(); }
void GameTips::ClearHistory() { S().history.clear(); }

}  // namespace VektaFramework
