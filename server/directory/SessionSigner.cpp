/*
 * Turns claims into a signed token and back. Sign packs the claims into bytes, encodes them as
 * text and appends a MAC of that text; Check goes the other way and compares the MAC before it
 * decodes or parses anything. The two must agree byte for byte on the layout, so a change to what
 * one writes needs the same change in what the other reads, and a new kVersion.
 */
#include "SessionSigner.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cassert>

#include "Base64Url.h"
#include "SecretFile.h"

namespace tg::directory {

namespace {

// The payload's layout: a version byte, the expiry as 8 bytes big-endian, kNonceBytes of randomness
// (so no two tokens are alike, and a node can tell a token it has spent from the one it hands out in
// its place), then the identity and the nickname, each after one length byte.
constexpr char kVersion = 2;
constexpr size_t kNonceBytes = 16;
// 1 + 8 + 16 = 25 bytes come before the first text, so the shortest payload Check accepts is 27:
// the header and two zero length bytes.
constexpr size_t kHeaderBytes = 1 + 8 + kNonceBytes;
constexpr size_t kMacBytes = 32;

// The length fits its one byte because Sign has refused texts over 255 bytes; 256 would be written
// as 0.
void PutText(std::string& out, std::string_view text) {
    out += static_cast<char>(text.size());
    out += text;
}

// Reads what PutText wrote and moves `in` past it: 3 'a' 'b' 'c' 0 gives "abc" and leaves the 0,
// which the next call reads as an empty text. On false both arguments are unchanged.
bool TakeText(std::string_view& in, std::string& text) {
    if (in.empty()) return false;
    const size_t size = static_cast<unsigned char>(in[0]);
    if (in.size() < 1 + size) return false;
    text = in.substr(1, size);
    in.remove_prefix(1 + size);
    return true;
}

}  // namespace

std::unique_ptr<SessionSigner> SessionSigner::FromKeyFile(const std::string& path, std::string& error) {
    std::string key;
    if (!ReadSecretFile(path, key, error)) return nullptr;
    if (key.size() < kMinKeyBytes) {
        // No signer takes over this key, so no destructor would wipe it.
        OPENSSL_cleanse(key.data(), key.size());
        error = "the session key in " + path + " is shorter than " + std::to_string(kMinKeyBytes) + " bytes";
        return nullptr;
    }
    return std::make_unique<SessionSigner>(std::move(key));
}

SessionSigner::SessionSigner(std::string key) : key_(std::move(key)) {
    assert(key_.size() >= kMinKeyBytes && "a session key needs at least kMinKeyBytes");
}

SessionSigner::~SessionSigner() {
    OPENSSL_cleanse(key_.data(), key_.size());
}

std::string SessionSigner::Mac(std::string_view payload) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), mac, &length);
    return std::string(reinterpret_cast<const char*>(mac), length);
}

std::string SessionSigner::Sign(const SessionClaims& claims) const {
    if (claims.userId.size() > kMaxClaimBytes || claims.nickname.size() > kMaxClaimBytes) return {};
    std::string payload(1, kVersion);
    const auto expires = static_cast<uint64_t>(claims.expires);
    for (int shift = 56; shift >= 0; shift -= 8) payload += static_cast<char>((expires >> shift) & 0xFF);
    unsigned char nonce[kNonceBytes];
    // Without randomness there is no token: callers get the same empty string as for an oversized
    // claim.
    if (RAND_bytes(nonce, sizeof nonce) != 1) return {};
    payload.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
    PutText(payload, claims.userId);
    PutText(payload, claims.nickname);
    const std::string text = EncodeBase64Url(payload);
    return text + "." + EncodeBase64Url(Mac(text));
}

std::optional<SessionClaims> SessionSigner::Check(std::string_view token, int64_t now) const {
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view text = token.substr(0, dot);
    const auto mac = DecodeBase64Url(token.substr(dot + 1));
    // CRYPTO_memcmp reads kMacBytes from both buffers, so the length has to be settled first.
    if (!mac || mac->size() != kMacBytes) return std::nullopt;
    const std::string expected = Mac(text);
    if (CRYPTO_memcmp(expected.data(), mac->data(), kMacBytes) != 0) return std::nullopt;

    const auto payload = DecodeBase64Url(text);
    // The size test comes before the version byte and the expiry loop, which index without checks.
    if (!payload || payload->size() < kHeaderBytes || (*payload)[0] != kVersion) return std::nullopt;
    std::string_view in(*payload);
    uint64_t expires = 0;
    for (int i = 1; i <= 8; ++i) expires = (expires << 8) | static_cast<unsigned char>(in[i]);
    in.remove_prefix(kHeaderBytes);
    SessionClaims claims;
    claims.expires = static_cast<int64_t>(expires);
    if (!TakeText(in, claims.userId) || !TakeText(in, claims.nickname) || !in.empty()) return std::nullopt;
    // A token is already expired in its last second: expiry 100 passes at 99 and fails at 100.
    if (claims.expires <= now) return std::nullopt;
    return claims;
}

}  // namespace tg::directory
