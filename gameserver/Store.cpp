/*
 * Runs the game server's storage operations as SQL on the connection the caller hands in, and
 * turns the rows into plain structs. The statements are constants, since the SQLite connection
 * caches prepared ones by address; methods pass the values in the order $1, $2 and so on, and read
 * cells by position. Sums, login days and claims are worked out inside a single UPDATE, so
 * requests side by side do not overwrite each other. No method opens a transaction: a locked
 * GetPlayer followed by SavePayment, and the steps of SaveSession, need the caller's.
 */
#include "Store.h"

#include <ctime>
#include <sstream>
#include <utility>

namespace gameserver {
namespace {

using db::Statement;
using db::Value;
using I = std::int64_t;

// The stored form of the withdrawal tiers: {1, 0, 1} becomes "1,0,1", and an empty list becomes
// "".
std::string JoinInts(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

// Reverses JoinInts. Empty parts are skipped, so "" gives an empty list and not a single 0; the
// place in the list is the tier, so a skipped part would move the later ones down.
std::vector<int> SplitInts(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(std::atoi(part.c_str()));
    return out;
}

// Uses localtime_r because plain localtime shares one buffer between threads. The result must fit
// in 64 bytes with its end; the longest format used here makes 19 characters.
std::string FormatLocal(std::time_t t, const char* fmt) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

// GetPlayer reads these by position, from id at 0 to token_issued at 15; a new column goes at the
// end, or the numbers there must move with it.
#define TS_PLAYER_COLUMNS                                                                                      \
    "id, packagename, channel, version, openid, nickname, avatarurl, loginday, continuousloginday, videonum, " \
    "totalcash, totalpay, maxlevel, withdrawn, last_login_day, token_issued"

const Statement kPlayerCreate{
    "player_create", "INSERT INTO players (created, packagename, channel, version) VALUES ($1, $2, $3, $4) RETURNING id"};
const Statement kPlayerGet{"player_get", "SELECT " TS_PLAYER_COLUMNS " FROM players WHERE id = $1"};
// The second text is PostgreSQL's, where FOR UPDATE locks the row. SQLite has no row locks; there
// a transaction begun for writing keeps other writers out.
const Statement kPlayerLock{"player_lock", "SELECT " TS_PLAYER_COLUMNS " FROM players WHERE id = $1",
                            "SELECT " TS_PLAYER_COLUMNS " FROM players WHERE id = $1 FOR UPDATE"};
// $2 is today and $3 yesterday. With a run of 4 days, a second login today keeps 4, a last login
// yesterday makes it 5, and an older one starts again at 1. The right-hand sides all see the row
// as it was before the update, so setting last_login_day in the same statement does not disturb
// the cases.
const Statement kCountLogin{"player_count_login",
                            "UPDATE players SET "
                            "loginday = loginday + CASE WHEN last_login_day = $2 THEN 0 ELSE 1 END, "
                            "continuousloginday = CASE WHEN last_login_day = $2 THEN continuousloginday "
                            "WHEN last_login_day = $3 THEN continuousloginday + 1 ELSE 1 END, "
                            "last_login_day = $2, version = COALESCE($4, version) WHERE id = $1"};
const Statement kAddVideo{"player_add_video",
                          "UPDATE players SET videonum = videonum + 1, totalcash = totalcash + $2 WHERE id = $1"};
// A null leaves its column alone: COALESCE falls back to the old text, and a comparison with a
// null $4 is not true, so ELSE keeps maxlevel. At level 12, sending 9 keeps 12 and sending 15
// stores 15.
const Statement kUpdateProfile{"player_update_profile",
                               "UPDATE players SET nickname = COALESCE($2, nickname), avatarurl = COALESCE($3, avatarurl), "
                               "maxlevel = CASE WHEN $4 > maxlevel THEN $4 ELSE maxlevel END WHERE id = $1"};
const Statement kSetOpenId{"player_set_openid", "UPDATE players SET openid = $2 WHERE id = $1"};
const Statement kFindByOpenId{"player_find_openid", "SELECT id FROM players WHERE openid = $1 AND id <> $2 ORDER BY id LIMIT 1"};
// Writes finished totals, not differences, so the values must come from a row that has stayed
// locked since it was read; otherwise a video counted in between would be lost.
const Statement kSavePayment{"player_save_payment",
                             "UPDATE players SET totalcash = $2, totalpay = $3, withdrawn = $4 WHERE id = $1"};
const Statement kAddToTotalPay{"player_add_totalpay",
                               "UPDATE players SET totalpay = totalpay + $2 WHERE id = $1 RETURNING totalpay"};
const Statement kPlayerCount{"player_count", "SELECT COUNT(*) FROM players"};

// One row per player, ranking and period. A new value replaces the old one even when it is lower;
// keeping the best is up to the caller.
const Statement kSetRank{"rank_set",
                         "INSERT INTO ranks (rank_name, period, playerid, value) VALUES ($1, $2, $3, $4) "
                         "ON CONFLICT (rank_name, period, playerid) DO UPDATE SET value = excluded.value"};
// Both read the ranking's index (rank_name, period, value DESC, playerid) in its own order.
const Statement kRankList{"rank_list",
                          "SELECT r.playerid, p.nickname, p.avatarurl, r.value FROM ranks r JOIN players p ON p.id = r.playerid "
                          "WHERE r.rank_name = $1 AND r.period = $2 ORDER BY r.value DESC, r.playerid ASC LIMIT $3 OFFSET $4"};
// The last column counts those placed ahead: higher values, plus equal values with a smaller
// player id, the same order as rank_list. With player 3 at 50 and players 5 and 9 at 40, player 9
// gets 1 + 1 = 2, and RankOf makes that third place.
const Statement kRankOf{"rank_of",
                        "SELECT r.value, p.nickname, p.avatarurl, "
                        "(SELECT COUNT(*) FROM ranks a WHERE a.rank_name = $1 AND a.period = $2 AND a.value > r.value) + "
                        "(SELECT COUNT(*) FROM ranks b WHERE b.rank_name = $1 AND b.period = $2 AND b.value = r.value "
                        "AND b.playerid < r.playerid) "
                        "FROM ranks r JOIN players p ON p.id = r.playerid "
                        "WHERE r.rank_name = $1 AND r.period = $2 AND r.playerid = $3"};

const Statement kAddWithdrawal{"withdrawal_add",
                               "INSERT INTO withdrawals (playerid, degree, type, cash, status, insert_time) "
                               "VALUES ($1, $2, $3, $4, $5, $6) RETURNING orderid"};
const Statement kWithdrawals{
    "withdrawal_list",
    "SELECT orderid, status, type, cash, degree, insert_time FROM withdrawals WHERE playerid = $1 ORDER BY orderid"};

// In the order of RankReward's fields, which RewardOf fills by position.
#define TS_REWARD_COLUMNS "id, playerid, rank_name, rank_index, rank_value, cash, record_date, valid_day, claimed"
const Statement kAddRankReward{
    "reward_add",
    "INSERT INTO rank_rewards (playerid, rank_name, rank_index, rank_value, cash, record_date, valid_day, "
    "claimed) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id"};
const Statement kRankRewards{"reward_list", "SELECT " TS_REWARD_COLUMNS " FROM rank_rewards WHERE playerid = $1 ORDER BY id"};
const Statement kFindRankReward{
    "reward_find", "SELECT " TS_REWARD_COLUMNS
                   " FROM rank_rewards WHERE playerid = $1 AND rank_name = $2 AND record_date = $3 ORDER BY id LIMIT 1"};
// The test on claimed is part of the write, so of two claims at the same moment one changes the
// row and the other changes none.
const Statement kClaimReward{"reward_claim", "UPDATE rank_rewards SET claimed = 1 WHERE id = $1 AND claimed = 0"};
const Statement kAddRankWithdrawal{
    "reward_withdrawal_add",
    "INSERT INTO rank_withdrawals (playerid, rank_name, rank_index, cash, record_date, insert_time, "
    "status, reward_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING orderid"};
const Statement kRankWithdrawals{
    "reward_withdrawal_list",
    "SELECT orderid, status, rank_name, rank_index, cash, record_date, insert_time FROM rank_withdrawals "
    "WHERE playerid = $1 ORDER BY orderid"};

const Statement kFindSession{"session_find", "SELECT playerid, expires FROM sessions WHERE digest = $1"};
// A renewing login keeps the token it renews as that device's token before: expired (no upload
// takes it) but good for one more renewing login, should the answer with the new token be lost
// on its way. So a device has at most two sessions: its token and the one before.
const Statement kDropLostSession{"session_drop_lost",
                                 "DELETE FROM sessions WHERE digest = (SELECT replaced_by FROM sessions WHERE digest = $1)"};
// Finds the token before by its link: the row whose replaced_by names the token now being renewed.
const Statement kDropOlderSession{"session_drop_older", "DELETE FROM sessions WHERE replaced_by = $1"};
// An expiry of 0 lies in the past at any time, while the row itself stays to be found by one more
// renewing login.
const Statement kRetireSession{"session_retire", "UPDATE sessions SET expires = 0, replaced_by = $2 WHERE digest = $1"};
const Statement kInsertSession{"session_insert", "INSERT INTO sessions (digest, playerid, expires) VALUES ($1, $2, $3)"};
const Statement kMarkIssued{"session_mark_player", "UPDATE players SET token_issued = 1 WHERE id = $1 AND token_issued = 0"};

RankReward RewardOf(const db::Row& r) {
    return RankReward{r.Int(0), r.Int(1), r.Text(2), r.Int(3), r.Int(4), r.Int(5), r.Text(6), r.Text(7), r.Int(8) != 0};
}

// Gives 0 when no row came back, as with an UPDATE ... RETURNING that matched no player.
int FirstInt(const db::Result& r) { return r.rows.empty() ? 0 : r.rows[0].Int(0); }

}  // namespace

int Store::CreatePlayer(const std::string& packagename, const std::string& channel, int version) {
    return FirstInt(c_.Run(kPlayerCreate, {Now(), packagename, channel, I{version}}));
}

// The lock lasts only as long as the transaction around it, so `forUpdate` without one protects
// nothing after this call.
std::optional<Player> Store::GetPlayer(int id, bool forUpdate) {
    auto res = c_.Run(forUpdate ? kPlayerLock : kPlayerGet, {I{id}});
    if (res.rows.empty()) return std::nullopt;
    const db::Row& r = res.rows[0];
    Player p;
    p.id = r.Int(0);
    p.packagename = r.Text(1);
    p.channel = r.Text(2);
    p.version = r.Int(3);
    p.openid = r.Text(4);
    // Keeps a nickname that was never set apart from an empty one.
    p.nickname = r.OptText(5);
    p.avatarurl = r.Text(6);
    p.loginday = r.Int(7);
    p.continuousloginday = r.Int(8);
    p.videonum = r.Int(9);
    p.totalcash = r.Int(10);
    p.totalpay = r.Int(11);
    p.maxlevel = r.Int(12);
    p.withdrawn = SplitInts(r.Text(13));
    p.lastLoginDay = r.Text(14);
    p.tokenIssued = r.Int(15) != 0;
    return p;
}

void Store::CountLogin(int id, const std::string& today, const std::string& yesterday, std::optional<int> version) {
    c_.Run(kCountLogin, {I{id}, today, yesterday, db::Opt(version)});
}

// The row count tells whether the player exists, without a separate read.
bool Store::AddVideo(int id, int cash) { return c_.Run(kAddVideo, {I{id}, I{cash}}).affected == 1; }

void Store::UpdateProfile(int id, const std::optional<std::string>& nickname, const std::optional<std::string>& avatarurl,
                          std::optional<int> maxlevel) {
    c_.Run(kUpdateProfile, {I{id}, db::Opt(nickname), db::Opt(avatarurl), db::Opt(maxlevel)});
}

// Leaves the decision to the database's unique constraint: looking first and writing afterwards
// would let two players take the same id in between. Errors of other kinds go on to the caller.
bool Store::SetOpenId(int id, const std::string& openid) {
    try {
        c_.Run(kSetOpenId, {I{id}, openid});
        return true;
    } catch (const db::Error& e) {
        if (e.code == db::Error::Code::Unique) return false;
        throw;
    }
}

std::optional<int> Store::FindPlayerByOpenId(const std::string& openid, int exceptId) {
    auto res = c_.Run(kFindByOpenId, {openid, I{exceptId}});
    if (res.rows.empty()) return std::nullopt;
    return res.rows[0].Int(0);
}

void Store::SavePayment(int id, int totalcash, int totalpay, const std::vector<int>& withdrawn) {
    c_.Run(kSavePayment, {I{id}, I{totalcash}, I{totalpay}, JoinInts(withdrawn)});
}

// Returns the new total from the same statement, so it includes this payment even when others run
// at the same time.
int Store::AddToTotalPay(int id, int cash) { return FirstInt(c_.Run(kAddToTotalPay, {I{id}, I{cash}})); }

int Store::PlayerCount() { return FirstInt(c_.Run(kPlayerCount)); }

void Store::SetRankValue(int playerid, const std::string& rankName, const std::string& period, int value) {
    c_.Run(kSetRank, {rankName, period, I{playerid}, I{value}});
}

// Places count from 1: beginIndex 11 with length 10 skips 10 rows and returns places 11 to 20, or
// fewer at the end of the ranking.
std::vector<RankRow> Store::RankList(const std::string& rankName, const std::string& period, int beginIndex, int length) {
    std::vector<RankRow> out;
    // Stops a negative OFFSET or LIMIT from reaching the database; SQLite takes a negative LIMIT
    // as no limit at all.
    if (beginIndex < 1 || length <= 0) return out;
    auto res = c_.Run(kRankList, {rankName, period, I{length}, I{beginIndex - 1}});
    int index = beginIndex;
    for (const auto& r : res.rows) out.push_back(RankRow{r.Int(0), r.OptText(1), r.Text(2), index++, r.Int(3)});
    return out;
}

// None when the player has no value in this ranking and period.
std::optional<RankRow> Store::RankOf(int playerid, const std::string& rankName, const std::string& period) {
    auto res = c_.Run(kRankOf, {rankName, period, I{playerid}});
    if (res.rows.empty()) return std::nullopt;
    const db::Row& r = res.rows[0];
    return RankRow{playerid, r.OptText(1), r.Text(2), r.Int(3) + 1, r.Int(0)};
}

int Store::AddWithdrawal(int playerid, int degree, const std::string& type, int cash, int status) {
    return FirstInt(c_.Run(kAddWithdrawal, {I{playerid}, I{degree}, type, I{cash}, I{status}, Now()}));
}

std::vector<WithdrawRow> Store::Withdrawals(int playerid) {
    std::vector<WithdrawRow> out;
    // The Result lives until the loop ends, because the loop's reference to its `rows` member
    // extends the life of the whole temporary. The cells follow WithdrawRow's field order, so the
    // SELECT and the struct must change together.
    for (const auto& r : c_.Run(kWithdrawals, {I{playerid}}).rows)
        out.push_back({r.Int(0), r.Int(1), r.Text(2), r.Int(3), r.Int(4), r.Text(5)});
    return out;
}

// The id in `r` is not used; the database gives the row its number, which is returned.
int Store::AddRankReward(const RankReward& r) {
    return FirstInt(c_.Run(kAddRankReward, {I{r.playerid}, r.rankName, I{r.rankIndex}, I{r.rankValue}, I{r.cash}, r.recordDate,
                                            r.validDay, I{r.claimed ? 1 : 0}}));
}

std::vector<RankReward> Store::RankRewards(int playerid) {
    std::vector<RankReward> out;
    for (const auto& r : c_.Run(kRankRewards, {I{playerid}}).rows) out.push_back(RewardOf(r));
    return out;
}

std::optional<RankReward> Store::FindRankReward(int playerid, const std::string& rankName, const std::string& recordDate) {
    auto res = c_.Run(kFindRankReward, {I{playerid}, rankName, recordDate});
    if (res.rows.empty()) return std::nullopt;
    return RewardOf(res.rows[0]);
}

// True for just one caller per reward, so a payout that depends on it happens once.
bool Store::ClaimRankReward(int id) { return c_.Run(kClaimReward, {I{id}}).affected == 1; }

// `r.orderid` and `r.insertTime` are not used: the database numbers the order and the time is
// taken now. `rewardId` ties the order to the reward it pays.
int Store::AddRankWithdrawal(int playerid, int rewardId, const RankWithdrawRow& r) {
    return FirstInt(c_.Run(kAddRankWithdrawal,
                           {I{playerid}, r.rankName, I{r.rankIndex}, I{r.cash}, r.recordDate, Now(), I{r.status}, I{rewardId}}));
}

std::vector<RankWithdrawRow> Store::RankWithdrawals(int playerid) {
    std::vector<RankWithdrawRow> out;
    for (const auto& r : c_.Run(kRankWithdrawals, {I{playerid}}).rows)
        out.push_back({r.Int(0), r.Int(1), r.Text(2), r.Int(3), r.Int(4), r.Text(5), r.Text(6)});
    return out;
}

// Expired tokens are returned as well, with 0 for a retired one; the caller compares `expires` and
// decides what the token is still good for.
std::optional<Store::Session> Store::FindSession(const std::string& digest) {
    auto res = c_.Run(kFindSession, {digest});
    if (res.rows.empty()) return std::nullopt;
    return Session{res.rows[0].Int(0), static_cast<long long>(res.rows[0].Int64(1))};
}

// Say A was renewed into B. Renewing B into C deletes A, retires B with a link to C and adds C. If
// the answer with C is lost, the device sends B again and gets D: C is deleted through B's link, B
// is linked to D, and D is added. Without `replaces` the new token is simply added, and other
// sessions stay.
void Store::SaveSession(int playerid, const std::string& digest, long long expires, const std::optional<std::string>& replaces) {
    if (replaces) {
        // Renewed by the token before (the answer with the one after it never arrived): that
        // one goes; and the token before the renewed one is done with.
        c_.Run(kDropLostSession, {*replaces});
        c_.Run(kDropOlderSession, {*replaces});
        // Has to come after kDropLostSession, which reads the old link: once replaced_by is
        // overwritten, the lost token could no longer be found and would stay valid.
        c_.Run(kRetireSession, {*replaces, digest});
    }
    c_.Run(kInsertSession, {digest, I{playerid}, I{expires}});
    // Changes a row the first time only; on later logins the condition on token_issued matches
    // nothing.
    c_.Run(kMarkIssued, {I{playerid}});
}

std::string Store::Now() { return FormatLocal(std::time(nullptr), "%Y/%m/%d %H:%M:%S"); }
std::string Store::Today() { return FormatLocal(std::time(nullptr), "%Y-%m-%d"); }
std::string Store::Yesterday() { return FormatLocal(std::time(nullptr) - 24 * 3600, "%Y-%m-%d"); }

std::string Store::WeekStart() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_wday counts from Sunday as 0, so Monday goes back (1 + 6) % 7 = 0 days, Wednesday 2 and
    // Sunday 6. The day may drop to 0 or below near the start of a month; mktime carries that into
    // the month before.
    tm.tm_mday -= (tm.tm_wday + 6) % 7;  // back to Monday
    tm.tm_hour = 12;                     // clear of a daylight-saving change at midnight
    // Lets mktime work out whether summer time held on that Monday, which may differ from today.
    tm.tm_isdst = -1;
    const std::time_t monday = std::mktime(&tm);
    return FormatLocal(monday, "%Y-%m-%d");
}

}  // namespace gameserver
