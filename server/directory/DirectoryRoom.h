// One room as the shared directory lists it: its name, invite code, flags, member count, host and match, and
// the node that runs it with the address its clients are sent to.
#pragma once

#include <cstdint>
#include <string>

namespace tg::directory {

struct DirectoryRoom {
    std::string name;
    bool open = true;
    bool visible = true;
    int32_t members = 0;
    int32_t maxMembers = 2;
    std::string code;          // the invite code, held across every node with the name
    std::string hostNickname;  // for the lobby's list
    int32_t goals = 0;
    int32_t balls = 0;
    std::string node;     // the running node's identity (filled by the directory)
    std::string address;  // HOST:PORT of that node (filled by the directory)

    bool operator==(const DirectoryRoom&) const = default;
};

}  // namespace tg::directory
