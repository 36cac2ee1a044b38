// The debug build warns, naming the right call, when an object is destroyed at once where that
// breaks the code around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

// AddComponent runs Awake before it returns, so the object is destroyed while its own AddComponent
// call is still on the stack.
struct KillsItselfAtOnce : Component {
    void Awake() override { Object::DestroyImmediate(gameObject()); }
};
struct KillsItselfLater : Component {
    void Awake() override { Object::Destroy(gameObject()); }
};
struct KillsOtherAtOnceInUpdate : Component {
    Ptr<GameObject> other;
    // The Ptr tests false once its object is gone, so a later frame skips the destroy instead of
    // passing a dead object.
    void Update() override {
        if (other) Object::DestroyImmediate(other.get());
    }
};
struct KillsOtherLaterInUpdate : Component {
    Ptr<GameObject> other;
    void Update() override {
        if (other) Object::Destroy(other.get());
    }
};

class MisuseWarningTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "the warnings are a debug-build check";
#endif
        // The sink captures the fixture, so it must be removed before the fixture dies. The view
        // is copied into a string because the tests read it after the log call has ended.
        sink_ = Log::AddSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        World::Reset();
    }
    std::vector<std::string> warnings;
    Driver driver;

private:
    int sink_ = 0;
};

TEST_F(MisuseWarningTest, DestroyImmediateInsideItsOwnAwakeNamesDestroy) {
    // No frame is run: Awake has already raised the warning when AddComponent returns.
    GameObject::Create("self")->AddComponent<KillsItselfAtOnce>();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("DestroyImmediate(\"self\") inside its own Awake: use Object::Destroy"), std::string::npos);
}

TEST_F(MisuseWarningTest, DestroyImmediateInsideAFrameCallbackNamesDestroy) {
    auto* killer = GameObject::Create("killer")->AddComponent<KillsOtherAtOnceInUpdate>();
    killer->other = GameObject::Create("victim");
    driver.Frame();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("DestroyImmediate(\"victim\") inside a frame callback: use Object::Destroy"), std::string::npos);
}

TEST_F(MisuseWarningTest, TheRightCallsAndTheEnginesOwnDestroysStayQuiet) {
    // Deferred destroys from Awake and Update, the end-of-frame destroys, a scene object made and
    // destroyed at once outside the frame, and a world reset.
    GameObject::Create("later")->AddComponent<KillsItselfLater>();
    auto* killer = GameObject::Create("killer")->AddComponent<KillsOtherLaterInUpdate>();
    killer->other = GameObject::Create("victim");
    // Two frames are run so that the killer's Update also runs once after the victim's deferred
    // destroy has been carried out.
    driver.Frame();
    driver.Frame();
    Object::DestroyImmediate(GameObject::Create("scratch"));
    World::Reset();
    // gtest evaluates the streamed part only on failure, when there is at least one warning, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
