#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/AppLifecycle.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/SdlInput.h"
#include "engine/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

// In the page the page itself pauses and resumes the game when it is hidden and shown (it gets no
// frames while hidden, so SDL's own hidden/shown events arrive only on the return, late, and would
// pause and resume a second time).
#ifdef __EMSCRIPTEN__
constexpr bool kPageDrivesVisibility = true;
#else
constexpr bool kPageDrivesVisibility = false;
#endif

struct DisplayState {
    bool open = false;
    bool videoInited = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<RenderBackend> backend;
    int beginHook = 0, renderHook = 0, lowMemoryHandler = 0;
    bool minimised = false;
    // Frames in a row that presented nothing new and read no input.
    long long quietFrames = 0;
    Uint64 lastActiveTicks = 0;  // SDL_GetTicks64() of the last frame that was not quiet
    long long presented = 0;
    bool inputThisFrame = false;
    long long framesSinceHeapTrim = 0;
    // The event that ended a rest, taken off the queue by the wait and handled first by the
    // next frame. (Waiting without taking it leaves SDL's poll marker in front of it, and the
    // next frame would not see it.)
    SDL_Event woke{};
    bool hasWoke = false;
};

DisplayState& D() {
    static DisplayState s;
    return s;
}

// Window points to pixels (differs on high-density screens).
Vector2 ToPixels(int x, int y) {
    auto& d = D();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(d.window, &ww, &wh);
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

void SyncSize() {
    auto& d = D();
    if (!d.backend) return;
    d.backend->Resize(0, 0);
    const int w = d.backend->width(), h = d.backend->height();
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
}

}  // namespace

bool Display::Open(const DisplayOptions& o) {
    auto& d = D();
    if (d.open) Close();
    if (o.headless) {
        const int w = o.width > 0 ? o.width : 1080, h = o.height > 0 ? o.height : 1920;
        d.backend = o.picture ? MakeSoftwareBackend(w, h) : MakeNullBackend(w, h);
        Screen::SetSize(w, h);
        // No window reads SDL's queue: keys and pointer events sent to the game still arrive.
        if (SDL_WasInit(SDL_INIT_EVENTS)) SdlInput::InstallWindowlessPump();
    } else {
#if defined(__GLIBC__)
        // A fixed threshold: every block from 128 KB up (pictures, the driver's texture memory) is
        // a mapping of its own that goes back to the system when freed. glibc otherwise raises
        // the threshold to the largest block freed so far (an 8 MB launch picture), after which
        // such blocks come from the heap and leave holes in it.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                Log::Error(std::string("display: no video (") + SDL_GetError() + ")");
                return false;
            }
            d.videoInited = true;
        }
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        // The 720 x 1280 design, scaled to fit the usable part of the screen.
        int w = o.width, h = o.height;
        if (w <= 0 || h <= 0) {
            SDL_Rect usable{0, 0, 720, 1280};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
            const float s = std::min({1.0f, usable.w * 0.92f / 720.0f, usable.h * 0.92f / 1280.0f});
            w = std::max(180, static_cast<int>(std::lround(720 * s)));
            h = std::max(320, static_cast<int>(std::lround(1280 * s)));
        }
        d.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d.window) {
            Log::Error(std::string("display: no window (") + SDL_GetError() + ")");
            if (d.videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            d.videoInited = false;
            return false;
        }
        SDL_SetWindowMinimumSize(d.window, 180, 320);
        SdlInput::StartControllers();
        d.backend = MakeWindowBackend(d.window, o.vsync);
        Screen::SetSize(std::max(1, d.backend->width()), std::max(1, d.backend->height()));
    }
    d.open = true;
    d.quietFrames = d.presented = 0;
    d.lastActiveTicks = SDL_GetTicks64();
    d.inputThisFrame = d.hasWoke = false;
    d.beginHook = World::AddHook(FramePhase::BeginFrame, [] { PumpEvents(); });
    d.lowMemoryHandler = AppLifecycle::AddLowMemoryHandler([] {
        if (auto* b = D().backend.get()) b->ReleaseCaches();
        Fonts::ReleaseCachedTexts();
        Fonts::CloseIdleFonts(0);
    });
    d.renderHook = World::AddHook(FramePhase::Render, [] {
        auto& s = D();
        // Headless pictures are drawn only when one is kept (SaveScreenshot draws it).
        if (!s.backend || s.minimised || !s.window) return;
        FrameRenderer::Draw(*s.backend);
        const bool changed = s.backend->frameChanged();
        if (changed) {
            s.backend->Present();
            ++s.presented;
        }
        if (changed || s.inputThisFrame) {
            s.quietFrames = 0;
            s.lastActiveTicks = SDL_GetTicks64();
        } else {
            ++s.quietFrames;
        }
        s.inputThisFrame = false;
#if defined(__GLIBC__)
        // Texts and pictures come and go; glibc keeps the freed pages of its heaps (one per
        // renderer thread) unless asked to give them back.
        if (++s.framesSinceHeapTrim >= 600) {
            s.framesSinceHeapTrim = 0;
            malloc_trim(0);
        }
#endif
    });
    return true;
}

