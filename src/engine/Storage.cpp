/*
 * Stores records as files in the persistent data folder, with a current and a previous copy for
 * each key. A save writes and flushes a temporary file, keeps the current record under the
 * previous name, and only then renames the new file into place. A load tries the current copy,
 * then the previous one, and moves aside a copy it cannot use. Successful saves, deletions and
 * moves aside notify one shared listener, while write failures pass through a filter that logs
 * each target once until it recovers.
 */
#include "engine/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Call this before anything else that may set errno, such as the close and unlink of a failure
// path.
std::string Errno() { return std::strerror(errno); }

// The function-local static is built on first use, and SetOnWritten assigns through the returned
// reference.
std::function<void()>& OnWritten() {
    static std::function<void()> listener;
    return listener;
}

void Written() {
    if (OnWritten()) OnWritten()();
}

// One write may take only part of the text, so the pointer and the remainder advance together: 4
// of 10 bytes accepted leaves 6 for the next round. Empty text succeeds without a write.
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

// A rename changes the folder, so the folder itself must be flushed for the new name to survive a
// power loss. Callers ignore the result: a save does not fail over it.
bool SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    ::close(fd);
    return ok;
}

// Reads a regular file, never following a link and never waiting on a FIFO or a device. Sets
// `error` (and returns none) for anything but a missing file.
std::optional<std::string> ReadRegular(const std::string& path, size_t maxBytes, std::string& error) {
    // O_NOFOLLOW makes a link at the final name fail with ELOOP, and O_NONBLOCK lets the open of a
    // FIFO return instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ELOOP)
            error = "is a link, not a file";
        else if (errno != ENOENT)
            error = "cannot be read (" + Errno() + ")";
        // For a missing file `error` stays as the caller passed it, so it must start empty to tell
        // "missing" from "unreadable".
        return std::nullopt;
    }
    struct stat st {};
    // Checks the open descriptor rather than the path, so the answer holds for the very file that
    // is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    // Refuses an oversized file before memory is reserved for it; exactly maxBytes is still
    // accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot be read (" + Errno() + ")";
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {  // grew while being read
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

// Drops the reason, so its callers treat a missing file and an unreadable one alike.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::string error;
    return ReadRegular(path, kMaxRecordJsonBytes, error);
}

// A regular file, not a link to one.
bool IsFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Something (of any kind) under this name, links included.
bool Taken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Reports a failing write target once, and once when it works again.
void NoteWrite(const std::string& target, bool ok, const std::string& message) {
    // Remembers the state of each target for the whole run: three failures followed by a success
    // log one error and one recovery.
    static std::map<std::string, bool> failing;
    auto it = failing.find(target);
    const bool wasFailing = it != failing.end() && it->second;
    if (ok) {
        if (wasFailing) {
            Log::Info("save: " + target + " can be written again");
            it->second = false;
        }
        return;
    }
    if (!wasFailing) {
        Log::Error(message + " (reported once while it keeps failing)");
        failing[target] = true;
    }
}

// Parses and checks one copy; sets `why` when it cannot be used. A missing file is not damaged.
enum class CopyState { Missing, Good, Bad };
CopyState TryCopy(const std::string& path, const Storage::Accept& accept, std::string& why) {
    std::string error;
    auto text = ReadRegular(path, kMaxRecordJsonBytes, error);
    if (!text) {
        // An empty reason is how ReadRegular reports a missing file.
        if (!error.empty()) {
            why = error;
            return CopyState::Bad;
        }
        return CopyState::Missing;
    }
    // An empty file counts as damaged, not missing, so Load moves it aside and reports it.
    if (text->empty()) {
        why = "is empty";
        return CopyState::Bad;
    }
    auto parsed = ReadJson<nlohmann::json>(*text, kMaxRecordJsonBytes, &error);
    if (!parsed) {
        why = error == "is not valid JSON" ? "is not valid JSON (damaged or truncated)" : error;
        return CopyState::Bad;
    }
    const nlohmann::json& doc = *parsed;
    // Cleared so that a refusal without a reason gets the general wording below. Without an
    // `accept` function, any valid JSON passes.
    error.clear();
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
    // A failure here is not reported; it shows when a file in the folder cannot be opened.
    fs::create_directories(dir, ec);
    return dir;
}

