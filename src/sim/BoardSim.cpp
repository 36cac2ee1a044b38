/*
 * Plays the board without a person at the controls. RunScenario sets up a position from JSON,
 * carries out the listed actions on the real game field through engine frames and pointer events,
 * and reports the outcome as JSON. RunBot plays whole games with a greedy or random player, either
 * on that field or on the rules model alone, and both ways describe a step as the same StepState.
 * The steps of a game are chained into one hash, and RecordGames, GameHashesText, ReadGameHashes
 * and SameGame turn these hashes into a text record that later runs can be compared with.
 */
#include "sim/BoardSim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "board/BoardScene.h"
#include "board/Catalogue.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "board/StepSounds.h"
#include "board/rules/Game.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game_ui/BlockGroup.h"
#include "record/GameData.h"
#include "record/GameSetting.h"
#include "services/time/TimeManager.h"

namespace BoardSim {

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Collects what the field reports through its hooks: sound names in the order played and, for each
// scored group, its row, column, colour number and points.
struct Observer {
    std::vector<std::string> sounds;
    std::vector<std::array<int, 4>> labels;
};

// The hooks hold `o` by reference, so it must stay alive as long as the field can call them.
void Observe(GameField* f, Observer& o) {
    f->hooks.playSound = [&o](const std::string& k) { o.sounds.push_back(k); };
    f->hooks.showGroupScore = [&o](int r, int c, ColorType col, int p) { o.labels.push_back({r, c, ToInt(col), p}); };
}

// The board is idle when no move is running and no offered piece is being tweened. While a popup
// is open isMoving can stay set until the popup is answered, so an open popup lets the check go on
// to the pieces; otherwise a pending revival offer would never count as settled.
bool Idle(GameField* f) {
    if (f->isMoving && f->openPopups.empty()) return false;
    for (BlockGroup* g : f->_cubeGroups)
        if (engine::Exists(g) && engine::Tweens::IsTweening(g->transform())) return false;
    return true;
}

// Runs frames until the board is idle; false when it never settles.
bool Settle(engine::Driver& d, GameField* f) {
    return d.RunUntil([f] { return Idle(f); }, 200000);
}

// Null when the slot is empty. Entries whose object no longer exists are passed over, because the
// list can still hold them.
BlockGroup* PieceInSlot(GameField* f, int slot) {
    for (BlockGroup* g : f->_cubeGroups)
        if (engine::Exists(g) && g->index == slot) return g;
    return nullptr;
}

// The world point whose column pick is `column` for a piece of width W (the middle of its band).
engine::Vector3 DropPoint(GameField* f, int W, int column) {
    // Columns are 0.75 apart and column 5 lies at x = 0: for a width of 1, 0.75 * 4 - 3 = 0. An
    // even width moves the point by half a column, so width 2 at column 1 gives -3 + 0.375 =
    // -2.625. The result is multiplied by the field's scale, and y works out as blockContentPos.y
    // + g, one scaled unit above the content's position.
    const int e = column - 1;
    const float moveOffset = (W % 2 == 0) ? 0.375f : 0.0f;
    const float x = 0.75f * static_cast<float>(e) - 3.0f + moveOffset;
    const float g = f->gameFieldScale;
    return {x * g, (f->blockContentPos.y / g + 1.0f) * g, 0};
}

// A piece three wide is named by its middle column, a narrower one by its leftmost. On nine
// columns that allows 2..8 for width 3, 1..8 for width 2 and 1..9 for width 1.
bool ColumnInRange(int W, int column) {
    if (W == 3) return column >= 2 && column <= rules::kColumns - 1;
    return column >= 1 && column <= rules::kColumns + 1 - W;
}

// Press the piece, drag to the column, release: the real pointer handling.
void Drop(engine::Driver& d, GameField* f, BlockGroup* g, int column) {
    const engine::Vector3 from = g->transform()->position();
    const engine::Vector3 to = DropPoint(f, g->Width(), column);
    engine::Camera* cam = f->MainCamera();
    // Without a camera there are no screen positions to press, and the piece stays in its slot.
    if (!cam) return;
    // Each pointer event gets a frame of its own, so the handling sees a press, a move and a
    // release one after another instead of all in a single frame.
    d.PointerDown(cam->WorldToScreenPoint(from).xy());
    d.Frame();
    d.PointerMove(cam->WorldToScreenPoint(to).xy());
    d.Frame();
    d.PointerUp(cam->WorldToScreenPoint(to).xy());
    d.Frame();
}

// False for anything but a string that holds a known colour name. Callers read `out` only after
// true.
bool ReadColor(const json& v, ColorType& out) { return v.is_string() && ParseColorType(v.get<std::string>(), out); }

// Takes the end position from the field and the sounds and labels from the observer. The ordered
// JSON type keeps the keys as written here, and the cells are sorted by row, then column, so equal
// positions give equal text in whatever order the map holds them.
ojson Output(GameField* f, const Observer& o) {
    ojson out;
    std::vector<std::pair<BoardPos, Block*>> cells = f->mapBlockList.Entries();
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) {
        return a.first.row != b.first.row ? a.first.row < b.first.row : a.first.column < b.first.column;
    });
    ojson board = ojson::array();
    for (auto& [k, b] : cells)
        board.push_back(ojson::array({k.row, k.column, ColorTypeName(b->blockColor), ColorTypeName(b->secondColor)}));
    out["board"] = board;
    out["score"] = f->score;
    out["bestScore"] = f->bestScore;
    out["combo"] = f->combo;
    out["onceScore"] = f->onceScore;
    out["destoryBlocks"] = f->destroyedBlocks;
    out["maxCombo"] = f->maxCombo;
    out["maxDestoryBlocks"] = f->maxDestroyedBlocks;
    out["totalStep"] = f->totalStep;
    out["isMoving"] = f->isMoving;
    ojson offer = ojson::array();
    for (BlockGroup* g : f->_cubeGroups) {
        if (!engine::Exists(g)) continue;
        ojson e;
        e["slot"] = g->index;
        // The key says which table the number belongs to, the rainbow entries or the shapes.
        // PlaceOfferedPiece reads the same two keys, so a reported piece can be listed again in a
        // scenario.
        if (g->isColour)
            e["rainbow"] = g->ShapeId();
        else
            e["id"] = g->ShapeId();
        ojson cs = ojson::array();
        for (Block* b : g->cubes) cs.push_back(ColorTypeName(b->blockColor));
        e["colors"] = cs;
        offer.push_back(e);
    }
    out["offer"] = offer;
    out["popups"] = f->openPopups;
    out["reviveTimes"] = f->reviveTimes;
    out["isRevival"] = f->isRevival;
    out["round"] = f->Data()->round;
    out["sounds"] = o.sounds;
    ojson labels = ojson::array();
    for (auto& l : o.labels) labels.push_back(ojson::array({l[0], l[1], l[2], l[3]}));
    out["labels"] = labels;
    return out;
}

