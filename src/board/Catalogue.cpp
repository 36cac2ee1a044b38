/*
 * Loads the shape, odds, rainbow and second-colour settings from JSON, looks up and draws from
 * them, and copies them into one table set for the rules. A list that is missing or of the wrong
 * type leaves the present one in place; otherwise the old list is cleared and refilled. The weight
 * rows line up with the shapes by position, so both assets must be loaded, in matching order,
 * before a weighted draw. CatalogueTables takes its copy at the moment it is called.
 */
#include "board/Catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "record/GameSetting.h"

namespace MainProject {

namespace {

// The fallback goes into v first, so it is the result whenever ReadField leaves v untouched.
int ReadInt(const nlohmann::json& j, const char* key, int fallback, const std::string& ctx) {
    int v = fallback;
    engine::ReadField(j, key, v, ctx);
    return v;
}

// The mask of a shape: exactly row x column bytes (a short list is padded with empty cells, a long
// one cut), with a clear log line for either.
std::vector<std::uint8_t> ReadMask(const nlohmann::json& j, int& row, int& column, const std::string& ctx) {
    // row and column are references: the raised values reach the caller's record, which keeps its
    // size in step with the mask.
    if (row < 1 || column < 1) {
        engine::Log::Error(ctx + ": a shape needs at least one row and one column; using 1 x 1");
        row = std::max(row, 1);
        column = std::max(column, 1);
    }
    std::vector<std::uint8_t> data;
    auto it = j.find("data");
    if (it != j.end() && it->is_array()) {
        // Only the integer 1 fills a cell; 2, true and 1.0 all count as empty.
        for (auto& v : *it) data.push_back(v.is_number_integer() && v.get<long long>() == 1 ? 1 : 0);
    } else if (it != j.end()) {
        engine::Log::Error(ctx + ": \"data\" is not a list; the shape is empty");
    }
    // A 2 x 3 shape wants 6 entries: a list of 4 gains two empty cells at the end, a list of 8
    // loses its last two. A missing list arrives here with 0 entries and becomes an empty mask.
    const size_t want = static_cast<size_t>(row) * static_cast<size_t>(column);
    if (data.size() != want) {
        engine::Log::Error(ctx + ": \"data\" holds " + std::to_string(data.size()) + " entries, expected " +
                           std::to_string(want));
        data.resize(want, 0);
    }
    return data;
}

// Empty fields are kept, because a field's position says which shape it weighs: "5,,10" gives "5",
// "" and "10". An empty text gives one empty field, not none.
std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// An odds entry: empty counts 0; text that is not an integer is reported and counts 0.
int RatioValue(const std::string& text) {
    // b and e close in on the text without its outer blanks; a field of blanks alone ends with b
    // equal to e.
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
    if (b == e) return 0;
    int v = 0;
    auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    // from_chars stops at the first character it cannot use, so p must have reached the end too:
    // "12x" parses as 12 but is refused here. A number too large for int is refused through ec.
    if (ec != std::errc() || p != text.data() + e) {
        // Reported once per text, not on every draw.
        static std::set<std::string> reported;
        // insert reports true just the first time a text is seen; the untrimmed text is the key.
        if (reported.insert(text).second)
            engine::Log::Error("BlockTypeWeight: odds entry \"" + text + "\" is not an integer; counting 0");
        return 0;
    }
    return v;
}

}  // namespace

// ---- BlockGroupsData ----

void BlockGroupsData::FromJson(const nlohmann::json& j) {
    auto it = j.find("groups");
    if (it == j.end()) return;
    if (!it->is_array()) {
        engine::Log::Error(name() + ": \"groups\" is not a list");
        return;
    }
    groups.clear();
    for (auto& g : *it) {
        if (!g.is_object()) {
            engine::Log::Error(name() + ": a shape that is not an object is skipped");
            continue;
        }
        BlockGroupType t;
        // Counts accepted shapes from 1, the same numbering GetID draws from; a skipped entry
        // takes no number, so the shapes after it move up by one.
        const std::string ctx = name() + " shape " + std::to_string(groups.size() + 1);
        t.id = ReadInt(g, "id", 0, ctx);
        t.type = ReadInt(g, "type", 0, ctx);
        t.row = ReadInt(g, "row", 1, ctx);
        t.column = ReadInt(g, "column", 1, ctx);
        const int hard = ReadInt(g, "blockGroupHardType", 0, ctx);
        if (hard < 0 || hard > 5) engine::Log::Error(ctx + ": unknown difficulty class; using A");
        // The range is checked before the cast, so the enum never holds a value outside 0 to 5.
        t.blockGroupHardType = (hard < 0 || hard > 5) ? BlockGroupHardType::A : static_cast<BlockGroupHardType>(hard);
        if (t.column > 3) {
            engine::Log::Error(ctx + ": pieces are at most 3 columns wide; cutting the shape");
        }
        // The mask is read at its declared width, even when that is over 3: cutting the width
        // first would make the expected length wrong and shift the later rows.
        t.data = ReadMask(g, t.row, t.column, ctx);
        if (t.column > 3) {
            std::vector<std::uint8_t> cut;
            // Cell is asked while column still holds the full width. Column and data then change
            // together, so the mask stays row x 3: a 2 x 4 shape goes from 8 entries to 6, losing
            // the last cell of each row.
            for (int r = 0; r < t.row; ++r)
                for (int c = 0; c < 3; ++c) cut.push_back(t.Cell(r, c) ? 1 : 0);
            t.column = 3;
            t.data = cut;
        }
        groups.push_back(std::move(t));
    }
}

// The result points into groups, so a later FromJson that refills the list leaves it dangling. The
// same holds for the pointer lists below.
const BlockGroupType* BlockGroupsData::GetGroupData(int id) const {
    for (auto& g : groups)
        if (g.id == id) return &g;
    return nullptr;
}

std::vector<const BlockGroupType*> BlockGroupsData::GetGroupsByType(int type) const {
    std::vector<const BlockGroupType*> out;
    for (auto& g : groups)
        if (g.type == type) out.push_back(&g);
    return out;
}

// Goes from the id to the first shape carrying it, then to every shape of that type, the found one
// included.
std::vector<const BlockGroupType*> BlockGroupsData::GetGroupsById(int id) const {
    const BlockGroupType* g = GetGroupData(id);
    if (!g) return {};
    return GetGroupsByType(g->type);
}

const BlockGroupType* BlockGroupsData::GetRandomData() const {
    if (groups.empty()) return nullptr;
    // This needs Range to leave out its upper bound; a draw equal to size() would be past the end.
    return &groups[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(groups.size())))];
}

