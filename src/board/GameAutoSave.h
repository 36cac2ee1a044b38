#pragma once
// Writes the player record to storage in the frame it changed: a step the board saved (or a new
// line, a restart, a revival, the end of a game), and every purchase, reward, spent diamond or
// daily counter, so a crash or a kill never loses a step already shown or anything the player
// paid for. The game only updates the record in memory; this component compares the whole record
// (its exact contents as bytes, DataBase::AppendImage) with what was last written, once per frame
// after the rules have run, and writes when it changed. It also writes at pause and quit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "record/ColorType.h"

class GameData;

class GameAutoSave : public engine::Component {
public:
    // Writes when the saved game differs from the last written one; true when it wrote.
    bool Sync();
    int writes() const { return writes_; }

    // Called with the record just before each write (diagnostics and the kill test's journal).
    static inline std::function<void(const GameData&)> beforeWrite;

    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Every field of the record, as one line of text: equal texts mean equal records (the kill
    // test's journal).
    static std::string Fingerprint(const GameData& d);

private:
    std::string written_, now_;  // the record's contents as last written, and this frame's
    bool known_ = false;
    bool failing_ = false;
    int writes_ = 0;
};
