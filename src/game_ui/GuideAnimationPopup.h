#pragma once
// "How to play": pages the player turns with the arrows. The first shows a short looping
// animation of the game's one rule (a piece rises under a column until it meets the cells above,
// and three touching cells of one colour clear); the others show two-colour cells (the dot is a
// second colour that needs a second match), rainbow cells, new lines pushing the board down and
// how a game ends, each with a line of text. The green button closes it on any page. Opened at
// the first tutorial step and from the settings; it always opens on the first page.
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/popup/PopupBase.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

class GuideAnimationPopup : public VektaFramework::PopupBase {
public:
    // The demonstration: the rising cell, the cells it clears with, and the hand that drags it.
    engine::Ptr<engine::Transform> mover;
    std::vector<engine::Ptr<engine::Image>> matchCells;
    engine::Ptr<engine::Transform> demoHand;
    engine::Vector2 moverStart{};
    engine::Vector2 moverEnd{};

    // One stage picture per page, and the text term of each page.
    std::vector<engine::Ptr<engine::GameObject>> pages;
    std::vector<std::string> pageTerms;
    std::vector<engine::Ptr<engine::Image>> pageDots;
    engine::Ptr<engine::GameObject> btnPrev;
    engine::Ptr<engine::GameObject> btnNext;
    engine::Ptr<engine::GameObject> rules;
    int page = 0;

    // Closes the popup (on any page).
    void OnReceiveClick();
    // Turns to the next or the previous page (nothing past either end), or to page `index`.
    void OnNextClick();
    void OnPrevClick();
    void ShowPage(int index);

    static void BuildTemplate(engine::GameObject* root);

protected:
    void OnEnableProc() override;
    void OnDisableProc() override;

private:
    engine::Co Demo();
    engine::CoroutineHandle demo_ = 0;
};
