// artgen: draws every sprite of the game, writes them as PNG files with a sprites.json catalogue
// and a README.md that lists them, and optionally a contact sheet of all of them.
//
//   artgen --out assets/art [--sheet /tmp/art-sheet.png] [--only name1,name2]
//   artgen --out /tmp/x --only name1,name2 --inspect /tmp/look.png [--scale 3] [--bg 808080]
//     (sprites side by side, enlarged, for looking at details)
//   artgen --out /tmp/x --mock /tmp/mock.png   (the game screen mock-up alone)
//
// The output is byte-stable: the same program gives the same files on every run.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Raster.h"
#include "Sheet.h"
#include "Style.h"

namespace fs = std::filesystem;
using art::Canvas;
using art::SpriteDef;

namespace {

bool SavePng(const Canvas& c, const fs::path& path) {
    std::vector<uint8_t> px = c.ToRgba8();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), c.W(), c.H(), 32, c.W() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "artgen: surface: %s\n", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.string().c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

std::set<std::string> SplitList(const std::string& s) {
    std::set<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) out.insert(item);
    return out;
}

nlohmann::ordered_json Catalogue(const std::vector<SpriteDef>& defs) {
    nlohmann::ordered_json j;
    j["about"] =
        "Sprites of Tumblestack, drawn by tools/artgen. Most images are rendered at twice the "
        "720 x 1280 design resolution (pxPerDesignPx 2).";
    j["conventions"] = {
        {"space", "\"world\" sprites are drawn in the board's world space; \"ui\" sprites on the UI canvas"},
        {"pixelsPerUnit",
         "texture px per world unit, where 1 unit = 100 design px (the 720 x 1280 design is "
         "7.2 x 12.8 units); a sprite drawn at this value has its intended size"},
        {"pxPerDesignPx",
         "texture px per design px (pixelsPerUnit / 100): divide the image size by it for the "
         "size of a UI element in design px"},
        {"pivot", "[x, y] as fractions of the image size, measured from the left and from the top edge"},
        {"border", "9-slice borders in texture px: the corners keep their size, the edges and the centre stretch"},
        {"colourIndex", "cells and markers follow the colour index Blue 0, Green 1, Purple 2, Red 3, Yellow 4, rainbow 5"},
    };
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& d : defs) {
        nlohmann::ordered_json s;
        s["name"] = d.name;
        s["file"] = d.name + ".png";
        s["width"] = d.w;
        s["height"] = d.h;
        s["space"] = d.world ? "world" : "ui";
        s["pixelsPerUnit"] = d.density * 100.0f;
        s["pxPerDesignPx"] = d.density;
        s["pivot"] = {d.pivotX, d.pivotY};
        if (d.border[0] || d.border[1] || d.border[2] || d.border[3]) {
            s["border"] = {{"left", d.border[0]}, {"top", d.border[1]}, {"right", d.border[2]}, {"bottom", d.border[3]}};
        }
        s["group"] = d.group;
        s["note"] = d.note;
        list.push_back(s);
    }
    j["sprites"] = list;
    return j;
}

