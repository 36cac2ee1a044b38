// Keys, taps and game-controller buttons sent to SDL reach the game's input as a window delivers
// them: each key and button the game reads arrives as its key, and a press that has been acted
// on is not seen again in the same frame.
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "support/SdlEvents.h"

using engine::Input;
using engine::KeyCode;

namespace {

// Writes down, each frame, which of the game's keys went down.
struct KeyWatch : engine::Component {
    std::vector<KeyCode> seen;
    bool pointerDown = false;
    engine::Vector3 pointerAt{};
    void Update() override {
        for (int k = 1; k <= static_cast<int>(KeyCode::RightShift); ++k)
            if (Input::GetKeyDown(static_cast<KeyCode>(k))) seen.push_back(static_cast<KeyCode>(k));
        if (Input::GetMouseButtonDown()) {
            pointerDown = true;
            pointerAt = Input::mousePosition();
        }
    }
};

engine::DriverOptions SdlDriver() {
    engine::DriverOptions o;
    o.sdlEvents = true;
    o.screenWidth = 540;
    o.screenHeight = 960;
    return o;
}

TEST(SdlInput, EveryKeyTheGameReadsArrivesThroughSdl) {
    engine::Driver d(SdlDriver());
    auto* watch = engine::GameObject::Create("watch")->AddComponent<KeyWatch>();
    const struct {
        SDL_Keycode sdl;
        KeyCode key;
    } cases[] = {
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_1, KeyCode::Alpha1},
        {SDLK_KP_2, KeyCode::Alpha2},
        {SDLK_3, KeyCode::Alpha3},
        {SDLK_r, KeyCode::R},
        {SDLK_b, KeyCode::B},
        {SDLK_d, KeyCode::D},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
    };
    for (const auto& c : cases) {
        watch->seen.clear();
        sdltest::Key(d, c.sdl);
        EXPECT_EQ(watch->seen, std::vector<KeyCode>{c.key}) << SDL_GetKeyName(c.sdl);
    }
    // A key the game does not read arrives as nothing.
    watch->seen.clear();
    sdltest::Key(d, SDLK_q);
    EXPECT_TRUE(watch->seen.empty());
    // Shift is held while Tab goes down.
    sdltest::PushKey(SDLK_LSHIFT, true);
    sdltest::PushKey(SDLK_TAB, true);
    d.Frame();
    EXPECT_TRUE(Input::shiftHeld());
    EXPECT_TRUE(Input::GetKey(KeyCode::Tab));
    sdltest::PushKey(SDLK_TAB, false);
    sdltest::PushKey(SDLK_LSHIFT, false);
    d.Frame();
    EXPECT_FALSE(Input::shiftHeld());
}

TEST(SdlInput, AWindowlessTapArrivesAtItsPixel) {
    engine::Driver d(SdlDriver());
    auto* watch = engine::GameObject::Create("watch")->AddComponent<KeyWatch>();
    sdltest::Tap(d, {100, 700});
    EXPECT_TRUE(watch->pointerDown);
    EXPECT_FLOAT_EQ(watch->pointerAt.x, 100);
    EXPECT_FLOAT_EQ(watch->pointerAt.y, 700);  // origin bottom left, as the game counts
}

TEST(SdlInput, AGamepadsButtonsArriveAsTheKeysTheyStandFor) {
    engine::Driver d(SdlDriver());
    auto* watch = engine::GameObject::Create("watch")->AddComponent<KeyWatch>();
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    d.Frames(2);  // SDL reports the pad; the game opens it
    const struct {
        SDL_GameControllerButton button;
        KeyCode key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
        {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::R},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::B},
    };
    for (const auto& c : cases) {
        watch->seen.clear();
        pad.Press(d, c.button);
        EXPECT_EQ(watch->seen, std::vector<KeyCode>{c.key}) << SDL_GameControllerGetStringForButton(c.button);
    }
}

// Acts on Return first (an earlier reader in the frame).
struct ReturnTaker : engine::Component {
    bool took = false;
    void Update() override { took = took || Input::UseKeyDown(KeyCode::Return); }
};

TEST(SdlInput, APressActedOnIsNotSeenAgainInItsFrame) {
    engine::Driver d;
    auto* taker = engine::GameObject::Create("taker")->AddComponent<ReturnTaker>();
    auto* watch = engine::GameObject::Create("watch")->AddComponent<KeyWatch>();
    d.Frame();
    d.Key(KeyCode::Return);
    EXPECT_TRUE(taker->took);
    EXPECT_TRUE(watch->seen.empty());
    EXPECT_FALSE(Input::UseKeyDown(KeyCode::Return));  // nothing pressed any more
}

}  // namespace
