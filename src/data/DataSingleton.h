#pragma once
// The manager of one persistent record. T is the manager class, D its record (a DataBase).
//
//   class GameDataManager : public DataSingleton<GameDataManager, GameData> {
//   public:
//       std::shared_ptr<GameData> Default() override { return std::make_shared<GameData>(); }
//   };
//   GameDataManager::Instance()->data->score = 10;
//   GameDataManager::Instance()->Save();
//
// The record is stored in the save-file store under the short class name of D. It is loaded when
// the manager is first used (a damaged file is moved aside and the last good copy, else
// Default(), is used; a value out of its range or of the wrong type is put right alone and the
// rest kept; `data` is never empty), and written when the application is paused or quits.
// A manager whose IsSaveOnChange() is true also writes its record in the frame it changes (after
// the frame's updates: its change check compares the record's exact contents, AppendImage, with
// what was last written; while it keeps changing, as a slider does, at most every
// SaveOnChangeInterval() seconds), so a process killed without a pause loses nothing. A write
// that fails is said once and tried again until storage works; the record stays in memory.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/DataBase.h"
#include "data/DataHooks.h"
#include "data/DataRoot.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/TypeName.h"
#include "engine/World.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

namespace datastore {
// Stores `record` under `key`; false (logged) when it could not be written.
bool Save(const std::string& key, const DataBase& record);
// Loads the record stored under `key` into a fresh record made by `make`; none when nothing
// usable is stored. Values that had to be put right (Repairs) are logged in one line, the stored
// text is kept beside the record (Storage::KeepBeforeRepair), and the lines are handed back in
// `repairs` when given.
std::shared_ptr<DataBase> Load(const std::string& key, const std::function<std::shared_ptr<DataBase>()>& make,
                               Repairs* repairs = nullptr);
}  // namespace datastore

template <class T, class D>
class DataSingleton : public engine::Component {
public:
    // The live record.
    std::shared_ptr<D> data;

    static const std::string& DataName() { return engine::ShortTypeName<D>(); }

    // The manager, created (and its record loaded) on first use.
    static T* Instance() {
        detail::HookReset<DataSingleton<T, D>>(&ResetStatics);
        if (!inst) {
            engine::ImmediateScope immediate;  // the awake step (load) runs at once
            engine::GameObject* go = engine::GameObject::Create(engine::ShortTypeName<T>());
            inst = go->AddComponent<T>();
        }
        return inst.get();
    }
    static bool HasInstance() { return static_cast<bool>(inst); }

    // From now on the automatic save of this manager type deletes the stored record.
    static void ClearAll() { isClearAll = true; }
    static bool IsClearAll() { return isClearAll; }

    // Runs OnPreSave(), then stores `data`, replacing what was stored.
    bool Save() {
        OnPreSave();
        if (!data) return false;
        _lastWrite = engine::Time::realtimeSinceStartup();
        _wroteOnce = true;
        _image.clear();
        data->AppendImage(_image);
        if (dataHooks.beforeWrite) dataHooks.beforeWrite(DataName(), *data);
        if (!datastore::Save(DataName(), *data)) {
            // Said once (the store reports the cause once too), tried again by the change check.
            if (!_failing)
                engine::Log::Error(DataName() +
                                   ": the record could not be written; it stays in memory and is written as soon as "
                                   "storage works again");
            _failing = true;
            return false;
        }
        _failing = false;
        std::swap(_written, _image);
        return true;
    }
    // Writes the record when it differs from the one last written or loaded; true when it wrote.
    // A change within SaveOnChangeInterval() of the last write waits for the interval to pass.
    bool SaveIfChanged() {
        if (!data || isClearAll) return false;
        _image.clear();
        data->AppendImage(_image);
        if (_image == _written) return false;
        const float now = engine::Time::realtimeSinceStartup();
        if (_wroteOnce && now - _lastWrite < SaveOnChangeInterval() && now >= _lastWrite) return false;
        return Save();
    }
    static constexpr float kSaveOnChangeInterval = 0.5f;
    // After the frame's updates: the change check of IsSaveOnChange() managers.
    void LateUpdate() override {
        if (IsSaveOnChange() && IsAutoSave()) SaveIfChanged();
    }

    // Deletes the stored record; `data` in memory is unchanged.
    void Clear() { engine::Storage::Delete(DataName()); }
    // Replaces `data` with Default(); nothing is written.
    void ResetData() { data = Default(); }
    // Replaces the live record (ignored when `record` is empty).
    void SetData(std::shared_ptr<D> record) {
        if (record) data = std::move(record);
    }

    virtual void Init() {}
    virtual std::shared_ptr<D> Default() = 0;

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnPreSave() {}
    virtual bool IsAutoSave() { return true; }
    // True: the record is also written whenever it changes (see above).
    virtual bool IsSaveOnChange() { return false; }
    // The shortest time between two writes of a record that keeps changing (0: every frame it
    // changed).
    virtual float SaveOnChangeInterval() { return kSaveOnChangeInterval; }

    void Awake() final {
        detail::HookReset<DataSingleton<T, D>>(&ResetStatics);
        if (!data) LoadOrDefault();
        DataRoot::Instance()->AddData(gameObject());
        OnAwake();
    }
    void Start() final { OnStart(); }
    void OnApplicationPause(bool paused) final {
        if (paused) AutoSave();
    }
    void OnApplicationQuit() final { AutoSave(); }

    inline static engine::Ptr<T> inst;
    inline static bool isClearAll = false;

private:
    void LoadOrDefault() {
        Repairs repairs;
        auto loaded = datastore::Load(
            DataName(), [this]() -> std::shared_ptr<DataBase> { return Default(); }, &repairs);
        data = std::dynamic_pointer_cast<D>(loaded);
        if (!data) data = Default();
        _written.clear();
        data->AppendImage(_written);  // what is stored (or the defaults, which need no write)
        // A record put right is written back at once, so the repair is made (and logged) once.
        if (data && !repairs.empty() && IsAutoSave() && !isClearAll) Save();
    }
    void AutoSave() {
        if (!IsAutoSave()) return;
        if (isClearAll)
            Clear();
        else
            Save();
    }
    // The record's contents (AppendImage) as last written or loaded, and the buffer the change
    // check fills each frame (kept, so the check allocates nothing).
    std::string _written, _image;
    float _lastWrite = 0;
    bool _wroteOnce = false;
    bool _failing = false;

    static void ResetStatics() {
        inst.reset();
        isClearAll = false;
    }
};

}  // namespace VektaFramework
