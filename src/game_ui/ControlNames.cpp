/*
 * Works out the spoken name, role and state of a control from the live object tree. Name tries its
 * sources in a fixed order: the table of picture controls, the visible words on the control, the
 * label of its row, and last the object's own name. HasOwnName asks the same sources except the
 * last, so a source added to one belongs in the other too.
 */
#include "game_ui/ControlNames.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game_ui/Lang.h"

namespace ControlNames {
namespace {

// Controls that show a picture only: the term of what they do, by object name.
const std::map<std::string, std::string>& PictureControls() {
    static const std::map<std::string, std::string> names = {
        {"settingBtn", "settings"},
        {"settingBtn_EN", "settings"},
        {"rankBtn", "rank"},
        {"diamondContent", "diamonds"},
        {"colorBlockBtn", "rainbow"},
        {"refreshBtn", "refresh"},
        {"refreshVideoBtn", "getRefreshes"},
        {"Close", "close"},
        {"btnCancel", "close"},
        {"musicSlider", "musicVolume"},
        {"soundSlider", "soundVolume"},
        {"scanSlower", "scanSlower"},
        {"scanFaster", "scanFaster"},
        {"dailyBtn", "daily"},
        {"Rule", "rankRules"},
        {"Reward", "rankRewards"},
    };
    // Callers compare iterators from separate calls, so each call must return this same map and
    // not a copy.
    return names;
}

// The words shown on the control (its texts, in order), or empty.
std::string Words(const engine::Selectable* s) {
    std::string out;
    for (engine::Text* t : s->gameObject()->GetComponentsInChildren<engine::Text>(false)) {
        // Hidden or empty texts are skipped, so they add no stray spaces to the name.
        if (t->text.empty() || !t->isActiveAndEnabled()) continue;
        out += (out.empty() ? "" : " ") + t->text;
    }
    return out;
}

// The label of the control's row: a text named "Label" beside it.
std::string RowLabel(const engine::Selectable* s) {
    engine::Transform* row = s->transform()->parent();
    if (!row) return {};
    if (engine::Transform* label = row->Find("Label"))
        if (auto* t = label->gameObject()->GetComponent<engine::Text>(); t && !t->text.empty()) return t->text;
    return {};
}

}  // namespace

bool HasOwnName(const engine::Selectable* s) {
    if (!s) return false;
    return PictureControls().count(s->gameObject()->name()) || !Words(s).empty() || !RowLabel(s).empty();
}

std::string Name(const engine::Selectable* s) {
    if (!s) return {};
    const std::string words = Words(s);
    // The table goes before the words, as a picture control may show nothing but a number, which
    // would not say what it does.
    auto it = PictureControls().find(s->gameObject()->name());
    if (it != PictureControls().end()) {
        const std::string name = GameLang::Translate(it->second);
        return words.empty() ? name : name + " " + words;  // a count on it: "Refresh 2"
    }
    if (!words.empty()) return words;
    if (std::string row = RowLabel(s); !row.empty()) return row;
    return s->gameObject()->name();
}

std::string Role(const engine::Selectable* s) {
    if (dynamic_cast<const engine::Slider*>(s)) return "slider";
    // A toggle in a group excludes the others, which makes it a radio.
    if (auto* t = dynamic_cast<const engine::Toggle*>(s)) return t->group() ? "radio" : "switch";
    return "button";
}

bool Checked(const engine::Selectable* s) {
    auto* t = dynamic_cast<const engine::Toggle*>(s);
    return t && t->isOn();
}

}  // namespace ControlNames
