// One connection to a Redis server, the only place that knows the client library. Every operation is
// bounded by the connection's timeout; a connection that fails once (refused, reset, timed out) stays
// broken, and its owner makes a new one. Not thread-safe: one thread drives a connection.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "RedisReply.h"
#include "RedisScript.h"

namespace tg::directory {

class RedisConnection {
  public:
    // Connects to host:port within `timeoutSeconds` (also the bound of each later command) and, when
    // `password` is not empty, authenticates. Null on failure, with the reason in `error` (the
    // password never appears in it).
    static std::unique_ptr<RedisConnection> Connect(const std::string& host, uint16_t port,
                                                    double timeoutSeconds, std::string_view password,
                                                    std::string& error);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Runs one command and waits for its reply; nullopt when the connection failed.
    std::optional<RedisReply> Command(std::span<const std::string> args);
    std::optional<RedisReply> Command(std::initializer_list<std::string> args);
    // Runs `command`, the script's EVALSHA (RedisScript::Command), sent again whole as EVAL when the
    // server does not know the script.
    std::optional<RedisReply> Run(const RedisScript& script, std::vector<std::string> command);
    // Sends every command before reading the replies, in order; nullopt when the connection failed.
    std::optional<std::vector<RedisReply>> Pipeline(std::span<const std::vector<std::string>> commands);

    // For a subscriber: sends a command without waiting for its reply.
    bool Send(std::span<const std::string> args);
    // For a subscriber: appends to `out` every reply that has arrived, waiting up to `timeoutMs` for the
    // first when none is there yet. False when the connection failed.
    bool Poll(int timeoutMs, std::vector<RedisReply>& out);

    bool broken() const;
    std::string error() const;

  private:
    struct Impl;
    explicit RedisConnection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg::directory
