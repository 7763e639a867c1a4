// UTF-8 to code points and back. Decoding never fails: each invalid or truncated sequence becomes one
// U+FFFD, so text from disk or the network cannot break shaping.
#pragma once

#include <string>
#include <string_view>

namespace tg::textdetail {

std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);

}  // namespace tg::textdetail
