/*
 * Keeps builder functions by name and runs them to make objects, so a copy of a templated object
 * is a fresh build and carries no live state. Build makes the ordinary instances; Prototype takes
 * a similar path but creates its object in the asset scene and caches it. Both rely on the state
 * behind P(): registering a name again drops its cached prototype, and a world reset drops all
 * prototypes while the builders stay.
 */
#include "engine/Prefabs.h"

#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/WorldState.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct PrefabState {
    std::map<std::string, Prefabs::Builder> builders;
    std::map<std::string, Ptr<GameObject>> prototypes;
    std::set<std::string> uiRoots;
    bool resetHooked = false;
};

// The flag is set before the hook is added, so the reset callback is registered once however often
// this is called.
PrefabState& P() {
    static PrefabState s;
    if (!s.resetHooked) {
        s.resetHooked = true;
        World::OnReset([] { P().prototypes.clear(); });
    }
    return s;
}

GameObject* MakeRoot(const std::string& name) {
    return P().uiRoots.count(name) ? GameObject::CreateWith<RectTransform>(name) : GameObject::Create(name);
}

// Hiding and parenting happen while the construction scope is still open, so an inactive copy is
// already hidden when the scope ends.
GameObject* Build(const std::string& name, const Prefabs::Builder& builder, Transform* parent, bool active) {
    ConstructionScope scope;
    GameObject* root = MakeRoot(name);
    root->SetPrefabName(name);
    builder(root);
    if (!active) root->SetActive(false);
    if (parent) root->transform()->SetParent(parent, false);
    return root;
}

}  // namespace

void Prefabs::Register(const std::string& name, Builder builder) {
    P().builders[name] = std::move(builder);
    P().prototypes.erase(name);
    P().uiRoots.erase(name);
}

void Prefabs::RegisterUI(const std::string& name, Builder builder) {
    // Register removes the name from uiRoots, so the insert has to come after it.
    Register(name, std::move(builder));
    P().uiRoots.insert(name);
}

bool Prefabs::Has(const std::string& name) { return P().builders.count(name) > 0; }

std::vector<std::string> Prefabs::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : P().builders) out.push_back(k);
    return out;
}

GameObject* Prefabs::Instantiate(const std::string& name, Transform* parent, bool active) {
    auto it = P().builders.find(name);
    if (it == P().builders.end()) {
        Log::Warning("no template named '" + name + "'");
        return nullptr;
    }
    auto builder = it->second;  // the builder may register templates itself
    return Build(name, builder, parent, active);
}

GameObject* Prefabs::Prototype(const std::string& name) {
    auto& s = P();
    auto cached = s.prototypes.find(name);
    // An entry whose Ptr no longer holds an object falls through and is rebuilt.
    if (cached != s.prototypes.end() && cached->second) return cached->second.get();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) return nullptr;
    auto builder = it->second;
    // Remembered so that a call made while another override is in force puts that one back
    // afterwards.
    const int previous = detail::W().creationSceneOverride;
    World::SetCreationScene(World::kAssetScene);
    GameObject* root;
    {
        ConstructionScope scope;
        root = MakeRoot(name);
        root->SetPrefabName(name);
        root->SetActive(false);
        builder(root);
    }
    World::SetCreationScene(previous);
    s.prototypes[name] = Ptr<GameObject>(root);
    return root;
}

// Changes made to the original since it was built are not carried over. Copying "Coin" gives
// "Coin(Clone)", and copying that gives "Coin(Clone)(Clone)".
GameObject* Instantiate(GameObject* original, Transform* parent, bool active) {
    if (!original) return nullptr;
    GameObject* copy;
    if (!original->prefabName().empty() && Prefabs::Has(original->prefabName())) {
        copy = Prefabs::Instantiate(original->prefabName(), parent, active);
    } else {
        copy = GameObject::Create(original->name(), parent);
        if (!active) copy->SetActive(false);
    }
    if (copy) copy->SetName(original->name() + "(Clone)");
    return copy;
}

}  // namespace engine