// Redraws until a shape qualifies, so each qualifying shape is equally likely. With one qualifying
// shape among 20 it takes 20 draws on average.
const BlockGroupType* BlockGroupsData::GetRandomData(const std::vector<int>& special, bool include) const {
    if (special.empty()) return GetRandomData();
    auto listed = [&](int id) { return std::find(special.begin(), special.end(), id) != special.end(); };
    // The redraw loop never ends when no shape qualifies; refuse that case instead.
    const bool any = std::any_of(groups.begin(), groups.end(), [&](const BlockGroupType& g) { return listed(g.id) == include; });
    if (!any) return nullptr;
    for (;;) {
        const BlockGroupType* g = GetRandomData();
        if (listed(g->id) == include) return g;
    }
}

std::vector<const BlockGroupType*> BlockGroupsData::GetRevivalGroup() const {
    std::vector<const BlockGroupType*> out;
    for (auto& g : groups)
        if (g.blockGroupHardType == BlockGroupHardType::A || g.blockGroupHardType == BlockGroupHardType::B) out.push_back(&g);
    return out;
}

// Takes in class C as well, which GetRevivalGroup leaves out.
std::vector<const BlockGroupType*> BlockGroupsData::GetRefreshGroup() const {
    std::vector<const BlockGroupType*> out;
    for (auto& g : groups)
        if (g.blockGroupHardType == BlockGroupHardType::A || g.blockGroupHardType == BlockGroupHardType::B ||
            g.blockGroupHardType == BlockGroupHardType::C)
            out.push_back(&g);
    return out;
}

