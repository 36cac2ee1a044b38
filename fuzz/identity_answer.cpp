// Random service answers for the identity check's answer handling, and random texts and keys for
// AES-GCM decryption. Neither may crash, hang or read out of bounds, whatever arrives.
//
// Input: <key text> "\n" <text>. The whole input is also tried as an answer and as a cipher text
// under a fixed valid key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "identity/AesGcm.h"
#include "identity/IdentityHelper.h"
#include "identity/IdentityLayer.h"
#include "services/ui/GameTips.h"

using VektaFramework::AesGcm;
using VektaFramework::GameTips;
using VektaFramework::IdentityHelper;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VektaFramework::IdentityLayer::Register();
    engine::Log::SetLevel(engine::LogLevel::Silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static const std::string kKey = "00112233445566778899aabbccddeeff";

    std::string pi;
    IdentityHelper::HandleCheckAnswer(input, [&](const std::string& p) { pi = p; });
    GameTips::ClearHistory();

    (void)AesGcm::Decrypt(input, kKey);
    const auto cut = input.find('\n');
    if (cut != std::string_view::npos) {
        (void)AesGcm::Decrypt(input.substr(cut + 1), input.substr(0, cut));
    }
    // A round trip of whatever was given must come back unchanged.
    if (const auto sealed = AesGcm::Encrypt(input, kKey)) {
        const auto back = AesGcm::Decrypt(*sealed, kKey);
        if (VektaFramework::IsValidUtf8(input) && (!back || *back != input)) __builtin_trap();
    }
    return 0;
}
