/*
 * Joins a room server and its clients inside one process, with queues in memory where a socket
 * would be. Each connection is a Link that the network's map and the client's transport share: the
 * transport fills toServer and polls toClient, and Step moves time on, feeds the server, ticks it
 * and settles opens and closes. Nothing a client sends reaches the server until the next Step.
 */
#include "LoopbackNetwork.h"

namespace tg::net {

LoopbackNetwork::LoopbackNetwork(server::ServerConfig config, server::RoomServer::LogFn log,
                                 server::RoomDirectory* directory)
    : server_(std::move(config), *this, std::move(log), directory) {}

LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<LoopbackTransport> LoopbackNetwork::CreateTransport() {
    return std::make_unique<LoopbackTransport>(*this);
}

std::shared_ptr<LoopbackNetwork::Link> LoopbackNetwork::Open() {
    auto link = std::make_shared<Link>();
    link->id = nextId_++;
    link->connecting = true;
    links_[link->id] = link;
    return link;
}

void LoopbackNetwork::Send(server::PeerId peer, int channel, std::span<const uint8_t> bytes) {
    auto it = links_.find(peer);
    if (it == links_.end() || !it->second->connected) return;
    if (tap_) tap_(peer, channel, bytes);
    it->second->toClient.push_back({TransportEvent::Kind::Received, channel, {bytes.begin(), bytes.end()}});
}

void LoopbackNetwork::Disconnect(server::PeerId peer) {
    auto it = links_.find(peer);
    // Only marks the link. Step closes it after the server's tick, so what the server sends in the
    // meantime still gets through.
    if (it != links_.end()) it->second->serverClose = true;
}

void LoopbackNetwork::Sever(server::PeerId peer) {
    auto it = links_.find(peer);
    if (it == links_.end()) return;
    Link& link = *it->second;
    if (link.connected) {
        link.connected = false;
        // A severed line loses what the client had sent but the server had not read, while events
        // already queued for the client stay ahead of the Disconnected.
        link.toServer.clear();
        link.toClient.push_back({TransportEvent::Kind::Disconnected});
        server_.Disconnected(peer, true, now_);
    }
    links_.erase(it);
}

void LoopbackNetwork::Step(double dt) {
    now_ += dt;
    // Copied: the server may close links while handling messages.
    std::vector<std::shared_ptr<Link>> links;
    for (auto& [id, link] : links_) links.push_back(link);
    for (auto& link : links) {
        if (link->connecting) {
            link->connecting = false;
            if (listening_ && !link->unreachable) {
                // Set before the server hears of the peer, because Send drops messages to a link
                // that is not connected and the server may answer at once.
                link->connected = true;
                link->toClient.push_back({TransportEvent::Kind::Connected});
                server_.Connected(link->id, "loopback-" + std::to_string(link->id), now_);
            } else {
                link->toClient.push_back({TransportEvent::Kind::ConnectFailed});
                // The transport's own pointer keeps the link alive, so the failure can still be
                // polled.
                links_.erase(link->id);
                continue;
            }
        }
        while (!link->toServer.empty() && link->connected && !link->serverClose) {
            auto [channel, bytes] = std::move(link->toServer.front());
            link->toServer.pop_front();
            server_.Received(link->id, channel, bytes, now_);
        }
        // Checked after the queue is drained: messages sent just before the client left are still
        // delivered.
        if (link->leaving) {
            link->connected = false;
            server_.Disconnected(link->id, false, now_);
            links_.erase(link->id);
        }
    }
    server_.Tick(now_);
    for (auto& link : links) {
        if (link->serverClose && link->connected) {
            // What the server queued before closing still arrives, then the end.
            link->connected = false;
            link->toClient.push_back({TransportEvent::Kind::Disconnected});
            server_.Disconnected(link->id, false, now_);
            links_.erase(link->id);
        }
    }
}

void LoopbackTransport::Connect(const std::string&, uint16_t) {
    Disconnect();
    link_ = network_.Open();
    // In time for the decision, since the link stays pending until the next Step.
    link_->unreachable = cut_;
}

void LoopbackTransport::SetCut(bool cut) {
    cut_ = cut;
    if (cut && link_ && link_->connected) network_.Sever(link_->id);
}

void LoopbackTransport::Send(int channel, std::span<const uint8_t> bytes) {
    if (link_ && link_->connected && !link_->leaving)
        link_->toServer.emplace_back(channel, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void LoopbackTransport::Disconnect() {
    if (!link_) return;
    if (link_->connected || link_->connecting) {
        link_->leaving = true;
        if (link_->connecting) {
            link_->connecting = false;
            // The server never heard of this link, so it goes without a Disconnected call.
            network_.links_.erase(link_->id);
        }
    }
    // A client that leaves by itself gets no further events, not even a Disconnected.
    link_->toClient.clear();
    link_.reset();
}

bool LoopbackTransport::Poll(TransportEvent& event) {
    if (!link_ || link_->toClient.empty()) return false;
    event = std::move(link_->toClient.front());
    link_->toClient.pop_front();
    return true;
}

}  // namespace tg::net
