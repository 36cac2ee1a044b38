#pragma once
// Every field of a record (a DataBase or any type with VisitFields), nested records and lists
// included, as one line of compact text: each value is followed by a separator and each text and
// list is preceded by its length, so two different records never give the same text. The kill
// test keeps them as its journal of what was written.
#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

namespace VektaFramework {

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

struct FingerprintWriter {
    std::string& out;

    template <class F>
    void operator()(const char*, F& field) {
        Put(field);
    }

    template <class T>
    void Put(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            out += v ? '1' : '0';
        } else if constexpr (std::is_enum_v<T>) {
            Number(static_cast<long long>(static_cast<std::underlying_type_t<T>>(v)));
        } else if constexpr (std::is_integral_v<T>) {
            Number(static_cast<long long>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            out += std::to_string(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Number(static_cast<long long>(v.size()));
            out += v;
        } else if constexpr (IsVector<T>::value) {
            Number(static_cast<long long>(v.size()));
            for (const auto& e : v) Put(e);
        } else {
            const_cast<T&>(v).VisitFields(*this);
        }
        out += '|';
    }

    void Number(long long n) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, n);
        out.append(buf, r.ptr);
        out += ':';
    }
};

}  // namespace detail

template <class R>
std::string RecordFingerprint(const R& record) {
    std::string out;
    out.reserve(2048);
    detail::FingerprintWriter w{out};
    const_cast<R&>(record).VisitFields(w);
    return out;
}

}  // namespace VektaFramework
