// The frame loop in a web page: the browser calls us once per animation frame (paced by the
// display; no frames at all while the page is hidden). main() returns into the browser.
#include "app/MainLoop.h"

#include <emscripten/emscripten.h>

#include "app/web/WebPage.h"
#include "engine/World.h"

namespace app {
namespace {

struct Loop {
    LoopOptions options;
    std::function<void(long long)> finish;
    long long frame = 0;
    double last = 0;
};

Loop& L() {
    static Loop l;
    return l;
}

void Step() {
    Loop& l = L();
    if (engine::World::quitRequested() || (l.options.frames >= 0 && l.frame >= l.options.frames)) {
        emscripten_cancel_main_loop();
        auto finish = std::move(l.finish);
        if (finish) finish(l.frame);
        return;
    }
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - l.last) / 1000.0);
    l.last = now;
    if (l.options.fixedDt > 0)
        dt = l.options.fixedDt;
    else if (l.frame == 0 || dt <= 0)
        dt = 1.0f / 60.0f;
    // A long gap (the tab was in the background) counts as one slow frame, not a jump in time.
    else if (dt > 0.25f)
        dt = 0.25f;
    engine::World::Frame(dt);
    ++l.frame;
    web::AfterFrame(l.frame, emscripten_get_now() - now);
}

}  // namespace

void RunMainLoop(const LoopOptions& options, std::function<void(long long frames)> finish) {
    Loop& l = L();
    l.options = options;
    l.finish = std::move(finish);
    l.last = emscripten_get_now();
    web::Install();
    // 0 frames per second: the browser's requestAnimationFrame. main() does not return here
    // (its locals stay valid for the finish step).
    emscripten_set_main_loop(&Step, 0, 1);
}

}  // namespace app
