// ENet's process-wide start-up, shared by the room service's host (server/) and the game's client
// transport (EnetTransport), and the one disconnect code the two agree on.
#pragma once

#include <cstdint>

namespace tg::net {

// Initialises ENet once per process (thread-safe); false when it cannot start.
bool EnsureEnet();

// The disconnect code a client sends when it leaves on purpose; any other end is a lost connection.
inline constexpr uint32_t kLeaveCode = 1;

}  // namespace tg::net