// Lists each type once, in order of first appearance. GetBlockTypeListForData lists the shapes
// themselves, so a type with four shapes of this class appears once here and four times there.
std::vector<int> BlockGroupsData::GetBlockTypeList(BlockGroupHardType hard) const {
    std::vector<int> out;
    for (auto& g : groups)
        if (g.blockGroupHardType == hard && std::find(out.begin(), out.end(), g.type) == out.end()) out.push_back(g.type);
    return out;
}

std::vector<const BlockGroupType*> BlockGroupsData::GetBlockTypeListForData(BlockGroupHardType hard) const {
    std::vector<const BlockGroupType*> out;
    for (auto& g : groups)
        if (g.blockGroupHardType == hard) out.push_back(&g);
    return out;
}

// ---- BlockTypeWeight ----

void BlockTypeWeight::FromJson(const nlohmann::json& j) {
    auto it = j.find("weightList");
    if (it == j.end()) return;
    if (!it->is_array()) {
        engine::Log::Error(name() + ": \"weightList\" is not a list");
        return;
    }
    weightList.clear();
    for (auto& w : *it) {
        if (!w.is_object()) continue;
        BlockTypeData d;
        const std::string ctx = name() + " row " + std::to_string(weightList.size());
        d.maxScore = ReadInt(w, "maxScore", 0, ctx);
        // The odds stay as text here and are split and parsed at each draw.
        engine::ReadField(w, "ratio", d.ratio, ctx);
        weightList.push_back(std::move(d));
    }
}

// Uses the first row whose maxScore is at least the score, so rows must be in ascending order.
// With rows for 100 and 500, a score of 100 takes the first, 101 the second, and 501 finds none;
// the blank row then gives -1 in each slot.
std::array<int, 3> BlockTypeWeight::GetWeight(int score) const {
    const int n = static_cast<int>(BlockGroupsData::Instance()->groups.size());
    std::vector<std::string> row;
    bool found = false;
    for (auto& w : weightList) {
        if (w.maxScore >= score) {
            row = SplitComma(w.ratio);
            found = true;
            break;
        }
    }
    if (!found) row.assign(static_cast<size_t>(n), std::string());
    std::array<int, 3> ids{};
    // The slots draw independently from the same row, so one id can come up more than once.
    for (int slot = 0; slot < 3; ++slot) ids[static_cast<size_t>(slot)] = GetID(row);
    return ids;
}

// Walks the running total of the weights until it reaches the draw. With weights 30, 0, 70 and a
// draw of 45 the totals are 30, 30 and 100, so the result is 3. A zero weight is never picked,
// since the total does not rise there. The result is a position in groups counted from 1, which
// matches a shape's id only where ids follow list order.
int BlockTypeWeight::GetID(const std::vector<std::string>& arrRatio) const {
    const int n = static_cast<int>(BlockGroupsData::Instance()->groups.size());
    const int d = engine::Random::Range(1, 100);
    int sum = 0;
    for (int i = 1; i <= n; ++i) {
        // Entries past the end of a short row count 0.
        if (static_cast<size_t>(i - 1) < arrRatio.size()) sum += RatioValue(arrRatio[static_cast<size_t>(i - 1)]);
        if (sum >= d) return i;
    }
    return -1;
}

// ---- ColorBlockData ----