// The error answer is an object with only the message, and its code is 2 where a finished scenario
// has 0. With the replace handler, invalid UTF-8 in the message is substituted; the default
// handler would throw.
Result Fail(const std::string& message) {
    ojson out;
    out["error"] = message;
    return {out.dump(-1, ' ', false, json::error_handler_t::replace), 2};
}

// Starting values for the keys a scenario leaves out. A colorIndex of -1 makes PrepareField pick a
// random set; it can only come from a missing key, as ReadScenario refuses a negative one that is
// written out.
struct Scenario {
    std::uint64_t seed = 1;
    int colorIndex = -1;
    int tutorialStep = 7;
    int score = 0;
    int bestScore = 0;
    int colourProgress = 0;
};

// A missing key counts as success and leaves `out` at its default. A value that cannot be
// converted is caught here, so the caller gets a message with the key's name and no exception.
template <class T>
bool Get(const json& j, const char* key, T& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const json::exception&) {
        err = std::string("\"") + key + "\" has the wrong type";
        return false;
    }
}

// Each step of a scenario returns an error text, empty when it went well.

std::string ReadScenario(const json& j, Scenario& sc) {
    std::string err;
    long long seed = 1;
    if (!Get(j, "seed", seed, err) || !Get(j, "colorIndex", sc.colorIndex, err) ||
        !Get(j, "tutorialStep", sc.tutorialStep, err) || !Get(j, "score", sc.score, err) ||
        !Get(j, "bestScore", sc.bestScore, err) || !Get(j, "colourProgress", sc.colourProgress, err))
        return err;
    // The seed is read as a signed number, so a negative one is accepted and wraps around: -1
    // becomes the largest 64-bit value.
    sc.seed = static_cast<std::uint64_t>(seed);
    if (j.contains("colorIndex") && (sc.colorIndex < 0 || sc.colorIndex > 6)) return "\"colorIndex\" must be 0..6";
    if (sc.score < 0 || sc.bestScore < 0 || sc.score > GameData::kMaxScore || sc.bestScore > GameData::kMaxScore)
        return "\"score\" and \"bestScore\" must lie within 0.." + std::to_string(GameData::kMaxScore);
    return {};
}

// The record, scores, colour set and rainbow bar the scenario starts from.
void PrepareField(GameField* f, const Scenario& sc) {
    GameData* rec = f->Data();
    // The scores go into the record as well as into the field, so the two agree from the start.
    rec->tutorialStep = sc.tutorialStep;
    rec->bestScore = sc.bestScore;
    rec->score = sc.score;
    f->bestScore = sc.bestScore;
    // The scenario's seed is the game's: its random source draws from it.
    f->SeedRandom(sc.seed);
    f->SetScore(sc.score);
    f->SetTutorialStep(sc.tutorialStep);
    // The seed is set further up, so a random colour set is picked with the scenario's seed
    // already in place.
    if (sc.colorIndex >= 0)
        f->SetColorSet(sc.colorIndex);
    else
        f->RandomColor();
    // A negative progress is raised to 0, whereas ReadScenario refuses a negative score.
    f->SetColourProgress(std::max(0, sc.colourProgress));
    f->startTime = VektaFramework::TimeManager::Now();
}

// The board, stored in the order listed.
std::string PlaceBoard(const json& b, GameField* f) {
    if (!b.is_array()) return "\"board\" must be a list";
    for (auto& e : b) {
        // Row and column must be known to be integers before get<int> is called on them. The
        // colours are left to ReadColor, which refuses anything that is not a name, and a cell
        // with only three entries keeps None as its second colour.
        if (!e.is_array() || e.size() < 3 || e.size() > 4 || !e[0].is_number_integer() || !e[1].is_number_integer())
            return "a board cell must be [row, column, colour, secondColour]";
        const BoardPos p{e[0].get<int>(), e[1].get<int>()};
        ColorType c, s = ColorType::None;
        if (!ReadColor(e[2], c) || (e.size() == 4 && !ReadColor(e[3], s))) return "unknown colour name in board cell " + e.dump();
        if (!Board::InRange(p)) return "board cell " + e.dump() + " lies outside 1..10 x 1..9";
        if (c == ColorType::None) return "board cell " + e.dump() + " has no colour";
        if (s == ColorType::Colour) return "board cell " + e.dump() + ": a second colour cannot be rainbow";
        // Cells listed earlier are on the field by now, so this finds a position given twice; the
        // second cell is refused and does not replace the first.
        if (f->CellAt(p)) return "two board cells at " + e.dump();
        f->PlaceCell(p, c, s);
    }
    return {};
}

// An inline shape {"row", "column", "data"} with the id `id`.
std::string ReadInlineShape(const json& s, int id, MainProject::BlockGroupType& t) {
    if (!s.is_object() || !s.contains("row") || !s.contains("column") || !s.contains("data") || !s["row"].is_number_integer() ||
        !s["column"].is_number_integer() || !s["data"].is_array())
        return "an inline shape needs \"row\", \"column\" and \"data\"";
    t.row = s["row"].get<int>();
    t.column = s["column"].get<int>();
    if (t.row < 1 || t.row > rules::kRows || t.column < 1 || t.column > rules::kMaxPieceWidth)
        return "an inline shape must be 1..10 rows and 1..3 columns";
    // The data is a flat list with one entry for each place in the box, so 2 rows of 3 columns
    // need 6 entries. The range check above comes first and keeps the product between 1 and 30.
    if (s["data"].size() != static_cast<size_t>(t.row * t.column)) return "an inline shape's data must hold row x column entries";
    // Only the integer 1 fills a place. Anything else, such as 2, true or 1.0, leaves it empty and
    // is not an error.
    for (auto& v : s["data"]) t.data.push_back(v.is_number_integer() && v.get<int>() == 1 ? 1 : 0);
    if (t.CellCount() == 0) return "an inline shape needs at least one cell";
    t.id = id;
    return {};
}

