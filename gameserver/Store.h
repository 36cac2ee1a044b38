#pragma once
// The game server's storage: players, rankings, withdrawals, ranking rewards and session tokens,
// in SQLite or PostgreSQL through one connection of the pool (Db.h). Every change that a
// request makes is one statement or one transaction, so requests served side by side, by one
// process or several, never undo each other's changes. Throws db::Error.
//
// Adding an operation: a db::Statement in Store.cpp (both dialects) and a method here that runs it.
#include <optional>
#include <string>
#include <vector>

#include "Db.h"

namespace gameserver {

struct Player {
    int id = 0;
    std::string packagename;
    std::string channel;
    int version = 0;
    std::string openid;
    std::optional<std::string> nickname;  // none until the game uploads one
    std::string avatarurl;
    int loginday = 0;
    int continuousloginday = 0;
    int videonum = 0;
    int totalcash = 0;
    int totalpay = 0;
    int maxlevel = 0;
    std::vector<int> withdrawn;  // per withdrawal tier: 1 once paid
    std::string lastLoginDay;    // "yyyy-mm-dd", the server's local date
    bool tokenIssued = false;    // a session token was ever given to this player
};

struct RankRow {
    int playerid = 0;
    std::optional<std::string> nickname;
    std::string avatarurl;
    int rankIndex = 0;  // 1 = first place
    int value = 0;
};

struct WithdrawRow {
    int orderid = 0;
    int status = 0;
    std::string type;
    int cash = 0;
    int degree = 0;
    std::string insertTime;
};

struct RankReward {
    int id = 0;
    int playerid = 0;
    std::string rankName;
    int rankIndex = 0;
    int rankValue = 0;
    int cash = 0;
    std::string recordDate;
    std::string validDay;
    bool claimed = false;
};

struct RankWithdrawRow {
    int orderid = 0;
    int status = 0;
    std::string rankName;
    int rankIndex = 0;
    int cash = 0;
    std::string recordDate;
    std::string insertTime;
};

class Store {
public:
    explicit Store(db::Connection& c) : c_(c) {}
    db::Connection& connection() { return c_; }

    int CreatePlayer(const std::string& packagename, const std::string& channel, int version);
    // `forUpdate`: inside a transaction, the row stays locked until it ends.
    std::optional<Player> GetPlayer(int id, bool forUpdate = false);
    // Counts a login on `today` (a new day adds a login day; the day after the last one extends
    // the run of days) and stores the game's version when given.
    void CountLogin(int id, const std::string& today, const std::string& yesterday, std::optional<int> version);
    bool AddVideo(int id, int cash);  // false: no such player
    // Sets what the player may set: the name and picture when given, the level when higher.
    void UpdateProfile(int id, const std::optional<std::string>& nickname, const std::optional<std::string>& avatarurl,
                       std::optional<int> maxlevel);
    // False when another player holds the open id.
    bool SetOpenId(int id, const std::string& openid);
    // Another player (not `exceptId`) that is bound to `openid`.
    std::optional<int> FindPlayerByOpenId(const std::string& openid, int exceptId);
    // The balance after a payment (inside the withdrawal's transaction).
    void SavePayment(int id, int totalcash, int totalpay, const std::vector<int>& withdrawn);
    int AddToTotalPay(int id, int cash);
    int PlayerCount();

    // Rankings: a value per player, ranking and period ("" for rankings that never end).
    void SetRankValue(int playerid, const std::string& rankName, const std::string& period, int value);
    std::vector<RankRow> RankList(const std::string& rankName, const std::string& period, int beginIndex, int length);
    std::optional<RankRow> RankOf(int playerid, const std::string& rankName, const std::string& period);

    int AddWithdrawal(int playerid, int degree, const std::string& type, int cash, int status);
    std::vector<WithdrawRow> Withdrawals(int playerid);

    int AddRankReward(const RankReward& r);
    std::vector<RankReward> RankRewards(int playerid);
    std::optional<RankReward> FindRankReward(int playerid, const std::string& rankName, const std::string& recordDate);
    // Marks an unclaimed reward claimed; false when it was claimed already.
    bool ClaimRankReward(int id);
    int AddRankWithdrawal(int playerid, int rewardId, const RankWithdrawRow& r);
    std::vector<RankWithdrawRow> RankWithdrawals(int playerid);

    // Session tokens, kept as digests.
    struct Session {
        int playerid = 0;
        long long expires = 0;  // seconds since 1970
    };
    std::optional<Session> FindSession(const std::string& digest);
    // Stores a new token for the player and marks the player as holding one. The token it renews
    // (`replaces`) stays as the device's token before: expired, but good for one more renewing
    // login (a lost login answer must not lose the player). The token before that one goes, and
    // so does the token `replaces` was renewed into earlier (that answer was lost: nobody holds
    // it). Inside the caller's transaction.
    void SaveSession(int playerid, const std::string& digest, long long expires, const std::optional<std::string>& replaces);

    static std::string Now();    // "yyyy/MM/dd HH:mm:ss", local time
    static std::string Today();  // "yyyy-mm-dd"
    static std::string Yesterday();
    static std::string WeekStart();  // the date of this week's Monday

private:
    db::Connection& c_;
};

}  // namespace gameserver
