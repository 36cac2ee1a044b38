// tumblestack-sim: plays a board scenario headless and prints the resulting state as JSON.
//
//   tumblestack-sim SCENARIO.json [--dt SECONDS]
//   tumblestack-sim --bot N [--seed S] [--full [--dt SECONDS]] [--rules V]
//   tumblestack-sim --record FILE --bot N [--seed S] [--full] [--rules V]
//                                             (the recording player's games, one hash each)
//   tumblestack-sim --check FILE [--full [--dt SECONDS]]   (plays a record's games again, compares)
// The bot plays through the rules model alone unless --full asks for the whole game, frame by
// frame, through the pieces' drag.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app_ui/AppUiLayer.h"
#include "board/rules/Game.h"
#include "engine/Log.h"
#include "sim/BoardSim.h"

namespace {
int Usage() {
    std::cerr << "usage: tumblestack-sim SCENARIO.json [--dt SECONDS]\n"
                 "       tumblestack-sim --bot N [--seed S] [--full [--dt SECONDS]] [--rules V]\n"
                 "       tumblestack-sim --record FILE --bot N [--seed S] [--full] [--rules V]\n"
                 "       tumblestack-sim --check FILE [--full [--dt SECONDS]]\n";
    return 2;
}
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}
// Writes the recording player's games to `path`.
int Record(const std::string& path, long long games, unsigned long long seed, const BoardSim::Options& opt) {
    const auto hashes = BoardSim::RecordGames(0, static_cast<int>(games), seed, opt);
    std::ofstream out(path, std::ios::binary);
    out << BoardSim::GameHashesText(hashes, seed, opt.rulesVersion > 0 ? opt.rulesVersion : rules::kRulesVersion);
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    std::cout << "{\"games\":" << hashes.size() << "}\n";
    return 0;
}

// Plays the games of the record at `path` again; 1 when any differs.
int Check(const std::string& path, BoardSim::Options opt) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::uint64_t> recorded;
    std::uint64_t seed = 0;
    std::string error;
    if (!in || !BoardSim::ReadGameHashes(ss.str(), recorded, seed, opt.rulesVersion, error)) {
        std::cerr << path << ": " << (in ? error : "cannot be read") << "\n";
        return 2;
    }
    const auto played = BoardSim::RecordGames(0, static_cast<int>(recorded.size()), seed, opt);
    long long differ = 0;
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (BoardSim::SameGame(played[i], recorded[i])) continue;
        if (differ++ < 20) std::cerr << "game " << i << " (seed " << seed + i << ") plays differently\n";
    }
    std::cout << "{\"games\":" << recorded.size() << ",\"differ\":" << differ << "}\n";
    return differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    AppUiLayer::Register();
    std::string scenario;
    long long bot = -1;
    unsigned long long seed = 1;
    BoardSim::Options opt;
    bool dtGiven = false;
    std::string recordPath, checkPath;
    bool full = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        double v = 0;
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
        } else if (a == "--full") {
            full = true;
        } else if (a == "--rules" && i + 1 < argc && ParseNumber(argv[i + 1], v) && (v == 1 || v == 2)) {
            opt.rulesVersion = static_cast<int>(v);
            ++i;
        } else if (a == "--record" && i + 1 < argc) {
            recordPath = argv[++i];
        } else if (a == "--check" && i + 1 < argc) {
            checkPath = argv[++i];
        } else if (!a.empty() && a[0] != '-' && scenario.empty()) {
            scenario = a;
        } else {
            return Usage();
        }
    }
    // The simulator's output is its JSON; log lines go to standard error only when they matter.
    engine::Log::SetLevel(engine::LogLevel::Warning);
    if (!dtGiven && (bot > 0 || !checkPath.empty())) opt.dt = BoardSim::kBotDt;
    opt.throughModel = !full;
    if (!checkPath.empty()) return Check(checkPath, opt);
    if (!recordPath.empty()) return bot > 0 ? Record(recordPath, bot, seed, opt) : Usage();
    if (bot > 0) {
        const auto stats = BoardSim::RunBot(static_cast<int>(bot), seed, opt);
        std::cout << BoardSim::BotStatsJson(stats) << "\n";
        return 0;
    }
    if (scenario.empty()) return Usage();
    std::ifstream in(scenario, std::ios::binary);
    if (!in) {
        std::cout << "{\"error\":\"cannot read the scenario file\"}\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const auto r = BoardSim::RunScenario(ss.str(), opt);
    std::cout << r.json << "\n";
    return r.status;
}
