#pragma once
// The small popups of the economy and the rating prompts: free diamonds by video (builds without
// purchases), refreshes for diamonds or a video, the rating request and its thank-you, and the
// confirmation of deleting the player data.
#include <functional>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

class FreeDiamondPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Text> diamondCount;
    std::function<void()> revivalActive;
    void OnReceiveClick();
    void Close() override;
    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
};

class BuyItemPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::GameObject> videoBtn;
    engine::Ptr<engine::Text> refreshDiamond;
    // The refreshes a game may use, or that these are for the next game.
    engine::Ptr<engine::Text> note;
    void OnDiamondClick();
    void OnVideoClick();
    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnEnableProc() override;
};

class CommentPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Text> rewardCount;
    // The rate button.
    void OnRestartClick();
    static void BuildTemplate(engine::GameObject* root);

protected:
    void OnEnableProc() override;
};

class CommentRewardPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Text> rewardCount;
    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
};

class DeleteUserDataPopup : public VektaFramework::PopupBase {
public:
    void OnDeleteClick();
    static void BuildTemplate(engine::GameObject* root);
};

// Asks before the settings' restart throws the game in progress away.
// Asked when the back key is pressed on the game screen: quit (the game is saved and resumes) or
// stay.
class QuitConfirmPopup : public VektaFramework::PopupBase {
public:
    void OnQuitClick();
    static void BuildTemplate(engine::GameObject* root);
};

class RestartConfirmPopup : public VektaFramework::PopupBase {
public:
    // Ends this game and starts a new one, then closes.
    void OnConfirmClick();
    static void BuildTemplate(engine::GameObject* root);
};