std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// The human-readable list of the sprites, next to the images.
std::string Readme(const std::vector<SpriteDef>& defs) {
    std::ostringstream o;
    o << "# Sprites\n\n"
         "Drawn by `tools/artgen` (our own anti-aliased rasteriser); do not edit the PNG files by hand, "
         "change the generator and run\n\n"
         "    cmake --build build --target artgen && build/bin/artgen --out assets/art\n\n"
         "To look at them: `build/bin/artgen --out /tmp/art --sheet /tmp/sheet.png` draws a contact sheet with a "
         "mock-up of the game screen; `--only a,b --inspect /tmp/look.png --scale 2 --bg 808080` enlarges a few.\n\n"
         "Every image is straight-alpha RGBA. `sprites.json` holds the same list for loaders.\n\n"
         "Conventions:\n\n"
         "- **px/unit** is the pixels-per-unit to make the sprite with, where one world unit is 100 design px "
         "(the 720 x 1280 design is 7.2 x 12.8 units). Nearly everything is drawn at twice the design "
         "resolution, **200 px per unit** = 2 px per design px: a 148 px cell is one board pitch of 0.74 units, "
         "a 192 px icon is 96 design px on the UI canvas. The big backgrounds are smaller to keep the files "
         "light (`game_bg` 50, `launch` and `launch_bg` 150).\n"
         "- **space**: *world* sprites belong to the board's world space, *ui* sprites to the UI canvas.\n"
         "- **pivot** is (x, y) as fractions of the image, from the left and from the top edge.\n"
         "- **9-slice** borders are left, top, right, bottom in texture px: corners keep their size, "
         "edges and centre stretch.\n"
         "- Cells and markers follow the colour index Blue 0, Green 1, Purple 2, Red 3, Yellow 4, rainbow 5.\n"
         "- Sprites described as white are meant to be tinted.\n\n";
    std::string group;
    for (const auto& d : defs) {
        if (d.group != group) {
            group = d.group;
            o << "\n## " << group
              << "\n\n| name | size (px) | space | px/unit | pivot | 9-slice | use |\n"
                 "|---|---|---|---|---|---|---|\n";
        }
        o << "| `" << d.name << "` | " << d.w << " x " << d.h << " | " << (d.world ? "world" : "ui") << " | "
          << static_cast<int>(std::lround(d.density * 100.0f)) << " | " << Fmt(d.pivotX) << ", " << Fmt(d.pivotY) << " | ";
        if (d.border[0] || d.border[1] || d.border[2] || d.border[3])
            o << d.border[0] << ", " << d.border[1] << ", " << d.border[2] << ", " << d.border[3];
        else
            o << "-";
        o << " | " << d.note << " |\n";
    }
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir, sheetPath, inspectPath, mockPath;
    float inspectScale = 1.0f;
    uint32_t inspectBg = 0x808080;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (a == "--sheet" && i + 1 < argc)
            sheetPath = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = SplitList(argv[++i]);
        else if (a == "--inspect" && i + 1 < argc)
            inspectPath = argv[++i];
        else if (a == "--mock" && i + 1 < argc)
            mockPath = argv[++i];
        else if (a == "--scale" && i + 1 < argc)
            inspectScale = std::stof(argv[++i]);
        else if (a == "--bg" && i + 1 < argc)
            inspectBg = static_cast<uint32_t>(std::stoul(argv[++i], nullptr, 16));
        else {
            std::fprintf(
                stderr,
                "usage: artgen --out DIR [--sheet FILE.png] [--only name,name] [--inspect FILE.png [--scale K] [--bg RRGGBB]]\n");
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(
            stderr,
            "usage: artgen --out DIR [--sheet FILE.png] [--only name,name] [--inspect FILE.png [--scale K] [--bg RRGGBB]]\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    if (art::BoldFont().empty()) {
        std::fprintf(stderr, "artgen: DejaVu Sans Bold not found through fontconfig (install fonts-dejavu-core)\n");
        return 1;
    }
    if (art::ChineseFont().empty()) {
        std::fprintf(stderr, "artgen: WenQuanYi Micro Hei not found through fontconfig (install fonts-wqy-microhei)\n");
        return 1;
    }

    std::vector<SpriteDef> defs;
    art::AddBoardSprites(defs);
    art::AddUiSprites(defs);
    art::AddIconSprites(defs);
    art::AddFxSprites(defs);
    art::AddExtraSprites(defs);
    art::AddLaunchSprites(defs);

    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::vector<std::pair<const SpriteDef*, Canvas>> drawn;
    bool ok = true;
    for (const auto& d : defs) {
        if (!only.empty() && !only.count(d.name)) continue;
        const auto t0 = std::chrono::steady_clock::now();
        Canvas c(d.w, d.h);
        d.draw(c);
        ok = SavePng(c, outDir / (d.name + ".png")) && ok;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-26s %5d x %-5d %8.0f ms\n", d.name.c_str(), d.w, d.h, ms);
        if (!sheetPath.empty() || !inspectPath.empty() || !mockPath.empty()) drawn.emplace_back(&d, std::move(c));
    }
    if (only.empty()) {
        std::ofstream f(outDir / "sprites.json", std::ios::binary);
        f << Catalogue(defs).dump(2) << "\n";
        ok = ok && static_cast<bool>(f);
        std::ofstream r(outDir / "README.md", std::ios::binary);
        r << Readme(defs);
        ok = ok && static_cast<bool>(r);
    }
    if (!sheetPath.empty()) {
        if (!sheetPath.parent_path().empty()) fs::create_directories(sheetPath.parent_path(), ec);
        const Canvas sheet = art::ContactSheet(drawn, defs);
        ok = SavePng(sheet, sheetPath) && ok;
    }
    if (!mockPath.empty()) ok = SavePng(art::MockScreen(drawn), mockPath) && ok;
    if (!inspectPath.empty()) ok = SavePng(art::Inspect(drawn, inspectScale, inspectBg), inspectPath) && ok;
    TTF_Quit();
    FcFini();  // releases fontconfig's configuration and caches
    return ok ? 0 : 1;
}
