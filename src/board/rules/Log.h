#pragma once
// Where the rules report what a player should never meet but a maintainer should hear of (a new
// line that could not avoid a group, a damaged saved game repaired). The game sends it to its log;
// without a sink nothing is written.
#include <string>

namespace rules {

using LogSink = void (*)(const std::string& message);
void SetLogSink(LogSink sink);
void Log(const std::string& message);

}  // namespace rules
