#pragma once
// The save-file store: one JSON document per key in the data folder
// (Application::persistentDataPath()), as <dir>/<key>.json.
//
// Saving is atomic and durable: the text goes to <key>.json.tmp, is flushed to disk, the current
// file is kept as <key>.prev.json (a hard link, so it costs nothing), the temporary file is renamed
// over <key>.json and the folder is flushed. Whatever moment a crash or a dead battery hits, the
// key reads back as the new record, or the one before.
//
// Only regular files are read and written: a link, a FIFO, a device or a folder under one of our
// names is refused (never followed out of the data folder, never waited on). A write that fails
// is reported once, and once more when writing works again, however often it is retried.
//
// Loading never crashes and never throws data away: a file that does not parse, or that the
// caller rejects (members of the wrong type), is moved aside as <key>.damaged-<time>.json with an
// error in the log, and the previous copy is tried next.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {

class Storage {
public:
    // Checks a parsed document; returns false and sets `error` when it cannot be used.
    using Accept = std::function<bool(const nlohmann::json& doc, std::string& error)>;

    enum class LoadOutcome {
        Missing,       // nothing stored under the key
        Loaded,        // the current copy was accepted
        FromPrevious,  // the current copy was damaged and moved aside; the previous copy was accepted
        Damaged,       // no copy could be used (damaged ones were moved aside)
    };

    // The folder (the application's data path; created when missing).
    static std::string Directory();
    static std::string PathOf(const std::string& key);
    static std::string PreviousPathOf(const std::string& key);

    // Keys are file-name safe: letters, digits, '_', '-' and '.', not starting with '.'.
    static bool IsValidKey(const std::string& key);

    // Whether a record is stored under `key` (the current or the previous copy).
    static bool Exists(const std::string& key);
    // Writes `text` under `key` atomically and durably. False (with a log line) on failure; the
    // stored record is then unchanged.
    static bool SaveText(const std::string& key, const std::string& text);
    // Serialises and saves a document (compact, members in their order).
    static bool SaveJson(const std::string& key, const nlohmann::ordered_json& doc);
    // Loads the record under `key`, trying the current copy, then the previous one.
    static LoadOutcome Load(const std::string& key, const Accept& accept);
    // The raw text of the current copy, if there is one (tools and tests).
    static std::optional<std::string> ReadText(const std::string& key);
    // Deletes both copies of `key`; nothing happens when none is stored. Damaged copies kept aside
    // are not touched.
    static bool Delete(const std::string& key);

    // Writes `text` to `path` the same atomic, durable way (no previous copy kept).
    static bool WriteFileAtomic(const std::string& path, const std::string& text);
    // Appends `line` and a line break to `path` as one whole line: when it cannot all be
    // written, the file is cut back to where it was (a full disk leaves no half line).
    static bool AppendLine(const std::string& path, const std::string& line);
    // The contents of the regular file `path`; none when it is missing, is not a regular file
    // (a link, FIFO, device or folder), is larger than `maxBytes` or cannot be read (`error`
    // says which, empty when the file is simply missing).
    static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes, std::string* error = nullptr);
    // Moves a damaged file aside next to itself; returns the new path (empty on failure).
    static std::string MoveAside(const std::string& path);
    // Keeps the stored text of `key` (its previous copy when `fromPrevious`) as
    // <key>.before-repair.json, replacing the one kept at an earlier repair: a record whose values
    // were put right on loading keeps what was stored. Returns the path (empty on failure).
    static std::string KeepBeforeRepair(const std::string& key, bool fromPrevious);

    // Called after every change written to the folder (a save, a delete, a file moved aside).
    // A web page uses it to copy the folder to the browser's persistent storage; none by default.
    static void SetOnWritten(std::function<void()> listener);
};

}  // namespace engine