void Display::Close() {
    auto& d = D();
    if (d.beginHook) World::RemoveHook(d.beginHook);
    if (d.renderHook) World::RemoveHook(d.renderHook);
    if (d.lowMemoryHandler) AppLifecycle::RemoveLowMemoryHandler(d.lowMemoryHandler);
    d.beginHook = d.renderHook = d.lowMemoryHandler = 0;
    d.backend.reset();
    if (d.window) SDL_DestroyWindow(d.window);
    d.window = nullptr;
    if (d.videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    d.videoInited = false;
    d.open = false;
}

bool Display::isOpen() { return D().open; }
bool Display::hasWindow() { return D().window != nullptr; }
RenderBackend* Display::backend() { return D().backend.get(); }
bool Display::idle() { return D().minimised; }
long long Display::quietFrames() { return D().quietFrames; }
long long Display::presentedFrames() { return D().presented; }
long long Display::quietMs() {
    const auto& d = D();
    return d.quietFrames == 0 ? 0 : static_cast<long long>(SDL_GetTicks64() - d.lastActiveTicks);
}

bool Display::Rest(int quietAfter, int waitMs, int longWaitMs, int longAfterMs) {
    auto& d = D();
    if (!d.window) return false;
    if (d.minimised) {
        SDL_Delay(static_cast<Uint32>(waitMs));
        return true;
    }
    if (d.quietFrames < quietAfter) return false;
    // A still picture is no reason to rest while the world has work for the next frame (a
    // sequence stepping frame by frame, a tween, a scene load), and a rest ends when its nearest
    // timer is due: a countdown or a delayed call keeps its time however long the window is still.
    const double due = World::nextWorkIn();
    if (due <= 0) return false;
    int wait = quietMs() >= longAfterMs ? std::max(waitMs, longWaitMs) : waitMs;
    if (due * 1000.0 < wait) wait = std::max(1, static_cast<int>(std::ceil(due * 1000.0)));
    // Until an event comes (input, a window change) or the wait is over; the next frame handles
    // the event.
    if (!d.hasWoke && SDL_WaitEventTimeout(&d.woke, wait) == 1) d.hasWoke = true;
    return true;
}

bool Display::SaveScreenshot(const std::string& path) {
    auto& d = D();
    if (!d.backend || !d.backend->drawsPixels()) {
        Log::Error("screenshot: nothing is drawn in this mode; no picture written to " + path);
        return false;
    }
    d.backend->Invalidate();
    const FrameStats st = FrameRenderer::Draw(*d.backend);
    const bool ok = d.backend->SavePng(path);
    if (ok)
        Log::Info("screenshot: wrote " + path + " (" + std::to_string(st.cameras) + " cameras, " + std::to_string(st.renderers) +
                  " renderers, " + std::to_string(st.graphics) + " UI graphics)");
    return ok;
}

void Display::PumpEvents() {
    auto& d = D();
    if (!d.window) return;
    SDL_Event e;
    for (;;) {
        if (d.hasWoke) {
            e = d.woke;
            d.hasWoke = false;
        } else if (!SDL_PollEvent(&e)) {
            break;
        }
        switch (e.type) {
            case SDL_QUIT:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_WINDOWEVENT: d.inputThisFrame = true; break;
            default: break;
        }
        if (SdlInput::Handle(e, ToPixels)) continue;
        switch (e.type) {
            case SDL_QUIT: World::RequestQuit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        SyncSize();
                        if (d.backend) d.backend->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // A new window reports itself hidden before it is first shown: that is
                        // no trip to the background.
                        if (d.presented == 0) break;
                        d.minimised = true;
                        if (!kPageDrivesVisibility) AppLifecycle::EnterBackground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Whatever the pointer does elsewhere is not ours to see: its release
                        // may never come, so a gesture in progress ends here.
                        Input::InjectPointerCancel();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The window's picture may be gone: draw the next frame in full.
                        if (d.backend) d.backend->Invalidate();
                        d.minimised = false;
                        if (!kPageDrivesVisibility) AppLifecycle::EnterForeground();
                        break;
                    default: break;
                }
                break;
            // The app-life events (background, foreground, terminating, low memory) were
            // handled by AppLifecycle's event watch when they were sent.
            default: break;
        }
    }
}

}  // namespace engine
