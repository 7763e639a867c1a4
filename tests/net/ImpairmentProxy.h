// A UDP relay on loopback that delays, jitters and drops datagrams in both directions, for a test of the
// client and the service over a poor network. Each client address gets its own upstream socket.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <queue>
#include <random>
#include <thread>
#include <vector>

namespace tg::net::test {

// Relays datagrams between clients, which send to port(), and a service on another loopback port.
// One thread, started by the constructor and joined by the destructor, does all the socket work
// and alone touches the maps, the queue and the random generator while it runs; the test's thread
// reaches it only through the atomics. Each pass of Run() reads at most one datagram per ready
// socket and hands it to Queue(), which drops it or gives it a due time, then sends whatever has
// fallen due.
class ImpairmentProxy {
  public:
    struct Impairment {
        // Added each way: with these defaults a datagram waits 10 to 30 ms, so a round trip gains
        // 20 to 60 ms.
        double delayMs = 20;
        double jitterMs = 10;
        double loss = 0.05;  // share of datagrams dropped, each way
    };

    ImpairmentProxy(uint16_t upstreamPort, Impairment impairment) : impairment_(impairment) {
        upstream_.sin_family = AF_INET;
        upstream_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        upstream_.sin_port = htons(upstreamPort);
        front_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr = upstream_;
        // Port 0 lets the system pick a free one, read back below once the socket is bound.
        addr.sin_port = 0;
        ::bind(front_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(front_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since Run() uses front_ and upstream_ at once.
        thread_ = std::thread([this] { Run(); });
    }
    ~ImpairmentProxy() {
        // The sockets are closed only after the join, because Run() still polls them until it sees
        // the flag. Datagrams waiting in the queue are discarded unsent.
        stop_ = true;
        thread_.join();
        for (auto& [key, fd] : back_) ::close(fd);
        ::close(front_);
    }

    uint16_t port() const { return port_; }
    uint64_t dropped() const { return dropped_; }
    // While cut, every datagram is lost both ways, as on a dead line.
    void SetCut(bool cut) { cut_ = cut; }

  private:
    using Clock = std::chrono::steady_clock;
    struct Datagram {
        Clock::time_point due;
        int fd;
        sockaddr_in to;
        std::vector<uint8_t> bytes;
        // Reversed for std::greater, so the top of the queue is the datagram due soonest, not the
        // one queued first: jitter can reorder traffic.
        bool operator>(const Datagram& o) const { return due > o.due; }
    };

    // The 32-bit address sits above the 16-bit port, so two clients never share a key. Both stay
    // in network byte order, as the key is only compared.
    static uint64_t Key(const sockaddr_in& a) { return (uint64_t(a.sin_addr.s_addr) << 16) | a.sin_port; }

    void Queue(int fd, const sockaddr_in& to, const uint8_t* data, size_t size) {
        // The draw lies in [0, 1), so a loss of 0 drops nothing and a loss of 1 drops everything.
        if (cut_ || std::uniform_real_distribution<double>(0, 1)(random_) < impairment_.loss) {
            ++dropped_;
            return;
        }
        // Clamped because jitter may exceed the delay: 5 ms with a jitter of 10 can draw -5, which
        // becomes 0.
        const double ms =
            std::max(0.0, impairment_.delayMs + std::uniform_real_distribution<double>(
                                                    -impairment_.jitterMs, impairment_.jitterMs)(random_));
        // The bytes are copied, since Run() reuses its buffer for the next datagram.
        queue_.push(Datagram{Clock::now() + std::chrono::microseconds(int64_t(ms * 1000)), fd, to,
                             std::vector<uint8_t>(data, data + size)});
    }

    void Run() {
        uint8_t buf[65536];
        while (!stop_) {
            // Rebuilt every pass because back_ grows with new clients. front_ stays at index 0,
            // which is how the loop below tells a client's datagram from a reply.
            std::vector<pollfd> fds = {{front_, POLLIN, 0}};
            std::vector<uint64_t> keys = {0};
            for (auto& [key, fd] : back_) {
                fds.push_back({fd, POLLIN, 0});
                keys.push_back(key);
            }
            ::poll(fds.data(), fds.size(), 1);
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                sockaddr_in from{};
                socklen_t len = sizeof from;
                ssize_t n =
                    ::recvfrom(fds[i].fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n <= 0) continue;
                if (i == 0) {
                    // From a client: out through that client's own upstream socket.
                    auto [it, fresh] = back_.try_emplace(Key(from), -1);
                    // A separate socket per client gives the service a distinct source address for
                    // each, and lets a reply be traced to its client by the socket it arrives on.
                    if (fresh) {
                        it->second = ::socket(AF_INET, SOCK_DGRAM, 0);
                        clients_[it->second] = from;
                    }
                    Queue(it->second, upstream_, buf, size_t(n));
                } else {
                    // Replies leave through front_, so the client sees them come from the address
                    // it sent to.
                    Queue(front_, clients_[fds[i].fd], buf, size_t(n));
                }
            }
            while (!queue_.empty() && queue_.top().due <= Clock::now()) {
                const Datagram& d = queue_.top();
                ::sendto(d.fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to),
                         sizeof d.to);
                queue_.pop();
            }
        }
    }

    Impairment impairment_;
    sockaddr_in upstream_{};
    int front_ = -1;
    uint16_t port_ = 0;
    std::map<uint64_t, int> back_;        // client address -> upstream socket
    std::map<int, sockaddr_in> clients_;  // upstream socket -> client address
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> queue_;
    // A fixed seed repeats the sequence of draws, though real arrival order decides which datagram
    // gets which draw.
    std::mt19937 random_{14};
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::atomic<uint64_t> dropped_{0};
    std::thread thread_;
};

}  // namespace tg::net::test
