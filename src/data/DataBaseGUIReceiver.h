#pragma once
// A view that shows one field of a record and redraws when that record raises DataChanged().
// Subclasses return the record to watch from GetData() and redraw in OnValueChanged().
#include <any>
#include <optional>
#include <string>

#include "data/DataBase.h"
#include "engine/Component.h"
#include "engine/Log.h"

namespace VektaFramework {

template <class T>
class DataBaseGUIReceiver : public engine::Component {
public:
    // Name of the record field this view shows (exact, case-sensitive).
    std::string dataFieldName;
    // Whether a change notification redraws the view.
    bool autoChange = true;

    // Whether dataFieldName named a field of the record when the receiver was created.
    bool HasField() {
        Resolve();
        return !_fieldInfo.empty();
    }

protected:
    virtual T* GetData() = 0;
    virtual void OnAwake() {}
    virtual void OnEnableProc() {}
    virtual void OnDisableProc() {}
    virtual void OnValueChanged() {}

    // The bound field's current value, empty when the field is not resolved.
    std::any GetValue() {
        Resolve();
        T* d = GetData();
        if (!d || _fieldInfo.empty()) return {};
        return static_cast<const DataBase*>(d)->GetField(_fieldInfo);
    }
    // The value as V; none when absent or (logged) of another type.
    template <class V>
    std::optional<V> GetValue() {
        std::any v = GetValue();
        if (!v.has_value()) return std::nullopt;
        if (const V* p = std::any_cast<V>(&v)) return *p;
        engine::Log::Error("field \"" + _fieldInfo + "\" is not of the requested type");
        return std::nullopt;
    }
    // The value as display text; empty when the field is not resolved.
    std::string GetValueText() {
        Resolve();
        T* d = GetData();
        if (!d || _fieldInfo.empty()) return {};
        return static_cast<const DataBase*>(d)->GetFieldText(_fieldInfo);
    }

    // Resolves the field from dataFieldName (again whenever dataFieldName was changed). A name
    // that is not a field of the record is reported once and shows nothing.
    void Resolve() {
        if (resolved_ && resolvedFor_ == dataFieldName) return;
        T* d = GetData();
        if (!d) return;
        resolved_ = true;
        resolvedFor_ = dataFieldName;
        _fieldInfo.clear();
        if (static_cast<const DataBase*>(d)->HasField(dataFieldName)) {
            _fieldInfo = dataFieldName;
        } else if (!dataFieldName.empty()) {
            engine::Log::Error("view " + name() + ": \"" + dataFieldName + "\" is not a field of the record");
        }
    }

    std::string _fieldInfo;

    void Awake() final {
        Resolve();
        OnAwake();
    }
    void OnEnable() final {
        DataBase::DataChangedEvent.Add(engine::Delegate<void(DataBase*)>::Bind(this, &DataBaseGUIReceiver::OnDataChanged));
        OnValueChanged();
        OnEnableProc();
    }
    void OnDisable() final {
        DataBase::DataChangedEvent.Remove(engine::Delegate<void(DataBase*)>::Bind(this, &DataBaseGUIReceiver::OnDataChanged));
        OnDisableProc();
    }

private:
    bool resolved_ = false;
    std::string resolvedFor_;
    void OnDataChanged(DataBase* db) {
        T* current = GetData();
        if (autoChange && db != nullptr && current != nullptr && db == static_cast<DataBase*>(current)) OnValueChanged();
    }
};

}  // namespace VektaFramework
