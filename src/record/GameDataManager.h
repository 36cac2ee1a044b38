#pragma once
// Owner of the player record (GameData), stored under "GameData". The record is written in the
// frame it changed (a step the board saved, a new line, a restart, a revival, the end of a game,
// every purchase, reward, spent diamond or daily counter), so a crash or a kill never loses a step
// already shown or anything the player paid for; and at pause and quit.
#include <memory>
#include <string>

#include "data/DataSingleton.h"
#include "record/GameData.h"

class GameDataManager : public VektaFramework::DataSingleton<GameDataManager, GameData> {
public:
    std::shared_ptr<GameData> Default() override { return std::make_shared<GameData>(); }
    void Init() override {}

protected:
    bool IsSaveOnChange() override { return true; }
    float SaveOnChangeInterval() override { return 0; }
    // Listens to the Instant Games host: player data it delivers, and its pause (which saves).
    void OnAwake() override;
    void OnDestroy() override;

public:
    // Player data delivered as text by a host (the Instant Games module): when `key` is the
    // record's store key and the text parses into a record, that record replaces the current one.
    // Returns whether it did.
    bool OnGetPlayerData(const std::string& key, const std::string& jsonStr);

    // Starts the player over: a fresh record, tutorial from the beginning, no diamonds (reported
    // through the Diamond property).
    void DeleteUserData();
};
