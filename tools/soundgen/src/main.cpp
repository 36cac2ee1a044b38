// soundgen: synthesises every sound effect and the music of the game into WAV files
// (22050 Hz, mono, 16-bit), one file per sound key.
//
//   soundgen --out assets/sound [--only key1,key2]
//
// The output is byte-stable: the same program gives the same files on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Effects.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path outDir;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            std::stringstream ss(argv[++i]);
            std::string item;
            while (std::getline(ss, item, ','))
                if (!item.empty()) only.insert(item);
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: soundgen --out DIR [--only key,key]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::vector<snd::Effect> all = snd::AllEffects();
    for (auto& m : snd::AllMusic()) all.push_back(std::move(m));
    bool ok = true;
    std::vector<std::tuple<std::string, double, std::string>> rows;
    for (const auto& e : all) {
        if (!only.empty() && !only.count(e.key)) continue;
        const snd::Buffer b = e.make();
        const snd::Stats st = snd::Analyse(b);
        const fs::path path = outDir / (e.key + ".wav");
        if (!snd::WriteWav(path.string(), b)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
            ok = false;
            continue;
        }
        rows.emplace_back(e.key, st.seconds, e.note);
        std::printf("%-18s %6.2f s  peak %.2f  rms %.3f  %s\n", e.key.c_str(), st.seconds, st.peak, st.rms, e.note.c_str());
    }
    if (only.empty()) {
        // The list of the files, next to them.
        std::ofstream r(outDir / "README.md", std::ios::binary);
        r << "# Sounds\n\n"
             "Synthesised by `tools/soundgen`; do not edit the WAV files by hand, change the generator and run\n\n"
             "    cmake --build build --target soundgen && build/bin/soundgen --out assets/sound\n\n"
             "Every file is 22050 Hz, mono, 16-bit PCM, named after the sound key it is played under.\n\n"
             "| key | length (s) | use |\n|---|---|---|\n";
        for (const auto& [key, seconds, note] : rows) {
            char len[32];
            std::snprintf(len, sizeof len, "%.2f", seconds);
            r << "| `" << key << "` | " << len << " | " << note << " |\n";
        }
        ok = ok && static_cast<bool>(r);
    }
    return ok ? 0 : 1;
}
