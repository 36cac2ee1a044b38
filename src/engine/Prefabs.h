#pragma once
// Object templates: builder functions registered by name. A template is instantiated by running
// its builder on a fresh object inside a construction scope, so every field is set before Awake.
// Each template also has one prototype object, built on first use and kept hidden outside every
// scene, so code can look at a template's components (its pool settings, for example).
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Prefabs {
public:
    using Builder = std::function<void(GameObject* root)>;
    // Registers (or replaces) the template `name`.
    static void Register(const std::string& name, Builder builder);
    // The same for a UI template: its root object has a RectTransform.
    static void RegisterUI(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    // A new object built from the template, named like the template; under `parent` when given.
    // With active false the copy is made hidden: none of its components wakes until it is shown.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr, bool active = true);
    // The template's hidden prototype, or none when no such template is registered.
    static GameObject* Prototype(const std::string& name);
};

// A copy of `original`: objects made from a template are rebuilt from it (named "<name>(Clone)");
// any other object gives an empty object of the same name.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool active = true);

// A copy of the object holding `original`, returning the copy's component of the same type.
template <class T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
