// The language chosen in the settings: every open screen follows it at once (the settings'
// labels, the shop's counters; the main screen keeps the release platform's layout) and it is
// still the language at the next start, whatever the release platform would pick.
#include <gtest/gtest.h>

#include <string>

#include "app_ui/SettingPopup.h"
#include "app_ui/ShopLogic.h"
#include "app_ui/ShopPopup.h"
#include "board/GameField.h"
#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "record/GameDataManager.h"
#include "support/TapUi.h"

using namespace engine;
using VektaFramework::PopupManager;

namespace {

class LanguageChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { language_ = GameLang::Current(); }
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
        Prefs::DeleteKey(GameLang::kChosenLanguageKey);
        GameLang::Set(language_);
    }
    // The app from its launch scene to the game scene.
    void Launch() {
        GameDataManager::Instance()->data->tutorialStep = 7;
        SceneManager::LoadScene(0);
        ASSERT_TRUE(driver.RunUntil([] { return SceneManager::GetActiveScene().name == "Game" && MainUI::inst; }, 600));
        // The settings button waits while the start lines come in.
        driver.Seconds(1);
        ASSERT_TRUE(driver.RunUntil([] { return GameField::inst && !GameField::inst->isMoving; }, 600));
        driver.Frames(2);
    }
    static std::string TextOf(GameObject* root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static bool Shown(const Ptr<GameObject>& go) { return go && go->activeInHierarchy(); }

    Driver driver;
    std::string language_;
};

TEST_F(LanguageChoiceTest, TheChoiceRelabelsTheOpenScreensAndHoldsAtTheNextStart) {
    GameLang::Set("English");
    Launch();
    ASSERT_TRUE(GameLang::IsEnglish()) << "this release platform starts in English";
    MainUI* ui = MainUI::inst.get();
    ASSERT_TRUE(Shown(ui->diamondContent));
    ASSERT_TRUE(Shown(ui->settingBtn_EN));

    TapUi(driver, ui->settingBtn_EN.get());
    auto settings = World::FindObjectsOfType<SettingPopup>();
    ASSERT_EQ(settings.size(), 1u);
    SettingPopup* s = settings[0];
    const std::string version = s->txtVersion->text;
    ASSERT_EQ(version.rfind(GameLang::Translate("version"), 0), 0u);
    TapUi(driver, s->chinese->gameObject());
    ASSERT_EQ(GameLang::Current(), "Chinese");

    // At once, with the settings still open.
    EXPECT_EQ(s->txtVersion->text, GameLang::Translate("version") + " " + Application::version());
    EXPECT_NE(s->txtVersion->text, version);
    // The words change, the layout is the release platform's.
    EXPECT_TRUE(Shown(ui->diamondContent));
    EXPECT_TRUE(Shown(ui->settingBtn_EN));
    EXPECT_TRUE(Shown(ui->rankBtn));
    EXPECT_FALSE(Shown(ui->settingBtn));

    // The next start: the launch would pick English for this platform; the choice wins.
    World::Reset();
    GameServices::Reset();
    GameLang::Set("English");
    Launch();
    EXPECT_EQ(GameLang::Current(), "Chinese");
    EXPECT_TRUE(Shown(MainUI::inst->settingBtn_EN));
    EXPECT_TRUE(Shown(MainUI::inst->diamondContent));
}

TEST_F(LanguageChoiceTest, AnOpenShopCountsInTheNewLanguage) {
    GameLang::Set("English");
    Launch();
    auto* shop = PopupManager::Instance()->Show<ShopPopup>();
    ASSERT_NE(shop, nullptr);
    driver.Frames(2);
    ASSERT_NE(shop->diamondFree, nullptr);
    const std::string english = TextOf(shop->diamondFree.get(), "mask/VideoTimes");
    ASSERT_NE(english.find(" times"), std::string::npos) << english;
    GameLang::Set("Chinese");
    // No frame runs between Set and this read, so the open shop has to relabel itself during the
    // call.
    const std::string chinese = TextOf(shop->diamondFree.get(), "mask/VideoTimes");
    EXPECT_EQ(chinese.find("times"), std::string::npos) << chinese;
    // stoi reads the leading digits and stops at the space, so an English label such as "3 times"
    // gives 3. The count must stay the same and just the wording change.
    EXPECT_EQ(chinese, ShopLogic::TimesLabel(std::stoi(english)));
    EXPECT_NE(GameLang::Translate("alreadySoldOut"), "Already Sold Out!");
    GameLang::Set("English");
    EXPECT_EQ(GameLang::Translate("alreadySoldOut"), "Already Sold Out!");
    EXPECT_EQ(TextOf(shop->diamondFree.get(), "mask/VideoTimes"), english);
}

}  // namespace