// The inline shapes of the offer, with the ids they are given (after the catalogue's).
std::string ReadInlineShapes(const json& o, std::vector<MainProject::BlockGroupType>& shapes) {
    if (!o.is_array()) return "\"offer\" must be a list";
    // New ids start above the catalogue's highest, so they cannot clash with a catalogue shape. If
    // the highest were 40, the first two inline shapes would get 41 and 42.
    int maxId = 0;
    for (auto& g : MainProject::BlockGroupsData::Instance()->groups) maxId = std::max(maxId, g.id);
    for (auto& e : o) {
        // Malformed entries are passed over here and reported later by PlaceOfferedPiece. That
        // method tests "rainbow" and "id" before "shape", so an entry with one of those is not
        // inline there either. Both passes must agree on this, because the shapes are matched up
        // by their order.
        if (!e.is_object() || !e.contains("shape") || e.contains("id") || e.contains("rainbow")) continue;
        MainProject::BlockGroupType t;
        if (std::string err = ReadInlineShape(e["shape"], maxId + 1 + static_cast<int>(shapes.size()), t); !err.empty())
            return err;
        shapes.push_back(std::move(t));
    }
    return {};
}

// One offered piece: a rainbow entry, a catalogue shape or an inline shape (the next of
// `inlineShapes`), with its colours.
std::string PlaceOfferedPiece(const json& e, GameField* f, const std::vector<MainProject::BlockGroupType>& inlineShapes,
                              size_t& nextInline) {
    if (!e.is_object() || !e.contains("slot") || !e["slot"].is_number_integer()) return "an offer entry needs a \"slot\"";
    const int slot = e["slot"].get<int>();
    if (slot < 0 || slot > 2) return "offer slot " + std::to_string(slot) + " is not 0, 1 or 2";
    if (PieceInSlot(f, slot)) return "offer slot " + std::to_string(slot) + " is given twice";
    // A rainbow entry is complete with its number: it returns before the colours are read, so
    // "colors" is not needed and not looked at.
    if (e.contains("rainbow")) {
        if (!e["rainbow"].is_number_integer()) return "\"rainbow\" must be an entry number";
        if (!f->Rules().tables().Rainbow(e["rainbow"].get<int>()))
            return "rainbow entry " + e["rainbow"].dump() + " does not exist";
        if (!f->AddOfferedPiece(slot, e["rainbow"].get<int>(), true)) return "the piece template is missing";
        return {};
    }
    const MainProject::BlockGroupType* shape = nullptr;
    if (e.contains("id")) {
        if (!e["id"].is_number_integer()) return "\"id\" must be a number";
        shape = f->Rules().tables().Shape(e["id"].get<int>());
        if (!shape) return "no catalogue shape has id " + e["id"].dump();
    } else if (e.contains("shape")) {
        // The entry carries no id of its own, so its shape is found by position: nextInline goes
        // up by one for each inline entry. The lookup by id succeeds because RunScenario has added
        // the shapes to the rules' tables before any piece is placed.
        if (nextInline >= inlineShapes.size()) return "an inline shape could not be read";
        shape = f->Rules().tables().Shape(inlineShapes[nextInline++].id);
        if (!shape) return "an inline shape is missing from the rules' tables";
    } else {
        return "an offer entry needs \"id\", \"shape\" or \"rainbow\"";
    }
    std::vector<ColorType> colours;
    if (!e.contains("colors") || !e["colors"].is_array()) return "an offer piece needs \"colors\"";
    for (auto& c : e["colors"]) {
        ColorType ct;
        if (!ReadColor(c, ct) || ct == ColorType::None) return "unknown piece colour " + c.dump();
        colours.push_back(ct);
    }
    // Colours are given for filled cells, not for places in the box: a 2 x 2 shape with the data
    // 1, 1, 1, 0 needs three of them.
    if (static_cast<int>(colours.size()) != shape->CellCount())
        return "the piece in slot " + std::to_string(slot) + " has " + std::to_string(shape->CellCount()) + " cells but " +
               std::to_string(colours.size()) + " colours";
    if (!f->AddOfferedPiece(slot, shape->id, false, colours)) return "the piece template is missing";
    return {};
}

// The offer as listed.
std::string PlaceOffer(const json& o, GameField* f, const std::vector<MainProject::BlockGroupType>& inlineShapes) {
    if (!o.is_array()) return "\"offer\" must be a list";
    size_t nextInline = 0;
    for (auto& e : o)
        if (std::string err = PlaceOfferedPiece(e, f, inlineShapes, nextInline); !err.empty()) return err;
    return {};
}

// The game the actions play on.
struct Play {
    engine::Driver& driver;
    GameField* f;
    GameLifecycle* life;
    Observer& obs;
    // Set when declining a revival has already ended the game, so that Restart does not end it a
    // second time.
    bool gameEnded = false;
};

// The pointer route gives no result back, so slot, column and readiness are tested before an event
// is sent, and a refused drop leaves the board as it was.
std::string Drop(Play& p, const json& d) {
    if (!d.is_object() || !d.contains("slot") || !d.contains("column") || !d["slot"].is_number_integer() ||
        !d["column"].is_number_integer())
        return "a drop needs \"slot\" and \"column\"";
    const int slot = d["slot"].get<int>(), column = d["column"].get<int>();
    BlockGroup* g = PieceInSlot(p.f, slot);
    if (!g) return "no piece in slot " + std::to_string(slot);
    if (!ColumnInRange(g->Width(), column))
        return "a piece " + std::to_string(g->Width()) + " wide cannot be dropped at column " + std::to_string(column);
    if (p.f->isMoving) return "the board is not accepting pieces (a popup is open)";
    Drop(p.driver, p.f, g, column);
    return {};
}

// When the rainbow cannot be used this does nothing and reports no error. The sound is noted here,
// ahead of those the field plays while using it.
void UseRainbow(Play& p) {
    GameField* f = p.f;
    if (f->CanUseRainbow()) {
        p.obs.sounds.push_back("prop_colour_use");
        f->UseRainbow();
    }
}

