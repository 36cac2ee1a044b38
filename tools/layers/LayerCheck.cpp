// tumblestack-layers: reads the layer order and the allowed exceptions from a markdown file and
// every quoted #include under a source folder; prints each include that reaches a higher layer and
// is not allowed, each allowed exception that no longer occurs, each file that lies outside
// every layer, each top folder of the source folder that holds two layers, each listed folder that
// does not exist, and (with --order) a build's list of layer libraries that differs from the
// written order. Exit code 0 when there is nothing to print.
//
// The markdown holds two fenced blocks:
//   ```layers            one layer per line, lowest first; a line may name several folders
//   engine               (paths under the source folder); a file belongs to the layer of the
//   framework/core       longest folder that contains it
//   ```
//   ```layers-allowed    `including/file.cpp -> included/file.h : why it must stay`
//   ```
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    int rank = 0;
    std::string folder;
};

struct Allowed {
    std::string from;
    std::string to;
    std::string reason;
    int line = 0;
    bool used = false;
};

struct Plan {
    std::vector<Layer> layers;  // one entry per folder
    std::vector<Allowed> allowed;
    std::vector<std::string> errors;
};

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string StripSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

Plan ReadPlan(const fs::path& doc) {
    Plan plan;
    std::ifstream in(doc);
    if (!in) {
        plan.errors.push_back("cannot read " + doc.string());
        return plan;
    }
    std::string line;
    std::string block;  // "" outside a fence
    bool inFence = false;
    int rank = 0;
    int lineNo = 0;
    bool sawLayers = false;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string t = Trim(line);
        if (t.rfind("```", 0) == 0) {
            if (inFence) {
                inFence = false;
                block.clear();
            } else {
                inFence = true;
                block = Trim(t.substr(3));
                if (block == "layers") sawLayers = true;
            }
            continue;
        }
        if (!inFence || t.empty() || t[0] == '#') continue;
        if (block == "layers") {
            std::istringstream words(t);
            std::string folder;
            while (words >> folder) plan.layers.push_back({rank, StripSlash(folder)});
            ++rank;
        } else if (block == "layers-allowed") {
            const auto arrow = t.find("->");
            const auto colon = arrow == std::string::npos ? std::string::npos : t.find(':', arrow);
            Allowed a;
            a.line = lineNo;
            if (arrow != std::string::npos) a.from = Trim(t.substr(0, arrow));
            if (colon != std::string::npos) {
                a.to = Trim(t.substr(arrow + 2, colon - arrow - 2));
                a.reason = Trim(t.substr(colon + 1));
            }
            if (a.from.empty() || a.to.empty() || a.reason.empty()) {
                plan.errors.push_back(doc.string() + ":" + std::to_string(lineNo) +
                                      ": an allowed include reads `file -> included : reason`");
                continue;
            }
            plan.allowed.push_back(a);
        }
    }
    if (!sawLayers) plan.errors.push_back(doc.string() + ": no ```layers block");
    return plan;
}

// The layer of a path under the source folder: the longest listed folder that holds it.
std::optional<Layer> LayerOf(const Plan& plan, const std::string& rel) {
    std::optional<Layer> best;
    for (const auto& l : plan.layers) {
        if (rel.size() > l.folder.size() && rel.compare(0, l.folder.size(), l.folder) == 0 && rel[l.folder.size()] == '/' &&
            (!best || l.folder.size() > best->folder.size()))
            best = l;
    }
    return best;
}

std::string Generic(const fs::path& p) { return p.lexically_normal().generic_string(); }

// The first folder of a path under the source folder ("framework" of "framework/core").
std::string TopFolder(const std::string& folder) { return folder.substr(0, folder.find('/')); }

// The layers' folders in the written order, one name per layer (its first folder).
std::vector<std::string> WrittenOrder(const Plan& plan) {
    std::vector<std::string> order;
    int rank = -1;
    for (const auto& l : plan.layers)
        if (l.rank != rank) {
            order.push_back(l.folder);
            rank = l.rank;
        }
    return order;
}

}  // namespace

int main(int argc, char** argv) {
    // --order a,b,c: the layer libraries a build makes, lowest first, which must follow the doc.
    std::optional<std::string> order;
    if (argc == 5 && std::string(argv[3]) == "--order") order = argv[4];
    if (argc != 3 && !order) {
        std::cerr << "usage: tumblestack-layers SOURCE_DIR ARCHITECTURE.md [--order LAYER,LAYER,...]\n";
        return 2;
    }
    const fs::path src = argv[1];
    Plan plan = ReadPlan(argv[2]);
    int problems = 0;
    for (const auto& e : plan.errors) {
        std::cout << e << "\n";
        ++problems;
    }
    if (!fs::is_directory(src)) {
        std::cout << "not a folder: " << src << "\n";
        return 2;
    }
    // A top folder holds one layer: a reader tells a file's layer by its first folder.
    std::map<std::string, const Layer*> topOwner;
    for (const auto& l : plan.layers) {
        if (!fs::is_directory(src / l.folder)) {
            std::cout << l.folder << ": listed in the layers block, but there is no such folder\n";
            ++problems;
        }
        auto [it, fresh] = topOwner.emplace(TopFolder(l.folder), &l);
        if (!fresh && it->second->rank != l.rank) {
            std::cout << TopFolder(l.folder) << "/: holds two layers (" << it->second->folder << " and " << l.folder
                      << "); give each layer a folder of its own\n";
            ++problems;
        }
    }
    if (order) {
        std::vector<std::string> built;
        std::istringstream names(*order);
        for (std::string name; std::getline(names, name, ',');)
            if (!name.empty()) built.push_back(name);
        const std::vector<std::string> written = WrittenOrder(plan);
        if (built != written) {
            std::string b, w;
            for (const auto& n : built) b += " " + n;
            for (const auto& n : written) w += " " + n;
            std::cout << "the build's layer libraries are" << b << ", but the written order is" << w << "\n";
            ++problems;
        }
    }

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const auto& file : files) {
        const std::string rel = Generic(fs::relative(file, src));
        const auto from = LayerOf(plan, rel);
        if (!from) {
            std::cout << rel << ": lies in no layer (add its folder to the layers block)\n";
            ++problems;
            continue;
        }
        std::ifstream in(file);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            // Resolve like the compiler: beside the including file first, then from the source root.
            const fs::path beside = file.parent_path() / m[1].str();
            std::string target;
            if (fs::exists(beside))
                target = Generic(fs::relative(beside, src));
            else if (fs::exists(src / m[1].str()))
                target = Generic(m[1].str());
            else
                continue;  // not ours (generated or third-party)
            const auto to = LayerOf(plan, target);
            if (!to || to->rank <= from->rank) continue;
            auto allowed = std::find_if(plan.allowed.begin(), plan.allowed.end(),
                                        [&](const Allowed& a) { return a.from == rel && a.to == target; });
            if (allowed != plan.allowed.end()) {
                allowed->used = true;
                continue;
            }
            std::cout << rel << ":" << lineNo << ": " << rel << " includes " << target << ", but " << to->folder << " lies above "
                      << from->folder << "\n";
            ++problems;
        }
    }
    for (const auto& a : plan.allowed) {
        if (a.used) continue;
        std::cout << argv[2] << ":" << a.line << ": allowed include " << a.from << " -> " << a.to
                  << " no longer occurs (remove the entry)\n";
        ++problems;
    }
    if (problems == 0) std::cout << "layers: every include follows the order\n";
    return problems == 0 ? 0 : 1;
}
