/*
 * Keeps the member names of requests and answers in one place, shared by the request builder and
 * the response handlers, so both sides spell them alike. The values are plain character pointers:
 * compare them with a std::string, as the handlers do with it.key(), because comparing two
 * pointers compares addresses and not texts.
 */
#pragma once
// Member names of the game-server protocol. Mind the irregular ones: "oldPlayerid",
// "insertTime", "rankIndex", and "withdrawalrecord" for kWithdrawRecord.
namespace Gxtech {

struct GxParamKey {
    static constexpr const char* kAction = "action";
    // Sent with each request's base members and read back from the login answer.
    static constexpr const char* kPlayerId = "playerid";
    // Read from the bind answer, where it names the player to switch to.
    static constexpr const char* kOldPlayerId = "oldPlayerid";
    static constexpr const char* kPackageName = "packagename";
    // Sent as a number without the dots, not as the version text.
    static constexpr const char* kVersion = "version";
    static constexpr const char* kChannel = "channel";
    static constexpr const char* kNickname = "nickname";
    static constexpr const char* kAvatarUrl = "avatarurl";
    // Redacted in GxJson.cpp spells out "openid" and "token" itself, so a change of either name
    // must be made there too or the value would appear in the log.
    static constexpr const char* kOpenId = "openid";
    static constexpr const char* kVideoNum = "videonum";
    static constexpr const char* kLoginDay = "loginday";
    static constexpr const char* kContinuousLoginDay = "continuousloginday";
    static constexpr const char* kTotalCash = "totalcash";
    static constexpr const char* kTotalPay = "totalpay";
    // Holds an object, whose "cash" list has one 0 or 1 per tier.
    static constexpr const char* kWithdrawRecord = "withdrawalrecord";
    static constexpr const char* kMaxLevel = "maxlevel";
    static constexpr const char* kRankIndex = "rankIndex";
    static constexpr const char* kRankValue = "rankValue";
    static constexpr const char* kValue = "value";
    // Looked up inside the "withdrawalrecord" object; the player's balance is "totalcash".
    static constexpr const char* kCash = "cash";
    static constexpr const char* kLoginDayLimit = "logindaylimit";
    static constexpr const char* kVideoNumLimit = "videonumlimit";
    static constexpr const char* kLevelLimit = "levellimit";
    static constexpr const char* kOrderId = "orderid";
    static constexpr const char* kStatus = "status";
    static constexpr const char* kInsertTime = "insertTime";
    static constexpr const char* kMine = "mine";
    // Its kind depends on the action: an object in the player data answer, a list in the
    // withdrawal record and rank reward answers.
    static constexpr const char* kData = "data";
    static constexpr const char* kDegree = "degree";
    static constexpr const char* kStartIndex = "startIndex";
    static constexpr const char* kEndIndex = "endIndex";
    static constexpr const char* kTitle = "title";
    static constexpr const char* kRankName = "rankName";
    static constexpr const char* kRecordDate = "recordDate";
    static constexpr const char* kValidDay = "validDay";
    static constexpr const char* kIsValid = "isValid";
    static constexpr const char* kLate = "late";
    static constexpr const char* kRealName = "realname";
    static constexpr const char* kAdId = "adid";
    static constexpr const char* kInfo = "info";
    static constexpr const char* kType = "type";
    static constexpr const char* kRankInfo = "rankInfo";
    static constexpr const char* kEvent = "event";
    static constexpr const char* kBeginIndex = "beginIndex";
    static constexpr const char* kLength = "length";
    // Used by both the ordinary and the rank withdrawal configuration answers.
    static constexpr const char* kWithdrawConfig = "withdrawConfig";
    static constexpr const char* kGameConfig = "gameConfig";
    // The player's session token: given by the login answer, sent back in every later request.
    static constexpr const char* kToken = "token";
    // A best's run record, beside "rankInfo".
    static constexpr const char* kRun = "run";
    // The day's board: its day number, seed (as decimal text) and colour set.
    static constexpr const char* kDay = "day";
    static constexpr const char* kSeed = "seed";
    static constexpr const char* kColorSet = "colorSet";
};

}  // namespace Gxtech
