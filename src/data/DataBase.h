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

// What reading a record put right: one line for each member that could not be used as stored or
// was brought into its range, saying what was stored and what it became.
using Repairs = std::vector<std::string>;
// The lines joined with "; ".
std::string RepairsText(const Repairs& repairs);

// Range checks for Repair(): a value outside [lo, hi] is set to the nearest end, noted in
// `repairs` under the member's name.
template <class I>
void KeepWithin(Repairs& repairs, const char* name, I& value, I lo, I hi) {
    if (value >= lo && value <= hi) return;
    const I fixed = value < lo ? lo : hi;
    repairs.push_back("member \"" + std::string(name) + "\" holds " + std::to_string(value) + ", outside " + std::to_string(lo) +
                      ".." + std::to_string(hi) + "; set to " + std::to_string(fixed));
    value = fixed;
}
// The same for a volume or another fraction; a value that is not a number takes `fallback`.
void KeepWithin(Repairs& repairs, const char* name, float& value, float lo, float hi, float fallback);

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
    // Reads the members present in `in`: missing members keep their current values and unknown
    // members are ignored. A member that cannot be used as stored (of the wrong type, an unknown
    // enumeration value) keeps its current value, a list entry that does not fit is left out and
    // a whole number past its type's range is brought to it; each is noted in `repairs`, and the
    // other members are read all the same. False (nothing read) only when `in` is not an object.
    virtual bool FromJson(const nlohmann::json& in, Repairs& repairs) = 0;
    // Brings every field into its range after a read (scores, counts, volumes, the saved board):
    // the one value that is out is clamped or dropped, never the record; each change is noted in
    // `repairs`.
    virtual void Repair(Repairs& repairs) { (void)repairs; }
    // The compact JSON text of ToJson.
    std::string ToJsonText() const;
    // Appends the record's exact contents as bytes (data/RecordImage.h): equal bytes, equal records.
    // Cheap, for change checks every frame.
    virtual void AppendImage(std::string& out) const = 0;
    // Parses `text` into this record (FromJson, then Repair); false (record unchanged, `error`
    // says why) when it is not a JSON object. The repairs are appended to `repairs` when given.
    bool FromJsonText(const std::string& text, std::string& error, Repairs* repairs = nullptr);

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
    bool FromJson(const nlohmann::json& in, ::VektaFramework::Repairs& repairs) override;                        \
    void AppendImage(std::string& out) const override;                                                           \
    std::vector<std::string> FieldNames() const override;                                                        \
    std::any GetField(const std::string& name) const override;                                                   \
    std::string GetFieldText(const std::string& name) const override;                                            \
                                                                                                                 \
private:
