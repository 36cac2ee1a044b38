#pragma once
// Build indices of the application's two scenes.
enum class SceneIndex : int {
    Login = 0,  // the launch scene
    Game = 1,   // the board and its screens
};
