#pragma once
// The game's own short tip: a dark text box over the game, shown for a while, then faded out in
// 0.1 s. A new tip replaces the one showing at once and restarts the timer (tips never queue).
// Index tips are 0 "propLimitTips" (refresh limit of the game reached), 1 "cdLimitTips" (free
// video still cooling down), 2 "dailyTimesLimitTips" (no free video left today), shown for 2.5 s
// in the current language.
//
//   Tips::Show(0);                              // the translated "propLimitTips"
//   Tips::ShowText("Purchase cancelled", 2.5f); // any text
//
// The static entry points open the tip popup through the popup manager and show the text on it.
// The tip takes no touches; it counts real time, so it also runs while the game time is paused.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "framework/popup/PopupBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class Tips : public VektaFramework::PopupBase {
public:
    static constexpr float kDefaultDuration = 2.5f;
    static constexpr float kFadeDuration = 0.1f;

    engine::Ptr<engine::Image> bgImage;
    engine::Ptr<engine::Text> tipsText;
    bool isShowing = false;
    std::vector<std::string> tipsTerms{"propLimitTips", "cdLimitTips", "dailyTimesLimitTips"};

    static const std::vector<std::string>& Terms();
    // Opens the tip popup and shows the translated term `index` for 2.5 s; an index outside the
    // term list shows nothing. Returns the tip shown, or none.
    static Tips* Show(int index);
    // Opens the tip popup and shows `tip` for `showDuration` seconds (2.5 s when not above 0).
    static Tips* ShowText(const std::string& tip, float showDuration = kDefaultDuration);

    // On this tip: show `tip`, replacing whatever it shows, and fade out after `showDuration`.
    void Present(const std::string& tip, float showDuration);
    void PresentTerm(int index);
    // Fades the text and the box out in 0.1 s, then closes the popup.
    void FadeClose();

    static void BuildTemplate(engine::GameObject* root);

protected:
    void OnDisableProc() override;

private:
    void KillTimers();
    engine::TweenPtr pendingClose_;
    engine::TweenPtr fadeText_;
    engine::TweenPtr fadeBg_;
};
