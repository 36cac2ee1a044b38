// CPU time per frame of a scene of 150 sprites and 30 UI elements at 1080 x 1920, drawn by the
// frame renderer and, for comparison, by a bare loop of SDL calls that draws the same pictures
// at the same places. Counters: ours_ms and bare_ms (thread CPU time per frame) and their ratio.
//
//   build/bin/bench_render_frame --benchmark_min_time=2
//
// "Software" is SDL's software renderer on a memory surface (the headless pictures); "Default"
// is SDL's default renderer for a hidden window (skipped when no video driver opens one).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>
#include "HiddenWindow.h"

#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Counts only the calling thread's processor time, so waiting and work on a driver's own threads
// don't show. Only differences between two readings mean anything; 2 s and 500,000,000 ns read as
// 2500 ms.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Build picks from both arrays with `i % 6`, so a change in the number of names needs the same
// change there.
const char* kArt[] = {"cell_blue", "cell_green", "cell_purple", "cell_red", "cell_yellow", "cell_rainbow"};
const char* kUiArt[] = {"btn_green", "btn_orange", "icon_diamond", "icon_refresh", "icon_settings", "progress_bg"};

// Borrowed pointers, in creation order, to components held by the scene's game objects; they are
// valid only while those objects live.
struct Scene {
    std::vector<SpriteRenderer*> sprites;
    std::vector<Graphic*> ui;
};

