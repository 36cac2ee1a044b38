#pragma once
// Small stateless helpers: random choice and shuffling, number abbreviation, look-ups in the
// object tree and delayed calls.
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"

namespace VektaFramework {

class Utils {
public:
    // "" then "K", "M", "B", "T", then "AA" ... "ZZ": 681 unit suffixes, built on first use.
    static const std::vector<std::string>& numberSymbols();

    // One element chosen uniformly at random (the index is drawn from the game's random source);
    // a value-initialised element for an empty collection.
    template <class C>
    static auto GetRandom(const C& collection) -> std::decay_t<decltype(*std::begin(collection))> {
        using V = std::decay_t<decltype(*std::begin(collection))>;
        const auto count = static_cast<int>(std::distance(std::begin(collection), std::end(collection)));
        if (count <= 0) return V{};
        int index = engine::Random::Range(0, count);
        auto it = std::begin(collection);
        std::advance(it, index);
        return *it;
    }
    // Same, for a collection that may be absent.
    template <class C>
    static auto GetRandom(const C* collection) -> std::decay_t<decltype(*std::begin(*collection))> {
        using V = std::decay_t<decltype(*std::begin(*collection))>;
        if (!collection) return V{};
        return GetRandom(*collection);
    }

    // The same elements in random order: repeatedly move a random element of a working copy to
    // the end of the result.
    template <class T>
    static std::vector<T> ListRandom(const std::vector<T>& list) {
        std::vector<T> work = list;
        std::vector<T> result;
        result.reserve(work.size());
        while (!work.empty()) {
            int index = engine::Random::Range(0, static_cast<int>(work.size()));
            result.push_back(std::move(work[static_cast<size_t>(index)]));
            work.erase(work.begin() + index);
        }
        return result;
    }
    // An absent list gives none.
    template <class T>
    static std::optional<std::vector<T>> ListRandom(const std::vector<T>* list) {
        if (!list) return std::nullopt;
        return ListRandom(*list);
    }

    // 999 -> "999", 1500 (1 decimal) -> "1.5K", 2500000 (0 decimals) -> "2M", 1e15 -> "1AA".
    // Midpoints round to the even neighbour.
    static std::string ConvertToSymbol(double data, int decimalPlaces);
    // `length` decimal digits, each drawn uniformly.
    static std::string GetRandomNumberString(int length);
    // f multiplied by itself p times; 1 when p <= 0.
    static float Pow(float f, int p);

    // The T of `go`, else of its nearest ancestor that has one.
    template <class T>
    static T* FindInParents(engine::GameObject* go) {
        if (!engine::Exists(go)) return nullptr;
        for (engine::Transform* t = go->transform(); t; t = t->parent()) {
            if (T* c = t->gameObject()->template GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // The first element for which `item` is true.
    template <class T, class Pred>
    static std::optional<T> GFind(const std::vector<T>& list, Pred&& item) {
        for (const T& e : list)
            if (item(e)) return e;
        return std::nullopt;
    }

    // The value of T named exactly `str` in `names`; an unknown name is an error (logged) and
    // gives none.
    template <class T>
    static std::optional<T> StringToEnum(std::string_view str, std::initializer_list<std::pair<std::string_view, T>> names) {
        for (const auto& [name, value] : names)
            if (name == str) return value;
        engine::Log::Error("Utils: no enumeration value is named '" + std::string(str) + "'");
        return std::nullopt;
    }

    // Waits `time` seconds (real time when `unscale`, else game time) on a sequence owned by
    // `behaviour`, then runs `call`; the sequence ends one frame later. Hiding or destroying the
    // owner before then cancels the call.
    static engine::CoroutineHandle DelayInvoke(engine::Component* behaviour, float time, std::function<void()> call,
                                               bool unscale = false);
};

}  // namespace VektaFramework
