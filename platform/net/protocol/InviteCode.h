// Invite codes: six characters a player reads aloud or types, from an alphabet with none of the
// characters that look alike (no 0 or O, no 1, I or L). The service gives every room one; a player
// joins by it. Shared by the service and the game client, so both read a code the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tg::net {

inline constexpr std::string_view kInviteAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr size_t kInviteCodeLength = 6;

// The code as the service keeps it (upper case), from what a player typed: spaces and dashes around
// and between the characters are ignored, and lower case is read as upper case. Nullopt when what is
// left is not six characters of the alphabet.
std::optional<std::string> NormalizeInviteCode(std::string_view typed);

// A code from 64 random bits (any source of them): six characters of the alphabet.
std::string InviteCodeFrom(uint64_t bits);

}  // namespace tg::net
