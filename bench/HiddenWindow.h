#pragma once
// SDL's default renderer for a hidden window, for benchmarks that draw as the game's window does.
// Without a video driver that opens one, `ok()` is false and `error()` says why.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

class HiddenWindow {
public:
    HiddenWindow(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
        if (!renderer_) {
            error_ = SDL_GetError();
            return;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        name_ = info.name;
    }
    ~HiddenWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // For a benchmark: labels it with the renderer's name, or skips it when there is no window.
    bool ReadyFor(benchmark::State& state) const {
        if (!ok()) {
            state.SkipWithError(error_.c_str());
            return false;
        }
        state.SetLabel(name_);
        return true;
    }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer's name ("opengl", "software", ...).
    const std::string& name() const { return name_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_, name_;
};

// Waits until the frame is really drawn (GPU renderers queue their work) by reading one pixel.
inline void FinishFrame(SDL_Renderer* r) {
    Uint32 px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

}  // namespace bench
