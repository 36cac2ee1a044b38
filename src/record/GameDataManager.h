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
    // With CountWrites on, every write of a changed record counts (saveCount), so two copies of
    // the record can be told apart by age.
    void OnPreSave() override;

public:
    // Player data delivered as text by a host (the Instant Games module): when `key` is the
    // record's store key and the text parses into a record, the newer of that record and this
    // device's is kept (and stored here when it is the host's). Newer: written more often (the
    // save counts of both), or, when a copy has no count (written before the count existed), the
    // one with more play in it; this device's record counts as none when it started from the
    // defaults. Returns whether the host's record replaced this device's (stored here at the next
    // save, as any change is).
    bool OnGetPlayerData(const std::string& key, const std::string& jsonStr);

    // Starts the player over: a fresh record, tutorial from the beginning, no diamonds (reported
    // through the Diamond property).
    void DeleteUserData();

    // Whether writes are counted in the record (saveCount): where a second copy of the record is
    // kept elsewhere (the Instant Games host of the page). Off unless set.
    static void CountWrites(bool on) { _countWrites = on; }

private:
    bool _startedFresh = true;       // the record began from the defaults (nothing stored)
    bool _startedWithCount = false;  // the stored record carried a save count
    std::string _lastContent;        // the record as last written or loaded, its count left out
    static inline bool _countWrites = false;
    std::string ContentImage() const;
};
