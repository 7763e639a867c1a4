// Session tokens signed by one node and checked by another that shares the key file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Base64Url.h"
#include "SessionSigner.h"

namespace tg::directory {
namespace {

// A fixed time handed to Check, so expiry never depends on the machine's clock.
constexpr int64_t kNow = 1'800'000'000;
const std::string kKey = "a shared key of the nodes, 40 bytes long!";

// Holds the given bytes in a file of its own for as long as the object lives. The process id keeps
// test programs running side by side apart, and the counter does so for several files within one.
class KeyFile {
  public:
    explicit KeyFile(const std::string& content)
        : path_(std::filesystem::temp_directory_path() /
                ("tg-session-key-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        // The unnamed stream closes at the end of this statement, so the content is written out
        // before a signer reads the path.
        std::ofstream(path_) << content;
    }
    ~KeyFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(SessionSigner, ATokenSignedOnOneNodeIsAcceptedOnAnother) {
    KeyFile key(kKey + "\n");
    std::string error;
    auto nodeA = SessionSigner::FromKeyFile(key.path(), error);
    auto nodeB = SessionSigner::FromKeyFile(key.path(), error);
    ASSERT_TRUE(nodeA && nodeB) << error;
    // The claims cover an id with a slash, an empty name, a name beyond ASCII, and kNow + 1, the
    // earliest expiry still good at kNow.
    for (const SessionClaims& claims :
         {SessionClaims{"17", "Pibe", kNow + 600}, SessionClaims{"node-b/3", "", kNow + 1},
          SessionClaims{"9", "José ⚽ Dos Puntos.", kNow + 600}}) {
        const std::string token = nodeA->Sign(claims);
        ASSERT_FALSE(token.empty());
        EXPECT_EQ(nodeB->Check(token, kNow), claims) << token;
        // Signed again, the same claims make another token: a spent one is told from its successor.
        const std::string again = nodeA->Sign(claims);
        EXPECT_NE(again, token);
        EXPECT_EQ(nodeB->Check(again, kNow), claims);
    }
}

TEST(SessionSigner, RefusesChangedForeignExpiredAndMalformedTokens) {
    const SessionSigner node(kKey);
    const SessionSigner stranger("another key of sixteen bytes or more");
    const SessionClaims claims{"17", "Pibe", kNow + 600};
    const std::string token = node.Sign(claims);
    const size_t dot = token.find('.');
    const std::string payload = token.substr(0, dot);
    const std::string mac = token.substr(dot + 1);

    // A payload with other claims, under the genuine token's MAC.
    std::string forged(1, '\2');
    // The expiry goes in as eight bytes, highest first: 1800000600 becomes 00 00 00 00 6B 49 D4
    // 58.
    for (int shift = 56; shift >= 0; shift -= 8) forged += static_cast<char>(((kNow + 600) >> shift) & 0xFF);
    forged += std::string(16, '\7');  // the nonce
    // Each string follows one byte with its length. The literal is split because "\x011" would be
    // read as a single hex escape.
    forged +=
        "\x01"
        "1";
    forged +=
        "\x04"
        "Pibe";
    std::string flipped = token;
    // The swapped character always differs and stays within the Base64url alphabet, so the text
    // still looks well formed.
    flipped[dot / 2] = flipped[dot / 2] == 'A' ? 'B' : 'A';

    struct Case {
        const char* what;
        std::string token;
        int64_t now;
    };
    const Case cases[] = {
        {"another identity under the same MAC", EncodeBase64Url(forged) + "." + mac, kNow},
        {"a changed payload character", flipped, kNow},
        {"a shortened MAC", payload + "." + mac.substr(0, mac.size() - 1), kNow},
        {"the MAC alone", "." + mac, kNow},
        {"no MAC", payload, kNow},
        {"signed with another key", stranger.Sign(claims), kNow},
        {"expired", token, kNow + 600},
        {"long expired", token, kNow + 1'000'000},
        {"empty", "", kNow},
        {"a random session token", "0123456789abcdef0123456789abcdef", kNow},
        {"not Base64url", payload + ".*" + mac, kNow},
        {"trailing bytes", token + "AA", kNow},
    };
    for (const auto& c : cases) EXPECT_FALSE(node.Check(c.token, c.now)) << c.what;
    // One second before expiry the token passes, while the table refuses it at kNow + 600: the
    // expiry second itself is already too late.
    EXPECT_TRUE(node.Check(token, kNow + 599));
}

TEST(SessionSigner, NeedsAKeyFileWithEnoughBytesAndNeverShowsIt) {
    std::string error;
    EXPECT_EQ(SessionSigner::FromKeyFile("/nonexistent/tacogol.key", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/tacogol.key"), std::string::npos);
    for (const std::string& content : {std::string(), std::string("\n"), std::string("short-secret-15")}) {
        KeyFile key(content);
        error.clear();
        EXPECT_EQ(SessionSigner::FromKeyFile(key.path(), error), nullptr) << content;
        EXPECT_FALSE(error.empty());
        // An empty string is found in every message and a newline may be there by right, so only
        // the real secret is searched for.
        if (!content.empty() && content != "\n") {
            EXPECT_EQ(error.find(content), std::string::npos);
        }
    }
    // 256 is one more than a one-byte length can tell; Sign answers with an empty token instead of
    // cutting the id.
    const SessionClaims tooLong{std::string(256, 'x'), "Pibe", kNow + 1};
    EXPECT_EQ(SessionSigner(kKey).Sign(tooLong), "");
}

TEST(Base64Url, RoundTripsAndRefusesNonCanonicalText) {
    // Lengths 0 to 4 meet every remainder modulo 3. The last sample gives its length because a
    // plain literal would end at its zero byte; it encodes to "AP-A", where ordinary Base64 has
    // "AP+A".
    const std::string samples[] = {"", "f", "fo", "foo", "foob", std::string("\0\xff\x80", 3)};
    for (const std::string& bytes : samples) {
        const std::string text = EncodeBase64Url(bytes);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(DecodeBase64Url(text), bytes);
    }
    // In turn: padding, a lone character (6 bits, less than a byte), leftover bits that are not
    // zero ("Zg" is the proper form of "f"), the ordinary alphabet, and a newline after valid
    // text.
    for (const char* bad : {"Zg=", "Z", "Zh", "a+b/", "Zm9v\n"}) EXPECT_FALSE(DecodeBase64Url(bad)) << bad;
}

}  // namespace
}  // namespace tg::directory
