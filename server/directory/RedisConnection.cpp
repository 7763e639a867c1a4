// The Redis adapter on hiredis: a blocking connection with a timeout for commands, and the same
// connection read without blocking (poll, then what has arrived) for a subscriber.
#include "RedisConnection.h"

#include <hiredis/hiredis.h>
#include <poll.h>

#include <cerrno>
#include <cmath>

namespace tg::directory {

namespace {

struct ContextFree {
    void operator()(redisContext* c) const { redisFree(c); }
};
struct ReplyFree {
    void operator()(void* r) const { freeReplyObject(r); }
};

// Splits seconds into whole seconds and microseconds: 2.5 becomes tv_sec 2 and tv_usec 500000.
timeval ToTimeval(double seconds) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>(std::fmod(seconds, 1.0) * 1e6);
    return tv;
}

// Deep copy, so the caller can free the hiredis reply at once. An array copies its elements by
// recursion, nested arrays included. Nil, and a reply type with no case here, leaves the default
// Kind::Nil.
RedisReply Copy(const redisReply& r) {
    RedisReply out;
    switch (r.type) {
        case REDIS_REPLY_INTEGER:
            out.kind = RedisReply::Kind::Integer;
            out.integer = r.integer;
            break;
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
        case REDIS_REPLY_ERROR:
            out.kind = r.type == REDIS_REPLY_STRING   ? RedisReply::Kind::Text
                       : r.type == REDIS_REPLY_STATUS ? RedisReply::Kind::Status
                                                      : RedisReply::Kind::Error;
            // Copied by length rather than up to a terminator, because a bulk string may hold zero
            // bytes.
            out.text.assign(r.str, r.len);
            break;
        case REDIS_REPLY_ARRAY:
            out.kind = RedisReply::Kind::Array;
            out.elements.reserve(r.elements);
            for (size_t i = 0; i < r.elements; ++i) out.elements.push_back(Copy(*r.element[i]));
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

struct RedisConnection::Impl {
    std::unique_ptr<redisContext, ContextFree> context;

    // Formats the command into the context's output buffer; nothing reaches the socket yet.
    // Lengths travel beside the pointers, so an argument may contain spaces or zero bytes. The
    // pointers refer to `args`, which only has to live through this call, since hiredis copies the
    // bytes.
    bool Append(std::span<const std::string> args) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        argv.reserve(args.size());
        lengths.reserve(args.size());
        for (const auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        return redisAppendCommandArgv(context.get(), static_cast<int>(argv.size()), argv.data(),
                                      lengths.data()) == REDIS_OK;
    }
    // Takes the next reply in order. redisGetReply first writes out whatever Append has buffered,
    // then blocks until a whole reply is there or the timeout sets the context's error. An error
    // reply from the server still counts as a reply; nullopt means the connection itself failed.
    std::optional<RedisReply> Read() {
        void* raw = nullptr;
        if (redisGetReply(context.get(), &raw) != REDIS_OK || raw == nullptr) return std::nullopt;
        std::unique_ptr<void, ReplyFree> reply(raw);
        return Copy(*static_cast<redisReply*>(raw));
    }
};

RedisConnection::RedisConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RedisConnection::~RedisConnection() = default;

std::unique_ptr<RedisConnection> RedisConnection::Connect(const std::string& host, uint16_t port,
                                                          double timeoutSeconds, std::string_view password,
                                                          std::string& error) {
    const timeval tv = ToTimeval(timeoutSeconds);
    auto impl = std::make_unique<Impl>();
    impl->context.reset(redisConnectWithTimeout(host.c_str(), port, tv));
    // hiredis returns null only when it cannot allocate the context. Other failures come back as a
    // context with `err` set, which is why two checks follow each other.
    if (!impl->context) {
        error = "out of memory";
        return nullptr;
    }
    if (impl->context->err != 0) {
        error = impl->context->errstr;
        return nullptr;
    }
    // The timeout passed above limits the connecting; this one limits the later reads and writes
    // on the socket.
    redisSetTimeout(impl->context.get(), tv);
    std::unique_ptr<RedisConnection> connection(new RedisConnection(std::move(impl)));
    // A first command, so a server that wants a password (or another one) is found out now.
    std::vector<std::string> hello = {"PING"};
    if (!password.empty()) hello = {"AUTH", std::string(password)};
    auto reply = connection->Command(hello);
    if (!reply) {
        error = connection->error();
        return nullptr;
    }
    if (reply->isError()) {
        // With a password the reason is a fixed text, so nothing the server answers to AUTH is
        // repeated in it. Without one, the server's own words are passed on.
        error = password.empty() ? "access refused: " + reply->text : "authentication refused";
        return nullptr;
    }
    return connection;
}

std::optional<RedisReply> RedisConnection::Command(std::span<const std::string> args) {
    if (broken() || !impl_->Append(args)) return std::nullopt;
    return impl_->Read();
}

std::optional<RedisReply> RedisConnection::Command(std::initializer_list<std::string> args) {
    return Command(std::span<const std::string>(args.begin(), args.size()));
}

// `command` must have the layout of RedisScript::Command, with the verb at 0 and the digest at 1.
// Only those two are replaced for EVAL, while the key count, keys and arguments stay as they are.
// Redis keeps a script it has run by EVAL, so the next EVALSHA finds it. Other errors are returned
// without a second try.
std::optional<RedisReply> RedisConnection::Run(const RedisScript& script, std::vector<std::string> command) {
    auto reply = Command(command);
    if (reply && reply->isError() && reply->text.starts_with("NOSCRIPT")) {
        command[0] = "EVAL";
        command[1] = script.source;
        reply = Command(command);
    }
    return reply;
}

// Append only buffers, so the first Read sends all the commands together, saving a round trip for
// each. Redis answers in order, so reply i belongs to command i, and a refused command leaves an
// Error at its place without stopping the rest. If the connection fails midway, the replies
// already read are dropped, though their commands may have run.
std::optional<std::vector<RedisReply>> RedisConnection::Pipeline(
    std::span<const std::vector<std::string>> commands) {
    if (broken()) return std::nullopt;
    for (const auto& c : commands) {
        if (!impl_->Append(c)) return std::nullopt;
    }
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        auto reply = impl_->Read();
        if (!reply) return std::nullopt;
        replies.push_back(std::move(*reply));
    }
    return replies;
}

bool RedisConnection::Send(std::span<const std::string> args) {
    if (broken() || !impl_->Append(args)) return false;
    int done = 0;
    // One write may take only part of the buffer; `done` becomes 1 once it is empty. The reply is
    // left unread, to be collected by Poll.
    while (done == 0) {
        if (redisBufferWrite(impl_->context.get(), &done) != REDIS_OK) return false;
    }
    return true;
}

bool RedisConnection::Poll(int timeoutMs, std::vector<RedisReply>& out) {
    redisContext* c = impl_->context.get();
    if (broken()) return false;
    // Parses what the reader already holds without touching the socket. A null reply means that no
    // complete one is left; the bytes of a partial reply stay in the reader until more arrive.
    const auto drain = [&] {
        for (;;) {
            void* raw = nullptr;
            if (redisGetReplyFromReader(c, &raw) != REDIS_OK) return false;
            if (raw == nullptr) return true;
            std::unique_ptr<void, ReplyFree> reply(raw);
            out.push_back(Copy(*static_cast<redisReply*>(raw)));
        }
    };
    const size_t before = out.size();
    if (!drain()) return false;
    // Replies left from an earlier read are handed over without waiting, but the socket is still
    // checked once for more.
    if (out.size() > before) timeoutMs = 0;
    // Reads only what the socket holds, so the blocking read inside the library never waits; a bounded
    // number of reads, so a busy channel cannot hold its reader.
    for (int reads = 0; reads < 64; ++reads) {
        pollfd p{c->fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        // A signal that interrupts the wait is no failure: the caller gets what has been collected
        // so far, possibly nothing.
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return true;
        if (redisBufferRead(c) != REDIS_OK) return false;
        if (!drain()) return false;
        // Only the first wait may last. If that read brought just half a reply and no more is
        // there, Poll returns true with nothing added, and a later call completes it.
        timeoutMs = 0;
    }
    return true;
}

// hiredis never clears `err` after a failure, so a broken connection stays so. The context is
// never null here, because Connect builds the object only after checking it.
bool RedisConnection::broken() const {
    return impl_->context->err != 0;
}

std::string RedisConnection::error() const {
    return impl_->context->err != 0 ? impl_->context->errstr : "";
}

}  // namespace tg::directory