void ColorBlockData::FromJson(const nlohmann::json& j) {
    // Read before the list is checked, so the bar's points are taken even when "groups" is
    // missing.
    engine::ReadField(j, "colourProgressScore", colourProgressScore, name());
    auto it = j.find("groups");
    if (it == j.end()) return;
    if (!it->is_array()) {
        engine::Log::Error(name() + ": \"groups\" is not a list");
        return;
    }
    groups.clear();
    for (auto& g : *it) {
        if (!g.is_object()) continue;
        ColorBlockGroupType t;
        const std::string ctx = name() + " entry " + std::to_string(groups.size());
        t.id = ReadInt(g, "id", 0, ctx);
        t.row = ReadInt(g, "row", 1, ctx);
        t.column = ReadInt(g, "column", 1, ctx);
        engine::ReadField(g, "ratio", t.ratio, ctx);
        t.data = ReadMask(g, t.row, t.column, ctx);
        if (t.column > 3) {
            engine::Log::Error(ctx + ": pieces are at most 3 columns wide; cutting the shape");
            std::vector<std::uint8_t> cut;
            for (int r = 0; r < t.row; ++r)
                for (int c = 0; c < 3; ++c) cut.push_back(t.Cell(r, c) ? 1 : 0);
            t.column = 3;
            t.data = cut;
        }
        groups.push_back(std::move(t));
    }
}

// An index of -1 is logged, then turned into null by the bounds check in the overload below.
ColorBlockGroupType* ColorBlockData::GetGroupData() {
    const int id = GetID();
    if (id < 0) engine::Log::Error("ColorBlockData: the rainbow weights add up to less than the draw");
    return GetGroupData(id);
}

ColorBlockGroupType* ColorBlockData::GetGroupData(int index) {
    if (index < 0 || index >= static_cast<int>(groups.size())) return nullptr;
    return &groups[static_cast<size_t>(index)];
}

int ColorBlockData::GetID() {
    const float r = engine::Random::value();
    float sum = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        sum += groups[i].ratio;
        if (r <= sum) {
            // Replaces the id read from JSON, so the drawn entry itself tells its index in groups.
            groups[i].id = static_cast<int>(i);
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- TwoColorBlockWeight ----

void TwoColorBlockWeight::FromJson(const nlohmann::json& j) {
    auto it = j.find("ratioFormula");
    if (it == j.end() || !it->is_object()) return;
    const auto& f = *it;
    engine::ReadField(f, "valueA", ratioFormula.valueA, name());
    engine::ReadField(f, "valueB", ratioFormula.valueB, name());
    engine::ReadField(f, "valueC", ratioFormula.valueC, name());
    engine::ReadField(f, "valueD", ratioFormula.valueD, name());
    engine::ReadField(f, "minScore", ratioFormula.minScore, name());
    engine::ReadField(f, "maxScore", ratioFormula.maxScore, name());
}

// The chance is 0 up to and including minScore. Above it the linear part grows until maxScore and
// then stays level, while the sine goes on with the uncapped score. With A 0.1, B 10, C 5, D 2,
// minScore 0 and maxScore 100, a score of 200 gives (10 + 5 + sin 20) * 2, about 31.8.
float TwoColorBlockWeight::GetRatio(int score) const {
    const TwoColorBlockData& f = ratioFormula;
    if (f.minScore >= score) return 0;
    // A zero period would make the wave undefined; it then contributes nothing.
    const float wave = f.valueB != 0 ? std::sin(static_cast<float>(score - f.minScore) / f.valueB) : 0.0f;
    return (f.valueA * static_cast<float>(std::min(score, f.maxScore)) + f.valueC + wave) * f.valueD;
}

}  // namespace MainProject

rules::Tables CatalogueTables() {
    rules::Tables t;
    t.shapes = MainProject::BlockGroupsData::Instance()->groups;
    t.odds = MainProject::BlockTypeWeight::Instance()->weightList;
    t.rainbows = MainProject::ColorBlockData::Instance()->groups;
    t.colourProgressScore = MainProject::ColorBlockData::Instance()->colourProgressScore;
    t.twoColour = MainProject::TwoColorBlockWeight::Instance()->ratioFormula;
    t.reviveTimes = GameSetting::Instance()->ReviveTimes;
    t.refreshesPerGame = GameSetting::Instance()->useRefreshTimes;
    const rules::Tables& d = rules::Tables::Defaults();
    t.tutorialFirstLine = d.tutorialFirstLine;
    t.tutorialLines = d.tutorialLines;
    // Prepare comes last, once every table is filled. A report is logged and the tables are still
    // returned.
    const std::string report = t.Prepare();
    if (!report.empty()) engine::Log::Error("BlockTypeWeight: " + report);
    return t;
}
