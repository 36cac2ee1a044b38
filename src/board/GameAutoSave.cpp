#include "board/GameAutoSave.h"

#include <charconv>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

namespace {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Writes every field of a record, nested records and lists included, as compact text: each
// value is followed by a separator and each text and list is preceded by its length, so two
// different records never give the same text. The kill test keeps them as its journal.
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

}  // namespace

std::string GameAutoSave::Fingerprint(const GameData& d) {
    std::string out;
    out.reserve(2048);
    FingerprintWriter w{out};
    const_cast<GameData&>(d).VisitFields(w);
    return out;
}

void GameAutoSave::Start() {
    // What is stored now is what was loaded.
    if (auto* d = GameDataManager::Instance()->data.get()) {
        written_.clear();
        d->AppendImage(written_);
        known_ = true;
    }
}

bool GameAutoSave::Sync() {
    GameData* d = GameDataManager::Instance()->data.get();
    if (!d) return false;
    now_.clear();
    d->AppendImage(now_);
    if (known_ && now_ == written_) return false;
    if (beforeWrite) beforeWrite(*d);
    if (!GameDataManager::Instance()->Save()) {
        // Tried again every frame until it works; said once (the store reports the cause once).
        if (!failing_)
            engine::Log::Error(
                "GameAutoSave: the player record could not be written; it stays in memory and "
                "is written as soon as storage works again");
        failing_ = true;
        return false;
    }
    failing_ = false;
    std::swap(written_, now_);
    known_ = true;
    ++writes_;
    return true;
}

void GameAutoSave::LateUpdate() { Sync(); }

void GameAutoSave::OnApplicationPause(bool paused) {
    if (paused) Sync();
}

void GameAutoSave::OnApplicationQuit() { Sync(); }
