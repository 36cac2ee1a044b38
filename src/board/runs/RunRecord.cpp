/*
 * Stores a played run as compact text and reads it back with every field checked. Encode writes a
 * head, the number of actions and then, for each, a code byte and the step and time passed since
 * the one before, and turns the bytes into unpadded base64url. Decode undoes this in the same
 * order and stops at the first problem with a message. Identity uses the same head and codes but
 * leaves out all times. Any change to the layout has to be made on the writing and the reading
 * side together.
 */
#include "board/runs/RunRecord.h"

#include <algorithm>
#include <array>

namespace runs {

namespace {

// A symbol's position is its six-bit value, so the order is part of the format.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Codes from here up are drops, 27 of them for three slots and nine columns. The other kinds are
// stored as their enum value, which has to stay below this.
constexpr std::uint8_t kDropCode = 0x80;
constexpr int kSlots = 3;
constexpr int kColumns = 9;
constexpr int kColourSets = 7;

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02, and values below 128 take one byte.
void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Reads bytes from the front; every read says whether the bytes were there.
struct Reader {
    std::string_view bytes;
    size_t at = 0;
    bool Byte(std::uint8_t& out) {
        if (at >= bytes.size()) return false;
        out = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    // Fails when the bytes run out or the number needs more than 64 bits. Nine bytes carry 63
    // bits, so the tenth may add only one more, hence the limit of 1.
    bool Varint(std::uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return shift < 63 || (b & 0x7F) <= 1;
        }
        return false;
    }
    // Lowest byte first, matching the shifts in PutHead.
    bool Fixed64(std::uint64_t& out) {
        out = 0;
        for (int i = 0; i < 8; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out |= static_cast<std::uint64_t>(b) << (8 * i);
        }
        return true;
    }
};

// A negative number cast straight to unsigned would become a huge varint, so it is written as 0.
std::uint64_t NonNegative(std::int64_t v) { return v < 0 ? 0 : static_cast<std::uint64_t>(v); }

// The fixed part of the bytes, up to the clock.
void PutHead(std::string& out, const RunRecord& r, bool withClock) {
    // The format byte comes first so that a reader can refuse an unknown layout before it
    // interprets anything else.
    out.push_back(static_cast<char>(RunRecord::kFormat));
    PutVarint(out, NonNegative(r.rules));
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((r.seed >> (8 * i)) & 0xFF));
    out.push_back(static_cast<char>(std::clamp(r.colorSet, 0, kColourSets - 1)));
    out.push_back(static_cast<char>(r.flags));
    // The four state words are there only when the flag says so. The flags byte must therefore
    // come before them, and Decode tests the same flag.
    if (r.FromState())
        for (std::uint64_t w : r.state)
            for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
    PutVarint(out, NonNegative(r.day));
    if (withClock) PutVarint(out, NonNegative(r.clockMs));
}

// Slot 1, column 5 gives 128 + 9 + 4 = 141; Decode takes 141 - 128 = 13 apart as 13 / 9 = 1 and 13
// % 9 + 1 = 5. Values outside the board are clamped, so a drop never gets a code that Decode
// refuses.
std::uint8_t CodeOf(const RunAction& a) {
    if (a.kind != ActionKind::Drop) return static_cast<std::uint8_t>(a.kind);
    const int slot = std::clamp(a.slot, 0, kSlots - 1);
    const int column = std::clamp(a.column, 1, kColumns);
    return static_cast<std::uint8_t>(kDropCode + slot * kColumns + (column - 1));
}

}  // namespace

const char* ActionKindName(ActionKind k) {
    switch (k) {
        case ActionKind::Drop: return "drop";
        case ActionKind::Refresh: return "refresh";
        case ActionKind::Rainbow: return "rainbow";
        case ActionKind::ReviveVideo: return "reviveVideo";
        case ActionKind::ReviveDiamonds: return "reviveDiamonds";
        case ActionKind::Restart: return "restart";
    }
    return "?";
}

// Keeps steps and times from ever going back, which the stored differences rely on: a time of 900
// after one of 1000 is kept as 1000. The clock is raised along with it, so it never stands before
// the last action.
void RunRecord::Add(ActionKind kind, int step, std::int64_t timeMs, int slot, int column) {
    RunAction a;
    a.kind = kind;
    a.slot = kind == ActionKind::Drop ? slot : 0;
    a.column = kind == ActionKind::Drop ? column : 0;
    a.step = step;
    a.timeMs = timeMs;
    if (!actions.empty()) {
        a.step = std::max(a.step, actions.back().step);
        a.timeMs = std::max(a.timeMs, actions.back().timeMs);
    }
    actions.push_back(a);
    clockMs = std::max(clockMs, a.timeMs);
}

std::string RunRecord::ToText(std::string_view bytes) {
    std::string out;
    // Room for the exact length: one byte takes two symbols, two take three and three take four.
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (static_cast<std::uint8_t>(bytes[i]) << 16) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                                static_cast<std::uint8_t>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // The last one or two bytes are filled up with zero bits and no padding signs are added; the
    // single byte 0xFF becomes "_w".
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> RunRecord::FromText(std::string_view text) {
    static const std::array<int, 256> kValue = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<std::uint8_t>(kAlphabet[i])] = i;
        return t;
    }();
    // One symbol over a multiple of four would carry only six bits, which cannot make a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = kValue[static_cast<std::uint8_t>(c)];
        if (v < 0) return std::nullopt;
        // Older bits run off the top of the 32-bit value; that is fine, since fewer than eight
        // waiting bits are ever needed from before.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // The bits left over must be zero: one text per byte string.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string RunRecord::Encode() const {
    std::string out;
    out.reserve(24 + actions.size() * 4);
    PutHead(out, *this, true);
    PutVarint(out, actions.size());
    int step = 0;
    std::int64_t time = 0;
    for (const auto& a : actions) {
        out.push_back(static_cast<char>(CodeOf(a)));
        // Never below the previous step, and likewise for the time, so the differences cannot turn
        // negative even if the actions were filled in without Add.
        const int s = std::max(a.step, step);
        const std::int64_t t = std::max(a.timeMs, time);
        PutVarint(out, static_cast<std::uint64_t>(s - step));
        PutVarint(out, static_cast<std::uint64_t>(t - time));
        step = s;
        time = t;
    }
    return ToText(out);
}

