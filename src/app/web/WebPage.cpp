#include "app/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <string>

#include "app_ui/AppTips.h"
#include "app_ui/ShopPopup.h"
#include "board/GameField.h"
#include "engine/AppLifecycle.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Storage.h"
#include "engine/Transform.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "platform/AdMask.h"
#include "record/ColorType.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"
#include "server/GxServerManager.h"
#include "services/time/TimeManager.h"

namespace app::web {
namespace {

std::deque<double>& FrameTimes() {
    static std::deque<double> times;
    return times;
}

std::string& Text() {
    static std::string text;
    return text;
}

nlohmann::ordered_json ScreenPoint(engine::Camera* cam, engine::Vector3 world) {
    const engine::Vector2 p = cam->WorldToScreenPoint(world).xy();
    return nlohmann::ordered_json::array({p.x, p.y});
}

}  // namespace

void Install() {
    // Every write to the data folder is copied to IndexedDB by the page (coalesced there).
    engine::Storage::SetOnWritten([] { EM_ASM(if (Module.tsFlushSaves) Module.tsFlushSaves();); });
    // Network time comes from the Date header of the page's own server: another site's header
    // cannot be read from a page (and would be one more party told about the player).
    if (char* origin = emscripten_run_script_string("location.origin"); origin && std::string(origin).rfind("http", 0) == 0) {
        VektaFramework::TimeManager::SetTimeSource(std::string(origin) + "/");
        // Once at start, then every five minutes (the clock runs on between), not every second.
        VektaFramework::TimeManager::SetRefreshInterval(300.0f);
    }
    // The game server only when the page names one (?server=, or the deployment's
    // window.tsGameServer): the settings' address is a development server on this machine.
    Gxtech::GxServerManager::SetNamedServerOnly(true);
    InstallAccess();
    engine::Log::Info("web: the Java bridge is not part of the browser build");
}

void AfterFrame(long long frame, double ms) {
    auto& t = FrameTimes();
    t.push_back(ms);
    while (t.size() > 600) t.pop_front();
    if (frame == 1) EM_ASM(if (Module.tsFirstFrame) Module.tsFirstFrame(););
}

}  // namespace app::web

extern "C" {

// The page's visibility: hidden pauses the game (the pause save runs at once), shown resumes it.
EMSCRIPTEN_KEEPALIVE void ts_web_set_paused(int paused) {
    if (paused)
        engine::AppLifecycle::EnterBackground();
    else
        engine::AppLifecycle::EnterForeground();
}

// The browser broke a touch off (touchcancel: a system gesture, an alert, the page scrolled away):
// the gesture ends without a release, so a held piece goes back to its slot. Called by the page
// before SDL turns the same touch into a release.
EMSCRIPTEN_KEEPALIVE void ts_web_pointer_cancel() { engine::Input::InjectPointerCancel(); }

// Closes the "how to play" guide (or declines a rating prompt) as the demo player does; true
// when one was showing.
EMSCRIPTEN_KEEPALIVE int ts_web_dismiss_guide() { return gameHooks.demo.dismissGuide && gameHooks.demo.dismissGuide() ? 1 : 0; }

// The shop for the page's tests: "open" shows it, "buy" presses diamond pack `index`, "free"
// the free-diamond video; 1 when done (the shop must be open for the last two).
EMSCRIPTEN_KEEPALIVE int ts_web_shop(const char* action, int index) {
    const std::string a = action ? action : "";
    ShopPopup* open = nullptr;
    for (auto* p : engine::World::FindObjectsOfType<ShopPopup>())
        if (p->gameObject()->activeInHierarchy() && p->logic) open = p;
    if (a == "open") return open || VektaFramework::PopupManager::Instance()->Show<ShopPopup>() ? 1 : 0;
    if (!open) return 0;
    if (a == "buy")
        open->logic->OnDiamondItemClick(index);
    else if (a == "free")
        open->logic->OnDiamondFreeClick();
    else
        return 0;
    return 1;
}

// Where a shown object is drawn, for the page's tests to tap it as a player would: the centre of
// the first shown object whose path of names ends with `path` ("ShopPopup/.../diamondItem1" is
// found by "diamondItem1" or "Panel/diamondItem1"), in pixels of the drawing buffer (origin bottom
// left), as "[x,y]"; "null" when none is shown.
EMSCRIPTEN_KEEPALIVE const char* ts_web_place(const char* path) {
    const std::string want = path ? path : "";
    engine::Canvas::UpdateAllLayouts();
    for (engine::GameObject* go : engine::World::AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        std::string full;
        for (engine::Transform* t = go->transform(); t; t = t->parent())
            full = t->gameObject()->name() + (full.empty() ? "" : "/" + full);
        if (full.size() < want.size() || full.compare(full.size() - want.size(), want.size(), want) != 0) continue;
        if (full.size() > want.size() && full[full.size() - want.size() - 1] != '/') continue;
        engine::Vector3 centre = go->transform()->position();
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
            engine::Vector3 corners[4];
            rt->GetWorldCorners(corners);
            centre = (corners[0] + corners[2]) * 0.5f;
        }
        engine::Vector2 screen;
        if (auto* canvas = go->GetComponentInParent<engine::Canvas>())
            screen = canvas->rootCanvas()->WorldToScreen(centre);
        else if (engine::Camera* cam = engine::Camera::main())
            screen = cam->WorldToScreenPoint(centre).xy();
        else
            continue;
        app::web::Text() = nlohmann::json::array({screen.x, screen.y}).dump();
        return app::web::Text().c_str();
    }
    return "null";
}

