// The web front end's server (Boost.Beast on its own thread): one page over
// HTTP and a WebSocket for each page that opens, on the address given.
//
// Everything a client sends costs bounded memory: requests have a header
// limit and no body, WebSocket messages a size limit, handshakes and silent
// connections a timeout, clients a number. What the server sends a client
// queues up to a limit; a client that stops reading past it (a slow
// viewer) is dropped rather than buffered without bound, and so is one that
// sends more messages than a person could. When the server
// has a token, every request and connection must carry it (?token=...); it
// is compared in constant time and never logged.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

struct WebServerLimits {
    size_t maxClients = 8;                     // pages connected at once
    size_t maxMessage = 4096;                  // bytes in one message from a page
    // Messages a page may send in a second (a burst of as many allowed); a
    // person's pointer sends a few hundred at most, a flood is dropped.
    size_t maxMessagesPerSecond = 2000;
    size_t maxQueuedBytes = 8u << 20;          // to one page, not yet sent
    int socketSendBuffer = 256 * 1024;         // the kernel's part of that, per page
    std::chrono::milliseconds handshakeTimeout{10000};  // request and WebSocket handshake
    std::chrono::milliseconds idleTimeout{30000};       // a page that answers no ping
};

// What the server tells its owner, on the server's thread.
struct WebServerEvents {
    std::function<void(uint64_t client)> connected;
    std::function<void(uint64_t client)> disconnected;
    std::function<void(uint64_t client, std::string_view text)> message;  // a text message
    // SIGINT, SIGTERM or SIGHUP arrived (watched only when this is given).
    std::function<void(int signal)> signal;
};

struct WebServerStats {
    size_t clients = 0;
    size_t mostQueued = 0;   // the largest send queue of a client so far, in bytes
    size_t dropped = 0;      // clients dropped for not reading
    size_t flooded = 0;      // clients dropped for sending too much
    size_t refused = 0;      // requests refused (no token, too many clients, malformed)
};

struct WebServerCore;

class WebServer {
public:
    // `page` is served at "/"; `token` is "" when none is needed.
    WebServer(std::string page, std::string token, WebServerEvents events, WebServerLimits limits = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds to `address` (IPv4 or IPv6) and `port` (0: any free one) and
    // starts serving on the server's thread; "" or why not.
    std::string start(const std::string& address, uint16_t port);
    void stop();
    uint16_t port() const;

    // To every connected page, or to one; from any thread.
    void broadcast(std::shared_ptr<const std::string> bytes, bool binary);
    void send(uint64_t client, std::shared_ptr<const std::string> bytes, bool binary);
    // Ends one page's connection; from any thread.
    void drop(uint64_t client);

    WebServerStats stats() const;

private:
    std::unique_ptr<WebServerCore> impl_;
};

// A fresh access token from the system's secure random source: 128 bits
// as 32 hex digits.
std::string newAccessToken();
// Whether `given` equals `token`, in time that does not depend on where
// they differ.
bool tokenMatches(std::string_view given, std::string_view token);
// The token in a request target's query ("/ws?token=abc" gives "abc").
std::string tokenOfTarget(std::string_view target);

}  // namespace vt
