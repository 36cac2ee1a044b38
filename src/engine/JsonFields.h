#pragma once
// Reading and writing members of JSON documents by name, for settings assets and records.
// Include only in .cpp files (it pulls in the full JSON library).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"

namespace engine {

// Sets `field` from member `key` when present. A value of the wrong type is reported and the
// field keeps its value; returns false in that case.
template <class J, class T>
bool ReadField(const J& j, const char* key, T& field, const std::string& context) {
    if (!j.is_object()) return true;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    try {
        T value = it->template get<T>();
        field = std::move(value);
        return true;
    } catch (const nlohmann::json::exception& e) {
        Log::Error(context + ": member \"" + key + "\" has the wrong type (" + e.what() + "); keeping " + "its default");
        return false;
    }
}

}  // namespace engine

// TS_READ(json, field): reads member "field" into this->field, reporting errors with the object's name.
#define TS_READ(j, field) ::engine::ReadField(j, #field, field, name())
// TS_READ_KEY(json, "key", field): the same with a member name that differs from the field.
#define TS_READ_KEY(j, key, field) ::engine::ReadField(j, key, field, name())
