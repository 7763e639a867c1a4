// The rematch of a room: after the final whistle every member asks to play the same match again, and
// it starts once all of them have. Only the asks live here; the room service carries out the start.
#pragma once

#include <cstdint>

#include "Room.h"

namespace tg::server::rematch {

// A match can be played again: the room has its scene loaded, two members or more, and all of them in
// their seats (a member away cannot answer, so nothing starts without it).
inline bool Playable(const Room& room) {
    return room.scene >= 0 && room.members.size() >= 2 && !room.HasHeldSeat();
}

// The member `number` asks; true when every member of the room has asked now.
inline bool Ask(Room& room, int32_t number) {
    bool all = true;
    for (Room::Member& m : room.members) {
        if (m.number == number) m.wantsRematch = true;
        all = all && m.wantsRematch;
    }
    return all;
}

// The asks are forgotten: the rematch started, or the members changed.
inline void Cancel(Room& room) {
    for (Room::Member& m : room.members) m.wantsRematch = false;
}

}  // namespace tg::server::rematch
