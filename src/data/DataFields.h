/*
 * Turns records into JSON and back, and finds their fields by name, with one visitor per job. The
 * TS_DATA_RECORD_IMPL macro gives a record class its methods, and most of them pass a visitor to
 * the record's own VisitFields, which calls it with each field's name and a reference. Write and
 * Read choose a branch by type at compile time and call themselves again for list entries and
 * nested records. While reading, a dotted path travels down for messages, failures come back
 * through the return value and error text, and repair notes collect in one list.
 */
#pragma once
// The field machinery behind TS_DATA_RECORD. Include only in .cpp files (full JSON library).
//
// Supported field types: bool, 32- and 64-bit integers, float, double, std::string, enumerations
// (stored as numbers; an enumeration may offer `bool EnumFromInt(long long, E&)` found by
// argument-dependent look-up to reject unknown numbers), nested records (any type with a
// VisitFields template) and std::vector of any of these.
#include <any>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "data/DataBase.h"
#include "data/RecordImage.h"

namespace VektaFramework::fields {

// Lets Write and Read recognise a list at compile time, whatever its entry type.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Accepts every field and does nothing; it exists so that Record can test a type without a real
// visitor.
struct NullVisitor {
    template <class F>
    void operator()(const char*, F&) {}
};
// The test uses a non-const T, so a VisitFields that is not const qualifies; this is why the code
// below casts const away before visiting.
template <class T>
concept Record = requires(T& t, NullVisitor& v) {
    t.VisitFields(v);
};

template <class E>
concept HasEnumCheck = requires(long long v, E& e) {
    { EnumFromInt(v, e) } -> std::convertible_to<bool>;
};

// ---- writing ----

template <class T>
void Write(nlohmann::ordered_json& j, const T& v);

// Adds one member per visited field. The ordered JSON type keeps insertion order, so the output
// follows the order of VisitFields.
struct Writer {
    nlohmann::ordered_json* obj;
    template <class F>
    void operator()(const char* name, F& field) {
        nlohmann::ordered_json value;
        Write(value, field);
        (*obj)[name] = std::move(value);
    }
};

// The bool test comes first because bool also counts as an integral type. An enumeration does not,
// so it has its own branch.
template <class T>
void Write(nlohmann::ordered_json& j, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        j = v;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<long long>(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        j = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (IsVector<T>::value) {
        j = nlohmann::ordered_json::array();
        for (const auto& e : v) {
            nlohmann::ordered_json item;
            Write(item, e);
            j.push_back(std::move(item));
        }
    } else if constexpr (Record<T>) {
        j = nlohmann::ordered_json::object();
        Writer w{&j};
        // The cast only satisfies VisitFields; Writer reads the fields and never changes them.
        const_cast<T&>(v).VisitFields(w);
    } else {
        // The condition depends on T, so the build stops only when this branch is really chosen
        // for a type, not for every use of the template.
        static_assert(sizeof(T) == 0, "unsupported record field type");
    }
}

// ---- reading ----
//
// A member that cannot be used as stored never costs the others: it keeps its current value (a
// list entry is left out) and a line in `repairs` says what was stored and what happened. A
// whole number past the range of its field's type is brought to that range (and noted).

template <class T>
bool Read(const nlohmann::json& j, T& v, const std::string& path, std::string& error, Repairs& repairs);

// An empty path means the top-level record, so "hp" gives member "hp" and an empty path gives "the
// document".
inline std::string Where(const std::string& path) {
    return path.empty() ? std::string("the document") : "member \"" + path + "\"";
}

// The stored value as short text for a repair line (long values are cut).
inline std::string Shown(const nlohmann::json& j) {
    // Invalid UTF-8 in a stored text is replaced here; the default handler would throw while a
    // repair line is being built.
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A text of 50 bytes becomes its first 37 plus three dots, which is 40 again.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

template <class F>
std::string ShownField(const F& field);

// Reads one record's members. Each is handled alone, and clean tells the caller afterwards whether
// any of them needed a note.
struct Reader {
    const nlohmann::json* obj;
    const std::string* base;
    Repairs* repairs;
    bool clean = true;  // every member present was used as stored
    template <class F>
    void operator()(const char* name, F& field) {
        // The search goes from field to document, so a stored member that no field names is passed
        // over without a note.
        auto it = obj->find(name);
        if (it == obj->end() || it->is_null()) return;  // missing: keeps its default
        // With base "items[2]" and name "count" the path is "items[2].count".
        const std::string path = base->empty() ? std::string(name) : *base + "." + name;
        std::string error;
        // A read can succeed and still add notes, for a clamped number or a dropped list entry.
        // Comparing the sizes catches that, and a nested record relies on it to be refused.
        const size_t before = repairs->size();
        if (!Read(*it, field, path, error, *repairs)) {
            // A failed Read has not touched the field, so the value shown is the one the record
            // keeps.
            repairs->push_back(error + "; left at " + ShownField(field));
            clean = false;
        } else if (repairs->size() != before) {
            clean = false;
        }
    }
};

// The stored value itself is not repeated (a text may be a token; the stored text is kept beside
// the record anyway).
inline bool Fail(std::string& error, const std::string& path, const char* wanted, const nlohmann::json& j) {
    error = Where(path) + " should be " + wanted + " but is " + j.type_name();
    return false;
}

template <class I>
bool ReadInteger(const nlohmann::json& j, I& v, const std::string& path, std::string& error, Repairs& repairs) {
    // Signed, unsigned and floating input meet in one type, so the range test never compares a
    // negative number with an unsigned one.
    long double x;
    if (j.is_number_unsigned())
        x = static_cast<long double>(j.get<unsigned long long>());
    else if (j.is_number_integer())
        x = static_cast<long double>(j.get<long long>());
    else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The finite test must precede the conversion, since infinity equals its own floor.
        if (!std::isfinite(d) || std::floor(d) != d) return Fail(error, path, "a whole number", j);
        x = d;
    } else {
        return Fail(error, path, "a whole number", j);
    }
    constexpr I lo = std::numeric_limits<I>::min();
    constexpr I hi = std::numeric_limits<I>::max();
    if (x < static_cast<long double>(lo) || x > static_cast<long double>(hi)) {
        v = x < static_cast<long double>(lo) ? lo : hi;
        repairs.push_back(Where(path) + " holds " + Shown(j) + ", past the range of its type; set to " + std::to_string(v));
        return true;
    }
    // Reads the number again in its stored form instead of converting x, because long double may
    // be no wider than double and would then round large 64-bit values.
    if (j.is_number_unsigned())
        v = static_cast<I>(j.get<unsigned long long>());
    else if (j.is_number_integer())
        v = static_cast<I>(j.get<long long>());
    else
        v = static_cast<I>(j.get<double>());
    return true;
}

// On false, v is unchanged and error says why. On true, v has been set, but repairs may have
// grown, so a caller that needs an exact read must look at both.
template <class T>
bool Read(const nlohmann::json& j, T& v, const std::string& path, std::string& error, Repairs& repairs) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Fail(error, path, "true or false", j);
        v = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        long long n = 0;
        // Catches the note about a number outside long long, because an enumeration reports an
        // unknown value instead of a clamped one.
        Repairs ignored;
        if (!ReadInteger(j, n, path, error, ignored)) return false;
        if constexpr (HasEnumCheck<T>) {
            // The check fills a separate value, so a refused number cannot leave v half changed.
            T e{};
            if (!EnumFromInt(n, e)) {
                error = Where(path) + " holds the unknown value " + Shown(j);
                return false;
            }
            v = e;
        } else {
            using U = std::underlying_type_t<T>;
            // A note in ignored means n is a limit and not the stored number. The range test stops
            // wrapping: with an 8-bit unsigned underlying type 255 passes, but 256 is refused
            // instead of becoming 0.
            if (!ignored.empty() || n < static_cast<long long>(std::numeric_limits<U>::min()) ||
                n > static_cast<long long>(std::numeric_limits<U>::max())) {
                error = Where(path) + " holds the unknown value " + Shown(j);
                return false;
            }
            v = static_cast<T>(static_cast<U>(n));
        }
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, v, path, error, repairs);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return Fail(error, path, "a number", j);
        const double d = j.get<double>();
        // Unlike integers, a number too large for the type is refused, not clamped: 1e39 in a
        // float field leaves the old value.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return Fail(error, path, "a finite number", j);
        v = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Fail(error, path, "a text", j);
        v = j.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return Fail(error, path, "a list", j);
        // Built apart and moved in at the end, so the stored list replaces the current entries
        // instead of adding to them.
        T out;
        out.reserve(j.size());
        bool clean = true;
        // For whole-number entries, [1, "x", 3] gives {1, 3} and a note about index 1, so later
        // entries move up. A null entry is dropped as well, although a null member counts as
        // missing.
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            std::string why;
            const std::string at = path + "[" + std::to_string(i) + "]";
            if (Read(j[i], item, at, why, repairs)) {
                out.push_back(std::move(item));
            } else {
                // An entry that does not fit is left out; the rest of the list is kept.
                repairs.push_back((why.empty() ? Where(at) + " does not fit" : why) + "; the entry is left out");
                clean = false;
            }
        }
        v = std::move(out);
        (void)clean;
        // Dropped entries still count as success; the enclosing Reader learns of them from the
        // growth of repairs.
        return true;
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return Fail(error, path, "an object", j);
        // Only the top-level call has an empty path. Its members are set in place and its notes go
        // straight to the caller, so any object succeeds.
        if (path.empty()) {
            // The document itself: every member on its own.
            Reader r{&j, &path, &repairs};
            v.VisitFields(r);
            return true;
        }
        // A record inside another (a list entry): used only when all of it fits, so a half-read
        // entry never stands in for a stored one.
        T item = v;
        // Notes stay apart from repairs until the outcome is known. The working copy starts from
        // v, so members that are missing keep the values v had.
        Repairs inner;
        Reader r{&j, &path, &inner};
        item.VisitFields(r);
        if (!r.clean) {
            // Joins the inner notes into one error text, so a refused record gives its caller a
            // single line that still names every cause.
            error = inner.empty() ? Where(path) + " does not fit" : inner.front();
            for (size_t i = 1; i < inner.size(); ++i) error += "; " + inner[i];
            return false;
        }
        v = std::move(item);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "unsupported record field type");
    }
}

