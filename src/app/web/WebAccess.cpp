// The page's accessibility (tools/web/page/a11y.js): what the game says goes to the page's live
// region, the board is described on the page's button, and the controls a tap could reach now are
// listed with their names, kinds and places, so the page can lay a named button over each (for
// screen readers) that presses the control.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/web/WebPage.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game_ui/Announcer.h"
#include "game_ui/ControlNames.h"
#include "game_ui/Lang.h"

// The page's live region reads `text` out.
EM_JS(void, ts_page_say, (const char* text), {
    if (Module.tsSay) Module.tsSay(UTF8ToString(text));
});

namespace app::web {
namespace {

std::string& AccessText() {
    static std::string text;
    return text;
}

// The controls listed last, in the order of their ids.
std::vector<engine::Ptr<engine::Selectable>>& Listed() {
    static std::vector<engine::Ptr<engine::Selectable>> listed;
    return listed;
}

}  // namespace

void InstallAccess() {
    gameHooks.announce = [](const std::string& text) { ts_page_say(text.c_str()); };
}

}  // namespace app::web

extern "C" {

// The board in words, said now (the page's "Describe the board" button).
EMSCRIPTEN_KEEPALIVE void ts_web_describe() { Announcer::Describe(); }

// The controls a tap could reach now: {"lang", "describe" (the button's name), "controls": [{id,
// name, role, checked, rect: [x, y, w, h] in drawing-buffer pixels, origin bottom left}]}.
EMSCRIPTEN_KEEPALIVE const char* ts_web_controls() {
    using ojson = nlohmann::ordered_json;
    ojson out;
    out["lang"] = GameLang::IsEnglish() ? "en" : "zh";
    out["describe"] = GameLang::Translate("describeBoard");
    ojson list = ojson::array();
    auto& listed = app::web::Listed();
    listed.clear();
    for (engine::Selectable* s : engine::FocusRing::Reachable()) {
        const engine::Rect r = engine::FocusRing::ScreenRect(dynamic_cast<engine::RectTransform*>(s->transform()));
        ojson c;
        c["id"] = listed.size();
        c["name"] = ControlNames::Name(s);
        c["role"] = ControlNames::Role(s);
        c["checked"] = ControlNames::Checked(s);
        c["rect"] = ojson::array({r.x, r.y, r.width, r.height});
        list.push_back(c);
        listed.emplace_back(s);
    }
    out["controls"] = list;
    app::web::AccessText() = out.dump();
    return app::web::AccessText().c_str();
}

// Presses the control `id` of the last list (as a tap would); 1 when it was still there to press.
EMSCRIPTEN_KEEPALIVE int ts_web_press(int id) {
    auto& listed = app::web::Listed();
    if (id < 0 || static_cast<size_t>(id) >= listed.size() || !listed[static_cast<size_t>(id)]) return 0;
    return engine::FocusRing::Press(listed[static_cast<size_t>(id)].get()) ? 1 : 0;
}

}  // extern "C"
