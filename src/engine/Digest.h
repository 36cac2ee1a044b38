#pragma once
// Message digests in plain C++ (the same code on every platform, no crypto library needed):
// MD5 for the game server's request signatures, SHA-256 for the identity service's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::Digest {

std::array<std::uint8_t, 16> Md5(std::string_view data);
std::array<std::uint8_t, 32> Sha256(std::string_view data);
// Lower-case hexadecimal of the digest.
std::string Md5Hex(std::string_view data);
std::string Sha256Hex(std::string_view data);
// Overwrites memory that held a secret, in a way the optimiser keeps.
void Cleanse(void* p, std::size_t n);

}  // namespace engine::Digest
