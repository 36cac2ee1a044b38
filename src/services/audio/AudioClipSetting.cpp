/*
 * Reads the table of sound keys and clips from JSON and looks clips up by key. FromJson adds one
 * entry per keyed item, in the asset's order, and Find scans them from the front, so the first of
 * two equal keys wins.
 */
#include "services/audio/AudioClipSetting.h"

#include <filesystem>

#include "engine/JsonFields.h"
#include "engine/Log.h"

namespace VektaFramework {

std::shared_ptr<AudioClip> AudioDictionary::Find(const std::string& key) const {
    for (const auto& e : dic)
        if (e.key == key) return e.value;
    return nullptr;
}

void AudioClipSetting::FromJson(const nlohmann::json& j) {
    // The contains() tests matter: operator[] on a const JSON object must not be given a key that
    // is missing.
    if (!j.is_object() || !j.contains("audioClips")) return;
    const auto& table = j["audioClips"];
    const nlohmann::json* list = &table;
    // Both shapes are read: the list directly under "audioClips", or an object holding it in
    // "dic".
    if (table.is_object() && table.contains("dic")) list = &table["dic"];
    if (!list->is_array()) {
        engine::Log::Error(name() + ": \"audioClips\" is not a list of sounds; no sounds");
        return;
    }
    for (const auto& e : *list) {
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) {
            engine::Log::Error(name() + ": an entry of \"audioClips\" has no key; skipped");
            continue;
        }
        AudioKeyValue kv;
        kv.key = e["key"].get<std::string>();
        const auto v = e.find("value");
        if (v != e.end() && v->is_string()) {
            const std::string file = v->get<std::string>();
            // The clip is named after the file without folder and extension:
            // "sounds/catch_block.wav" gives "catch_block".
            kv.value = AudioClip::Make(std::filesystem::path(file).stem().string(), file);
        } else if (v != e.end() && v->is_object() && v->contains("file") && (*v)["file"].is_string()) {
            const std::string file = (*v)["file"].get<std::string>();
            const std::string clipName = v->contains("name") && (*v)["name"].is_string()
                                             ? (*v)["name"].get<std::string>()
                                             : std::filesystem::path(file).stem().string();
            kv.value = AudioClip::Make(clipName, file);
        } else if (v != e.end() && !v->is_null()) {
            engine::Log::Error(name() + ": sound \"" + kv.key + "\" has no usable clip; it plays nothing");
        }
        // An entry without a clip is kept too; Find then returns null for its key, just as for an
        // unknown one.
        audioClips.dic.push_back(std::move(kv));
    }
}

}  // namespace VektaFramework
