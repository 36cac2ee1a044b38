#pragma once
// Base of every persistent record. A record lists its fields once, in declaration order, in a
// VisitFields template; TS_DATA_RECORD (in the class) and TS_DATA_RECORD_IMPL (in its .cpp, from
// data/DataFields.h) turn that list into the JSON form, the by-name field access used by view
// binders, and Clone().
//
//   class AudioDB : public VektaFramework::DataBase {
//       TS_DATA_RECORD(AudioDB)
//   public:
//       bool isMusicOn = true;
//       float musicVolume = 1.0f;
//       template <class V> void VisitFields(V& v) { v("isMusicOn", isMusicOn); v("musicVolume", musicVolume); }
//   };
//   // AudioDB.cpp:  TS_DATA_RECORD_IMPL(AudioDB)
#include <any>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace VektaFramework {

class DataBase {
public:
    virtual ~DataBase() = default;

    // Raised with the changed record by DataChanged(); shared by all record types. Starts with one
    // handler that does nothing.
    static inline engine::Event<DataBase*> DataChangedEvent;
    void DataChanged() { DataChangedEvent.Invoke(this); }

    // A member-by-member copy of the record.
    virtual std::shared_ptr<DataBase> Clone() const = 0;

    // Writes every field, in declaration order (enumerations as numbers).
    virtual void ToJson(nlohmann::ordered_json& out) const = 0;
    // Reads the fields present in `in`; missing members keep their current values and unknown
    // members are ignored. A member of the wrong type makes the whole document unusable: returns
    // false with a description in `error` (the record may then be partly written; read into a
    // fresh record).
    virtual bool FromJson(const nlohmann::json& in, std::string& error) = 0;
    // Checks the values just read, beyond their types (ranges, duplicates); may drop entries
    // that cannot be used. False, with a description in `error`, rejects the whole document like
    // a member of the wrong type.
    virtual bool Check(std::string& error) {
        (void)error;
        return true;
    }
    // The compact JSON text of ToJson.
    std::string ToJsonText() const;
    // Appends the record's exact contents as bytes (data/RecordImage.h): equal bytes, equal records.
    // Cheap, for change checks every frame.
    virtual void AppendImage(std::string& out) const = 0;
    // Parses `text` into this record; false (record unchanged) when it does not parse or fit.
    bool FromJsonText(const std::string& text, std::string& error);

    // Names of the public fields, in declaration order.
    virtual std::vector<std::string> FieldNames() const = 0;
    bool HasField(const std::string& name) const;
    // The value of the named field (int, long long, bool, float, double, std::string, a list...),
    // or an empty std::any when there is no such field.
    virtual std::any GetField(const std::string& name) const = 0;
    // The value as display text ("12", "true", the text itself); empty for an unknown field.
    virtual std::string GetFieldText(const std::string& name) const = 0;
};

}  // namespace VektaFramework

#define TS_DATA_RECORD(Type)                                                                                     \
public:                                                                                                          \
    std::shared_ptr<::VektaFramework::DataBase> Clone() const override { return std::make_shared<Type>(*this); } \
    void ToJson(nlohmann::ordered_json& out) const override;                                                     \
    bool FromJson(const nlohmann::json& in, std::string& error) override;                                        \
    void AppendImage(std::string& out) const override;                                                           \
    std::vector<std::string> FieldNames() const override;                                                        \
    std::any GetField(const std::string& name) const override;                                                   \
    std::string GetFieldText(const std::string& name) const override;                                            \
                                                                                                                 \
private:
