#include "app_ui/AppScreens.h"

#include <nlohmann/json.hpp>

#include "app_ui/AccessPopup.h"
#include "app_ui/AppHooks.h"
#include "app_ui/AppTips.h"
#include "app_ui/DailyFlow.h"
#include "app_ui/DailyPopup.h"
#include "app_ui/EconomyLinks.h"
#include "app_ui/RankUI.h"
#include "app_ui/RewardPopup.h"
#include "app_ui/RunUploads.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/ShopData.h"
#include "app_ui/ShopPopup.h"
#include "app_ui/SmallPopups.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupRegistry.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/Tips.h"
#include "game_ui/WatchMode.h"
#include "platform/fbig/FbIgManager.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"
#include "server/GxHttpRequest.h"
#include "services/time/TimeManager.h"
#include "services/ui/UIFps.h"

using VektaFramework::PopupManager;

namespace {

template <class P>
bool ShowPopup() {
    // The manager's pointer becomes a bool here, the form the registry's openers return.
    return PopupManager::Instance()->Show<P>() != nullptr;
}

// The popup has to be open before it can take the items; when Show gives none, they are dropped.
void ShowRewardItems(const std::vector<RewardItem>& items) {
    if (auto* p = PopupManager::Instance()->Show<RewardPopup>()) p->ShowReward(items);
}

// Opens the popup named on the command line a few frames after the game scene starts.
class StartPopup : public engine::Component {
public:
    std::string popup;
    void Start() override { StartCoroutine(Open()); }
    engine::Co Open() {
        for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
        // Any layer's popup by name (the game's revival and game over open as at a lost game).
        if (VektaFramework::PopupRegistry::Open(popup)) {
            // Something to look at: the starter pack's goods.
            if (popup == "RewardPopup") ShowRewardItems({{"removeAD", ""}, {"diamond", "x60"}, {"refresh", "x5"}});
            // Leaving here keeps the error below for names that could not be opened.
            co_return;
        }
        engine::Log::Error("--popup: no popup named " + popup);
    }
};

// Holds an offered piece over a column once the board is idle, and never lets go: a picture of
// the landing preview (--hold SLOT:COLUMN).
class HoldPiece : public engine::Component {
public:
    int slot = 0;
    int column = 5;
    void Update() override {
        GameField* f = GameField::inst.get();
        if (!f) return;
        engine::Camera* cam = f->MainCamera();
        if (!cam) return;
        if (!pressed_) {
            if (!DemoPlayer::BoardIdle(f) || VektaFramework::PopupManager::Instance()->IsShowing()) return;
            for (BlockGroup* g : f->_cubeGroups)
                if (engine::Exists(g) && g->index == slot) piece_ = g;
            if (!piece_) return;
            engine::Input::InjectPointerDown(cam->WorldToScreenPoint(piece_->transform()->position()).xy());
            pressed_ = true;
            return;
        }
        if (piece_)
            engine::Input::InjectPointerMove(cam->WorldToScreenPoint(DemoPlayer::DropPoint(f, piece_->Width(), column)).xy());
    }

private:
    bool pressed_ = false;
    engine::Ptr<BlockGroup> piece_;
};

// --quit-after-games N: counts the games that end; once N have ended and their bests have been
// answered by the server (or 30 s of real time later, when no answer comes), the app quits the
// normal way. For tools that play a number of games through the real client.
class QuitAfterGames : public engine::Component {
public:
    int games = 0;
    inline static int ended = 0;
    void Update() override {
        if (ended < games) return;
        waited_ += engine::Time::unscaledDeltaTime();
        const GameData& d = *GameDataManager::Instance()->data;
        const bool answered = RunUploads::InFlight() == 0 && (d.pendingRuns.empty() || !Gxtech::GxHttpRequest::helper);
        if (!answered && waited_ < 30) return;
        engine::Log::Info("quit after " + std::to_string(ended) + " games" + (answered ? "" : " (bests not answered)"));
        engine::Application::Quit();
        games = 1 << 30;
    }

private:
    float waited_ = 0;
};

// By value: the scene event's handler type.
void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {  // NOLINT(performance-unnecessary-value-param)
    if (scene.name != "Game") return;
    AppScreens::Wire();
    if (!engine::Application::launchOption("fps").empty()) VektaFramework::UIFps::Instance()->Init();
    if (const std::string n = engine::Application::launchOption("quit-after-games"); !n.empty()) {
        if (!engine::World::FindObjectOfType<QuitAfterGames>()) {
            auto* q = engine::GameObject::Create("QuitAfterGames")->AddComponent<QuitAfterGames>();
            q->games = std::max(1, std::atoi(n.c_str()));
            engine::SceneManager::DontDestroyOnLoad(q->gameObject());
        }
    }
    const std::string popup = engine::Application::launchOption("popup");
    if (!popup.empty()) engine::GameObject::Create("StartPopup")->AddComponent<StartPopup>()->popup = popup;
    const std::string hold = engine::Application::launchOption("hold");
    if (const auto colon = hold.find(':'); colon != std::string::npos) {
        auto* h = engine::GameObject::Create("HoldPiece")->AddComponent<HoldPiece>();
        h->slot = std::atoi(hold.substr(0, colon).c_str());
        h->column = std::atoi(hold.substr(colon + 1).c_str());
    }
}

}  // namespace

void AppScreens::Subscribe() { engine::SceneManager::sceneLoaded().Add(&OnSceneLoaded); }