Scene Build() {
    Scene s;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->orthographicSize = 6.4f;
    for (int i = 0; i < 150; ++i) {
        GameObject* go = GameObject::Create("s");
        // Ten columns by fifteen rows, 0.74 apart: sprite 149 is in column 9, row 14, at about
        // (3.36, 4.86).
        go->transform()->SetLocalPosition(
            {-3.3f + 0.74f * static_cast<float>(i % 10), -5.5f + 0.74f * static_cast<float>(i / 10), 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Load(kArt[i % 6]);
        // Neighbouring sprites take orders 0, 1, 2 in turn, so the sorting order is not the
        // creation order.
        r->sortingOrder = i % 3;
        s.sprites.push_back(r);
    }
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // 1080 / 720 and 1920 / 1280 are both 1.5, so width and height ask for the same scale.
    scaler->referenceResolution = {720, 1280};
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::CreateWith<RectTransform>("ui", canvasGo->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // Every fifth element (4, 9, ... 29) is a text, which gives 6 texts and 24 images in six
        // columns and five rows.
        rt->SetSizeDelta(i % 5 == 4 ? Vector2{220, 50} : Vector2{90, 90});
        rt->SetAnchoredPosition({-300 + 120.0f * static_cast<float>(i % 6), 560 - 110.0f * static_cast<float>(i / 6)});
        if (i % 5 == 4) {
            auto* t = go->AddComponent<Text>();
            t->text = "Score " + std::to_string(1000 * i);
            t->fontSize = 32;
            s.ui.push_back(t);
        } else {
            auto* img = go->AddComponent<Image>();
            img->SetSprite(kUiArt[i % 6]);
            s.ui.push_back(img);
        }
    }
    return s;
}

// The same pictures drawn with plain SDL calls: textures loaded once, rectangles computed once.
struct Bare {
    struct Item {
        SDL_Texture* tex;
        SDL_FRect dst;
    };
    std::vector<Item> items;
    SDL_Renderer* r;
    // `renderer` must be the one `backend` wraps, because SDL textures work only with the renderer
    // that made them. The textures are borrowed from the backend, so this object must not be drawn
    // after the backend is gone.
    explicit Bare(SDL_Renderer* renderer, RenderBackend& backend, const Scene& s) : r(renderer) {
        Camera* cam = Camera::main();
        DrawContext ctx(backend, 1920);
        ctx.UseCamera(cam);
        for (auto* sr : s.sprites) {
            const Vector2 size = sr->LocalSize();
            const Vector3 p = sr->transform()->position();
            // World y points up and pixel y down, so the top-left corner takes plus half the
            // height and the bottom-right minus half; the sizes then come out positive. Rotation
            // and scale are ignored, which holds because Build sets neither on the sprites.
            const Vector2 a = ctx.ToPixel({p.x - size.x / 2, p.y + size.y / 2, 0}),
                          b = ctx.ToPixel({p.x + size.x / 2, p.y - size.y / 2, 0});
            items.push_back({static_cast<SDL_Texture*>(backend.Texture(sr->sprite->texture)), {a.x, a.y, b.x - a.x, b.y - a.y}});
        }
        // From here on the points are the canvas's and no longer go through the camera.
        ctx.UseCamera(nullptr);
        for (auto* g : s.ui) {
            UIMesh m;
            g->PopulateMesh(m);
            // Vertices 1 and 3 are read below as opposite corners of the rectangle, so a smaller
            // mesh has nothing to draw.
            if (m.vertices.size() < 4) continue;
            const Affine w = g->transform()->localToWorld();
            const Vector2 a = ctx.ToPixel(w.Apply(m.vertices[1].pos)), b = ctx.ToPixel(w.Apply(m.vertices[3].pos));
            TextureHandle t = m.isText ? backend.TextTexture(m.text) : backend.Texture(m.texture);
            items.push_back({static_cast<SDL_Texture*>(t), {a.x, a.y, b.x - a.x, b.y - a.y}});
        }
    }
    void Draw() {
        SDL_SetRenderDrawColor(r, 48, 76, 120, 255);
        SDL_RenderClear(r);
        for (auto& it : items) SDL_RenderCopyF(r, it.tex, nullptr, &it.dst);
        // SDL may batch the copies; this hands them to the renderer inside the measured call.
        SDL_RenderFlush(r);
    }
};

void Finish(SDL_Renderer* r) { bench::FinishFrame(r); }

// Each iteration draws the scene both ways, one right after the other, so both sides meet the same
// machine load. The benchmark's own time covers the two together; only the counters separate them.
// With 3 ms against 2 ms the ratio is 1.5.
void RunFrames(benchmark::State& state, SDL_Renderer* r, RenderBackend& backend, const Scene& scene) {
    // Built before the loop, so texture lookups and rectangle sums stay out of the bare side's
    // time.
    Bare bare(r, backend, scene);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        FrameRenderer::Draw(backend);
        // Without this wait, queued work could run during the other side's measurement and be
        // charged to it.
        Finish(r);
        const double t1 = ThreadCpuMs();
        bare.Draw();
        Finish(r);
        const double t2 = ThreadCpuMs();
        ours += t1 - t0;
        plain += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["bare_ms"] = plain / n;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

void BM_Frame_Software(benchmark::State& state) {
    DriverOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    Driver d(o);
    Scene scene = Build();
    // Steps the engine once before Bare reads positions and meshes. The loop never steps it again,
    // so the rectangles computed once stay right.
    d.Frame();
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    auto backend = WrapRenderer(r, 1080, 1920);
    RunFrames(state, r, *backend, scene);
    // Released from the top down: the backend uses the renderer, and the renderer draws into the
    // surface's memory.
    backend.reset();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}
BENCHMARK(BM_Frame_Software)->Unit(benchmark::kMillisecond);

void BM_Frame_Default(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the backend that uses its renderer.
    bench::HiddenWindow window(1080, 1920);
    if (!window.ReadyFor(state)) return;
    SDL_Renderer* r = window.renderer();
    DriverOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    Driver d(o);
    Scene scene = Build();
    d.Frame();
    auto backend = WrapRenderer(r, 1080, 1920);
    RunFrames(state, r, *backend, scene);
    backend.reset();
}
BENCHMARK(BM_Frame_Default)->Unit(benchmark::kMillisecond);

}  // namespace
