/*
 * Computes MD5 and SHA-256 over a message held whole in memory. Both take the same path: Padded
 * makes a copy filled up to whole 64-byte blocks, each block is loaded into 32-bit words and mixed
 * in 64 rounds, and the result is added to a running state that becomes the digest. The two differ
 * in byte order, round functions and word schedule, so their loops are kept apart. Calls share
 * nothing but constant tables. Cleanse stands alone and plays no part in hashing.
 */
#include "engine/Digest.h"

#include <cstring>

namespace engine::Digest {
namespace {

// Both rotations need n from 1 to 31, because shifting a 32-bit value by 32 is undefined. The
// amounts used here run from 2 to 25.
std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// The message padded to whole 64-byte blocks: a 1 bit, zeros, and the bit length (little-endian
// for MD5, big-endian for SHA-256).
std::string Padded(std::string_view data, bool bigEndianLength) {
    std::string m(data);
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8u;
    // The marker byte is added even when the data already fills its blocks, so an empty message
    // still gives one block. With 55 bytes the marker reaches 56 and the length ends the block at
    // 64; with 56 bytes the zeros must run on to 120 and the result is 128 bytes.
    m.push_back(static_cast<char>(0x80));
    while (m.size() % 64 != 56) m.push_back('\0');
    for (int i = 0; i < 8; ++i) {
        // A 3-byte message has 24 bits, 0x18: little-endian puts 0x18 in the first of the eight
        // bytes, big-endian in the last.
        const int shift = bigEndianLength ? (7 - i) * 8 : i * 8;
        m.push_back(static_cast<char>((bits >> shift) & 0xFFu));
    }
    return m;
}

// The cast matters where char is signed: 0x80 would widen to 0xFFFFFF80 and spoil the other bytes
// of the word it is OR-ed into.
std::uint8_t Byte(const std::string& m, size_t i) { return static_cast<std::uint8_t>(m[i]); }

template <size_t N>
std::string Hex(const std::array<std::uint8_t, N>& d) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(N * 2);
    for (std::uint8_t b : d) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view data) {
    static const int kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                                   14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                   4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};
    static const std::uint32_t kK[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af,
        0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
        0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8,
        0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244, 0x432aff97,
        0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
        0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const std::string m = Padded(data, false);
    for (size_t block = 0; block < m.size(); block += 64) {
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i) {
            const size_t o = block + static_cast<size_t>(i) * 4;
            // Little-endian load: bytes 01 02 03 04 give 0x04030201. A uint8_t widens to int, so
            // the top byte is made unsigned first; shifted by 24 as an int it could run into the
            // sign bit.
            w[i] =
                Byte(m, o) | (Byte(m, o + 1) << 8) | (Byte(m, o + 2) << 16) | (static_cast<std::uint32_t>(Byte(m, o + 3)) << 24);
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                // Each group of 16 rounds reads all 16 words once, in its own order. Here i = 16,
                // 17, 18 read words 1, 6, 11; the next group starts at word 5 and the last at word
                // 0.
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Sums wrap modulo 2^32, as the algorithm requires. The value is taken before the four
            // variables move along, since it needs the old a and b.
            const std::uint32_t next = b + Rotl(a + f + kK[i] + w[g], kShift[i]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        // Adding to the state, not replacing it, chains the blocks: each one starts from the
        // result of those before it.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    std::array<std::uint8_t, 16> out{};
    // Low byte of each word first: i = 5 takes h[1] shifted right by 8.
    for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = static_cast<std::uint8_t>((h[i / 4] >> ((i % 4) * 8)) & 0xFFu);
    return out;
}

std::array<std::uint8_t, 32> Sha256(std::string_view data) {
    static const std::uint32_t kK[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
        0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
        0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
        0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
        0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
        0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const std::string m = Padded(data, true);
    for (size_t block = 0; block < m.size(); block += 64) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            const size_t o = block + static_cast<size_t>(i) * 4;
            // Big-endian load, the reverse of MD5's: bytes 01 02 03 04 give 0x01020304.
            w[i] =
                (static_cast<std::uint32_t>(Byte(m, o)) << 24) | (Byte(m, o + 1) << 16) | (Byte(m, o + 2) << 8) | Byte(m, o + 3);
        }
        // Stretches the 16 loaded words to 64, one per round. Each new word reads only earlier
        // ones, so the loop must go upwards: w[16] is made from w[0], w[1], w[9] and w[14].
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t S1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
            // Each bit of e chooses between the same bit of f (when 1) and of g (when 0); maj
            // below takes the value that at least two of a, b and c share.
            const std::uint32_t ch = (e & f) ^ (~e & g);
            const std::uint32_t t1 = hh + S1 + ch + kK[i] + w[i];
            const std::uint32_t S0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
            const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = S0 + maj;
            // The shift runs from the last variable back, so each is read before it is
            // overwritten. In particular e must take d + t1 before d receives c.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }
    std::array<std::uint8_t, 32> out{};
    // High byte of each word first: i = 5 takes h[1] shifted right by 16.
    for (int i = 0; i < 32; ++i) out[static_cast<size_t>(i)] = static_cast<std::uint8_t>((h[i / 4] >> ((3 - i % 4) * 8)) & 0xFFu);
    return out;
}

std::string Md5Hex(std::string_view data) { return Hex(Md5(data)); }
std::string Sha256Hex(std::string_view data) { return Hex(Sha256(data)); }

void Cleanse(void* p, std::size_t n) {
    // Writes through a volatile pointer count as observable, so they stay even if the memory is
    // never read again. With n = 0 nothing is written.
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (n--) *v++ = 0;
}

}  // namespace engine::Digest
