#pragma once
// Every report the plugin sends the game (the Android plugin, the page's host, the desktop's
// simulator of the plugin), in one table: its name on the wire (the object and the method the
// peer names, which stay as they are) and the typed value the game's code uses. A report is found
// here by its value, not by searching for a string; a handler switches over the values, so a
// report the table gains and no handler takes is a compile error (-Wswitch).
//
// The reports go through engine::PluginMessages: posted from any thread, delivered at the start
// of the next frame to the components of the object of the report's name (Component::OnMessage).
#include <optional>
#include <string>
#include <string_view>

namespace VektaFramework {

enum class PluginReport {
    // PlatformManager: the player's login and device data, purchases, withdrawals.
    Login,
    UpdateData,
    LaunchFromGameCenter,
    WithdrawSuccess,
    BillingSuccess,
    BillingFailed,
    BillingCancelled,
    // AdManager: the adverts' life (the argument names the advert type).
    AdLoadStart,
    AdLoadSuccess,
    AdLoadFailed,
    AdShow,
    AdShowEnd,
    AdClose,
    AdClick,
    // FbIgManager: the Instant Games host.
    GetLeaderboard,
    GetPlayerData,
    Pause,
};

struct PluginReportName {
    PluginReport report;
    const char* object;  // the receiving object's name
    const char* method;
};

inline constexpr PluginReportName kPluginReports[] = {
    {PluginReport::Login, "PlatformManager", "OnLogin"},
    {PluginReport::UpdateData, "PlatformManager", "OnUpdateData"},
    {PluginReport::LaunchFromGameCenter, "PlatformManager", "OnLaunchFromGameCenter"},
    {PluginReport::WithdrawSuccess, "PlatformManager", "OnWithdrawSuccess"},
    {PluginReport::BillingSuccess, "PlatformManager", "OnBillingSuccess"},
    {PluginReport::BillingFailed, "PlatformManager", "OnBillingFailed"},
    {PluginReport::BillingCancelled, "PlatformManager", "OnBillingCancelled"},
    {PluginReport::AdLoadStart, "AdManager", "OnAdLoadStart"},
    {PluginReport::AdLoadSuccess, "AdManager", "OnAdLoadSuccess"},
    {PluginReport::AdLoadFailed, "AdManager", "OnAdLoadFailed"},
    {PluginReport::AdShow, "AdManager", "OnAdShow"},
    {PluginReport::AdShowEnd, "AdManager", "OnAdShowEnd"},
    {PluginReport::AdClose, "AdManager", "OnAdClose"},
    {PluginReport::AdClick, "AdManager", "OnAdClick"},
    {PluginReport::GetLeaderboard, "FbIgManager", "OnGetLeaderboard"},
    {PluginReport::GetPlayerData, "FbIgManager", "OnGetPlayerData"},
    {PluginReport::Pause, "FbIgManager", "OnPause"},
};

// The report of that object and method; none for a name the table does not hold.
std::optional<PluginReport> FindPluginReport(std::string_view object, std::string_view method);
const PluginReportName& NameOf(PluginReport report);
// Queues the report with its argument (as the plugin would).
void PostPluginReport(PluginReport report, std::string argument);

}  // namespace VektaFramework
