// Secrets of the service (the Redis password, the session-signing key) are read from files or the
// environment, never from the command line, and never logged.
#pragma once

#include <string>

namespace tg::directory {

// The file's content without one trailing line end. False, with a reason that names the file but never
// shows its content, when it cannot be read or is empty.
bool ReadSecretFile(const std::string& path, std::string& secret, std::string& error);

}  // namespace tg::directory