// The revival offer: {"revive": "video" | "diamond" | "cancel"}.
std::string Revive(Play& p, const json& how) {
    GameField* f = p.f;
    if (f->openPopups.empty() || f->openPopups.back() != "RevivalPopup") return "no revival offer is open";
    if (!how.is_string()) return "\"revive\" must be \"video\", \"diamond\" or \"cancel\"";
    const std::string choice = how.get<std::string>();
    GameData* record = f->Data();
    if (choice == "video") {
        // The offer leaves the list before play resumes, since an open popup would make Idle
        // disregard isMoving.
        f->openPopups.pop_back();
        p.life->RestartDestroyRow(3);
    } else if (choice == "diamond") {
        const int price = GameSetting::Instance()->RevivalDiamond;
        // The price is tested before anything changes, so a refusal leaves both the diamonds and
        // the open offer as they were.
        if (record->diamond < price) return "not enough diamonds for a revival";
        record->diamond -= price;
        f->openPopups.pop_back();
        p.life->RestartDestroyRow(3, true);
    } else if (choice == "cancel") {
        // The tally takes the offer's place in the list, which is what Restart looks for.
        f->openPopups.back() = "GameOverPopup";
        p.life->EndGame();
        p.gameEnded = true;
    } else {
        return "\"revive\" must be \"video\", \"diamond\" or \"cancel\"";
    }
    return {};
}

// The game-over tally's restart button.
std::string Restart(Play& p) {
    if (p.f->openPopups.empty() || p.f->openPopups.back() != "GameOverPopup") return "no game-over tally is open";
    // The tally can also open without a declined revival. The game has not been ended from here in
    // that case, so it is ended now, before the new one starts.
    if (!p.gameEnded) p.life->EndGame();
    p.gameEnded = false;
    p.f->openPopups.clear();
    p.life->Restart();
    p.driver.Seconds(2);  // both start lines
    return {};
}

// The first key found, in the order tested, decides the action: an object with both "drop" and
// "wait" only drops. For "refresh", "rainbow" and "restart" the key alone counts and its value is
// not read. After an action that went well the board is run until idle, so the next one meets a
// board at rest.
std::string RunAction(Play& p, const json& a) {
    if (!a.is_object()) return "must be an object";
    std::string err;
    if (a.contains("drop")) {
        err = Drop(p, a["drop"]);
    } else if (a.contains("refresh")) {
        p.obs.sounds.push_back("prop_refresh");
        p.f->RefreshGroups();
    } else if (a.contains("rainbow")) {
        UseRainbow(p);
    } else if (a.contains("revive")) {
        err = Revive(p, a["revive"]);
    } else if (a.contains("restart")) {
        err = Restart(p);
    } else if (a.contains("wait")) {
        if (!a["wait"].is_number() || a["wait"].get<double>() < 0 || a["wait"].get<double>() > 3600)
            return "\"wait\" must be 0..3600 seconds";
        p.driver.Seconds(a["wait"].get<float>());
    } else {
        return "unknown action " + a.dump();
    }
    if (!err.empty()) return err;
    if (!Settle(p.driver, p.f)) return "the board never settled";
    return {};
}

std::string RunActions(Play& p, const json& acts) {
    if (!acts.is_array()) return "\"actions\" must be a list";
    int n = 0;
    for (auto& a : acts) {
        // Counting starts at 0, so the third action is reported as "action 2: ".
        const std::string where = "action " + std::to_string(n++) + ": ";
        if (std::string err = RunAction(p, a); !err.empty()) return where + err;
    }
    return {};
}

}  // namespace

// Stops at the first error and answers with its text alone, without the position reached so far.
// Values that can be judged without a field are checked before the engine is started.
Result RunScenario(const std::string& text, const Options& options) {
    std::string readError;
    auto parsed = engine::ReadJson<json>(text, engine::kMaxScenarioJsonBytes, &readError);
    if (!parsed) return Fail("the scenario " + readError);
    json j = std::move(*parsed);
    if (!j.is_object()) return Fail("the scenario must be a JSON object");
    Scenario sc;
    if (std::string err = ReadScenario(j, sc); !err.empty()) return Fail(err);

    // Read before the field exists, because the shapes must be in the rules' tables by the time
    // PlaceOffer looks them up by id.
    std::vector<MainProject::BlockGroupType> inlineShapes;
    if (j.contains("offer"))
        if (std::string err = ReadInlineShapes(j["offer"], inlineShapes); !err.empty()) return Fail(err);
    engine::DriverOptions dopt;
    dopt.seed = sc.seed;
    dopt.dt = options.dt;
    engine::Driver driver(dopt);
    Observer obs;
    GameField* f = BoardScene::Build();
    Observe(f, obs);
    f->SetRecord(std::make_shared<GameData>());
    auto* life = f->gameObject()->AddComponent<GameLifecycle>();
    // Switched off before the first frame runs, since the starting position comes from the
    // scenario.
    life->startOnFirstFrame = false;
    if (!inlineShapes.empty()) {
        // The scenario's own shapes join the rules' tables.
        auto tables = std::make_shared<rules::Tables>(f->Rules().tables());
        // The shapes are added to a copy of the tables, so the set the field had so far is not
        // altered and the additions belong to this scenario alone.
        tables->shapes.insert(tables->shapes.end(), inlineShapes.begin(), inlineShapes.end());
        f->UseTables(std::move(tables));
    }
    PrepareField(f, sc);

    if (j.contains("board"))
        if (std::string err = PlaceBoard(j["board"], f); !err.empty()) return Fail(err);
    if (j.contains("offer")) {
        if (std::string err = PlaceOffer(j["offer"], f, inlineShapes); !err.empty()) return Fail(err);
    } else {
        // This is reached only without an "offer" key, after the board is in place. An empty list
        // counts as an offer and leaves the slots empty.
        f->AutoSpawnGroup();
    }
    driver.Frame();

    Play play{driver, f, life, obs};
    if (j.contains("actions"))
        if (std::string err = RunActions(play, j["actions"]); !err.empty()) return Fail(err);
    return {Output(f, obs).dump(-1, ' ', false, json::error_handler_t::replace), 0};
}

// ---- the greedy bot ----

