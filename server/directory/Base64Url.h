// Base64 with the URL-safe alphabet and no padding, for tokens that travel as plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tg::directory {

std::string EncodeBase64Url(std::string_view bytes);
// Nullopt when `text` holds a character outside the alphabet or has an impossible length.
std::optional<std::string> DecodeBase64Url(std::string_view text);

}  // namespace tg::directory
