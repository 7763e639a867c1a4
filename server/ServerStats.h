// What the room service has dropped or refused, by kind. A hostile or broken member shows up here;
// none of it stops the service.
#pragma once

#include <cstdint>

namespace tg::server {

struct ServerStats {
    uint64_t connections = 0;
    uint64_t refusedConnections = 0;  // server full, wrong version, too many from one address
    uint64_t addressFull = 0;         // of those, refused for the connections of their address
    uint64_t timedOut = 0;            // no hello, or silent too long
    uint64_t badMessages = 0;         // failed verification, unknown kind, missing fields
    uint64_t oversized = 0;           // message or text beyond the bounds
    uint64_t flooded = 0;             // beyond the member's rate limit
    uint64_t notInRoom = 0;           // room traffic from a member of no room
    uint64_t otherRoom = 0;           // a call or object of another room
    uint64_t unknownTarget = 0;       // a call or body for an identity the room does not have
    uint64_t wrongTypes = 0;          // arguments that are not one of the call types
    uint64_t hostOnly = 0;            // host-only actions from a guest
    uint64_t badObjects = 0;          // object creation outside the member's identities
    uint64_t ignoredDestroys = 0;     // destroy from a non-owner or of a gone object (not hostile)
    uint64_t relayedCalls = 0;
    uint64_t relayedBodies = 0;
    uint64_t bufferFullRefusals = 0;
    uint64_t unbufferedCalls = 0;  // relayed but not kept: the room's or the service's buffer was full
    uint64_t badCodes = 0;         // an invite code that is no live room's (mistyped, forged, expired)
    uint64_t codeFlooded = 0;      // invite codes beyond the member's rate
    uint64_t queueFlooded = 0;     // quick match queueing or leaving beyond the member's rate
    uint64_t quickMatches = 0;     // pairs of the quick match whose room opened on this node
};

}  // namespace tg::server