namespace {

// The bot's choice among the drops the rules allow: every offered piece in every column it fits
// (in offer order, columns from the left), valued by the cells of their colour its cells would
// touch less three points a row of depth, or all alike for the random player.
struct Candidate {
    int slot;
    // The leftmost column the piece covers, also for a width of 3, where the pointer version of
    // Drop takes the middle one.
    int left;
    int value;
};

void Candidates(const rules::Game& game, bool randomPlayer, std::vector<Candidate>& best) {
    best.clear();
    // The board's colours at a glance (rows 0..11, columns 0..10; None where empty).
    std::array<ColorType, 12 * 11> colourAt;
    colourAt.fill(ColorType::None);
    game.grid().ForEach([&](BoardPos k, const rules::Cell& c) {
        // The array is laid out row by row with 11 columns each, so row 3, column 4 goes to 3 * 11
        // + 4 = 37.
        if (k.row >= 0 && k.row < 12 && k.column >= 0 && k.column < 11)
            colourAt[static_cast<size_t>(k.row * 11 + k.column)] = c.color;
    });
    // The array has a margin of one around the 1..10 x 1..9 field, so a neighbour of an edge cell,
    // such as row 0 or column 10, reads None. Positions further out give None through the range
    // test and do not index outside the array.
    auto near = [&](BoardPos p) {
        return (p.row >= 0 && p.row < 12 && p.column >= 0 && p.column < 11) ? colourAt[static_cast<size_t>(p.row * 11 + p.column)]
                                                                            : ColorType::None;
    };
    for (const rules::Piece& p : game.offer()) {
        const int W = p.width();
        for (int c = (W == 3 ? 2 : 1); c <= (W == 3 ? rules::kColumns - 1 : rules::kColumns + 1 - W); ++c) {
            // For a width of 3, c runs over middle columns as in ColumnInRange while the rules
            // take the leftmost one: c = 2 gives left = 1.
            const int left = W == 3 ? c - 1 : c;
            const rules::Landing l = game.Land(p, left);
            if (!l.fits()) continue;
            int value = 0, deepest = 0;
            for (int i = 0; i < l.count; ++i) {
                const BoardPos at = l.cells[static_cast<size_t>(i)];
                const ColorType col = p.colours[static_cast<size_t>(i)];
                deepest = std::max(deepest, at.row);
                for (BoardPos d : Board::kNeighbour) {
                    const ColorType n = near({at.row + d.row, at.column + d.column});
                    // Rainbow matches any colour, on either side. Each pair of touching cells
                    // counts, so a board cell touched by two cells of the piece adds 20. The
                    // piece's own cells do not count among themselves, because the array holds the
                    // board before the drop.
                    if (n != ColorType::None && (n == col || col == ColorType::Colour || n == ColorType::Colour)) value += 10;
                }
            }
            // Three matches with the deepest cell in row 9 give 30 - 27 = 3, while no match in row
            // 2 gives -6.
            value -= deepest * 3;
            if (randomPlayer) value = 0;
            // The list holds only drops that share the highest value so far: a better one replaces
            // it, an equal one joins. Its order matters, because the caller picks from it by index
            // with a seeded generator.
            if (best.empty() || value > best.front().value)
                best.assign(1, Candidate{p.slot, left, value});
            else if (value == best.front().value)
                best.push_back(Candidate{p.slot, left, value});
        }
    }
}

// Copies the field's state into plain numbers and texts, then empties the observer, so the next
// step holds only what is reported after this one. The cells keep the map's own order and
// HashState depends on it, so that order has to agree with the model grid's for both ways of
// playing to give equal hashes.
StepState Capture(GameField* f, Observer& o) {
    StepState s;
    f->mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
        s.board.push_back({k.row, k.column, ToInt(b->blockColor), ToInt(b->secondColor)});
    });
    for (BlockGroup* g : f->_cubeGroups) {
        if (!engine::Exists(g)) continue;
        StepState::Piece p;
        p.slot = g->index;
        p.rainbow = g->isColour;
        p.id = g->ShapeId();
        for (Block* b : g->cubes) p.colours.push_back(ToInt(b->blockColor));
        s.offer.push_back(std::move(p));
    }
    s.score = f->score;
    s.combo = f->combo;
    s.onceScore = f->onceScore;
    s.destroyed = f->destroyedBlocks;
    s.maxCombo = f->maxCombo;
    s.maxDestroyed = f->maxDestroyedBlocks;
    s.totalStep = f->totalStep;
    s.colourProgress = f->ColourProgress();
    s.reviveTimes = f->reviveTimes;
    s.useRefreshTimes = f->useRefreshTimes;
    s.useColourTimes = f->useColourTimes;
    s.isRevival = f->isRevival;
    for (auto& k : o.sounds)
        if (k != "catch_block") s.sounds.push_back(k);
    s.labels = o.labels;
    s.popups = f->openPopups;
    o.sounds.clear();
    o.labels.clear();
    return s;
}

// FNV-1a over a state's numbers (each as its eight bytes) and texts (length, then bytes), into the
// hash it is given.
struct Fnv {
    // A reference to the caller's hash, so each mix changes that variable directly.
    std::uint64_t& h;
    void Mix(std::uint64_t v) {
        // Bytes are taken by shifting, lowest first, so the result does not depend on the
        // machine's byte order: 0x0102 goes in as 2, 1 and six zeros.
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 0x100000001b3ULL;
        }
    }
    void Text(const std::string& t) {
        // The length goes in first so that the split between texts counts: "ab", "c" and "a", "bc"
        // would otherwise mix the same bytes.
        Mix(t.size());
        for (unsigned char ch : t) {
            h ^= ch;
            h *= 0x100000001b3ULL;
        }
    }
};

// The tie-break generator of one recorded game.
std::uint64_t PickSeed(std::uint64_t gameSeed) { return (gameSeed * 0x9e3779b97f4a7c15ULL) ^ 0x5851f42d4c957f2dULL; }

}  // namespace

