/*
 * Filters messages by level, prints them to standard error and hands them to registered sinks. The
 * level shorthands all end in Write(), and one mutex guards the level, the console switch and the
 * sink list. The state is built on first use, which is also when the environment is read.
 */
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool console = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
    LogState() {
        // An unset or unrecognised value, as well as "info", leaves the default Info.
        if (const char* env = std::getenv("TS_LOG_LEVEL")) {
            if (!std::strcmp(env, "debug"))
                level = LogLevel::Debug;
            else if (!std::strcmp(env, "warning"))
                level = LogLevel::Warning;
            else if (!std::strcmp(env, "error"))
                level = LogLevel::Error;
            else if (!std::strcmp(env, "silent"))
                level = LogLevel::Silent;
        }
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "";
    }
}

}  // namespace

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Silent works as a threshold above Error; a message sent at Silent itself is dropped too.
        if (level < s.level || level == LogLevel::Silent) return;
        if (s.console) {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        }
        // Sinks run from a copy after the lock is released, so a sink may call AddSink() or
        // RemoveSink() without deadlocking on the mutex.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::GetLevel() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer sink.
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Log::SetConsole(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

}  // namespace engine
