#pragma once
// The piece catalogue: ordinary shapes, their score-dependent odds, rainbow shapes and the chance
// of a second colour on new-line cells. All four are settings assets, read once by type and never
// changed at run time (except that drawing a rainbow shape writes its index into its `id`). Their
// records are plain data (board/rules/Tables.h); the rules play from a copy (CatalogueTables).
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "board/rules/Tables.h"
#include "framework/core/Singleton.h"

namespace MainProject {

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

class BlockTypeWeight : public VektaFramework::ScriptableSingleton<BlockTypeWeight> {
public:
    std::vector<BlockTypeData> weightList;

    void FromJson(const nlohmann::json& j) override;

    // Three shape ids, one per offer slot; -1 where no shape was drawn.
    std::array<int, 3> GetWeight(int score) const;
    // Draws one id (1-based) from a split ratio row; -1 when the weights do not reach the draw.
    int GetID(const std::vector<std::string>& arrRatio) const;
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

class TwoColorBlockWeight : public VektaFramework::ScriptableSingleton<TwoColorBlockWeight> {
public:
    TwoColorBlockData ratioFormula;

    void FromJson(const nlohmann::json& j) override;

    // Percentage chance (0..100 scale) that a new-line cell gets a second colour.
    float GetRatio(int score) const;
};

}  // namespace MainProject

// The rules' tables from the settings assets (shapes, odds, rainbow shapes, the second-colour
// formula, the rainbow bar's points and the revivals of a game), prepared; the tutorial's lines
// are the rules' own. Odds entries that are not whole numbers are logged.
rules::Tables CatalogueTables();