// Mixes one step into the running hash; the result is passed in again for the next step, which
// makes the order of steps count. Each list is preceded by its length, so its end cannot be
// mistaken for the start of the next. HashModelState mixes the same values in the same order, so a
// change here has to be made there too.
std::uint64_t HashState(const StepState& s, std::uint64_t h) {
    Fnv f{h};
    auto text = [&f](const std::string& t) { f.Text(t); };
    // A negative number is widened with its sign first, so -1 goes in as eight bytes of 0xff.
    auto i = [&f](long long v) { f.Mix(static_cast<std::uint64_t>(v)); };
    i(static_cast<long long>(s.board.size()));
    for (auto& c : s.board)
        for (int v : c) i(v);
    i(static_cast<long long>(s.offer.size()));
    for (auto& p : s.offer) {
        i(p.slot);
        i(p.rainbow);
        i(p.id);
        i(static_cast<long long>(p.colours.size()));
        for (int c : p.colours) i(c);
    }
    for (int v : {s.score, s.combo, s.onceScore, s.destroyed, s.maxCombo, s.maxDestroyed, s.totalStep, s.colourProgress,
                  s.reviveTimes, s.useRefreshTimes, s.useColourTimes})
        i(v);
    i(s.isRevival);
    i(static_cast<long long>(s.sounds.size()));
    for (auto& k : s.sounds) text(k);
    i(static_cast<long long>(s.labels.size()));
    for (auto& l : s.labels)
        for (int v : l) i(v);
    i(static_cast<long long>(s.popups.size()));
    for (auto& k : s.popups) text(k);
    return h;
}

namespace {
BotStats RunModelBot(int games, std::uint64_t seed, const Options& options);
}  // namespace

// Plays the games one after another on a single field: the rules list the possible drops, the
// generator picks among the best, and the drop goes through the pointer handling. The afterStep
// callback is used only on this path and gameHashes only on the model's.
BotStats RunBot(int games, std::uint64_t seed, const Options& options) {
    if (options.throughModel) return RunModelBot(games, seed, options);
    BotStats stats;
    const std::clock_t c0 = std::clock();
    long long totalScore = 0;
    std::mt19937_64 pick(seed ^ 0x9e3779b97f4a7c15ULL);
    engine::DriverOptions dopt;
    dopt.seed = seed;
    dopt.dt = options.dt;
    engine::Driver driver(dopt);
    GameField* f = BoardScene::Build();
    auto record = std::make_shared<GameData>();
    f->SetRecord(record);
    auto* life = f->gameObject()->AddComponent<GameLifecycle>();
    life->startOnFirstFrame = false;
    Observer obs;
    // The hooks serve Capture, which runs only when a step callback is set.
    if (options.onStep) Observe(f, obs);
    auto step = [&](int game) {
        if (options.onStep) options.onStep(game, Capture(f, obs));
    };
    driver.Frame();
    std::vector<Candidate> best;
    if (options.rulesVersion > 0) f->SetRulesVersion(options.rulesVersion);
    for (int game = 0; game < games; ++game) {
        // A fresh game on the same board object (the cells go back to the pool and are reused).
        f->StopPlayback();
        f->StopAllCoroutines();
        // Playback, coroutines and tweens are stopped before the board is cleared, so none of them
        // goes on moving cells that are back in the pool.
        engine::Tweens::KillAll(true);
        f->ClearMap();
        f->ClearOffer();
        f->RecyclePreviewBlocks();
        driver.Frame();
        *record = GameData();
        // The field shares this record object, so it is reset in place, and the tutorial step has
        // to be set again after each reset.
        record->tutorialStep = 7;
        f->bestScore = 0;
        f->isShowBestAnim = f->isShake = false;
        f->openPopups.clear();
        f->isMoving = false;
        obs.sounds.clear();
        obs.labels.clear();
        const std::uint64_t gameSeed = seed + static_cast<std::uint64_t>(game);
        engine::Random::InitState(gameSeed);
        bool randomPlayer = options.randomPlayer;
        if (options.recordingPlayer) {
            // Reseeding by game makes a game's picks independent of the games before it: the game
            // at index 5 of a run from seed 100 picks with the same sequence as the first game of
            // a run from seed 105.
            pick.seed(PickSeed(gameSeed));
            // One seed in four goes to the random player, for example 3, 7 and 11.
            randomPlayer = gameSeed % 4 == 3;
        }
        f->startTime = VektaFramework::TimeManager::Now();
        rules::GameSetup setup;
        setup.seed = gameSeed;
        f->StartGame(setup);
        Settle(driver, f);
        if (options.afterStep) options.afterStep(f, game);
        step(game);
        long long steps = 0;
        // The limit ends a game that is never lost. Only drops count towards it, not revivals,
        // refreshes or rainbows.
        while (steps < 100000) {
            if (!f->openPopups.empty()) {
                // The recording player revives by video while revivals are left.
                if (!options.recordingPlayer || f->openPopups.back() != "RevivalPopup") break;
                f->openPopups.pop_back();
                life->RestartDestroyRow(3);
                if (!Settle(driver, f)) break;
                step(game);
                continue;
            }
            if (options.recordingPlayer) {
                if (f->CanUseRainbow()) {
                    f->UseRainbow();
                    step(game);
                }
                // The generator is asked only while fewer than two refreshes are used. RunModelBot
                // makes the same test in the same order; swapping the two conditions in one of
                // them would shift its later picks and the games would part.
                if (f->useRefreshTimes < 2 && pick() % 16 == 0) {
                    f->RefreshGroups();
                    step(game);
                }
            }
            Candidates(f->Rules(), randomPlayer, best);
            if (best.empty()) break;
            // A number is drawn even when there is one candidate, as in RunModelBot, which keeps
            // the two sequences in step.
            const Candidate m = best[static_cast<size_t>(pick() % best.size())];
            BlockGroup* piece = PieceInSlot(f, m.slot);
            if (!piece) break;
            // Candidates name the leftmost column, but Drop wants the middle one for a width of 3,
            // so left 1 becomes column 2.
            Drop(driver, f, piece, piece->Width() == 3 ? m.left + 1 : m.left);
            if (!Settle(driver, f)) break;
            ++steps;
            if (options.afterStep) options.afterStep(f, game);
            step(game);
        }
        stats.games += 1;
        // The figure comes from the field's own counter; the local `steps` only limits the loop.
        stats.steps += f->totalStep;
        totalScore += f->score;
        stats.maxScore = std::max(stats.maxScore, f->score);
    }
    // Processor time of this thread's work, so a busy machine does not distort the figure.
    stats.seconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    stats.dt = options.dt;
    stats.meanScore = stats.games ? static_cast<double>(totalScore) / stats.games : 0;
    return stats;
}

