/*
 * These tests cover the two ways data reaches FbIgManager: it reads the purchase catalogue through
 * getData on the fake bridge, and it receives player data and host reports as posted messages that
 * become events. The asset supplies the catalogue when the device has none. The last tests load
 * the asset itself and check that an empty record is not saved.
 */
#include <gtest/gtest.h>

#include "FakeBridge.h"
#include "engine/Driver.h"
#include "engine/ScriptableObject.h"
#include "platform/PlatformManager.h"
#include "platform/fbig/FbIgManager.h"

using namespace FbIg;

namespace {

// Members are built in order: the world, then the bridge, then the manager that lives in that
// world. PlatformManager needs Init because it reads no device data without a helper.
struct FbIgFixture : ::testing::Test {
    engine::Driver d;
    std::shared_ptr<platform_test::FakeBridge> bridge = platform_test::InstallFake();
    FbIgManager* fb = FbIgManager::Instance();
    void SetUp() override { VektaFramework::PlatformManager::Instance()->Init(); }
};

// Comparing addresses proves that the asset's own list comes back, not an equal copy. A value that
// is not an array counts as no catalogue.
TEST_F(FbIgFixture, WithoutADeviceCatalogueTheAssetListItselfIsReturned) {
    auto list = fb->GetPurchaseCatalogs();
    EXPECT_EQ(list.get(), &FbIgSetting::Instance()->catalogs);
    bridge->SetData(R"({"kPurchaseCatalog":{"productID":"x"}})");  // not an array
    EXPECT_EQ(fb->GetPurchaseCatalogs().get(), &FbIgSetting::Instance()->catalogs);
}

// An empty array is a real answer, so it must not fall back to the asset.
TEST_F(FbIgFixture, AnEmptyDeviceCatalogueIsEmpty) {
    bridge->SetData(R"({"kPurchaseCatalog":[]})");
    auto list = fb->GetPurchaseCatalogs();
    EXPECT_NE(list.get(), &FbIgSetting::Instance()->catalogs);
    EXPECT_TRUE(list->empty());
}

TEST_F(FbIgFixture, DeviceCatalogueEntriesAreReadInOrderAndReadAfresh) {
    bridge->SetData(R"({"kPurchaseCatalog":[
        {"productID":"diamond_1","title":"Pile","description":"60","price":"$0.99","priceAmount":0.99,"priceCurrencyCode":"USD"},
        {"productID":"diamond_2","priceAmount":"lots"},
        7]})");
    // Odd entries keep their place: a price given as text reads as 0, and the bare 7 becomes a
    // default entry, so the size is still 3.
    auto list = fb->GetPurchaseCatalogs();
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0], (PurchaseCatalog{"diamond_1", "Pile", "60", "$0.99", 0.99f, "USD"}));
    EXPECT_EQ((*list)[1].productID, "diamond_2");
    EXPECT_EQ((*list)[1].priceAmount, 0.0f);
    EXPECT_EQ((*list)[2], PurchaseCatalog{});
    // The second read must show the new single entry, so the list cannot be cached.
    bridge->SetData(R"({"kPurchaseCatalog":[{"productID":"only"}]})");
    EXPECT_EQ(fb->GetPurchaseCatalogs()->size(), 1u);
}

TEST_F(FbIgFixture, PlayerDataRaisesOneEventPerNonNullMember) {
    std::vector<std::pair<std::string, std::string>> got;
    FbIgManager::onGetPlayerData +=
        engine::Delegate<void(std::string, std::string)>::Lambda([&](std::string k, std::string v) { got.emplace_back(k, v); });
    engine::PluginMessages::Post("FbIgManager", "OnGetPlayerData", R"({"GameData":{"bestScore": 12, "a":[1]},"other":null})");
    d.Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "GameData");
    // Nested values are written back as compact JSON with their member order kept.
    EXPECT_EQ(got[0].second, R"({"bestScore":12,"a":[1]})");
    got.clear();
    fb->OnGetPlayerData(R"({"name":"Ann","n":3})");
    // Text arrives without its quotes and numbers arrive as text, so 3 becomes "3".
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"name", "Ann"}, {"n", "3"}}));
    got.clear();
    // Broken JSON and valid JSON that is not an object must both raise nothing.
    for (const char* bad : {"", "{", "[1,2]", "null", "\"GameData\""}) fb->OnGetPlayerData(bad);
    EXPECT_TRUE(got.empty());
}

TEST_F(FbIgFixture, HostReportsRaiseTheirEvents) {
    int pauses = 0;
    std::string board;
    FbIgManager::onPause += engine::Delegate<void()>::Lambda([&] { ++pauses; });
    FbIgManager::onGetLeaderboard += engine::Delegate<void(std::string)>::Lambda([&](std::string s) { board = s; });
    engine::PluginMessages::Post("FbIgManager", "OnPause", "");
    engine::PluginMessages::Post("FbIgManager", "OnGetLeaderboard", "[1,2]");
    d.Frame();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(board, "[1,2]");
    fb->UploadScore(100, 5);  // no such board: an error, nothing sent
    fb->GetLeaderboard(-1);
    // Reads through getData are allowed; a call to another method would make the two counts
    // differ.
    EXPECT_TRUE(bridge->calls.empty() || bridge->Count("getData") == static_cast<int>(bridge->calls.size()));
}

TEST(FbIgSettingTest, AssetValuesAreRead) {
    auto s = std::dynamic_pointer_cast<FbIgSetting>(engine::ScriptableObject::FromText(
        "FbIgSetting",
        R"({"adUnit":{"bannerId":"b"},"catalogs":[{"productID":"p","priceAmount":1.5}],"leaderboardNames":["weekly"]})",
        "FbIgSetting"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->adUnit.bannerId, "b");
    ASSERT_EQ(s->catalogs.size(), 1u);
    EXPECT_EQ(s->catalogs[0].productID, "p");
    EXPECT_EQ(s->catalogs[0].priceAmount, 1.5f);
    EXPECT_EQ(s->leaderboardNames, std::vector<std::string>{"weekly"});
}

}  // namespace

namespace {
// Checks just that the lists have entries, so their contents may change without touching this
// test.
TEST(FbIgSettingTest, TheShippedAssetLoadsWithItsCatalogue) {
    engine::Driver d;
    auto* s = FbIg::FbIgSetting::Instance();
    EXPECT_FALSE(s->catalogs.empty());
    EXPECT_FALSE(s->leaderboardNames.empty());
}
}  // namespace

#include "engine/Storage.h"
#include "platform/fbig/FbIgData.h"
namespace {
// The record exists in memory, yet neither saving moment may create its storage entry.
TEST(FbIgDataTest, TheEmptyRecordIsNeverWrittenByPauseOrQuit) {
    engine::Driver d;
    auto* m = FbIg::FbIgDataManager::Instance();
    ASSERT_TRUE(m->data);
    d.Pause();
    d.Quit();
    EXPECT_FALSE(engine::Storage::Exists("FbIgData"));
}
}  // namespace
