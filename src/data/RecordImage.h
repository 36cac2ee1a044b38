#pragma once
// The exact contents of a record as bytes, for telling cheaply whether it changed since it was
// last written: every field in order, numbers by their bytes, texts and lists preceded by their
// length, nested records field by field. Two records give the same bytes exactly when every field
// holds the same value (a float compared by its bits), so a change always shows. Appending into
// a kept buffer allocates nothing once the buffer has grown to the record's size.
//
// Field types: those of data/DataFields.h (bool, integers, enumerations, float, double,
// std::string, nested records, std::vector of any of these).
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace VektaFramework::image {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void Append(std::string& out, const T& v);

struct Appender {
    std::string* out;
    template <class F>
    void operator()(const char*, F& field) {
        Append(*out, field);
    }
};

inline void AppendBytes(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }

template <class T>
void Append(std::string& out, const T& v) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        AppendBytes(out, &v, sizeof v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        const std::uint64_t n = v.size();
        AppendBytes(out, &n, sizeof n);
        out.append(v);
    } else if constexpr (IsVector<T>::value) {
        const std::uint64_t n = v.size();
        AppendBytes(out, &n, sizeof n);
        if constexpr (std::is_same_v<T, std::vector<bool>>) {
            for (bool b : v) Append(out, b);
        } else {
            for (const auto& e : v) Append(out, e);
        }
    } else {
        Appender a{&out};
        const_cast<T&>(v).VisitFields(a);
    }
}

}  // namespace VektaFramework::image