namespace {

// Builds from the model what Capture builds from the field. Sounds and labels are derived from the
// events of the last action, and the popups are passed in, because the caller keeps that list
// itself.
StepState CaptureModel(const rules::Game& g, const rules::Events& ev, const std::vector<std::string>& popups) {
    StepState s;
    g.grid().ForEach([&](BoardPos k, const rules::Cell& c) {
        s.board.push_back({k.row, k.column, ToInt(c.color), ToInt(c.second)});
    });
    for (const rules::Piece& p : g.offer()) {
        StepState::Piece sp;
        sp.slot = p.slot;
        sp.rainbow = p.rainbow;
        sp.id = p.id;
        for (ColorType c : p.colours) sp.colours.push_back(ToInt(c));
        s.offer.push_back(std::move(sp));
    }
    const rules::Counters& k = g.counters();
    s.score = k.score;
    s.combo = k.combo;
    s.onceScore = k.onceScore;
    s.destroyed = k.destroyed;
    s.maxCombo = k.maxCombo;
    s.maxDestroyed = k.maxDestroyed;
    s.totalStep = k.totalStep;
    s.colourProgress = k.colourProgress;
    // The model's revivesLeft fills the place that Capture fills with the field's reviveTimes, so
    // the two must hold the same number for the states to be equal.
    s.reviveTimes = k.revivesLeft;
    s.useRefreshTimes = k.useRefreshTimes;
    s.useColourTimes = k.useColourTimes;
    s.isRevival = k.isRevival;
    StepSounds(ev, s.sounds);
    for (const rules::Event& e : ev.list)
        if (e.kind == rules::EventKind::GroupFound) s.labels.push_back({e.at.row, e.at.column, ToInt(e.colour), e.points});
    s.popups = popups;
    return s;
}

// HashState of the state CaptureModel would make, without making it.
std::uint64_t HashModelState(const rules::Game& g, const rules::Events& ev, const std::vector<std::string>& popups,
                             std::uint64_t h) {
    // The order below has to follow HashState exactly, and the values have to be those
    // CaptureModel would store; a change in one of the three belongs in all of them.
    Fnv f{h};
    auto text = [&f](const std::string& t) { f.Text(t); };
    auto i = [&f](long long v) { f.Mix(static_cast<std::uint64_t>(v)); };
    i(g.grid().Count());
    g.grid().ForEach([&](BoardPos k, const rules::Cell& c) {
        i(k.row);
        i(k.column);
        i(ToInt(c.color));
        i(ToInt(c.second));
    });
    i(static_cast<long long>(g.offer().size()));
    for (const rules::Piece& p : g.offer()) {
        i(p.slot);
        i(p.rainbow);
        i(p.id);
        i(static_cast<long long>(p.colours.size()));
        for (ColorType c : p.colours) i(ToInt(c));
    }
    const rules::Counters& k = g.counters();
    for (int v : {k.score, k.combo, k.onceScore, k.destroyed, k.maxCombo, k.maxDestroyed, k.totalStep, k.colourProgress,
                  k.revivesLeft, k.useRefreshTimes, k.useColourTimes})
        i(v);
    i(k.isRevival);
    // HashState mixes a list's length before its entries, and no lists are built here, so the
    // events are gone through once to count and again to mix. An event without a sound gives an
    // empty text and is left out of both passes.
    long long sounds = 0, labels = 0;
    for (size_t e = 0; e < ev.list.size(); ++e) {
        if (!SoundOf(ev, e).empty()) ++sounds;
        if (ev.list[e].kind == rules::EventKind::GroupFound) ++labels;
    }
    i(sounds);
    for (size_t e = 0; e < ev.list.size(); ++e)
        if (std::string t = SoundOf(ev, e); !t.empty()) text(t);
    i(labels);
    for (const rules::Event& e : ev.list)
        if (e.kind == rules::EventKind::GroupFound) {
            i(e.at.row);
            i(e.at.column);
            i(ToInt(e.colour));
            i(e.points);
        }
    i(static_cast<long long>(popups.size()));
    for (const auto& p : popups) text(p);
    return h;
}

// The same players as RunBot's, through the rules model alone.
BotStats RunModelBot(int games, std::uint64_t seed, const Options& options) {
    BotStats stats;
    const std::clock_t c0 = std::clock();
    long long totalScore = 0;
    // The same start value as in RunBot. Unless the recording player reseeds it, the generator
    // carries on from one game to the next, so a game's picks depend on the ones before it.
    std::mt19937_64 pick(seed ^ 0x9e3779b97f4a7c15ULL);
    auto tables = std::make_shared<rules::Tables>(rules::Tables::Defaults());
    rules::Game game(tables);
    rules::Events ev;
    std::vector<std::string> popups;
    std::vector<Candidate> best;
    // Three slots with at most nine columns each make 27 candidates, so the list does not have to
    // grow while playing.
    best.reserve(32);
    for (int g = 0; g < games; ++g) {
        const std::uint64_t gameSeed = seed + static_cast<std::uint64_t>(g);
        bool randomPlayer = options.randomPlayer;
        if (options.recordingPlayer) {
            pick.seed(PickSeed(gameSeed));
            randomPlayer = gameSeed % 4 == 3;
        }
        popups.clear();
        rules::GameSetup setup;
        setup.seed = gameSeed;
        setup.version = options.rulesVersion > 0 ? options.rulesVersion : rules::kRulesVersion;
        game.Start(setup, ev);
        auto step = [&] {
            // The model only reports that the game is lost, so the popup's name is added here: a
            // value other than 0 means a revival offer, 0 the end. Call this once for each action,
            // since a second call on the same events would add the popup again.
            for (const rules::Event& e : ev.list)
                if (e.kind == rules::EventKind::Lost) popups.push_back(e.value != 0 ? "RevivalPopup" : "GameOverPopup");
            if (options.onStep) options.onStep(g, CaptureModel(game, ev, popups));
            if (options.gameHashes) {
                // Each game chains its steps onto its own entry, so the list must hold at least
                // `games` entries, each with its start value.
                auto& h = (*options.gameHashes)[static_cast<size_t>(g)];
                h = HashModelState(game, ev, popups, h);
            }
        };
        step();
        long long steps = 0;
        while (steps < 100000) {
            if (!popups.empty()) {
                if (!options.recordingPlayer || popups.back() != "RevivalPopup") break;
                popups.pop_back();
                if (game.Play(rules::Action::ReviveByVideo(), ev) != rules::Error::None) break;
                step();
                continue;
            }
            if (options.recordingPlayer) {
                // Stands where RunBot asks CanUseRainbow: the progress must have reached the
                // tables' threshold and a piece must be on offer. If the model still refuses, no
                // step is reported and the game goes on.
                if (game.counters().colourProgress >= tables->colourProgressScore && !game.offer().empty()) {
                    if (game.Play(rules::Action::Rainbow(), ev) == rules::Error::None) step();
                }
                if (game.counters().useRefreshTimes < 2 && pick() % 16 == 0) {
                    game.Play(rules::Action::Refresh(), ev);
                    step();
                }
            }
            Candidates(game, randomPlayer, best);
            if (best.empty()) break;
            const Candidate m = best[static_cast<size_t>(pick() % best.size())];
            // The model takes the leftmost column, so left is passed as it is, without the shift
            // RunBot makes for a width of 3.
            if (game.Play(rules::Action::Drop(m.slot, m.left), ev) != rules::Error::None) break;
            ++steps;
            step();
        }
        stats.games += 1;
        stats.steps += game.counters().totalStep;
        totalScore += game.counters().score;
        stats.maxScore = std::max(stats.maxScore, game.counters().score);
    }
    stats.seconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    // No frames are run here, so there is no frame time to report.
    stats.dt = 0;
    stats.meanScore = stats.games ? static_cast<double>(totalScore) / stats.games : 0;
    return stats;
}

}  // namespace

