#pragma once
// Who drives the frames: a plain loop on the desktop, the browser's animation frames in a page.
// Either way `World::Frame` runs once per frame until the game quits or `frames` frames ran,
// and then `finish` runs once with the number of frames (the quit path: notifications, saves).
#include <functional>

namespace app {

struct LoopOptions {
    long long frames = -1;  // stop after this many frames (-1: until the game quits)
    float fixedDt = 0;      // frame delta in seconds instead of the measured one (0: measured)
    bool windowed = true;   // a window (or page) to draw in: rest while nothing changes
    bool paced = true;      // wait for the target frame rate between frames
};

void RunMainLoop(const LoopOptions& options, std::function<void(long long frames)> finish);

}  // namespace app
