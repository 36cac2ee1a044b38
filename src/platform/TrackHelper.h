#pragma once
// The game's analytics: one operation per event and per user property, with fixed JSON keys,
// sent through VektaFramework::TrackManager. The component also reports the end of every
// foreground period ("app_end" with its whole seconds of game time).
//
//   TrackHelper::Initialize();        // once at start-up
//   TrackHelper::GameStart();
//   TrackHelper::DiamondChange(30, "consume", "revival");
#include <cstdint>
#include <string>

#include "framework/core/Singleton.h"

class TrackHelper : public VektaFramework::SceneSingleton<TrackHelper> {
public:
    // Creates the object so that it hears pause, resume and quit.
    static void Initialize();

    // Events.
    static void Guide(std::int32_t guide_step);
    static void GameStart();
    static void GameOver(std::int32_t duration, std::int32_t score, std::int32_t combo, std::int32_t max_crush,
                         const std::string& grade, std::int32_t use_refresh, std::int32_t use_colour, std::int32_t step,
                         bool is_revival);
    static void Comment();
    static void CommentReward();
    static void DiamondChange(std::int32_t change_num, const std::string& add_or_consume, const std::string& situation);
    static void Buy(float amount, const std::string& item, bool is_double);
    static void ShopTrigger();
    static void PropRefresh(const std::string& situation, std::int32_t count);
    static void AdShow(const std::string& ad_type, const std::string& ad_situation);
    static void AdShowEnd(const std::string& ad_type, const std::string& ad_situation);
    static void AdClose(const std::string& ad_type);
    static void AdClick(const std::string& ad_type);
    static void AdLoadStart(const std::string& ad_type);
    static void AdLoadSuccess(const std::string& ad_type);
    static void AdLoadFail(const std::string& ad_type);
    static void AppEnd(std::int32_t duration);

    // User properties.
    static void TotalGames(std::int32_t total_games);
    static void Record(std::int32_t record);
    static void TotalVideo(std::int32_t total_video);
    static void Diamond(std::int32_t diamond);
    static void DiamondTotal(std::int32_t diamond_total);
    static void IsRemoveAd(bool is_removeAd);
    static void Pay(float pay);
    static void GtLatestTime(const std::string& gt_latest_time);
    static void GtFirstTime(const std::string& gt_first_time);
    static void Channel(const std::string& channel);
    static void ReportActivate(bool report_activate);
    static void ReportRetention(bool report_retention);
    static void InitialVersion(const std::string& initial_version);
    static void CurrentVersion(const std::string& current_version);
    static void CampaignId(const std::string& campaign_id);
    static void CampaignName(const std::string& campaign_name);
    static void AID(const std::string& AID);
    static void AIDName(const std::string& AID_name);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    float StartTime() const { return _startTime; }

protected:
    void OnStart() override;

private:
    void ReportPeriodEnd();
    float _startTime = 0;
};