// Numbers, booleans and enumerations appear as their JSON form; texts, lists and records get a
// fixed phrase, which keeps their contents out of the log.
template <class F>
std::string ShownField(const F& field) {
    if constexpr (std::is_arithmetic_v<F> || std::is_enum_v<F>) {
        nlohmann::ordered_json j;
        Write(j, field);
        return j.dump();
    } else {
        return "what it was";
    }
}

// ---- by-name access ----

struct NameCollector {
    std::vector<std::string>* names;
    template <class F>
    void operator()(const char* name, F&) {
        names->emplace_back(name);
    }
};

// Copies the first field whose name matches. The std::any holds exactly the field's own type, so a
// 32-bit integer cannot be taken out as long long. No match leaves it empty.
struct Getter {
    const std::string* name;
    std::any* out;
    template <class F>
    void operator()(const char* n, F& field) {
        if (!out->has_value() && *name == n) *out = field;
    }
};

struct TextGetter {
    const std::string* name;
    std::string* out;
    // A separate flag is needed because a matching text field may itself be empty, which would
    // look like no match.
    bool found = false;
    template <class F>
    void operator()(const char* n, F& field) {
        if (found || *name != n) return;
        found = true;
        // A text is given as it is, without JSON quotes; other types use their JSON form, so a
        // list of 1 and 2 reads [1,2].
        if constexpr (std::is_same_v<F, std::string>) {
            *out = field;
        } else {
            nlohmann::ordered_json j;
            Write(j, field);
            *out = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
    }
};

}  // namespace VektaFramework::fields

