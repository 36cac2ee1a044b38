#pragma once
// The display language and the term tables. Tables are JSON objects of term -> text, one file per
// language: <assets>/Localization/English.json, <assets>/Localization/Chinese.json.
//
//   engine::Localization::SetCurrentLanguage("Chinese");
//   std::string hint = engine::Localization::GetTranslation("guide_0");
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Text;

class Localization {
public:
    // "English" until set. Setting a language without a table keeps the current one (logged).
    static const std::string& CurrentLanguage();
    static bool SetCurrentLanguage(const std::string& language);
    // Languages that have a table, in a stable order.
    static std::vector<std::string> Languages();
    // The text of `term` in the current language; a term without text gives the term itself
    // (logged once) so the screen shows something a tester can find.
    static std::string GetTranslation(const std::string& term);
    static bool HasTerm(const std::string& term);
    // Raised after the language changed.
    static Event<>& languageChanged();
    // Forgets loaded tables (they are read again on next use).
    static void Reload();
};

// Keeps a text label showing the translation of `term`, also after a language change.
class Localize : public Component {
public:
    std::string term;
    void SetTerm(std::string t);
    void OnLocalize();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
