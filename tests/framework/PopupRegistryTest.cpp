/*
 * Checks a static registry that maps a popup name to an owner and a function that shows it. Open
 * runs the function registered under the name and returns its result, or false for an unknown
 * name. Registering a name again replaces its entry, with a warning only when the owner differs,
 * so the fixture collects warnings from the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/popup/PopupRegistry.h"

using VektaFramework::PopupRegistry;

namespace {

class PopupRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is static, so entries from an earlier test would otherwise still answer.
        PopupRegistry::Clear();
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        PopupRegistry::Clear();
    }
    std::vector<std::string> warnings;

private:
    int sink_ = 0;
};

TEST_F(PopupRegistryTest, OpensByNameWhateverLayerRegisteredItAndInWhateverOrder) {
    std::vector<std::string> opened;
    // The app screens may be wired before or after the game screen: each answers its own names.
    PopupRegistry::Register("ShopPopup", "app screens", [&](auto) {
        opened.push_back("shop");
        return true;
    });
    PopupRegistry::Register("RevivalPopup", "game screen", [&](auto) {
        opened.push_back("revival");
        return true;
    });
    // Same name and same owner: the new function replaces the first one without a warning.
    PopupRegistry::Register("ShopPopup", "app screens", [&](auto) {
        opened.push_back("shop again");
        return true;
    });

    EXPECT_TRUE(PopupRegistry::Open("RevivalPopup"));
    EXPECT_TRUE(PopupRegistry::Open("ShopPopup"));
    EXPECT_FALSE(PopupRegistry::Open("NoSuchPopup"));
    // The order is that of the Open calls, and "shop" is missing because its function was
    // replaced.
    EXPECT_EQ(opened, (std::vector<std::string>{"revival", "shop again"}));
    EXPECT_EQ(PopupRegistry::OwnerOf("RevivalPopup"), "game screen");
    // Wiring a layer again replaces its own entry quietly.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PopupRegistryTest, TheCloseCallbackReachesTheOpenerAndAFailedShowIsReported) {
    int closed = 0;
    PopupRegistry::Register("ShopPopup", "app screens", [](std::function<void()> done) {
        // Open may be called without a callback, and calling an empty std::function throws.
        if (done) done();
        return true;
    });
    PopupRegistry::Register("BrokenPopup", "app screens", [](auto) { return false; });
    EXPECT_TRUE(PopupRegistry::Open("ShopPopup", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupRegistry::Open("BrokenPopup"));
}

TEST_F(PopupRegistryTest, TwoLayersClaimingOneNameIsWarnedAndTheLaterWins) {
    std::string who;
    PopupRegistry::Register("Tips", "app screens", [&](auto) {
        who = "app";
        return true;
    });
    PopupRegistry::Register("Tips", "game screen", [&](auto) {
        who = "game";
        return true;
    });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Tips\""), std::string::npos);
    EXPECT_TRUE(PopupRegistry::Open("Tips"));
    // The function was really replaced: had both run, or only the first, this could not tell a
    // later win from an earlier one.
    EXPECT_EQ(who, "game");
}

}  // namespace