// The key is joined as it stands, so the methods here check IsValidKey first; a key with a slash
// could point outside the folder.
std::string Storage::PathOf(const std::string& key) { return (fs::path(Directory()) / (key + ".json")).string(); }

std::string Storage::PreviousPathOf(const std::string& key) { return (fs::path(Directory()) / (key + ".prev.json")).string(); }

bool Storage::IsValidKey(const std::string& key) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files; the loop below leaves
    // no slash either.
    if (key.empty() || key.size() > 128 || key[0] == '.') return false;
    for (char c : key) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The previous copy alone is enough, because Load can restore from it.
bool Storage::Exists(const std::string& key) {
    if (!IsValidKey(key)) return false;
    return IsFile(PathOf(key)) || IsFile(PreviousPathOf(key));
}

// Writes `text` to a fresh `tmp` and flushes it to disk; on failure the temporary file is
// removed and `error` says why. Whatever was under the temporary name (a stale file, or a link
// planted there) is removed first, never written through.
static bool WriteTemporary(const std::string& tmp, const std::string& text, std::string& error) {
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "save: cannot create " + tmp + " (" + Errno() + ")";
        return false;
    }
    // The flush must succeed before the caller renames the file; otherwise the final name could
    // point to content that never reached the disk.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        error = "save: cannot write " + tmp + " (" + Errno() + ")";
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    return true;
}

// Readers see either the whole old file or the whole new one. Unlike SaveText, this keeps no
// previous copy.
bool Storage::WriteFileAtomic(const std::string& path, const std::string& text) {
    // The temporary file sits beside its target because a rename works only within one file
    // system.
    const std::string tmp = path + ".tmp";
    std::string error;
    // The rename replaces whatever is under the name (a link is replaced, never written through).
    bool ok = WriteTemporary(tmp, text, error);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "save: cannot replace " + path + " (" + Errno() + ")";
        ::unlink(tmp.c_str());
        ok = false;
    }
    if (ok) SyncDirectory(fs::path(path).parent_path().string());
    NoteWrite(path, ok, error);
    if (ok) Written();
    return ok;
}

// Adds the newline itself. Unlike the saves, it neither flushes to disk nor notifies the listener.
bool Storage::AppendLine(const std::string& path, const std::string& line) {
    std::string error;
    bool ok = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // Holds the size from before the write, to which a failed append is cut back: a file of 100
    // bytes is 100 bytes long again.
    struct stat st {};
    if (fd < 0) {
        error = "save: cannot open " + path + " (" + Errno() + ")";
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "save: " + path + " is not a regular file; nothing appended";
    } else if (!WriteAll(fd, line + "\n")) {
        error = "save: cannot append to " + path + " (" + Errno() + ")";
        // Take back the part that did go in: the file ends with a whole line again.
        if (::ftruncate(fd, st.st_size) != 0) error += "; a partial line could not be removed";
    } else {
        ok = true;
    }
    if (fd >= 0) ::close(fd);
    NoteWrite(path, ok, error);
    return ok;
}

std::optional<std::string> Storage::ReadFile(const std::string& path, size_t maxBytes, std::string* error) {
    std::string why;
    auto text = ReadRegular(path, maxBytes, why);
    // Assigned on every call, so no text together with an empty error means that the file does not
    // exist.
    if (error) *error = why;
    return text;
}

