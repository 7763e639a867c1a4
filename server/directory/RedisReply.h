// One reply of the Redis server, copied out of the client library so that nothing above the adapter
// sees its types: nil, an integer, a bulk or status text, an error text, or an array of replies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tg::directory {

struct RedisReply {
    enum class Kind { Nil, Integer, Text, Status, Error, Array };
    Kind kind = Kind::Nil;
    int64_t integer = 0;
    std::string text;  // bulk string, status or error message
    std::vector<RedisReply> elements;

    bool isError() const { return kind == Kind::Error; }
};

}  // namespace tg::directory
