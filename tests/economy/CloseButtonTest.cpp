// Every dialog of the app screens closes from its corner button, pressed with the pointer.
#include "EconomyFixture.h"

#include "app_ui/AppScreens.h"
#include "app_ui/AppUi.h"
#include "app_ui/RankUI.h"
#include "app_ui/RewardPopup.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/ShopPopup.h"
#include "app_ui/SmallPopups.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameServices.h"

using VektaFramework::PopupManager;

namespace {

// Goes through the pointer instead of calling ClickClose(), so a button that is covered, misplaced
// or not connected fails the test too.
struct CloseButtonTest : AppScreensFixture {
    // Opens the popup, presses its close button where it is drawn, and tells whether it closed.
    template <class T>
    ::testing::AssertionResult ClosesFromItsButton() {
        T* popup = PopupManager::Instance()->Show<T>();
        if (!popup) return ::testing::AssertionFailure() << "did not open";
        // Gives the dialog time to finish opening, so the corners read below are those of the
        // button at rest.
        d.Seconds(1.0f);
        engine::GameObject* close = AppUi::Child(popup->gameObject(), "Panel/Close");
        if (!close || !close->activeInHierarchy()) return ::testing::AssertionFailure() << "no close button";
        auto* rt = static_cast<engine::RectTransform*>(close->transform());
        engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre wherever the
        // pivot is: (0,0) and (100,40) give (50,20).
        const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        auto cam = PopupManager::Instance()->uiCamera;
        if (!cam) return ::testing::AssertionFailure() << "no popup camera";
        // The corners are in world space while Tap takes screen positions, so the camera that
        // draws the popups has to convert the point.
        const engine::Vector3 screen = cam->WorldToScreenPoint(centre);
        d.Tap({screen.x, screen.y});
        d.Seconds(1.0f);
        // Checked a second after the tap, which leaves room for a closing animation.
        if (popup->gameObject()->activeInHierarchy()) return ::testing::AssertionFailure() << "still showing";
        return ::testing::AssertionSuccess();
    }
};

// EXPECT lets the remaining dialogs run after one fails, though a dialog left open may then lie
// over the next one's button.
TEST_F(CloseButtonTest, EveryDialogClosesFromItsCornerButton) {
    EXPECT_TRUE(ClosesFromItsButton<ShopPopup>()) << "ShopPopup";
    EXPECT_TRUE(ClosesFromItsButton<FreeDiamondPopup>()) << "FreeDiamondPopup";
    EXPECT_TRUE(ClosesFromItsButton<BuyItemPopup>()) << "BuyItemPopup";
    EXPECT_TRUE(ClosesFromItsButton<SettingPopup>()) << "SettingPopup";
    EXPECT_TRUE(ClosesFromItsButton<RewardPopup>()) << "RewardPopup";
    EXPECT_TRUE(ClosesFromItsButton<RankUI>()) << "RankUI";
    EXPECT_TRUE(ClosesFromItsButton<CommentPopup>()) << "CommentPopup";
    EXPECT_TRUE(ClosesFromItsButton<CommentRewardPopup>()) << "CommentRewardPopup";
    EXPECT_TRUE(ClosesFromItsButton<DeleteUserDataPopup>()) << "DeleteUserDataPopup";
    // With every dialog closed, the manager must not count any as showing.
    EXPECT_FALSE(PopupManager::Instance()->IsShowing());
}

}  // namespace
