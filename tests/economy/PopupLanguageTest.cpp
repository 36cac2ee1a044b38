// Popups are kept once made: a popup first shown in English and shown again after the player
// switched to Chinese must read exactly as it does in a game started in Chinese (every text and
// picture on screen, the tally's once it has counted); and the game-over tally's advert removal says what it buys
// at the store catalogue's price, as the shop does.
#include "EconomyFixture.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app_ui/SettingPopup.h"
#include "app_ui/ShopPopup.h"
#include "board/GameField.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"

using VektaFramework::PopupManager;
using VektaFramework::PopupRegistry;

namespace {

// Every text and picture on screen in a popup, by its path (a hidden label takes the language
// when it is shown).
using Look = std::map<std::string, std::string>;

void Collect(engine::Transform* t, const std::string& path, Look& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    if (auto* text = t->gameObject()->GetComponent<engine::Text>()) out[path + " text"] = text->text;
    if (auto* image = t->gameObject()->GetComponent<engine::Image>())
        out[path + " image"] = image->sprite ? image->sprite->texture : "";
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        Collect(c, path + "/" + c->gameObject()->name(), out);
    }
}

struct PopupLanguageTest : EconomyFixture {
    std::string language = GameLang::Current();
    void SetUp() override {
        EconomyFixture::SetUp();
        GameServices::Reset();
        data().tutorialStep = 7;
        data().isEvaluate = true;  // no rating request in the middle of the tally
    }
    void TearDown() override {
        GameServices::Reset();
        GameLang::Set(language);
        EconomyFixture::TearDown();
    }
    void StartGame() {
        engine::SceneManager::LoadScene(1);
        d.Frames(3);
        ASSERT_TRUE(MainUI::inst);
    }
    // The popups a player can meet, by name.
    static std::vector<std::string> Popups() {
        std::vector<std::string> names;
        for (const auto& n : PopupRegistry::Names())
            if (n != "ClickEffect") names.push_back(n);
        return names;
    }
    // Shows the popup for a few frames and returns how it looks; then hides every popup.
    Look ShowAndLook(const std::string& name) {
        EXPECT_TRUE(PopupRegistry::Open(name)) << name;
        // The tally shows its rows one after another.
        if (name == "GameOverPopup")
            d.Seconds(4.0f);
        else
            d.Frames(5);
        Look look;
        auto& pool = PopupManager::Instance()->_dialogPool;
        if (auto it = pool.find(name); it != pool.end() && it->second) Collect(it->second->transform(), name, look);
        PopupManager::Instance()->HideAllDialog();
        d.Frames(2);
        return look;
    }
};

TEST_F(PopupLanguageTest, APopupShownAgainAfterALanguageSwitchReadsAsInAGameStartedInThatLanguage) {
    GameLang::Set("English");
    StartGame();
    const auto names = Popups();
    ASSERT_GE(names.size(), 10u);
    std::map<std::string, Look> english;
    for (const auto& n : names) english[n] = ShowAndLook(n);

    // The player switches in the settings.
    auto* settings = PopupManager::Instance()->Show<SettingPopup>();
    ASSERT_TRUE(settings);
    d.Frame();
    settings->chinese->SetIsOn(true);
    ASSERT_EQ(GameLang::Current(), "Chinese");
    PopupManager::Instance()->HideAllDialog();
    std::map<std::string, Look> switched;
    for (const auto& n : names) switched[n] = ShowAndLook(n);

    // A fresh start in Chinese.
    engine::World::Reset();
    GameServices::Reset();
    SetUp();
    GameLang::Set("Chinese");
    StartGame();
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const Look fresh = ShowAndLook(n);
        ASSERT_FALSE(fresh.empty());
        for (const auto& [path, value] : fresh) EXPECT_EQ(switched[n][path], value) << path;
        EXPECT_NE(english[n], fresh) << "the popup has no words at all?";
    }
}

TEST_F(PopupLanguageTest, TheTallysAdvertRemovalSaysWhatItBuysAtTheCataloguesPrice) {
    // The store's catalogue has its own price (in another currency than the shop data's).
    nlohmann::json device = {{"kPurchaseCatalog", nlohmann::json::array()}};
    for (const auto& [id, price] : {std::pair{"ad_remove", "€3,49"}, std::pair{"starter_pack", "€1,99"}})
        device["kPurchaseCatalog"].push_back({{"productID", id},
                                              {"title", id},
                                              {"description", ""},
                                              {"price", price},
                                              {"priceAmount", 1.0},
                                              {"priceCurrencyCode", "EUR"}});
    std::ofstream(sim->DeviceDataPath()) << device.dump();
    SetUp();  // the plugin starts again and reads its device data
    for (const char* lang : {"English", "Chinese"}) {
        SCOPED_TRACE(lang);
        GameLang::Set(lang);
        StartGame();
        ASSERT_TRUE(PopupRegistry::Open("GameOverPopup"));
        d.Frame();
        auto* over = PopupManager::Instance()->Show<GameOverPopup>();
        ASSERT_TRUE(over && over->noAdBtn && over->noAdBtn->activeInHierarchy());
        Look look;
        Collect(over->noAdBtn->transform(), "noAdBtn", look);
        EXPECT_EQ(look["noAdBtn/cost text"], "€3,49");
        EXPECT_EQ(look["noAdBtn/caption text"], GameLang::Translate("removeAds"));
        // Inside the tally's panel, not floating under it.
        EXPECT_EQ(over->noAdBtn->transform()->parent()->gameObject()->name(), "panel");
        // The shop shows the same price.
        PopupManager::Instance()->HideAllDialog();
        auto* shop = PopupManager::Instance()->Show<ShopPopup>();
        ASSERT_TRUE(shop);
        d.Frames(2);
        Look shopLook;
        Collect(shop->removeAD->transform(), "removeAD", shopLook);
        EXPECT_EQ(shopLook["removeAD/mask/Cost text"], "€3,49");
        PopupManager::Instance()->HideAllDialog();
        engine::World::Reset();
        GameServices::Reset();
        SetUp();
    }
    // A catalogue without the product: no price is made up (the store's sheet shows its own).
    device["kPurchaseCatalog"].erase(0);
    std::ofstream(sim->DeviceDataPath()) << device.dump();
    SetUp();
    StartGame();
    ASSERT_TRUE(PopupRegistry::Open("GameOverPopup"));
    d.Frame();
    auto* over = PopupManager::Instance()->Show<GameOverPopup>();
    ASSERT_TRUE(over && over->noAdBtn && over->noAdBtn->activeInHierarchy());
    Look look;
    Collect(over->noAdBtn->transform(), "noAdBtn", look);
    ASSERT_EQ(look.count("noAdBtn/cost text"), 1u);
    EXPECT_EQ(look["noAdBtn/cost text"], "");
    EXPECT_EQ(look["noAdBtn/caption text"], GameLang::Translate("removeAds"));
}

}  // namespace