// On false the current record is still the old one, since only the last rename replaces it.
bool Storage::SaveText(const std::string& key, const std::string& text) {
    if (!IsValidKey(key)) {
        Log::Error("save: \"" + key + "\" is not a valid store key; nothing written");
        return false;
    }
    const std::string path = PathOf(key);
    const std::string prev = PreviousPathOf(key);
    const std::string tmp = path + ".tmp";

    std::string error;
    if (!WriteTemporary(tmp, text, error)) {
        // Reported under the record's path, not the temporary one, so a failed create and a failed
        // rename count as the same failing target.
        NoteWrite(path, false, error);
        return false;
    }
    // Keep the record being replaced as the previous copy. Until the rename below the current
    // file is untouched, so a crash here still leaves the old record readable.
    if (IsFile(path)) {
        ::unlink(prev.c_str());
        // The link gives the old content a second name without copying it; the later rename moves
        // only the current name to the new content. link() fails on an existing name, hence the
        // unlink before it.
        if (::link(path.c_str(), prev.c_str()) != 0) {
            // Some file systems (a web page's) have no hard links: copy the current record instead.
            const std::string linkError = Errno();
            // The copy also goes through a temporary file and a rename, so a half-written file
            // never appears under the previous name. If this fails, the save still goes on with a
            // warning.
            auto current = ReadWhole(path);
            std::string copyError;
            if (!current || !WriteTemporary(prev + ".tmp", *current, copyError) ||
                ::rename((prev + ".tmp").c_str(), prev.c_str()) != 0)
                Log::Warning("save: cannot keep the previous copy of " + key + " (" + linkError + ")");
        }
    }
    // This is the step that makes the new record current.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        NoteWrite(path, false, "save: cannot replace " + path + " (" + Errno() + ")");
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(Directory());
    NoteWrite(path, true, {});
    Written();
    return true;
}

bool Storage::SaveJson(const std::string& key, const nlohmann::ordered_json& doc) {
    // Writes compact JSON on one line; invalid UTF-8 is replaced by a substitute character instead
    // of making dump throw.
    return SaveText(key, doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Turns "score.json" into "score.damaged-<local time>.json", adding "-1", "-2" and so on when
// names collide. Returns the new path, or an empty string when the file could not be moved.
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
        // rename would silently replace an existing file, so names in use are skipped to keep
        // earlier damaged copies.
        if (Taken(target.string())) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {
            SyncDirectory(p.parent_path().string());
            Written();
            return target.string();
        }
        return {};
    }
    return {};
}

// Copies the chosen record and leaves the original in place. There is one such file for each key,
// so a later call replaces it; an empty result means nothing was kept.
std::string Storage::KeepBeforeRepair(const std::string& key, bool fromPrevious) {
    if (!IsValidKey(key)) return {};
    auto text = ReadWhole(fromPrevious ? PreviousPathOf(key) : PathOf(key));
    if (!text) return {};
    const std::string kept = (fs::path(Directory()) / (key + ".before-repair.json")).string();
    return WriteFileAtomic(kept, *text) ? kept : std::string();
}

// The content reaches the caller only through `accept`, which can run twice: on a current copy it
// refuses, then on the previous one.
Storage::LoadOutcome Storage::Load(const std::string& key, const Accept& accept) {
    if (!IsValidKey(key)) {
        Log::Error("load: \"" + key + "\" is not a valid store key");
        return LoadOutcome::Missing;
    }
    const std::string path = PathOf(key);
    const std::string prev = PreviousPathOf(key);
    // Separates a record that was lost from one that never existed, such as on a first run.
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
            // The previous copy is not renamed back. After a damaged current file was moved aside,
            // the next save finds none to keep and so leaves this copy alone.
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

// Reads the current copy only, with no JSON check and no fallback to the previous one.
std::optional<std::string> Storage::ReadText(const std::string& key) {
    if (!IsValidKey(key)) return std::nullopt;
    return ReadWhole(PathOf(key));
}

bool Storage::Delete(const std::string& key) {
    if (!IsValidKey(key)) return false;
    const std::string path = PathOf(key);
    const std::string prev = PreviousPathOf(key);
    // Looked up before the unlinks, as it decides the result and the notification. Both copies
    // have to go, or Load would bring the deleted record back from the previous one.
    const bool had = IsFile(path) || IsFile(prev);
    ::unlink(path.c_str());
    ::unlink(prev.c_str());
    if (had) {
        SyncDirectory(Directory());
        Written();
    }
    return had;
}

// Replaces the earlier listener; an empty function turns notifications off.
void Storage::SetOnWritten(std::function<void()> listener) { OnWritten() = std::move(listener); }

}  // namespace engine
