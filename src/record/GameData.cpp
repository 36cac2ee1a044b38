#include "record/GameData.h"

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
        if (GameDataLinks::diamondTotal) GameDataLinks::diamondTotal(value - diamond);
        else TrackHelper::DiamondTotal(value - diamond);
    }
    diamond = value;
    DataChanged();
    if (GameDataLinks::diamond) GameDataLinks::diamond(diamond);
    else TrackHelper::Diamond(diamond);
}

void GameData::SetIsNoAd(bool value) {
    isNoAd = value;
    if (!value) return;
    // Bought: the banner goes now, not at the next start.
    if (VektaFramework::AdManager::HasInstance()) VektaFramework::AdManager::Instance()->OnAdvertsRemoved();
    if (GameDataLinks::isRemoveAd) GameDataLinks::isRemoveAd(true);
    else TrackHelper::IsRemoveAd(true);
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
    engine::Log::Error(std::string("GameData.") + field + " holds the unreadable date \"" + text +
                       "\"; treating it as long ago");
    return engine::DateTime::MinValue();
}

bool GameData::ReducesMotion() const {
    if (reduceMotion == 0 || reduceMotion == 1) return reduceMotion == 1;
    return engine::Application::prefersReducedMotion().value_or(false);
}

bool GameData::operator==(const GameData& o) const { return ToJsonText() == o.ToJsonText(); }