// Plays the games with the recording player and returns one hash for each. Since the game's seed
// is seed + first + its index, a long record can be made in parts: first 50 and count 10 play seed
// + 50 to seed + 59. A negative count gives an empty list.
std::vector<std::uint64_t> RecordGames(int first, int count, std::uint64_t seed, const Options& options) {
    std::vector<std::uint64_t> hashes(static_cast<size_t>(std::max(count, 0)), kHashStart);
    Options opt = options;
    opt.recordingPlayer = true;
    // The model mixes its values straight into the list, while the field needs a StepState for
    // each step. The callback set for the field replaces one the caller may have put into the
    // options.
    if (opt.throughModel) {
        opt.gameHashes = &hashes;
    } else {
        opt.onStep = [&hashes](int game, const StepState& s) {
            hashes[static_cast<size_t>(game)] = HashState(s, hashes[static_cast<size_t>(game)]);
        };
    }
    RunBot(count, seed + static_cast<std::uint64_t>(first), opt);
    return hashes;
}

namespace {
// The upper half is mixed into the lower, so all 64 bits have a say: 0x0000000100000003 gives 1 ^
// 3 = 2, written as 00000002.
std::uint32_t Fold(std::uint64_t h) { return static_cast<std::uint32_t>(h ^ (h >> 32)); }
}  // namespace

// ReadGameHashes searches for the exact words of this header, so its wording has to change in both
// places together.
std::string GameHashesText(const std::vector<std::uint64_t>& hashes, std::uint64_t seed, int rulesVersion) {
    std::string out = "# tumblestack recorded games: " + std::to_string(hashes.size()) + " games from seed " +
                      std::to_string(seed) + ", rules " + std::to_string(rulesVersion) +
                      ", one hash per game (folded to 32 bits)\n";
    char buf[16];
    for (size_t i = 0; i < hashes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%08x", Fold(hashes[i]));
        out += buf;
        // A line ends after every eighth hash and after the last, so 10 hashes make lines of 8 and
        // 2.
        out += (i % 8 == 7 || i + 1 == hashes.size()) ? '\n' : ' ';
    }
    return out;
}

// On false the reason is in `error`, and the other outputs may already be partly filled, so they
// count only after true.
bool ReadGameHashes(const std::string& text, std::vector<std::uint64_t>& hashes, std::uint64_t& seed, int& rulesVersion,
                    std::string& error) {
    hashes.clear();
    const std::string head = "# tumblestack recorded games: ";
    if (text.compare(0, head.size(), head) != 0) {
        error = "not a record of games (no header line)";
        return false;
    }
    const size_t from = text.find(" games from seed ");
    const size_t eol = text.find('\n');
    // A match for the seed's words beyond the first line does not count as part of the header.
    if (from == std::string::npos || eol == std::string::npos || from > eol) {
        error = "the header line names no seed";
        return false;
    }
    // 17 is the length of " games from seed ", so reading starts at the first digit and stops at
    // the comma after the number.
    seed = std::strtoull(text.c_str() + from + 17, nullptr, 10);
    const size_t rulesAt = text.find(", rules ");
    // The number follows the 8 characters of ", rules ". A header without that part counts as
    // version 1.
    rulesVersion = rulesAt != std::string::npos && rulesAt < eol ? std::atoi(text.c_str() + rulesAt + 8) : 1;
    const long long games = std::strtoll(text.c_str() + head.size(), nullptr, 10);
    size_t i = eol + 1;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
        if (i >= text.size()) break;
        // Each hash is exactly eight digits, leading zeros included, so fewer characters at the
        // end mean a text that was cut off.
        if (i + 8 > text.size()) {
            error = "a hash is cut short";
            return false;
        }
        std::uint64_t v = 0;
        for (size_t k = i; k < i + 8; ++k) {
            const char ch = text[k];
            // Only lowercase letters are taken, as GameHashesText writes them. The digits
            // "0000001a" add up to 1 * 16 + 10 = 26.
            const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (d < 0) {
                error = "a hash holds a character that is not a hex digit";
                return false;
            }
            v = v * 16 + static_cast<std::uint64_t>(d);
        }
        hashes.push_back(v);
        i += 8;
    }
    // The count in the header reveals a record that was cut between two hashes, where each
    // remaining hash still reads well.
    if (games != static_cast<long long>(hashes.size())) {
        error = "the header names " + std::to_string(games) + " games but " + std::to_string(hashes.size()) + " hashes follow";
        return false;
    }
    return true;
}

// The arguments are not interchangeable: `played` is a full 64-bit hash, `recorded` the folded
// value that ReadGameHashes returns.
bool SameGame(std::uint64_t played, std::uint64_t recorded) { return Fold(played) == recorded; }

std::string BotStatsJson(const BotStats& s) {
    ojson out;
    out["games"] = s.games;
    out["steps"] = s.steps;
    out["meanScore"] = s.meanScore;
    out["maxScore"] = s.maxScore;
    out["dt"] = s.dt;
    // A run too short for the processor clock to advance gives 0 here, which avoids a division by
    // zero.
    out["stepsPerSecond"] = s.seconds > 0 ? static_cast<double>(s.steps) / s.seconds : 0.0;
    return out.dump();
}

}  // namespace BoardSim
