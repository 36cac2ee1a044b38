/*
 * Turns terms into text of the current language, reading a language's JSON table the first time it
 * is needed. Lookups and language changes go through Table(), which keeps tables and failed
 * attempts in the one state behind L(). A real change of language raises an event; Localize
 * components subscribe to it while enabled and write their term's text into the Text on the same
 * object.
 */
#include "engine/Localization.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

struct LocState {
    std::string current = "English";
    std::map<std::string, std::map<std::string, std::string>> tables;
    // Languages whose file was tried, with or without success, so a missing or broken file is not
    // read again until Reload().
    std::set<std::string> loaded;
    std::set<std::string> warned;
    Event<> changed;
    bool hooked = false;
};

LocState& L() {
    static LocState s;
    if (!s.hooked) {
        // Set before registering, so the L() calls inside the callback never register another one.
        // A reset keeps the tables, and drops the listeners without telling them of the return to
        // English.
        s.hooked = true;
        World::OnReset([] {
            L().current = "English";
            L().changed.Clear();
            L().warned.clear();
        });
    }
    return s;
}

std::string TablePath(const std::string& lang) { return "Localization/" + lang + ".json"; }

// The name becomes part of a file path: 1 to 64 letters, digits, underscores or hyphens, so no
// separator or dot gets in.
bool SafeName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// The pointer survives the loading of other languages, since map nodes do not move, but not
// Reload().
const std::map<std::string, std::string>* Table(const std::string& lang) {
    auto& s = L();
    if (!SafeName(lang)) return nullptr;
    if (!s.loaded.count(lang)) {
        s.loaded.insert(lang);
        const auto text = Assets::Read(TablePath(lang));
        if (!text) return nullptr;
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("localization: the table " + Assets::Describe(TablePath(lang)) + " is not a JSON object; ignored");
            return nullptr;
        }
        auto& t = s.tables[lang];
        for (auto& [k, v] : j.items())
            if (v.is_string()) t[k] = v.get<std::string>();
    }
    auto it = s.tables.find(lang);
    return it == s.tables.end() ? nullptr : &it->second;
}

}  // namespace

const std::string& Localization::CurrentLanguage() { return L().current; }

bool Localization::SetCurrentLanguage(const std::string& language) {
    if (!Table(language)) {
        Log::Error("localization: no term table for language \"" + language + "\"; keeping " + L().current);
        return false;
    }
    if (L().current == language) return true;
    // Must precede Invoke(), because listeners look their text up in the current language.
    L().current = language;
    L().changed.Invoke();
    return true;
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> out;
    for (const std::string& name : Assets::List("Localization"))
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) out.push_back(name.substr(0, name.size() - 5));
    return out;
}

std::string Localization::GetTranslation(const std::string& term) {
    if (auto* t = Table(L().current)) {
        auto it = t->find(term);
        if (it != t->end()) return it->second;
    }
    // The insert succeeds only for a new key such as "English/guide_0", so a term warns once per
    // language until a world reset.
    if (L().warned.insert(L().current + "/" + term).second)
        Log::Warning("localization: no " + L().current + " text for the term \"" + term + "\"");
    return term;
}

bool Localization::HasTerm(const std::string& term) {
    auto* t = Table(L().current);
    return t && t->count(term) > 0;
}

Event<>& Localization::languageChanged() { return L().changed; }

void Localization::Reload() {
    L().tables.clear();
    L().loaded.clear();
}

void Localize::SetTerm(std::string t) {
    term = std::move(t);
    OnLocalize();
}

void Localize::OnLocalize() {
    if (term.empty()) return;
    if (auto* text = GetComponent<Text>()) text->SetText(Localization::GetTranslation(term));
}

void Localize::OnEnable() {
    Localization::languageChanged().Add(Delegate<void()>::Bind(this, &Localize::OnLocalize));
    // Catches up with a language change that happened while this component was not subscribed.
    OnLocalize();
}

void Localize::OnDisable() { Localization::languageChanged().Remove(Delegate<void()>::Bind(this, &Localize::OnLocalize)); }

}  // namespace engine
