/*
 * Converts between UTF-8 bytes and code points. The decoder takes one sequence at a time: the lead
 * byte gives the length, the continuation bytes fill in the value, and a range check rejects bad
 * results before anything is appended. The encoder is a loop over AppendUtf8, which checks the
 * range and splits the bytes.
 */
#include "Utf8.h"

namespace tg::textdetail {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // Lead bytes outside these ranges (stray continuations, C0, C1, F5 and up) leave length at
        // 0 and so fail the check below.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2, cp = c & 0x1F, minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3, cp = c & 0x0F, minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4, cp = c & 0x07, minimum = 0x10000;
        }
        bool ok = length > 0 && i + size_t(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if (!IsContinuation(cc)) {
                ok = false;
                break;
            }
            // E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 gives 0, below 0x800), surrogates and values past
        // U+10FFFF.
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            // Skipping the continuation bytes as well gives one U+FFFD per broken sequence: C3 41
            // becomes U+FFFD, then A.
            ++i;  // resynchronise on the next byte
            while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(length);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Keeps the output valid UTF-8, since surrogates and larger values have no encoding.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) AppendUtf8(out, cp);
    return out;
}

}  // namespace tg::textdetail
