/*
 * Keeps one process-wide table from popup name to its owner and opener, which the static methods
 * read and change. Registering must come before opening, and the latest registration of a name
 * wins.
 */
#include "framework/popup/PopupRegistry.h"

#include <map>
#include <utility>

#include "engine/Log.h"

namespace VektaFramework {
namespace {

struct Entry {
    std::string owner;
    PopupRegistry::Opener open;
};

// Built on first call, so registering works even during static initialisation.
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> table;
    return table;
}

}  // namespace

void PopupRegistry::Register(const std::string& name, const std::string& owner, Opener open) {
    auto& table = Table();
    // The same owner may register again silently, as when its screens are wired anew; only a
    // change of owner is logged.
    if (auto it = table.find(name); it != table.end() && it->second.owner != owner)
        engine::Log::Warning("PopupRegistry: \"" + name + "\" was registered by " + it->second.owner + "; " + owner +
                             " replaces it");
    table[name] = Entry{owner, std::move(open)};
}

bool PopupRegistry::Open(const std::string& name, std::function<void()> closed) {
    auto& table = Table();
    auto it = table.find(name);
    // Calling an empty std::function throws, so an empty opener is answered like an unknown name.
    if (it == table.end() || !it->second.open) return false;
    // A copy: an opener may run code that wires the screens again.
    const Opener open = it->second.open;
    return open(std::move(closed));
}

bool PopupRegistry::Has(const std::string& name) { return Table().count(name) != 0; }

std::string PopupRegistry::OwnerOf(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? std::string() : it->second.owner;
}

// std::map iterates in key order, so the names come out sorted.
std::vector<std::string> PopupRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : Table()) out.push_back(name);
    return out;
}

void PopupRegistry::Clear() { Table().clear(); }

}  // namespace VektaFramework