namespace {

// The shop popups opened from the revival popup run `closed` when they close.
template <class P>
bool ShowShop(std::function<void()> closed) {
    auto* p = PopupManager::Instance()->Show<P>();
    // An empty callback leaves the popup's revivalActive as it was. If the popup did not open,
    // `closed` is not run, and the caller learns of it from the false result.
    if (p && closed) p->revivalActive = std::move(closed);
    return p != nullptr;
}

// Takes the callback only to match the opener's signature; it is dropped and not run.
template <class P>
bool ShowPlain(std::function<void()>) {
    return ShowPopup<P>();
}

// This layer's popups, by class name.
const std::vector<std::pair<std::string, VektaFramework::PopupRegistry::Opener>>& AppPopups() {
    static const std::vector<std::pair<std::string, VektaFramework::PopupRegistry::Opener>> popups = {
        {"ShopPopup", &ShowShop<ShopPopup>},
        {"FreeDiamondPopup", &ShowShop<FreeDiamondPopup>},
        {"BuyItemPopup", &ShowPlain<BuyItemPopup>},
        {"SettingPopup", &ShowPlain<SettingPopup>},
        {"AccessPopup", &ShowPlain<AccessPopup>},
        {"CommentPopup", &ShowPlain<CommentPopup>},
        {"CommentRewardPopup", &ShowPlain<CommentRewardPopup>},
        {"RewardPopup", &ShowPlain<RewardPopup>},
        {"RankUI", &ShowPlain<RankUI>},
        {"DeleteUserDataPopup", &ShowPlain<DeleteUserDataPopup>},
        {"RestartConfirmPopup", &ShowPlain<RestartConfirmPopup>},
        {"DailyPopup", &ShowPlain<DailyPopup>},
        {"QuitConfirmPopup", &ShowPlain<QuitConfirmPopup>},
        {"Tips", [](std::function<void()>) { return Tips::Show(0) != nullptr; }},
    };
    return popups;
}

}  // namespace

// Searches this layer's own table, not the registry, so it works before Wire has run. The callback
// is moved only for the matching name, and the loop ends there.
bool AppScreens::Open(const std::string& popup, std::function<void()> revivalClosed) {
    for (const auto& [name, open] : AppPopups())
        if (name == popup) return open(std::move(revivalClosed));
    return false;
}

void AppScreens::Wire() {
    for (const auto& [name, open] : AppPopups()) VektaFramework::PopupRegistry::Register(name, "app screens", open);
    gameHooks.gameEnded = [](int score) {
        GameData& data = *GameDataManager::Instance()->data;
        // The rules' score is the one the game's run plays back to.
        GameField* f = GameField::inst.get();
        if (f) score = f->Rules().counters().score;
        if (f && f->HasRun() && f->Run().IsDaily()) DailyFlow::GameEnded(data, *f, score);
        RankLogic::GameEnded(data, score, VektaFramework::TimeManager::Now(), f ? f->RunText() : std::string());
        ++QuitAfterGames::ended;
    };
    appHooks.startDailyGame = &DailyFlow::Start;
    // The first place's game of a ranking, on the game screen (not while a step is shown: the
    // player's game is written whole first).
    appHooks.watchTop = [](const std::string& rankName) {
        if (GameField::inst && GameField::inst->isMoving) return;
        Gxtech::GxHttpRequest::RequestTopRun(
            rankName,
            [](const nlohmann::ordered_json& a) {
                const auto run = a.find("run");
                if (run == a.end() || !run->is_string()) return;
                const auto name = a.find("nickname");
                std::string title = name != a.end() && name->is_string() ? name->get<std::string>() : std::string();
                if (const auto value = a.find("value"); value != a.end() && value->is_number_integer())
                    title += (title.empty() ? "" : "  ") + std::to_string(value->get<long long>());
                for (RankUI* rank : engine::World::FindObjectsOfType<RankUI>())
                    if (rank->gameObject()->activeInHierarchy()) rank->ClickClose();
                if (!WatchMode::Watch(run->get<std::string>(), title)) AppTips::ShowTerm("watchFailed");
            },
            [](const std::string&) { AppTips::ShowTerm("watchFailed"); });
    };
    if (GameLifecycle::inst) GameLifecycle::inst->hooks.dayGameClosed = [] { GameServices::OpenPopup("DailyPopup"); };
    gameHooks.showReward = [](const std::string& icon, const std::string& text) { ShowRewardItems({{icon, text}}); };
    gameHooks.advertRemoval = [] {
        const HotShop& hot = ShopData::Instance()->Hot();
        GameServices::Product product{hot.ad_id, hot.ADCost, {}};
        if (auto list = FbIg::FbIgManager::Instance()->GetPurchaseCatalogs())
            for (const auto& c : *list)
                if (c.productID == hot.ad_id) product.price = c.price;
        return product;
    };
    // Refreshes granted by the shop's popups go through the main screen (label, analytics, reward
    // popup) while it exists; otherwise straight to the record.
    appHooks.addRefreshTime = [](int count) {
        if (MainUI::inst) {
            MainUI::inst->AddRefreshTime(count);
            return;
        }
        auto& data = *GameDataManager::Instance()->data;
        data.AddRefreshTimes(count);
    };
    appHooks.showReward = &ShowRewardItems;
    appHooks.showCommentReward = [] { ShowPopup<CommentRewardPopup>(); };
    recordHooks.showShopPopup = [] { ShowPopup<ShopPopup>(); };
    recordHooks.showFreeDiamondPopup = [] { ShowPopup<FreeDiamondPopup>(); };
    // The shop's tips go to the game's own tip box.
    if (!appHooks.showTipIndex) appHooks.showTipIndex = [](int index) { Tips::Show(index); };
    if (!appHooks.showTipText)
        appHooks.showTipText = [](const std::string& text, float seconds) { Tips::ShowText(text, seconds); };
}
