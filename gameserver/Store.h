#pragma once
// The development server's storage: players, rankings, withdrawals and ranking rewards in one
// SQLite file. Every statement is prepared with bound parameters; no text from a request is ever
// spliced into SQL. Not thread-safe: the server serialises calls with its own mutex.
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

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
    // `path` is a file name, or ":memory:" for a store that lives as long as the object.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool ok() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    int CreatePlayer(const std::string& packagename, const std::string& channel, int version);
    std::optional<Player> GetPlayer(int id);
    bool SavePlayer(const Player& p);
    // Another player (not `exceptId`) that is bound to `openid`.
    std::optional<int> FindPlayerByOpenId(const std::string& openid, int exceptId);
    int PlayerCount();

    bool SetRankValue(int playerid, const std::string& rankName, int value);
    std::vector<RankRow> RankList(const std::string& rankName, int beginIndex, int length);
    std::optional<RankRow> RankOf(int playerid, const std::string& rankName);

    int AddWithdrawal(int playerid, int degree, const std::string& type, int cash, int status);
    std::vector<WithdrawRow> Withdrawals(int playerid);

    int AddRankReward(const RankReward& r);
    std::vector<RankReward> RankRewards(int playerid);
    std::optional<RankReward> FindRankReward(int playerid, const std::string& rankName, const std::string& recordDate);
    bool MarkRankRewardClaimed(int id);
    int AddRankWithdrawal(int playerid, const RankWithdrawRow& r);
    std::vector<RankWithdrawRow> RankWithdrawals(int playerid);

    bool Begin();
    bool Commit();
    void Rollback();

    static std::string Now();    // "yyyy/MM/dd HH:mm:ss", local time
    static std::string Today();  // "yyyy-mm-dd"
    static std::string Yesterday();

private:
    bool Exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace gameserver
