#pragma once
// A stored pair of a moment and a value. The moment is kept as date text so that it can sit in
// a record ("yyyy/MM/dd HH:mm:ss").
#include <string>

#include "engine/DateTime.h"

namespace VektaFramework {

template <class T>
struct TimeValue {
    std::string key = "0001/01/01 00:00:00";
    T value{};

    engine::DateTime Key() const {
        engine::DateTime d;
        return engine::DateTime::TryParse(key, d) ? d : engine::DateTime::MinValue();
    }
    void SetKey(const engine::DateTime& d) { key = d.ToString(); }

    template <class V>
    void VisitFields(V& v) {
        v("key", key);
        v("value", value);
    }
};

}  // namespace VektaFramework