// On failure the result is empty and `error` says why; on success `error` is left untouched.
std::optional<RunRecord> RunRecord::Decode(std::string_view text, std::string& error) {
    if (text.empty()) {
        error = "the run is empty";
        return std::nullopt;
    }
    if (text.size() > kMaxTextBytes) {
        error = "the run is longer than " + std::to_string(kMaxTextBytes) + " characters";
        return std::nullopt;
    }
    auto bytes = FromText(text);
    if (!bytes) {
        error = "the run is not base64url text";
        return std::nullopt;
    }
    // The reader only views the bytes, so `bytes` must stay alive and unchanged while it is in
    // use.
    Reader in{*bytes};
    RunRecord r;
    std::uint8_t format = 0, colours = 0;
    std::uint64_t rules = 0, day = 0, clock = 0, count = 0;
    if (!in.Byte(format)) {
        error = "the run has no format byte";
        return std::nullopt;
    }
    if (format != kFormat) {
        error = "the run's format " + std::to_string(format) + " is not known";
        return std::nullopt;
    }
    const std::int64_t kMaxMs = std::int64_t{1} << 42;  // about 139 years
    // The reads depend on their order, and && stops at the first that fails, so nothing is read
    // after a gap.
    bool whole = in.Varint(rules) && in.Fixed64(r.seed) && in.Byte(colours) && in.Byte(r.flags);
    if (whole && (r.flags & kFromState))
        for (std::uint64_t& w : r.state) whole = whole && in.Fixed64(w);
    if (!whole || !in.Varint(day) || !in.Varint(clock) || !in.Varint(count)) {
        error = "the run is cut short in its head";
        return std::nullopt;
    }
    // Checked while the values are still 64-bit and unsigned; the casts to int further down cannot
    // overflow after this.
    if (rules > 1'000'000 || colours >= kColourSets || day > 10'000'000 || clock > static_cast<std::uint64_t>(kMaxMs) ||
        (r.flags & ~(kDaily | kUnranked | kTutorial | kFromState | kFromCode)) != 0 ||
        (r.FromState() && r.state[0] == 0 && r.state[1] == 0 && r.state[2] == 0 && r.state[3] == 0)) {
        error = "the run's head holds a value out of range";
        return std::nullopt;
    }
    // Must come before the reserve below, or a made-up count could ask for an enormous amount of
    // memory.
    if (count > kMaxActions) {
        error = "the run has more than " + std::to_string(kMaxActions) + " actions";
        return std::nullopt;
    }
    r.rules = static_cast<int>(rules);
    r.colorSet = colours;
    r.day = static_cast<int>(day);
    r.actions.reserve(static_cast<size_t>(count));
    std::uint64_t step = 0, time = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint8_t code = 0;
        std::uint64_t ds = 0, dt = 0;
        if (!in.Byte(code) || !in.Varint(ds) || !in.Varint(dt)) {
            error = "the run is cut short at action " + std::to_string(i + 1);
            return std::nullopt;
        }
        step += ds;
        time += dt;
        // The differences are tested as well as the sums, because adding a huge difference could
        // wrap around to a small total.
        if (ds > kMaxActions || step > kMaxActions || dt > static_cast<std::uint64_t>(kMaxMs) ||
            time > static_cast<std::uint64_t>(kMaxMs)) {
            error = "action " + std::to_string(i + 1) + " has a step or time out of range";
            return std::nullopt;
        }
        RunAction a;
        if (code >= kDropCode) {
            const int n = code - kDropCode;
            if (n >= kSlots * kColumns) {
                error = "action " + std::to_string(i + 1) + " drops outside the board";
                return std::nullopt;
            }
            a.kind = ActionKind::Drop;
            a.slot = n / kColumns;
            a.column = n % kColumns + 1;
        } else if (code >= 1 && code <= static_cast<std::uint8_t>(ActionKind::Restart)) {
            a.kind = static_cast<ActionKind>(code);
        } else {
            error = "action " + std::to_string(i + 1) + " has the unknown code " + std::to_string(code);
            return std::nullopt;
        }
        a.step = static_cast<int>(step);
        a.timeMs = static_cast<std::int64_t>(time);
        r.actions.push_back(a);
    }
    // Leftover bytes are refused, so the action count and the data have to agree exactly.
    if (in.at != in.bytes.size()) {
        error = "the run has " + std::to_string(in.bytes.size() - in.at) + " bytes after its last action";
        return std::nullopt;
    }
    // Holds for runs built with Add, which raises the clock with each action.
    if (clock < time) {
        error = "the run's clock stops before its last action";
        return std::nullopt;
    }
    r.clockMs = static_cast<std::int64_t>(clock);
    return r;
}

// Raw bytes, not text. Action times and the clock are left out, so two runs with the same head and
// the same moves at the same steps are equal here however fast they were played. Steps are written
// in full, not as differences.
std::string RunRecord::Identity() const {
    std::string out;
    PutHead(out, *this, false);
    PutVarint(out, actions.size());
    for (const auto& a : actions) {
        out.push_back(static_cast<char>(CodeOf(a)));
        PutVarint(out, NonNegative(a.step));
    }
    return out;
}

}  // namespace runs
