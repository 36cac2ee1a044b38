#include "engine/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    ::close(fd);
    return ok;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Parses and checks one copy; sets `why` when it cannot be used. A missing file is not damaged.
enum class CopyState { Missing, Good, Bad };
CopyState TryCopy(const std::string& path, const Storage::Accept& accept, std::string& why) {
    auto text = ReadWhole(path);
    if (!text) {
        if (IsFile(path)) {
            why = "cannot be read (" + Errno() + ")";
            return CopyState::Bad;
        }
        return CopyState::Missing;
    }
    if (text->empty()) {
        why = "is empty";
        return CopyState::Bad;
    }
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        why = "is not valid JSON (damaged or truncated)";
        return CopyState::Bad;
    }
    std::string error;
    if (accept && !accept(doc, error)) {
        why = error.empty() ? "does not fit the record" : error;
        return CopyState::Bad;
    }
    return CopyState::Good;
}

}  // namespace

std::string Storage::Directory() {
    const std::string& dir = Application::persistentDataPath();
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

std::string Storage::PathOf(const std::string& key) { return (fs::path(Directory()) / (key + ".json")).string(); }

std::string Storage::PreviousPathOf(const std::string& key) {
    return (fs::path(Directory()) / (key + ".prev.json")).string();
}

bool Storage::IsValidKey(const std::string& key) {
    if (key.empty() || key.size() > 128 || key[0] == '.') return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool Storage::Exists(const std::string& key) {
    if (!IsValidKey(key)) return false;
    return IsFile(PathOf(key)) || IsFile(PreviousPathOf(key));
}

// Writes `text` to `tmp` and flushes it to disk; on failure the temporary file is removed.
static bool WriteTemporary(const std::string& tmp, const std::string& text) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("save: cannot create " + tmp + " (" + Errno() + ")");
        return false;
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        Log::Error("save: cannot write " + tmp + " (" + Errno() + ")");
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    return true;
}

bool Storage::WriteFileAtomic(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    if (!WriteTemporary(tmp, text)) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("save: cannot replace " + path + " (" + Errno() + ")");
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(fs::path(path).parent_path().string());
    return true;
}

bool Storage::SaveText(const std::string& key, const std::string& text) {
    if (!IsValidKey(key)) {
        Log::Error("save: \"" + key + "\" is not a valid store key; nothing written");
        return false;
    }
    const std::string path = PathOf(key);
    const std::string prev = PreviousPathOf(key);
    const std::string tmp = path + ".tmp";

    if (!WriteTemporary(tmp, text)) return false;
    // Keep the record being replaced as the previous copy. Until the rename below the current
    // file is untouched, so a crash here still leaves the old record readable.
    if (IsFile(path)) {
        ::unlink(prev.c_str());
        if (::link(path.c_str(), prev.c_str()) != 0) {
            Log::Warning("save: cannot keep the previous copy of " + key + " (" + Errno() + ")");
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("save: cannot replace " + path + " (" + Errno() + ")");
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(Directory());
    return true;
}

bool Storage::SaveJson(const std::string& key, const nlohmann::ordered_json& doc) {
    return SaveText(key, doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::string Storage::MoveAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path p(path);
    std::string stem = p.filename().string();
    if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".json") == 0) stem.resize(stem.size() - 5);
    for (int n = 0; n < 1000; ++n) {
        std::string name = stem + ".damaged-" + stamp + (n ? "-" + std::to_string(n) : std::string()) + ".json";
        fs::path target = p.parent_path() / name;
        if (IsFile(target.string())) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {
            SyncDirectory(p.parent_path().string());
            return target.string();
        }
        return {};
    }
    return {};
}

Storage::LoadOutcome Storage::Load(const std::string& key, const Accept& accept) {
    if (!IsValidKey(key)) {
        Log::Error("load: \"" + key + "\" is not a valid store key");
        return LoadOutcome::Missing;
    }
    const std::string path = PathOf(key);
    const std::string prev = PreviousPathOf(key);
    bool damaged = false;

    std::string why;
    switch (TryCopy(path, accept, why)) {
        case CopyState::Good: return LoadOutcome::Loaded;
        case CopyState::Missing: break;
        case CopyState::Bad: {
            damaged = true;
            const std::string aside = MoveAside(path);
            Log::Error("load: saved record \"" + key + "\" (" + path + ") " + why + "; " +
                       (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside));
            break;
        }
    }
    why.clear();
    switch (TryCopy(prev, accept, why)) {
        case CopyState::Good:
            Log::Warning("load: \"" + key + "\" restored from the last good copy " + prev);
            return LoadOutcome::FromPrevious;
        case CopyState::Missing:
            if (damaged) Log::Error("load: no earlier copy of \"" + key + "\"; starting from the defaults");
            return damaged ? LoadOutcome::Damaged : LoadOutcome::Missing;
        case CopyState::Bad: {
            const std::string aside = MoveAside(prev);
            Log::Error("load: previous copy of \"" + key + "\" (" + prev + ") " + why + "; " +
                       (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside) +
                       "; starting from the defaults");
            return LoadOutcome::Damaged;
        }
    }
    return LoadOutcome::Damaged;
}

std::optional<std::string> Storage::ReadText(const std::string& key) {
    if (!IsValidKey(key)) return std::nullopt;
    return ReadWhole(PathOf(key));
}

bool Storage::Delete(const std::string& key) {
    if (!IsValidKey(key)) return false;
    const std::string path = PathOf(key);
    const std::string prev = PreviousPathOf(key);
    const bool had = IsFile(path) || IsFile(prev);
    ::unlink(path.c_str());
    ::unlink(prev.c_str());
    if (had) SyncDirectory(Directory());
    return had;
}

}  // namespace engine
