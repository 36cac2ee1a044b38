#include "record/GameData.h"

#include <array>

#include "data/DataFields.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/AdManager.h"
#include "platform/PlatformDataHelper.h"
#include "platform/TrackHelper.h"

TS_DATA_RECORD_IMPL(GameData)

void GameDataLinks::Reset() {
    diamondTotal = nullptr;
    diamond = nullptr;
    isRemoveAd = nullptr;
    isPurchaseValid = nullptr;
    showShopPopup = nullptr;
    showFreeDiamondPopup = nullptr;
}

bool GameData::Check(std::string& error) {
    const std::pair<const char*, std::int64_t> scores[] = {{"score", score}, {"bestScore", bestScore}};
    for (const auto& [name, value] : scores) {
        if (value < 0 || value > kMaxScore) {
            error = std::string("member \"") + name + "\" holds the impossible score " + std::to_string(value);
            return false;
        }
    }
    if (pendingRuns.size() > kMaxPendingRuns) {
        engine::Log::Error("GameData: " + std::to_string(pendingRuns.size()) + " finished games wait for the server; the " +
                           std::to_string(kMaxPendingRuns) + " newest are kept");
        pendingRuns.erase(pendingRuns.begin(), pendingRuns.end() - static_cast<std::ptrdiff_t>(kMaxPendingRuns));
    }
    if (totalScore < 0) {
        error = "member \"totalSocre\" is negative";
        return false;
    }
    // One cell per position, in the stored order (the first one wins). Checked with a grid, so a
    // damaged save with very many cells costs one pass.
    std::array<bool, static_cast<size_t>(kBoardRows * kBoardColumns)> taken{};
    size_t offBoard = 0, repeated = 0;
    std::vector<MapBlockInfo> kept;
    kept.reserve(std::min(mapBlockList.size(), taken.size()));
    for (const MapBlockInfo& c : mapBlockList) {
        if (c.row < 1 || c.row > kBoardRows || c.col < 1 || c.col > kBoardColumns) {
            ++offBoard;
            continue;
        }
        bool& slot = taken[static_cast<size_t>((c.row - 1) * kBoardColumns + (c.col - 1))];
        if (slot) {
            ++repeated;
            continue;
        }
        slot = true;
        kept.push_back(c);
    }
    if (offBoard || repeated) {
        engine::Log::Error("GameData: the saved board lists " + std::to_string(offBoard) + " cell(s) off the board and " +
                           std::to_string(repeated) + " more cell(s) at a position already taken; they are dropped");
        mapBlockList = std::move(kept);
    }
    return true;
}

void GameData::SaveMapBlockInfo(int row, int col, ColorType blockColor, ColorType secondColor) {
    MapBlockInfo info;
    info.row = row;
    info.col = col;
    info.blockColor = blockColor;
    info.secondColor = secondColor;
    mapBlockList.push_back(info);
}

void GameData::SaveBlockGroupInfo(int touchFieldIndex, int id, std::vector<ColorType> colors) {
    BlockGroupInfo info;
    info.touchFieldIndex = touchFieldIndex;
    info.id = id;
    info.colors = std::move(colors);
    blockGroupList.push_back(std::move(info));
}

void GameData::SetRefreshTimes(int value) {
    refreshTimes = value;
    DataChanged();
}

void GameData::SetDiamond(int value) {
    if (value > diamond) {
        if (GameDataLinks::diamondTotal)
            GameDataLinks::diamondTotal(value - diamond);
        else
            TrackHelper::DiamondTotal(value - diamond);
    }
    diamond = value;
    DataChanged();
    if (GameDataLinks::diamond)
        GameDataLinks::diamond(diamond);
    else
        TrackHelper::Diamond(diamond);
}

void GameData::SetIsNoAd(bool value) {
    isNoAd = value;
    if (!value) return;
    // Bought: the banner goes now, not at the next start.
    if (VektaFramework::AdManager::HasInstance()) VektaFramework::AdManager::Instance()->OnAdvertsRemoved();
    if (GameDataLinks::isRemoveAd)
        GameDataLinks::isRemoveAd(true);
    else
        TrackHelper::IsRemoveAd(true);
}

bool GameData::PurchasingDiamond(int cost) {
    if (diamond < cost) {
        const bool purchasable = GameDataLinks::isPurchaseValid ? GameDataLinks::isPurchaseValid()
                                                                : VektaFramework::PlatformDataHelper::IsPurchaseValid();
        if (purchasable) {
            if (GameDataLinks::showShopPopup) GameDataLinks::showShopPopup();
        } else if (GameDataLinks::showFreeDiamondPopup) {
            GameDataLinks::showFreeDiamondPopup();
        }
        return false;
    }
    SetDiamond(diamond - cost);
    return true;
}

engine::DateTime GameData::ReadDate(const std::string& text, const char* field) {
    engine::DateTime d;
    if (engine::DateTime::TryParse(text, d)) return d;
    engine::Log::Error(std::string("GameData.") + field + " holds the unreadable date \"" + text + "\"; treating it as long ago");
    return engine::DateTime::MinValue();
}

bool GameData::ReducesMotion() const {
    if (reduceMotion == 0 || reduceMotion == 1) return reduceMotion == 1;
    return engine::Application::prefersReducedMotion().value_or(false);
}

bool GameData::operator==(const GameData& o) const { return ToJsonText() == o.ToJsonText(); }
