// tumblestack-sim: plays a board scenario headless and prints the resulting state as JSON.
//
//   tumblestack-sim SCENARIO.json [--dt SECONDS]
//   tumblestack-sim --bot N [--seed S] [--dt SECONDS]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "sim/BoardSim.h"

namespace {
int Usage() {
    std::cerr << "usage: tumblestack-sim SCENARIO.json [--dt SECONDS]\n"
                 "       tumblestack-sim --bot N [--seed S] [--dt SECONDS]\n";
    return 2;
}
// Comparing end with text refuses input that holds no number, and *end refuses trailing text such
// as "0.5s". out is overwritten even on failure, so callers test the result before using it.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}
}  // namespace

int main(int argc, char** argv) {
    std::string scenario;
    // Accepted counts start at 1, so -1 marks that no bot run was requested.
    long long bot = -1;
    unsigned long long seed = 1;
    BoardSim::Options opt;
    bool dtGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        double v = 0;
        // The range is checked before the casts; the upper bound also fits the int that RunBot is
        // given. A fraction is cut off, so 2.9 becomes 2.
        if (a == "--bot" && i + 1 < argc && ParseNumber(argv[i + 1], v) && v >= 1 && v <= 1e7) {
            bot = static_cast<long long>(v);
            ++i;
        } else if (a == "--seed" && i + 1 < argc && ParseNumber(argv[i + 1], v) && v >= 0) {
            seed = static_cast<unsigned long long>(v);
            ++i;
        } else if (a == "--dt" && i + 1 < argc && ParseNumber(argv[i + 1], v) && v > 0 && v <= 1) {
            opt.dt = static_cast<float>(v);
            dtGiven = true;
            ++i;
        } else if (!a.empty() && a[0] != '-' && scenario.empty()) {
            // A second file name fails the empty() test and ends in the usage text.
            scenario = a;
        } else {
            return Usage();
        }
    }
    // The simulator's output is its JSON; log lines go to standard error only when they matter.
    engine::Log::SetLevel(engine::LogLevel::Warning);
    // A bot run takes precedence: a scenario named alongside --bot is not read.
    if (bot > 0) {
        // Bot runs have their own default step, which an explicit --dt overrides.
        if (!dtGiven) opt.dt = BoardSim::kBotDt;
        const auto stats = BoardSim::RunBot(static_cast<int>(bot), seed, opt);
        std::cout << BoardSim::BotStatsJson(stats) << "\n";
        return 0;
    }
    if (scenario.empty()) return Usage();
    std::ifstream in(scenario, std::ios::binary);
    if (!in) {
        // The failure is printed as JSON on standard output too, so a caller can parse one stream
        // in either case.
        std::cout << "{\"error\":\"cannot read the scenario file\"}\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const auto r = BoardSim::RunScenario(ss.str(), opt);
    std::cout << r.json << "\n";
    return r.status;
}
