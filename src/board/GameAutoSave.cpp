#include "board/GameAutoSave.h"

#include <sstream>

#include "engine/Log.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

std::string GameAutoSave::Fingerprint(const GameData& d) {
    std::ostringstream o;
    o << d.score << '|' << d.bestScore << '|' << d.tutorialStep << '|' << d.round << '|' << d.colorIndex << '|'
      << d.lastColorProgress << '|' << d.lastStartTime << '|' << d.maxCombo << '|' << d.maxDestoryBlocks << '|'
      << d.useRefreshTimes << '|' << d.useColourTimes << '|' << d.totalStep << '|' << d.isRevival << '|'
      << d.isShowBestAnim << '|' << d.refreshTimes << '|' << d.nowRefreshTimes << '|' << d.diamond << '|'
      << d.todayVideoTimes << "|c";
    for (const auto& c : d.mapBlockList)
        o << c.row << ',' << c.col << ',' << ToInt(c.blockColor) << ',' << ToInt(c.secondColor) << ';';
    o << "|p";
    for (const auto& p : d.blockGroupList) {
        o << p.touchFieldIndex << ',' << p.id;
        for (ColorType c : p.colors) o << ',' << ToInt(c);
        o << ';';
    }
    return o.str();
}

void GameAutoSave::Start() {
    // What is stored now is what was loaded.
    if (auto* d = GameDataManager::Instance()->data.get()) {
        written_ = Fingerprint(*d);
        known_ = true;
    }
}

bool GameAutoSave::Sync() {
    GameData* d = GameDataManager::Instance()->data.get();
    if (!d) return false;
    std::string now = Fingerprint(*d);
    if (known_ && now == written_) return false;
    if (beforeWrite) beforeWrite(*d);
    if (!GameDataManager::Instance()->Save()) {
        engine::Log::Error("GameAutoSave: the player record could not be written; it stays in memory");
        return false;
    }
    written_ = std::move(now);
    known_ = true;
    ++writes_;
    return true;
}

void GameAutoSave::LateUpdate() { Sync(); }

void GameAutoSave::OnApplicationPause(bool paused) {
    if (paused) Sync();
}

void GameAutoSave::OnApplicationQuit() { Sync(); }
