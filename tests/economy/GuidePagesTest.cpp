// "How to play" turned page by page with the pointer, opened from the settings in the game scene.
#include "EconomyFixture.h"

#include "app_ui/SettingPopup.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game_ui/GuideAnimationPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "support/TapUi.h"

namespace {

struct GuidePagesTest : AppScreensFixture {
    void TearDown() override {
        engine::World::Reset();
        AppScreensFixture::TearDown();
    }
    static engine::GameObject* Child(engine::Component* c, const std::string& path) {
        // A null component or an unknown path gives null, so a lookup can be nested in another
        // without a check between them.
        engine::Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    template <class P>
    static P* Shown() {
        auto all = engine::World::FindObjectsOfType<P>();
        // Null is read as "closed" by the test, which therefore relies on FindObjectsOfType
        // leaving out popups that have been closed.
        return all.empty() ? nullptr : all.front();
    }
    GuideAnimationPopup* OpenFromTheSettings() {
        // The layout decides which of the two settings buttons is active, so the one on screen is
        // tapped.
        engine::GameObject* button =
            MainUI::inst->settingBtn_EN->activeSelf() ? MainUI::inst->settingBtn_EN.get() : MainUI::inst->settingBtn.get();
        TapUi(d, button);
        d.Seconds(0.5f);
        TapUi(d, Child(Shown<SettingPopup>(), "Panel/Guide"));
        d.Seconds(0.5f);
        return Shown<GuideAnimationPopup>();
    }
    // Which page is on screen: its stage is the one shown, and the text is the page's own.
    int PageShown(GuideAnimationPopup* g) {
        // With only the third page active this ends as shown 2 and count 1. With none active shown
        // stays -1, which the check below keeps from being used as an index; with two, the later
        // one is returned and the count check fails.
        int shown = -1, count = 0;
        for (size_t i = 0; i < g->pages.size(); ++i)
            if (g->pages[i]->activeInHierarchy()) {
                shown = static_cast<int>(i);
                ++count;
            }
        EXPECT_EQ(count, 1) << "one page at a time";
        if (shown >= 0) {
            // Compared through Translate, so the same check holds in either language.
            EXPECT_EQ(g->rules->GetComponent<engine::Text>()->text,
                      GameLang::Translate(g->pageTerms[static_cast<size_t>(shown)]));
        }
        return shown;
    }
};

// Goes from page 0 to 4 and back to 3, closes there and opens the guide again. Closing away from
// the first page is what gives the last check its force: a guide that kept its place would show 3,
// not 0.
TEST_F(GuidePagesTest, ThePagesTurnWithTheArrowsAndTheGuideAlwaysOpensOnTheFirst) {
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        GameLang::Set(language);
        // Set before the scene loads, so that the game starts past the tutorial.
        data().tutorialStep = 7;
        engine::SceneManager::LoadScene(1);
        d.Seconds(1.5f);
        GuideAnimationPopup* g = OpenFromTheSettings();
        ASSERT_NE(g, nullptr);
        // The drop, two-colour cells, rainbow cells, new lines, the end of a game.
        ASSERT_EQ(g->pageTerms, (std::vector<std::string>{"guide_rules", "guide_page_twoColour", "guide_page_rainbow",
                                                          "guide_page_newLine", "guide_page_gameOver"}));
        // A term without a text is expected to come back from Translate unchanged, so equality
        // means that the translation is missing.
        for (const auto& term : g->pageTerms) EXPECT_NE(GameLang::Translate(term), term) << term << " has a text";
        EXPECT_EQ(PageShown(g), 0);
        EXPECT_FALSE(g->btnPrev->activeInHierarchy());
        // Four taps lead through the five pages, with i as the index expected after each tap.
        for (int i = 1; i < 5; ++i) {
            TapUi(d, g->btnNext.get());
            EXPECT_EQ(PageShown(g), i);
        }
        EXPECT_FALSE(g->btnNext->activeInHierarchy()) << "the last page";
        TapUi(d, g->btnPrev.get());
        EXPECT_EQ(PageShown(g), 3);
        TapUi(d, Child(g, "panel/btnOk"));
        d.Seconds(0.5f);
        EXPECT_EQ(Shown<GuideAnimationPopup>(), nullptr) << "closed from a middle page";

        // Back on the settings, which stayed open under it: the guide again.
        ASSERT_NE(Shown<SettingPopup>(), nullptr);
        TapUi(d, Child(Shown<SettingPopup>(), "Panel/Guide"));
        d.Seconds(0.5f);
        // Looked up afresh, as the earlier pointer need not be the popup that is open now.
        g = Shown<GuideAnimationPopup>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(PageShown(g), 0) << "opens on the first page again";
        TapUi(d, Child(g, "panel/btnOk"));
        d.Seconds(0.5f);
        // Closes the settings as well, so that the next language does not start with them open.
        TapUi(d, Child(Shown<SettingPopup>(), "Panel/Continue"));
        d.Seconds(0.5f);
    }
}

}  // namespace
