/*
 * Turns typed text into the stored form of an invite code, and random bits into a new code.
 */
#include "InviteCode.h"

namespace tg::net {

std::optional<std::string> NormalizeInviteCode(std::string_view typed) {
    if (typed.size() > 4 * kInviteCodeLength) return std::nullopt;
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // A seventh valid character is refused here, not cut off.
        if (kInviteAlphabet.find(c) == std::string_view::npos || code.size() == kInviteCodeLength)
            return std::nullopt;
        code += c;
    }
    if (code.size() != kInviteCodeLength) return std::nullopt;
    return code;
}

std::string InviteCodeFrom(uint64_t bits) {
    std::string code;
    // Takes base-31 digits, lowest first: 32 gives 1, 1, 0, 0, 0, 0, so "332222".
    for (size_t i = 0; i < kInviteCodeLength; ++i) {
        code += kInviteAlphabet[bits % kInviteAlphabet.size()];
        bits /= kInviteAlphabet.size();
    }
    return code;
}

}  // namespace tg::net
