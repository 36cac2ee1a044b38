#pragma once
// A process-wide current time that follows a web server's clock: about once per second the
// service reads the "Date" header of an HTTPS response and sets Now from it; when the network is
// unavailable it takes the device clock instead. Timed rewards read TimeManager::Now().
// Also static date helpers (week boundaries, remaining seconds, duration texts, time stamps).
#include <cstdint>
#include <string>

#include "engine/Coroutine.h"
#include "engine/DateTime.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

class TimeManager : public SceneSingleton<TimeManager> {
public:
    // Start-up hook, run once before the first scene: creates the service and sets Now.
    static void Initialize();
    // Sets Now to the device's local time.
    void Init() override;

    // The network-backed local time (the default value until the service is initialised).
    static engine::DateTime Now();
    static void SetNow(const engine::DateTime& now);
    static engine::DateTime Today() { return Now().Date(); }
    // The device's own local date.
    static engine::DateTime GetToday();

    static engine::DateTime GetMondayDate() { return GetMondayDate(Now()); }
    static engine::DateTime GetSundayDate() { return GetSundayDate(Now()); }
    static engine::DateTime GetMondayDate(const engine::DateTime& someDate);
    static engine::DateTime GetSundayDate(const engine::DateTime& someDate);

    // Whole seconds from Now to the moment written in `timeEndStr` (never below 0; an empty or
    // unreadable text gives 0).
    static int GetLeftTime(const std::string& timeEndStr);
    // "mm:ss" below an hour, else "hh:mm:ss".
    static std::string ConvertSecondsToHmsTimeString(long long s);
    // Always "hh:mm:ss" (hours not capped at 24).
    static std::string ConvertSecondsToHms(long long s);
    // Days, hours and minutes: "dd:hh:mm" with an empty param, "01d02h03m" with "d|h|m", or the
    // whole param as both separators.
    static std::string ConvertSecondsToDHM(long long s, const std::string& param);
    // Local time of `timestamp` milliseconds after 1970-01-01 00:00 UTC.
    static engine::DateTime GetTime(std::int64_t timestamp);
    // The same from decimal text; a text that is not a whole number gives MinValue (logged).
    static engine::DateTime GetTime(const std::string& timestamp);
    // Milliseconds since 1970-01-01 00:00 UTC by the device clock.
    static std::int64_t GetNowTimeStamp();

    // Reads a "Date" header value: the RFC 7231 form ("Sun, 06 Nov 1994 08:49:37 GMT"), the
    // numeric-offset form ("Sun, 06 Nov 1994 16:49:37 +0800"), else the general parser. The
    // result is local time. False when the text cannot be read.
    static bool ParseDateHeader(const std::string& text, engine::DateTime& out);

    // The time source (from ConstantSetting "TimeSourceUrl" unless set) and an extra trusted
    // certificate for it (tests with their own server).
    static std::string TimeSourceUrl();
    static void SetTimeSource(std::string url, std::string caFile = "");
    // Seconds of real time between two asks of the time source (1 unless set). Past a second,
    // Now follows the device's clock from the last answer until the next ask, instead of
    // standing still: the page asks its server once at start and then every few minutes.
    static void SetRefreshInterval(float seconds);

    // Completed refreshes since start (for checks).
    int refreshCount() const { return refreshCount_; }

protected:
    void OnStart() override;

private:
    engine::Co RefreshLoop();
    int refreshCount_ = 0;
};

}  // namespace VektaFramework
