/*
 * Reads a whole file in binary mode into a string and rejects one with nothing left after its line
 * end is cut.
 */
#include "SecretFile.h"

#include <fstream>
#include <sstream>

namespace tg::directory {

bool ReadSecretFile(const std::string& path, std::string& secret, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    secret = content.str();
    // Handles both "\n" and "\r\n"; of "key\n\n" one "\n" remains.
    if (secret.ends_with('\n')) secret.pop_back();
    if (secret.ends_with('\r')) secret.pop_back();
    if (secret.empty()) {
        error = path + " is empty";
        return false;
    }
    return true;
}

}  // namespace tg::directory
