// ENet's process-wide start-up, shared by the service's host and the game's client transport.
#pragma once

#include <cstdint>

namespace tg::server {

// Initialises ENet once per process (thread-safe); false when it cannot start.
bool EnsureEnet();

// The disconnect code a client sends when it leaves on purpose; any other end is a lost connection.
inline constexpr uint32_t kLeaveCode = 1;

}  // namespace tg::server
