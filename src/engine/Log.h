#pragma once
// The engine's log: one line per message on standard error, with a level. Tests can capture the
// lines to check that a failure was reported.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Messages below this level are dropped (default Info; TS_LOG_LEVEL=debug|info|warning|error|silent).
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();

    // A sink receives every message that passes the level, in addition to standard error.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When false, nothing is written to standard error (sinks still receive messages).
    static void SetConsole(bool on);
};

}  // namespace engine
