#pragma once
// The game's side of the web page (tools/web/page/): saves flushed to the browser's storage,
// the page's visibility as pause and resume, the first drawn frame, frame timings and a small
// read-only view of the game for the page's tests.
namespace app::web {

// Connects the engine to the page; called once before the first frame.
void Install();
// The page's accessibility: the game's words to its live region (WebAccess.cpp).
void InstallAccess();
// After each frame: `frame` frames have run, the last one took `ms` milliseconds of script time.
void AfterFrame(long long frame, double ms);

}  // namespace app::web
