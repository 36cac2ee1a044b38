/*
 * Holds the preferences as one JSON object in memory and mirrors it to disk. Getters and setters
 * reach the data through Values(), which loads the file when the path differs from the one last
 * read. Setters change the object and then call Write, which stores the whole document again.
 * Getters check the stored kind and fall back to the caller's default on a mismatch, without
 * converting.
 */
#include "engine/Prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"

namespace engine {

namespace {

struct PrefsState {
    std::string path;  // the file the values were read from
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    bool hooked = false;
};

PrefsState& ThePrefsState() {
    static PrefsState s;
    return s;
}

// The values of the current data folder, read on first use (and again when the folder changes).
nlohmann::ordered_json& Values() {
    PrefsState& s = ThePrefsState();
    if (!s.hooked) {
        s.hooked = true;
        // Clearing the path makes the next access read the file again, since an empty path cannot
        // equal FilePath().
        World::OnReset([] { ThePrefsState().path.clear(); });
    }
    const std::string path = Prefs::FilePath();
    if (s.path == path) return s.values;
    // Recorded before reading, so a missing or broken file is handled once and not again on each
    // access.
    s.path = path;
    s.values = nlohmann::ordered_json::object();
    std::string error;
    auto text = Storage::ReadFile(path, kMaxRecordJsonBytes, &error);
    // No text and no error means the file does not exist; no text with an error goes on to the
    // failure branch below.
    if (!text && error.empty()) return s.values;  // nothing stored yet
    std::optional<nlohmann::ordered_json> parsed;
    if (text) parsed = ReadJson(*text, kMaxRecordJsonBytes, &error);
    if (parsed && !parsed->is_object()) error = "is not a JSON object";
    if (!parsed || !parsed->is_object()) {
        // Moving the bad file away keeps its content from being overwritten by the next Write.
        const std::string aside = Storage::MoveAside(path);
        Log::Error("prefs: " + path + " " + error + "; " +
                   (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside) +
                   "; starting with no stored preferences");
        return s.values;
    }
    const nlohmann::ordered_json& j = *parsed;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_string() || it->is_number())
            s.values[it.key()] = *it;
        else
            Log::Warning("prefs: value \"" + it.key() + "\" has an unknown kind; ignored");
    }
    return s.values;
}

// Stores the whole object as compact JSON. The replace handler substitutes invalid UTF-8 in a
// string, where the default handler would throw.
void Write() {
    Storage::Directory();  // creates the folder when missing
    // Must run before the path is used below, because Values() is what fills it in.
    auto& v = Values();
    // A failure is reported by the store (once while it lasts).
    Storage::WriteFileAtomic(ThePrefsState().path, v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace

std::string Prefs::FilePath() { return (std::filesystem::path(Storage::Directory()) / "prefs.json").string(); }

bool Prefs::HasKey(const std::string& key) { return Values().contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    const auto n = it->get<long long>();
    // A whole number too big for int, such as 3000000000, gives the default instead of a wrapped
    // value.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    // Whole numbers do not match here, so a key stored with SetInt yields the default.
    if (it == v.end() || !it->is_number_float()) return defaultValue;
    return it->get<float>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
    Write();
}

void Prefs::SetInt(const std::string& key, int value) {
    Values()[key] = value;
    Write();
}

void Prefs::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; the library would write null, which loading then ignores as an
    // unknown kind.
    if (!std::isfinite(value)) {
        Log::Error("prefs: \"" + key + "\" cannot hold a non-finite number; not stored");
        return;
    }
    // Keep it a decimal in the file so it reads back as one.
    Values()[key] = static_cast<double>(value);
    Write();
}

void Prefs::DeleteKey(const std::string& key) {
    auto& v = Values();
    // The file is rewritten only if the key was there.
    if (v.erase(key) > 0) Write();
}

void Prefs::DeleteAll() {
    Values() = nlohmann::ordered_json::object();
    Write();
}

void Prefs::Save() { Write(); }

}  // namespace engine
