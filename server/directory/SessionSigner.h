// Session tokens that every node of the room service can check: a node signs a client's identity,
// nickname and expiry with the key all nodes share, so a client sent to another node is known there
// without asking the node that greeted it. The token is "PAYLOAD.MAC", both Base64url: the payload
// holds the claims, the MAC is HMAC-SHA-256 of the payload's text under the shared key. The key is a
// secret: read from a file, never logged, wiped when the signer goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tg::directory {

struct SessionClaims {
    std::string userId;
    std::string nickname;
    int64_t expires = 0;  // seconds since the Unix epoch

    bool operator==(const SessionClaims&) const = default;
};

class SessionSigner {
  public:
    // A shorter key could be guessed; the key file's content is taken as it is (one trailing line end
    // dropped).
    static constexpr size_t kMinKeyBytes = 16;
    // Identities and nicknames longer than this are not signed.
    static constexpr size_t kMaxClaimBytes = 255;

    // Null, with a reason in `error` that never shows the key, when the file cannot be read or holds
    // fewer than kMinKeyBytes.
    static std::unique_ptr<SessionSigner> FromKeyFile(const std::string& path, std::string& error);
    // `key` has at least kMinKeyBytes.
    explicit SessionSigner(std::string key);
    ~SessionSigner();
    SessionSigner(const SessionSigner&) = delete;
    SessionSigner& operator=(const SessionSigner&) = delete;

    // Empty when a claim is longer than kMaxClaimBytes. Two tokens signed for the same claims differ.
    std::string Sign(const SessionClaims& claims) const;
    // The claims of a token this key signed that has not expired at `now` (Unix seconds); nullopt for
    // anything else (malformed, signed with another key, changed, expired).
    std::optional<SessionClaims> Check(std::string_view token, int64_t now) const;

  private:
    std::string Mac(std::string_view payload) const;
    std::string key_;
};

}  // namespace tg::directory
