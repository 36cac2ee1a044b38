#pragma once
// What the game scene connects, in one place: the board's hooks (sounds, analytics, the main
// screen's score and rainbow bar, popups, pointer and advert state), the lifecycle's hooks
// (adverts, analytics, clock, the revival's flash), the tutorial, the game screen's popups in the
// popup registry, and what the demo player may ask of them. BuildGameScene calls it once the
// scene's objects exist (inside the scene's construction scope, before anything wakes). The app
// screens add their part when the scene has loaded (AppScreens::Wire).
class GameField;
class GameLifecycle;
class MainUI;

void WireGameScene(GameField* f, GameLifecycle* life, MainUI* ui);
