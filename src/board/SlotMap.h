#pragma once
// The board's map from position to value, with the enumeration order the rules depend on.
//
// Entries live in slots that are enumerated in slot order. A new key takes the slot most recently
// freed by a removal (freed slots are reused last-freed-first), otherwise a new slot after all
// others; storing under a key that is present keeps its slot; Clear forgets all slots. So the
// order of a map depends on its whole history of additions and removals, not only on its keys.
//
// Look-ups of positions near the board go through a small grid index; any other key is found by
// a linear scan (the board never holds more than 90 entries).
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/BoardPos.h"

template <class V>
class SlotMap {
public:
    struct Slot {
        BoardPos key;
        V value{};
        int nextFree = -1;
        bool used = false;
    };

    SlotMap() { grid_.fill(-1); }

    int Count() const { return count_ - freeCount_; }
    bool Empty() const { return Count() == 0; }
    bool ContainsKey(BoardPos key) const { return IndexOf(key) >= 0; }

    // The value stored under `key`, or null.
    const V* Find(BoardPos key) const {
        const int i = IndexOf(key);
        return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)].value;
    }
    V* Find(BoardPos key) {
        const int i = IndexOf(key);
        return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)].value;
    }

    // Stores `value` under `key`: in place when the key is present, otherwise in the most
    // recently freed slot or after all others.
    void Set(BoardPos key, V value) {
        const int existing = IndexOf(key);
        if (existing >= 0) {
            slots_[static_cast<size_t>(existing)].value = std::move(value);
            return;
        }
        int index;
        if (freeCount_ > 0) {
            index = freeList_;
            freeList_ = slots_[static_cast<size_t>(index)].nextFree;
            --freeCount_;
        } else {
            index = count_++;
            if (slots_.size() < static_cast<size_t>(count_)) slots_.resize(static_cast<size_t>(count_));
        }
        Slot& s = slots_[static_cast<size_t>(index)];
        s.key = key;
        s.value = std::move(value);
        s.used = true;
        s.nextFree = -1;
        if (int* g = GridCell(key)) *g = index;
    }

    // Removes the entry of `key`; false when there is none.
    bool Remove(BoardPos key) {
        const int index = IndexOf(key);
        if (index < 0) return false;
        Slot& s = slots_[static_cast<size_t>(index)];
        if (int* g = GridCell(key)) *g = -1;
        s.used = false;
        s.value = V{};
        s.nextFree = freeList_;
        freeList_ = index;
        ++freeCount_;
        return true;
    }

    void Clear() {
        for (int i = 0; i < count_; ++i) {
            Slot& s = slots_[static_cast<size_t>(i)];
            if (s.used)
                if (int* g = GridCell(s.key)) *g = -1;
            s = Slot{};
        }
        count_ = 0;
        freeList_ = -1;
        freeCount_ = 0;
    }

    // Enumeration in storage order (skips free slots). Do not add or remove while enumerating;
    // take Keys() or Entries() first when the loop changes the map.
    template <class F>
    void ForEach(F&& f) const {
        for (int i = 0; i < count_; ++i) {
            const Slot& s = slots_[static_cast<size_t>(i)];
            if (s.used) f(s.key, s.value);
        }
    }
    std::vector<BoardPos> Keys() const {
        std::vector<BoardPos> out;
        out.reserve(static_cast<size_t>(Count()));
        ForEach([&](BoardPos k, const V&) { out.push_back(k); });
        return out;
    }
    std::vector<std::pair<BoardPos, V>> Entries() const {
        std::vector<std::pair<BoardPos, V>> out;
        out.reserve(static_cast<size_t>(Count()));
        ForEach([&](BoardPos k, const V& v) { out.emplace_back(k, v); });
        return out;
    }

    // The free slots, most recently freed first (where the next new keys go, in order).
    std::vector<int> FreeSlots() const {
        std::vector<int> out;
        out.reserve(static_cast<size_t>(freeCount_));
        for (int i = freeList_; i >= 0 && static_cast<int>(out.size()) < freeCount_; i = slots_[static_cast<size_t>(i)].nextFree)
            out.push_back(i);
        return out;
    }

    // Rebuilds the map from its entries in enumeration order and its free slots (most recently
    // freed first), as FreeSlots and Entries give them: the same map, the same order for what
    // comes next. False, and the map unchanged, when they do not fit together (a free slot
    // outside the map or named twice, a key twice).
    bool Restore(const std::vector<std::pair<BoardPos, V>>& entries, const std::vector<int>& freeSlots) {
        const size_t total = entries.size() + freeSlots.size();
        if (total > static_cast<size_t>(1) << 20) return false;
        std::vector<char> isFree(total, 0);
        for (int f : freeSlots) {
            if (f < 0 || static_cast<size_t>(f) >= total || isFree[static_cast<size_t>(f)]) return false;
            isFree[static_cast<size_t>(f)] = 1;
        }
        SlotMap fresh;
        fresh.slots_.resize(total);
        fresh.count_ = static_cast<int>(total);
        size_t next = 0;
        for (size_t i = 0; i < total; ++i) {
            if (isFree[i]) continue;
            const auto& [key, value] = entries[next++];
            if (fresh.IndexOf(key) >= 0) return false;
            Slot& s = fresh.slots_[i];
            s.key = key;
            s.value = value;
            s.used = true;
            if (int* g = fresh.GridCell(key)) *g = static_cast<int>(i);
        }
        for (size_t k = 0; k < freeSlots.size(); ++k)
            fresh.slots_[static_cast<size_t>(freeSlots[k])].nextFree = k + 1 < freeSlots.size() ? freeSlots[k + 1] : -1;
        fresh.freeList_ = freeSlots.empty() ? -1 : freeSlots.front();
        fresh.freeCount_ = static_cast<int>(freeSlots.size());
        *this = std::move(fresh);
        return true;
    }

private:
    static constexpr int kGridMin = -8;
    static constexpr int kGridSize = 32;  // rows and columns -8..23 are indexed

    int* GridCell(BoardPos k) {
        const int r = k.row - kGridMin, c = k.column - kGridMin;
        if (r < 0 || c < 0 || r >= kGridSize || c >= kGridSize) return nullptr;
        return &grid_[static_cast<size_t>(r * kGridSize + c)];
    }
    int IndexOf(BoardPos k) const {
        const int r = k.row - kGridMin, c = k.column - kGridMin;
        if (r >= 0 && c >= 0 && r < kGridSize && c < kGridSize) return grid_[static_cast<size_t>(r * kGridSize + c)];
        for (int i = 0; i < count_; ++i) {
            const Slot& s = slots_[static_cast<size_t>(i)];
            if (s.used && s.key == k) return i;
        }
        return -1;
    }

    std::vector<Slot> slots_;
    std::array<int, kGridSize * kGridSize> grid_{};
    int count_ = 0;      // slots in use or freed (the enumeration bound)
    int freeList_ = -1;  // most recently freed slot
    int freeCount_ = 0;
};
