#pragma once
// The --autoplay mode: the greedy auto-player plays the real game (in the window or headless),
// game after game, restarting at game over.
namespace DemoMode {
// From now on every game scene gets an auto-player (and the current one, if it is loaded).
void Enable(float thinkTime = 0.25f);
bool Enabled();
// Lets the auto-player see the desktop plugin simulator's screens (adverts, the store sheet) and
// close them as a player would, once they can be closed.
void WatchPlugin();
}  // namespace DemoMode
