#pragma once
// Session tokens: 32 random bytes as base64url text, made at each login; the database keeps
// only their SHA-256 digest, so a copy of the database lets nobody act as a player.
#include <string>

namespace gameserver {

std::string NewToken();
// Lower-case hexadecimal SHA-256 of the token's bytes.
std::string TokenDigest(const std::string& token);

}  // namespace gameserver
