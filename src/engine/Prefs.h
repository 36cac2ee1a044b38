#pragma once
// Stored preferences: small named values (text, whole numbers, decimals) kept in
// <data dir>/prefs.json. Every change is written at once, atomically, so a value that was set is
// never lost to a crash.
//
//   Prefs::SetString("pauseTime", "2026/06/15 12:00:00");
//   std::string t = Prefs::GetString("pauseTime");
//
// A prefs file that cannot be read is moved aside (logged) and the preferences start empty.
#include <string>

namespace engine {

class Prefs {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the preferences now (they are already written on every change; kept for callers
    // that expect it).
    static void Save();
    // Full path of the prefs file.
    static std::string FilePath();
};

}  // namespace engine
