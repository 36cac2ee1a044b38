#pragma once
// The piece catalogue: ordinary shapes, their score-dependent odds, rainbow shapes and the chance
// of a second colour on new-line cells. All four are settings assets, read once by type and never
// changed at run time (except that drawing a rainbow shape writes its index into its `id`).
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"

namespace MainProject {

// Difficulty class of a shape.
enum class BlockGroupHardType : std::int32_t { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

// One ordinary shape. `data` is the row-major cell mask from the top-left, row x column bytes;
// 1 is a cell, anything else is empty.
struct BlockGroupType {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t row = 1;
    std::int32_t column = 1;
    BlockGroupHardType blockGroupHardType = BlockGroupHardType::A;
    std::vector<std::uint8_t> data;

    // Orders shapes by id (negative, zero, positive).
    int CompareTo(const BlockGroupType& other) const { return (id > other.id) - (id < other.id); }
    bool Cell(int r, int c) const;
    int CellCount() const;
};

class BlockGroupsData : public VektaFramework::ScriptableSingleton<BlockGroupsData> {
public:
    std::vector<BlockGroupType> groups;

    void FromJson(const nlohmann::json& j) override;

    // The first shape with this id, or null.
    const BlockGroupType* GetGroupData(int id) const;
    std::vector<const BlockGroupType*> GetGroupsByType(int type) const;
    // The shapes of the family of the shape with this id; empty when no shape has the id.
    std::vector<const BlockGroupType*> GetGroupsById(int id) const;
    const BlockGroupType* GetRandomData() const;
    // Draws uniformly until the id is in the list (include) or not in it; empty list: any shape.
    // Gives up (null) when no shape can satisfy the condition.
    const BlockGroupType* GetRandomData(const std::vector<int>& specialBlockGroups, bool include) const;
    std::vector<const BlockGroupType*> GetRevivalGroup() const;
    std::vector<const BlockGroupType*> GetRefreshGroup() const;
    std::vector<int> GetBlockTypeList(BlockGroupHardType hard) const;
    std::vector<const BlockGroupType*> GetBlockTypeListForData(BlockGroupHardType hard) const;
};

// One odds row: applies to scores up to and including maxScore; ratio lists the percentage weight
// of shape id 1, 2, ... separated by commas.
struct BlockTypeData {
    std::int32_t maxScore = 0;
    std::string ratio;
};

class BlockTypeWeight : public VektaFramework::ScriptableSingleton<BlockTypeWeight> {
public:
    std::vector<BlockTypeData> weightList;

    void FromJson(const nlohmann::json& j) override;

    // Three shape ids, one per offer slot; -1 where no shape was drawn.
    std::array<int, 3> GetWeight(int score) const;
    // Draws one id (1-based) from a split ratio row; -1 when the weights do not reach the draw.
    int GetID(const std::vector<std::string>& arrRatio) const;
};

// One rainbow shape; `ratio` is its probability weight.
struct ColorBlockGroupType {
    std::int32_t id = 0;
    std::int32_t row = 1;
    std::int32_t column = 1;
    float ratio = 0;
    std::vector<std::uint8_t> data;

    bool Cell(int r, int c) const;
    int CellCount() const;
};

class ColorBlockData : public VektaFramework::ScriptableSingleton<ColorBlockData> {
public:
    std::vector<ColorBlockGroupType> groups;
    std::int32_t colourProgressScore = 0;  // points that fill the rainbow bar

    void FromJson(const nlohmann::json& j) override;

    // A rainbow shape drawn by weight, or null when the weights fall short.
    ColorBlockGroupType* GetGroupData();
    // groups[index] (an index, not an id search), or null outside the list.
    ColorBlockGroupType* GetGroupData(int index);
    // Draws an index by weight and writes it into that entry's id; -1 when none qualifies.
    int GetID();
};

struct TwoColorBlockData {
    float valueA = 0, valueB = 0, valueC = 0, valueD = 0;
    std::int32_t minScore = 0, maxScore = 0;
};

class TwoColorBlockWeight : public VektaFramework::ScriptableSingleton<TwoColorBlockWeight> {
public:
    TwoColorBlockData ratioFormula;

    void FromJson(const nlohmann::json& j) override;

    // Percentage chance (0..100 scale) that a new-line cell gets a second colour.
    float GetRatio(int score) const;
};

}  // namespace MainProject
