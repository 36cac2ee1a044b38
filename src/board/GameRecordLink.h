#pragma once
// Joins the board's record (the unfinished game and the player fields the rules use) with the
// player record GameData, and writes the player record to storage as soon as the board has saved
// a step, so a crash or a kill never loses more than the step in progress.
//
// Every frame, after the rules have run, each shared field is compared with the value both sides
// agreed on at the previous frame: a change on the player record's side (settings, deleting the
// player data, the game-over tally) is copied to the board, a change on the board's side is copied
// to the player record. A change of the saved game itself is then written to storage.
#include "board/BoardRecord.h"
#include "engine/Component.h"

class GameData;

class GameRecordLink : public engine::Component {
public:
    // The board's record now equals the player record (before the first frame of the board).
    void PullAll();
    // Exchanges changes of both sides; writes storage when the saved game changed. Returns true
    // when it wrote.
    bool Sync();
    // Number of storage writes so far (diagnostics, benchmarks).
    int writes() const { return writes_; }

    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void CopyToBoard(const GameData& from, BoardRecord& to);
    static void CopyToPlayer(const BoardRecord& from, GameData& to);

private:
    BoardRecord* Board() const;
    BoardRecord agreed_;
    bool pulled_ = false;
    int writes_ = 0;
};
