#include "Db.h"

#include <charconv>

namespace gameserver::db {

std::unique_ptr<Connection> OpenSqlite(const std::string& path);
std::unique_ptr<Connection> OpenPostgres(const std::string& url);

std::int64_t Row::Int64(size_t i) const {
    if (IsNull(i)) return 0;
    const std::string& s = *cells[i];
    std::int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool IsPostgresUrl(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Connection> Open(const std::string& target) {
    return IsPostgresUrl(target) ? OpenPostgres(target) : OpenSqlite(target);
}

std::string Describe(const std::string& target) {
    if (!IsPostgresUrl(target)) return target;
    // scheme://user:password@host... -> scheme://user@host...; a password given as a query
    // parameter is cut with everything after "?".
    std::string out = target.substr(0, target.find('?'));
    const size_t scheme = out.find("://") + 3;
    const size_t at = out.find('@', scheme);
    if (at != std::string::npos) {
        const size_t colon = out.find(':', scheme);
        if (colon != std::string::npos && colon < at) out.erase(colon, at - colon);
    }
    return out;
}

}  // namespace gameserver::db
