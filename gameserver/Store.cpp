#include "Store.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <utility>

namespace gameserver {
namespace {

// One prepared statement; parameters are bound by position (1-based), never spliced into the text.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "gameserver: cannot prepare statement: %s\n", sqlite3_errmsg(db));
            s_ = nullptr;
        }
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    explicit operator bool() const { return s_ != nullptr; }
    Stmt& Bind(int i, int v) {
        if (s_) sqlite3_bind_int(s_, i, v);
        return *this;
    }
    Stmt& Bind(int i, const std::string& v) {
        if (s_) sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& BindOptional(int i, const std::optional<std::string>& v) {
        if (!s_) return *this;
        if (v)
            Bind(i, *v);
        else
            sqlite3_bind_null(s_, i);
        return *this;
    }
    // True while a row is available.
    bool Step() { return s_ && sqlite3_step(s_) == SQLITE_ROW; }
    bool Run() {
        if (!s_) return false;
        int rc = sqlite3_step(s_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    int Int(int col) const { return sqlite3_column_int(s_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    std::string Text(int col) const {
        const unsigned char* t = sqlite3_column_text(s_, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s_, col)))
                 : std::string();
    }
    std::optional<std::string> OptionalText(int col) const {
        if (IsNull(col)) return std::nullopt;
        return Text(col);
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

std::string JoinInts(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

std::vector<int> SplitInts(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(std::atoi(part.c_str()));
    return out;
}

std::string FormatLocal(std::time_t t, const char* fmt) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  created TEXT NOT NULL,
  packagename TEXT NOT NULL DEFAULT '',
  channel TEXT NOT NULL DEFAULT '',
  version INTEGER NOT NULL DEFAULT 0,
  openid TEXT NOT NULL DEFAULT '',
  nickname TEXT,
  avatarurl TEXT NOT NULL DEFAULT '',
  loginday INTEGER NOT NULL DEFAULT 0,
  continuousloginday INTEGER NOT NULL DEFAULT 0,
  videonum INTEGER NOT NULL DEFAULT 0,
  totalcash INTEGER NOT NULL DEFAULT 0,
  totalpay INTEGER NOT NULL DEFAULT 0,
  maxlevel INTEGER NOT NULL DEFAULT 0,
  withdrawn TEXT NOT NULL DEFAULT '',
  last_login_day TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS ranks (
  playerid INTEGER NOT NULL,
  rank_name TEXT NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (playerid, rank_name)
);
CREATE TABLE IF NOT EXISTS withdrawals (
  orderid INTEGER PRIMARY KEY AUTOINCREMENT,
  playerid INTEGER NOT NULL,
  degree INTEGER NOT NULL,
  type TEXT NOT NULL,
  cash INTEGER NOT NULL,
  status INTEGER NOT NULL,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS rank_rewards (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  playerid INTEGER NOT NULL,
  rank_name TEXT NOT NULL,
  rank_index INTEGER NOT NULL,
  rank_value INTEGER NOT NULL,
  cash INTEGER NOT NULL,
  record_date TEXT NOT NULL,
  valid_day TEXT NOT NULL,
  claimed INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS rank_withdrawals (
  orderid INTEGER PRIMARY KEY AUTOINCREMENT,
  playerid INTEGER NOT NULL,
  rank_name TEXT NOT NULL,
  rank_index INTEGER NOT NULL,
  cash INTEGER NOT NULL,
  record_date TEXT NOT NULL,
  insert_time TEXT NOT NULL,
  status INTEGER NOT NULL
);
)SQL";

const char* kPlayerColumns =
    "id, packagename, channel, version, openid, nickname, avatarurl, loginday, continuousloginday, "
    "videonum, totalcash, totalpay, maxlevel, withdrawn, last_login_day";

}  // namespace

Store::Store(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec(kSchema)) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

Store::~Store() { sqlite3_close(db_); }

bool Store::Exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        error_ = msg ? msg : "sqlite error";
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Store::Begin() { return Exec("BEGIN IMMEDIATE;"); }
bool Store::Commit() { return Exec("COMMIT;"); }
void Store::Rollback() { Exec("ROLLBACK;"); }

std::string Store::Now() { return FormatLocal(std::time(nullptr), "%Y/%m/%d %H:%M:%S"); }
std::string Store::Today() { return FormatLocal(std::time(nullptr), "%Y-%m-%d"); }
std::string Store::Yesterday() { return FormatLocal(std::time(nullptr) - 24 * 3600, "%Y-%m-%d"); }

int Store::CreatePlayer(const std::string& packagename, const std::string& channel, int version) {
    Stmt s(db_, "INSERT INTO players (created, packagename, channel, version) VALUES (?, ?, ?, ?)");
    s.Bind(1, Now()).Bind(2, packagename).Bind(3, channel).Bind(4, version);
    if (!s.Run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

std::optional<Player> Store::GetPlayer(int id) {
    std::string sql = std::string("SELECT ") + kPlayerColumns + " FROM players WHERE id = ?";
    Stmt s(db_, sql.c_str());
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    Player p;
    p.id = s.Int(0);
    p.packagename = s.Text(1);
    p.channel = s.Text(2);
    p.version = s.Int(3);
    p.openid = s.Text(4);
    p.nickname = s.OptionalText(5);
    p.avatarurl = s.Text(6);
    p.loginday = s.Int(7);
    p.continuousloginday = s.Int(8);
    p.videonum = s.Int(9);
    p.totalcash = s.Int(10);
    p.totalpay = s.Int(11);
    p.maxlevel = s.Int(12);
    p.withdrawn = SplitInts(s.Text(13));
    p.lastLoginDay = s.Text(14);
    return p;
}

bool Store::SavePlayer(const Player& p) {
    Stmt s(db_,
           "UPDATE players SET packagename = ?, channel = ?, version = ?, openid = ?, nickname = ?, avatarurl = ?, "
           "loginday = ?, continuousloginday = ?, videonum = ?, totalcash = ?, totalpay = ?, maxlevel = ?, "
           "withdrawn = ?, last_login_day = ? WHERE id = ?");
    s.Bind(1, p.packagename).Bind(2, p.channel).Bind(3, p.version).Bind(4, p.openid).BindOptional(5, p.nickname);
    s.Bind(6, p.avatarurl).Bind(7, p.loginday).Bind(8, p.continuousloginday).Bind(9, p.videonum);
    s.Bind(10, p.totalcash).Bind(11, p.totalpay).Bind(12, p.maxlevel).Bind(13, JoinInts(p.withdrawn));
    s.Bind(14, p.lastLoginDay).Bind(15, p.id);
    return s.Run();
}

std::optional<int> Store::FindPlayerByOpenId(const std::string& openid, int exceptId) {
    Stmt s(db_, "SELECT id FROM players WHERE openid = ? AND id <> ? ORDER BY id LIMIT 1");
    s.Bind(1, openid).Bind(2, exceptId);
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

int Store::PlayerCount() {
    Stmt s(db_, "SELECT COUNT(*) FROM players");
    return s.Step() ? s.Int(0) : 0;
}

bool Store::SetRankValue(int playerid, const std::string& rankName, int value) {
    Stmt s(db_,
           "INSERT INTO ranks (playerid, rank_name, value) VALUES (?, ?, ?) "
           "ON CONFLICT(playerid, rank_name) DO UPDATE SET value = excluded.value");
    s.Bind(1, playerid).Bind(2, rankName).Bind(3, value);
    return s.Run();
}

std::vector<RankRow> Store::RankList(const std::string& rankName, int beginIndex, int length) {
    std::vector<RankRow> out;
    if (beginIndex < 1 || length <= 0) return out;
    Stmt s(db_,
           "SELECT r.playerid, p.nickname, p.avatarurl, r.value FROM ranks r JOIN players p ON p.id = r.playerid "
           "WHERE r.rank_name = ? ORDER BY r.value DESC, r.playerid ASC LIMIT ? OFFSET ?");
    s.Bind(1, rankName).Bind(2, length).Bind(3, beginIndex - 1);
    int index = beginIndex;
    while (s.Step()) {
        RankRow row;
        row.playerid = s.Int(0);
        row.nickname = s.OptionalText(1);
        row.avatarurl = s.Text(2);
        row.value = s.Int(3);
        row.rankIndex = index++;
        out.push_back(std::move(row));
    }
    return out;
}

std::optional<RankRow> Store::RankOf(int playerid, const std::string& rankName) {
    Stmt s(db_,
           "SELECT r.value, p.nickname, p.avatarurl, "
           "(SELECT COUNT(*) FROM ranks o WHERE o.rank_name = r.rank_name AND "
           "(o.value > r.value OR (o.value = r.value AND o.playerid < r.playerid))) "
           "FROM ranks r JOIN players p ON p.id = r.playerid WHERE r.playerid = ? AND r.rank_name = ?");
    s.Bind(1, playerid).Bind(2, rankName);
    if (!s.Step()) return std::nullopt;
    RankRow row;
    row.playerid = playerid;
    row.value = s.Int(0);
    row.nickname = s.OptionalText(1);
    row.avatarurl = s.Text(2);
    row.rankIndex = s.Int(3) + 1;
    return row;
}

int Store::AddWithdrawal(int playerid, int degree, const std::string& type, int cash, int status) {
    Stmt s(db_, "INSERT INTO withdrawals (playerid, degree, type, cash, status, insert_time) VALUES (?, ?, ?, ?, ?, ?)");
    s.Bind(1, playerid).Bind(2, degree).Bind(3, type).Bind(4, cash).Bind(5, status).Bind(6, Now());
    if (!s.Run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

std::vector<WithdrawRow> Store::Withdrawals(int playerid) {
    std::vector<WithdrawRow> out;
    Stmt s(db_, "SELECT orderid, status, type, cash, degree, insert_time FROM withdrawals WHERE playerid = ? ORDER BY orderid");
    s.Bind(1, playerid);
    while (s.Step()) out.push_back({s.Int(0), s.Int(1), s.Text(2), s.Int(3), s.Int(4), s.Text(5)});
    return out;
}

int Store::AddRankReward(const RankReward& r) {
    Stmt s(db_,
           "INSERT INTO rank_rewards (playerid, rank_name, rank_index, rank_value, cash, record_date, valid_day, claimed) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, r.playerid).Bind(2, r.rankName).Bind(3, r.rankIndex).Bind(4, r.rankValue).Bind(5, r.cash);
    s.Bind(6, r.recordDate).Bind(7, r.validDay).Bind(8, r.claimed ? 1 : 0);
    if (!s.Run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

std::vector<RankReward> Store::RankRewards(int playerid) {
    std::vector<RankReward> out;
    Stmt s(db_,
           "SELECT id, playerid, rank_name, rank_index, rank_value, cash, record_date, valid_day, claimed "
           "FROM rank_rewards WHERE playerid = ? ORDER BY id");
    s.Bind(1, playerid);
    while (s.Step())
        out.push_back({s.Int(0), s.Int(1), s.Text(2), s.Int(3), s.Int(4), s.Int(5), s.Text(6), s.Text(7), s.Int(8) != 0});
    return out;
}

std::optional<RankReward> Store::FindRankReward(int playerid, const std::string& rankName, const std::string& recordDate) {
    Stmt s(db_,
           "SELECT id, playerid, rank_name, rank_index, rank_value, cash, record_date, valid_day, claimed "
           "FROM rank_rewards WHERE playerid = ? AND rank_name = ? AND record_date = ? ORDER BY id LIMIT 1");
    s.Bind(1, playerid).Bind(2, rankName).Bind(3, recordDate);
    if (!s.Step()) return std::nullopt;
    return RankReward{s.Int(0), s.Int(1), s.Text(2), s.Int(3), s.Int(4), s.Int(5), s.Text(6), s.Text(7), s.Int(8) != 0};
}

bool Store::MarkRankRewardClaimed(int id) {
    Stmt s(db_, "UPDATE rank_rewards SET claimed = 1 WHERE id = ?");
    s.Bind(1, id);
    return s.Run();
}

int Store::AddRankWithdrawal(int playerid, const RankWithdrawRow& r) {
    Stmt s(db_,
           "INSERT INTO rank_withdrawals (playerid, rank_name, rank_index, cash, record_date, insert_time, status) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, playerid).Bind(2, r.rankName).Bind(3, r.rankIndex).Bind(4, r.cash).Bind(5, r.recordDate);
    s.Bind(6, Now()).Bind(7, r.status);
    if (!s.Run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

std::vector<RankWithdrawRow> Store::RankWithdrawals(int playerid) {
    std::vector<RankWithdrawRow> out;
    Stmt s(db_,
           "SELECT orderid, status, rank_name, rank_index, cash, record_date, insert_time FROM rank_withdrawals "
           "WHERE playerid = ? ORDER BY orderid");
    s.Bind(1, playerid);
    while (s.Step()) out.push_back({s.Int(0), s.Int(1), s.Text(2), s.Int(3), s.Int(4), s.Text(5), s.Text(6)});
    return out;
}

}  // namespace gameserver
