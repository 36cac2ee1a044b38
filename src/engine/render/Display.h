#pragma once
// The window (or the headless picture) and its per-frame work: SDL events become pointer and key
// input at the start of each frame, and each frame ends by drawing the world. The frame itself
// is World::Frame, the same step the test driver runs.
//
//   engine::DisplayOptions o; o.headless = true; o.picture = true;
//   engine::Display::Open(o);
//   ... World::Frame(dt) ...
//   engine::Display::SaveScreenshot("out.png");
//   engine::Display::Close();
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

struct DisplayOptions {
    bool headless = false;  // no window
    bool picture = false;   // headless: draw with the software renderer (for screenshots)
    int width = 0;          // headless picture size / window size in pixels; 0: defaults
    int height = 0;
    bool vsync = true;
    std::string title = "Tumblestack";
};

class Display {
public:
    // Opens the window or the headless backend, sets the screen size and hooks the frame phases.
    static bool Open(const DisplayOptions& options);
    static void Close();
    static bool isOpen();
    static bool hasWindow();
    static RenderBackend* backend();
    // Draws the current state again (after the last frame) and writes it as PNG.
    static bool SaveScreenshot(const std::string& path);
    // Reads SDL's events into the input queue (called at the start of each frame).
    static void PumpEvents();
    // True while the window is minimised or hidden (the loop then sleeps instead of drawing).
    static bool idle();
    // The window presents a frame only when its picture changed. Frames in a row that presented
    // nothing new and read no input (0 without a window), and frames presented so far.
    static long long quietFrames();
    static long long presentedFrames();
    // The desktop loop's rest between frames while nothing happens: when minimised, or after
    // `quietAfter` quiet frames, waits up to `waitMs` for an event and returns true; otherwise
    // returns false at once. Once the window has been quiet for `longAfterMs` of real time the
    // wait grows to `longWaitMs`: anything on a shorter clock (a countdown, a tip that fades)
    // changes the picture often enough to keep the short wait, and input or a window change ends
    // any wait at once. It never rests while the world has work for the next frame and never
    // past the world's nearest timer (World::nextWorkIn). Loops paced by someone else (a
    // browser) need not call it.
    static bool Rest(int quietAfter = 30, int waitMs = 100, int longWaitMs = 250, int longAfterMs = 3000);
    // Milliseconds since the window last presented a new picture or read input.
    static long long quietMs();
};

}  // namespace engine
