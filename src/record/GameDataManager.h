#pragma once
// Owner of the player record (GameData), stored under "GameData".
#include <memory>
#include <string>

#include "data/DataSingleton.h"
#include "record/GameData.h"

class GameDataManager : public VektaFramework::DataSingleton<GameDataManager, GameData> {
public:
    std::shared_ptr<GameData> Default() override { return std::make_shared<GameData>(); }
    void Init() override {}

protected:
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