// NOLINTBEGIN(bugprone-macro-parentheses): Type names a class (Type::, const_cast<Type*>)
#define TS_DATA_RECORD_IMPL(Type)                                                                         \
    void Type::ToJson(nlohmann::ordered_json& out) const { ::VektaFramework::fields::Write(out, *this); } \
    void Type::AppendImage(std::string& out) const { ::VektaFramework::image::Append(out, *this); }       \
    bool Type::FromJson(const nlohmann::json& in, ::VektaFramework::Repairs& repairs) {                   \
        if (!in.is_object()) return false;                                                                \
        std::string error;                                                                                \
        return ::VektaFramework::fields::Read(in, *this, std::string(), error, repairs);                  \
    }                                                                                                     \
    std::vector<std::string> Type::FieldNames() const {                                                   \
        std::vector<std::string> names;                                                                   \
        ::VektaFramework::fields::NameCollector c{&names};                                                \
        const_cast<Type*>(this)->VisitFields(c);                                                          \
        return names;                                                                                     \
    }                                                                                                     \
    std::any Type::GetField(const std::string& name) const {                                              \
        std::any out;                                                                                     \
        ::VektaFramework::fields::Getter g{&name, &out};                                                  \
        const_cast<Type*>(this)->VisitFields(g);                                                          \
        return out;                                                                                       \
    }                                                                                                     \
    std::string Type::GetFieldText(const std::string& name) const {                                       \
        std::string out;                                                                                  \
        ::VektaFramework::fields::TextGetter g{&name, &out};                                              \
        const_cast<Type*>(this)->VisitFields(g);                                                          \
        return out;                                                                                       \
    }
// NOLINTEND(bugprone-macro-parentheses)
