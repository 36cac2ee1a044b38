// What the screen does with points (the score, the best score and its effects, the player's
// total), the step's grade, and the shakes and vibrations of a removal.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"

namespace {
// a + b held within 0..GameData::kMaxScore (a score loaded or given near the top stops there).
int AddCapped(int a, int b) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    return static_cast<int>(std::clamp<long long>(sum, 0, GameData::kMaxScore));
}
}  // namespace

void GameField::AddScore(int points) {
    const int progress = ColourProgress();
    game_.AddPoints(points);
    if (ColourProgress() != progress && hooks.setColourProgress) hooks.setColourProgress(ColourProgress());
    ShowPoints(points, game_.counters().score);
}

void GameField::ShowPoints(int points, int scoreAfter) {
    score = scoreAfter;
    if (hooks.setScore) hooks.setScore();
    GameData* d = Data();
    if (isShowBestAnim) {
        if (d->bestScore < score && hooks.trackRecord) hooks.trackRecord(score);
        d->bestScore = score;
        if (hooks.showBestScoreLabel) hooks.showBestScoreLabel(score);
        bestScore = score;
    } else if (bestScore < score) {
        if (hooks.trackRecord) hooks.trackRecord(score);
        d->bestScore = score;
        if (hooks.showBestScoreLabel) hooks.showBestScoreLabel(score);
        if (hooks.showBestScore) hooks.showBestScore();
        isShowBestAnim = true;
        bestScore = score;
    }
    d->totalScore =
        std::min<std::int64_t>(d->totalScore, std::numeric_limits<std::int64_t>::max() - GameData::kMaxScore) + points;
    onceScore = AddCapped(onceScore, points);
}

std::string GameField::ScoreLv() const {
    if (combo < 3) return {};
    return scoreLvStr[static_cast<size_t>(std::min(combo - 3, 3))];
}

// ---- removal feedback: camera shake and vibration ----

void GameField::RemovalFeedback() {
    if (isShake) {
        StartCoroutine(StartShakePhone());
    } else if (destroyedBlocks >= 5) {
        if (hooks.shakeCamera) hooks.shakeCamera(0.2f, 0.07f);
        isShake = true;
        PhoneShake(60);
        StartCoroutine(StartShakePhone());
    } else {
        PhoneShake(15);
    }
}

engine::Co GameField::StartShakePhone() {
    co_await engine::WaitForSeconds(0.2f);
    PhoneShake(15);
    isShake = false;
}

void GameField::PhoneShake(long long milliseconds) {
    // The player's strength: off, shorter pulses, or as long as asked.
    const long long ms = Data()->VibrationMs(milliseconds);
    if (ms <= 0) return;
    if (hooks.vibrate) hooks.vibrate(ms);
}
