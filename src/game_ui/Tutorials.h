#pragma once
// The tutorial overlay over the main screen. A hand demonstrates each of the five scripted moves
// with a ghost piece, a hint bubble says what to do, and in step 4 the rainbow button can be
// pressed through the overlay. The progress lives in the player record (GameData::tutorialStep,
// 1..5 while the overlay shows; at 6 the overlay removes itself).
//
// The overlay covers the screen and takes the pointer, so buttons under it do not react; the
// piece to move is made grabbable through it (BlockGroup::canClickCrossUI), and the pass-through
// (EventPermeate) hands taps on the rainbow button on in step 4.
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game_ui/TutorialData.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class Localize;
class SkeletonGraphic;
class Transform;
struct TrackEntry;
}  // namespace engine
class EventPermeate;

class Tutorials : public engine::Component, public TutorialData {
public:
    // Template name of the overlay (registered with the object templates).
    static constexpr const char* kTemplate = "Tutorials";
    // Demonstration timings, in seconds.
    static constexpr float kFadeIn = 0.8f;
    static constexpr float kGlideDelay = 0.2f;
    static constexpr float kGlide = 1.3f;
    static constexpr float kHandFadeOut = 0.8f;
    static constexpr float kCellsFadeOut = 0.7f;

    engine::Ptr<engine::Localize> tipsText;
    engine::Ptr<engine::GameObject> hand;
    engine::Ptr<engine::SkeletonGraphic> handSpine;
    // The hand's pictures that fade in and out with it (its art and the tap ripple).
    std::vector<engine::Ptr<engine::Graphic>> handGraphics;
    // The picture of the hand inside `hand` (its pointing bob at the rainbow button).
    engine::Ptr<engine::Transform> handArt;
    std::vector<engine::Ptr<engine::GameObject>> groupList;  // 4 ghost pieces
    std::vector<engine::Ptr<engine::Image>> blocks;          // their 6 cells
    std::vector<engine::Vector2> startPos;
    std::vector<engine::Vector2> endPos;
    std::vector<std::vector<engine::Ptr<engine::Image>>> groupBlockList;
    engine::Ptr<EventPermeate> evp;

    void GoStep();
    void DoAnim(int step);
    void ShowClickColor();
    void ResetAll();
    void StopAllAnim();

    // The hint term shown now ("" before the first step).
    const std::string& tipsTerm() const { return tipsTerm_; }
    // The ghost piece being demonstrated (1 to 4; 0 when none).
    int animStep() const { return animStep_; }

    // The overlay of the current main screen, or none.
    static Tutorials* Current();
    // Builds the overlay from its template under `parent` (the main screen).
    static engine::GameObject* CreateObject(engine::Transform* parent);
    // Template builder.
    static void BuildTemplate(engine::GameObject* root);

    void Awake() override;
    // While the player drags a piece the hint bubble turns see-through, so it never hides the
    // piece or its landing preview in the middle of the board.
    void Update() override;
    bool hintDimmed() const { return hintDimmed_; }
    static constexpr float kDimmedHintAlpha = 0.25f;

private:
    void DimHint(bool on);
    void StopHand();
    void OnHandAnimComplete(engine::TrackEntry* entry);
    void SetHint(const std::string& term);
    void FadeHand(float alpha, float duration);
    void ShowGroup(int k, bool on);
    void SlotPieceCrossesUI();
    void Listen(bool on);
    std::string tipsTerm_;
    int animStep_ = 0;
    bool listening_ = false;
    engine::Vector3 handArtBase_{};
    // The hint bubble and its text, with their own alphas to go back to.
    std::vector<std::pair<engine::Ptr<engine::Graphic>, float>> hintGraphics_;
    bool hintDimmed_ = false;
};
