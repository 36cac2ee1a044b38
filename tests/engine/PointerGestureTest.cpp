// How pointer gestures reach a collider when their events come faster than frames, and when a
// gesture is broken off: every press is dispatched where it happened, a release acts where it
// happened, and a gesture that ends without a release ends with a cancel (never with a release).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/AppLifecycle.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Writes what it hears as "frame:event@x" (x of the pointer in world units, rounded).
struct GestureLog : Component {
    // Points at the fixture's vector, which this component doesn't own. SetUp assigns it before
    // the first frame, because Note dereferences it unchecked.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) {
        const Vector3 p = Camera::main()->ScreenToWorldPoint(Input::mousePosition());
        log->push_back(std::to_string(Time::frameCount()) + ":" + what + "@" +
                       std::to_string(static_cast<int>(std::lround(p.x))));
    }
    void OnMouseDown() override { Note("down"); }
    void OnMouseDrag() override { Note("drag"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseCancel() override { Note("cancel"); }
};

// Builds a world with one camera and one listening box. The camera needs the MainCamera tag
// because Note converts the pointer through Camera::main().
class PointerGestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>()->orthographicSize = 6.4f;
        camGo->transform()->SetPosition({0, 0, -10});
        auto* box = GameObject::Create("box");
        // Presses at x 0 and 1 land on the box, while moves to 3 and 4 leave it, so the expected
        // drags and releases also show that the pressed object keeps hearing its gesture.
        box->transform()->SetLocalScale({4, 4, 1});  // x from -2 to 2
        box->AddComponent<BoxCollider2D>();
        box->AddComponent<GestureLog>()->log = &log;
        driver.Frame();
    }
    // Runs before the members are destroyed, so the box's component is gone before the vector it
    // writes to.
    void TearDown() override { World::Reset(); }
    // Frame numbers counted from `base` (the first frame after it is 1).
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            const auto colon = l.find(':');
            // The colon stays with the tail: with base 12, "11:down@0" becomes "-1:down@0".
            out.push_back(std::to_string(std::stoll(l.substr(0, colon)) - base) + l.substr(colon));
        }
        return out;
    }
    Driver driver;
    std::vector<std::string> log;
    long long base = 0;
};

struct GestureCase {
    const char* what;
    std::function<void(Driver&)> events;  // frames before the last event count as 0, -1, ...
    std::vector<std::string> heard;
};

TEST_F(PointerGestureTest, EventsFasterThanFramesPlayAsASlowerGesture) {
    const GestureCase cases[] = {
        {"press, move and release within one frame",
         [](Driver& d) {
             // Only the press plays in frame 1. The two moves merge, so frame 2 hears one drag at
             // 4 and none at 2, followed by the release.
             d.PressWorld({0, 0, 0});
             d.MoveWorld({2, 0, 0});
             d.MoveWorld({4, 0, 0});
             d.ReleaseWorld({4, 0, 0});
         },
         {"1:down@0", "2:drag@4", "2:up@4"}},
        {"a release that comes with the last move",
         [](Driver& d) {
             d.PressWorld({0, 0, 0});
             d.Frame();
             d.MoveWorld({3, 0, 0});
             d.ReleaseWorld({3, 0, 0});
         },
         {"0:down@0", "1:drag@3", "1:up@3"}},
        {"a release where the last drag frame was",
         [](Driver& d) {
             d.PressWorld({0, 0, 0});
             d.Frame();
             d.MoveWorld({3, 0, 0});
             d.Frame();
             // The pointer hasn't moved since the last drag, so the release brings no further
             // drag.
             d.ReleaseWorld({3, 0, 0});
         },
         {"-1:down@0", "0:drag@3", "1:up@3"}},
        {"two taps within one frame",
         [](Driver& d) {
             // Each press and release takes its own frame, and the first release is still heard at
             // 0 although the pointer was already sent to 1.
             d.PressWorld({0, 0, 0});
             d.ReleaseWorld({0, 0, 0});
             d.PressWorld({1, 0, 0});
             d.ReleaseWorld({1, 0, 0});
         },
         {"1:down@0", "2:up@0", "3:down@1", "4:up@1"}},
        {"a press whose release never came (a new press instead)",
         [](Driver& d) {
             d.PressWorld({0, 0, 0});
             d.Frame();
             d.MoveWorld({3, 0, 0});
             d.Frame();
             // The old gesture is closed before the new one starts, both in frame 1. The cancel
             // therefore reports the new press's position, 1, not the last drag's 3.
             d.PressWorld({1, 0, 0});
             d.ReleaseWorld({1, 0, 0});
         },
         {"-1:down@0", "0:drag@3", "1:cancel@1", "1:down@1", "2:up@1"}},
        {"a cancelled touch, then the release it brings",
         [](Driver& d) {
             d.PressWorld({0, 0, 0});
             d.Frame();
             d.MoveWorld({3, 0, 0});
             // The cancel takes the place of the pending drag but reports its position, 3. The
             // release after it is heard as nothing.
             Input::InjectPointerCancel();
             d.ReleaseWorld({3, 0, 0});
         },
         {"0:down@0", "1:cancel@3"}},
        {"the app goes to the background during a drag",
         [](Driver& d) {
             d.PressWorld({0, 0, 0});
             d.Frame();
             d.MoveWorld({3, 0, 0});
             d.Frame();
             AppLifecycle::EnterBackground();
             d.ReleaseWorld({3, 0, 0});
         },
         {"-1:down@0", "0:drag@3", "1:cancel@3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        c.events(driver);
        // Read after the events because they may run frames themselves: starting at frame 10, two
        // such frames make base 12, so a press heard in frame 11 logs as -1.
        base = Time::frameCount();
        // Four frames are what the longest case, two taps, needs to play out.
        driver.Frames(4);
        EXPECT_EQ(Log(), c.heard);
        // Undoes the background case before the next one; the other cases pass through it too.
        AppLifecycle::EnterForeground();
        EXPECT_FALSE(Input::GetMouseButton(0));
        driver.Frames(2);
    }
}

// A button pressed and then cancelled is let go without a click.
TEST_F(PointerGestureTest, ACancelledPressOnAButtonIsNoClick) {
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* go = GameObject::CreateWith<RectTransform>("button", canvasGo->transform());
    static_cast<RectTransform*>(go->transform())->SetSizeDelta({200, 200});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add(Delegate<void()>::Lambda([&clicks] { ++clicks; }));
    // PointerDown, PointerUp and Tap take screen positions, unlike the world positions used above,
    // so the button's centre is converted through its canvas.
    const Vector2 at = canvasGo->GetComponent<Canvas>()->WorldToScreen(go->transform()->position());
    driver.PointerDown(at);
    // Lets the press reach the button before the cancel arrives.
    driver.Frame();
    Input::InjectPointerCancel();
    driver.PointerUp(at);
    driver.Frames(2);
    EXPECT_EQ(clicks, 0);
    // The same position does click when tapped normally, so the zero above came from the cancel
    // and not from missing the button.
    driver.Tap(at);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
