// One room as the shared directory lists it: its name, flags and member count, and the node that runs
// it with the address its clients are sent to.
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
    std::string node;     // the running node's identity (filled by the directory)
    std::string address;  // HOST:PORT of that node (filled by the directory)

    bool operator==(const DirectoryRoom&) const = default;
};

}  // namespace tg::directory
