#pragma once
// The framework's log facade. In this game every message sent here is discarded on purpose: the
// framework's own callers (time service, game-server client) log through it, and release builds
// must not print their lines. Game code that needs a visible log line uses engine::Log.
#include <string_view>

namespace engine {
class Object;
}

namespace VektaFramework {

class Debugger {
public:
    static void Log(std::string_view) {}
    static void LogWarning(std::string_view) {}
    static void LogError(std::string_view) {}
    static void Log(std::string_view, const engine::Object*) {}
    static void LogWarning(std::string_view, const engine::Object*) {}
    static void LogError(std::string_view, const engine::Object*) {}
};

}  // namespace VektaFramework
