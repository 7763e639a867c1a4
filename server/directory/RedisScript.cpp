// The script's digest with OpenSSL.
#include "RedisScript.h"

#include <openssl/evp.h>

namespace tg::directory {

RedisScript::RedisScript(std::string text) : source(std::move(text)) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Hashes `source`, since `text` has been moved from. SHA-1 gives 20 bytes, so `sha1` ends up
    // with 40 digits; a byte 0xAF adds "af".
    EVP_Digest(source.data(), source.size(), digest, &length, EVP_sha1(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
        sha1 += kHex[digest[i] >> 4];
        sha1 += kHex[digest[i] & 0xF];
    }
}

std::vector<std::string> RedisScript::Command(std::span<const std::string> keys,
                                              std::span<const std::string> args) const {
    // The key count tells Redis where KEYS ends and ARGV begins: two keys and one argument give
    // EVALSHA, digest, "2", key, key, argument.
    std::vector<std::string> command = {"EVALSHA", sha1, std::to_string(keys.size())};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

}  // namespace tg::directory