// Script milliseconds of the last frames (at most 600), oldest first, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* ts_web_frame_times() {
    nlohmann::json a = nlohmann::json::array();
    for (double ms : app::web::FrameTimes()) a.push_back(ms);
    app::web::Text() = a.dump();
    return app::web::Text().c_str();
}

// What the page's tests read: the board, the offer with the screen points of each piece and of
// each column's drop band (pixels of the drawing buffer, origin bottom left), score and record.
EMSCRIPTEN_KEEPALIVE const char* ts_web_state() {
    using ojson = nlohmann::ordered_json;
    ojson out;
    out["screen"] = ojson::array({engine::Screen::width(), engine::Screen::height()});
    out["music"] = {{"key", engine::Audio::currentMusic()}, {"playing", engine::Audio::musicPlaying()}};
    GameField* f = GameField::inst.get();
    if (GameDataManager::HasInstance() && GameDataManager::Instance()->data) {
        const GameData& d = *GameDataManager::Instance()->data;
        out["record"] = {{"bestScore", d.bestScore},
                         {"diamond", d.diamond},
                         {"score", d.score},
                         {"tutorialStep", d.tutorialStep},
                         {"isNoAd", d.isNoAd},
                         {"saveCount", d.saveCount},
                         {"grantedPurchases", d.grantedPurchases}};
    }
    if (!f) {
        app::web::Text() = out.dump();
        return app::web::Text().c_str();
    }
    out["score"] = f->score;
    out["isMoving"] = f->isMoving;
    // Drops shown so far, and whether the board shows all the rules decided (nothing moves).
    out["totalStep"] = f->totalStep;
    out["idle"] = DemoPlayer::BoardIdle(f);
    out["popups"] = f->openPopups;
    std::vector<std::pair<BoardPos, Block*>> cells = f->mapBlockList.Entries();
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) {
        return a.first.row != b.first.row ? a.first.row < b.first.row : a.first.column < b.first.column;
    });
    ojson board = ojson::array();
    for (auto& [k, b] : cells)
        board.push_back(ojson::array({k.row, k.column, ColorTypeName(b->blockColor), ColorTypeName(b->secondColor)}));
    out["board"] = board;
    engine::Camera* cam = f->MainCamera();
    ojson offer = ojson::array();
    for (BlockGroup* g : f->_cubeGroups) {
        if (!engine::Exists(g)) continue;
        ojson e;
        e["slot"] = g->index;
        e["id"] = g->ShapeId();
        e["width"] = g->Width();
        ojson cs = ojson::array();
        for (Block* b : g->cubes) cs.push_back(ColorTypeName(b->blockColor));
        e["colors"] = cs;
        if (cam) {
            e["at"] = app::web::ScreenPoint(cam, g->transform()->position());
            // The release point of each column this piece can be dropped in.
            ojson drops = ojson::object();
            std::vector<std::pair<int, int>> landing;
            for (int column = 1; column <= 9; ++column)
                if (DemoPlayer::Landing(f, g, column, landing))
                    drops[std::to_string(column)] = app::web::ScreenPoint(cam, DemoPlayer::DropPoint(f, g->Width(), column));
            e["drops"] = drops;
        }
        offer.push_back(e);
    }
    out["offer"] = offer;
    // The greedy player's choice now (what a test may play), and what blocks input.
    DemoPlayer::Move m;
    if (DemoPlayer::BoardIdle(f) && DemoPlayer::ChooseMove(f, m) && m.group)
        out["suggest"] = {{"slot", m.group->index}, {"column", m.column}, {"value", m.value}};
    out["tutorial"] = gameHooks.demo.tutorialShowing ? gameHooks.demo.tutorialShowing() : false;
    engine::Vector2 button;
    if (gameHooks.demo.tutorialButton && gameHooks.demo.tutorialButton(button))
        out["tutorialButton"] = ojson::array({button.x, button.y});
    out["popupShowing"] = gameHooks.demo.popupShowing ? gameHooks.demo.popupShowing() : false;
    out["tips"] = AppTips::History();
    out["adMasking"] = VektaFramework::AdMask::isMasking;
    app::web::Text() = out.dump();
    return app::web::Text().c_str();
}

}  // extern "C"
