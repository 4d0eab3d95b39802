/*
 * Serves one HTML page and a WebSocket endpoint over HTTP, with all networking on one io_context
 * thread started by start(). Each accepted connection becomes an HttpSession, which reads a single
 * request, checks the access token and either answers or hands its stream to a WsSession. A
 * WsSession, once its handshake succeeds, joins the core's session map, reports connect, message
 * and disconnect through the owner's callbacks and writes queued messages one at a time.
 * broadcast, send, drop and stop post their work onto that thread, so the session map is only
 * touched there; the counters in stats are the one state read from other threads, under statsMx.
 */
#include "platform/frontends/web/web_server.h"

#include <sys/random.h>

#include <csignal>
#include <utility>  // before Asio, whose coroutine header uses std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace vt {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Bounds both the request header parser and the read buffer, so an oversized request header fails
// the read.
constexpr size_t kMaxRequestHeader = 8192;

// "/ws?token=x" gives "/ws": routing ignores the query.
std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

std::string newAccessToken() {
    unsigned char bytes[16];
    size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may return fewer bytes than asked, so the loop continues until all 16 are
        // filled.
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Any error other than an interrupt is fatal: no token is made from weaker randomness.
            throw std::runtime_error("no secure random source for the access token");
        }
        got += size_t(n);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    // Each byte gives two lowercase hex digits, high one first (0xA7 gives "a7"), so a token is 32
    // characters.
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

bool tokenMatches(std::string_view given, std::string_view token) {
    // Every byte of the token is compared whatever the given one holds; only
    // the lengths end it early (32 digits for every token vtpc makes; a
    // token file's may tell its length, never its characters).
    if (given.size() != token.size()) return false;
    volatile unsigned char differ = 0;
    // Differences are ORed together, so one mismatched byte anywhere leaves differ nonzero;
    // volatile keeps the loop from being cut short.
    for (size_t i = 0; i < token.size(); ++i) differ = differ | (static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(token[i]));
    return differ == 0;
}

std::string tokenOfTarget(std::string_view target) {
    size_t q = target.find('?');
    if (q == std::string_view::npos) return "";
    std::string_view query = target.substr(q + 1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        // The first "token=" pair wins and its value is taken as written, without
        // percent-decoding: "/ws?a=1&token=abc" gives "abc".
        if (pair.substr(0, 6) == "token=") return std::string(pair.substr(6));
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    // A target without a token gives "", which never matches a non-empty token because the lengths
    // differ.
    return "";
}

class WsSession;

struct WebServerCore {
    WebServerCore(std::string p, std::string t, WebServerEvents e, WebServerLimits l)
        : page(std::move(p)), token(std::move(t)), events(std::move(e)), limits(l) {}

    void accept();
    // With no token configured, every request is let in.
    bool allowed(std::string_view target) const {
        return token.empty() || tokenMatches(tokenOfTarget(target), token);
    }
    void refused() {
        std::lock_guard lk(statsMx);
        ++stats.refused;
    }

    std::string page, token;
    WebServerEvents events;
    WebServerLimits limits;
    // The hint of 1 matches the single thread that runs it.
    asio::io_context ioc{1};
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::signal_set> signals;
    std::thread thread;
    uint16_t port = 0;
    // On the server's thread only.
    std::map<uint64_t, std::shared_ptr<WsSession>> sessions;
    uint64_t nextId = 1;
    // Counted against maxClients together with registered sessions, so connections that are still
    // handshaking cannot pass the limit.
    size_t pending = 0;  // WebSocket handshakes under way
    mutable std::mutex statsMx;
    WebServerStats stats;
};

// One page's WebSocket: reads its messages one at a time, and sends what
// is queued for it one message at a time.
class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(WebServerCore& server, beast::tcp_stream&& stream) : server_(server), ws_(std::move(stream)) {}

    void start(http::request<http::empty_body> request) {
        // Handshake and idle timeouts come from the limits; true makes the stream send pings when
        // idle.
        ws_.set_option(websocket::stream_base::timeout{server_.limits.handshakeTimeout, server_.limits.idleTimeout, true});
        ws_.read_message_max(server_.limits.maxMessage);
        // Each message goes out as one frame of its full size.
        ws_.auto_fragment(false);
        // Clears the deadline HttpSession set on the TCP stream, which would otherwise cut the
        // connection after handshakeTimeout.
        beast::get_lowest_layer(ws_).expires_never();  // the WebSocket's own timeouts from here
        ++server_.pending;
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->accepted(ec); });
    }

    void enqueue(std::shared_ptr<const std::string> bytes, bool binary) {
        if (closed_) return;
        // Bytes queued but not yet written count against maxQueuedBytes; the message that would
        // pass the limit closes the session instead.
        if (queued_ + bytes->size() > server_.limits.maxQueuedBytes) {
            // A page that does not read what it is sent is dropped, not buffered.
            {
                std::lock_guard lk(server_.statsMx);
                ++server_.stats.dropped;
            }
            close();
            return;
        }
        queued_ += bytes->size();
        {
            std::lock_guard lk(server_.statsMx);
            server_.stats.mostQueued = std::max(server_.stats.mostQueued, queued_);
        }
        out_.push_back({std::move(bytes), binary});
        // A queue of one means no write is in flight, so one starts here; otherwise written()
        // moves on to it.
        if (out_.size() == 1) write();
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        beast::error_code ec;
        // Closing the socket makes pending reads and writes complete with errors; closed_ stops
        // their handlers from starting new ones.
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(ws_).socket().close(ec);
        finish();
    }

    uint64_t id() const { return id_; }

private:
    void accepted(beast::error_code ec) {
        --server_.pending;
        // A failed handshake never registers, so the owner hears neither connect nor disconnect
        // for it.
        if (ec || closed_) {
            closed_ = true;
            return;
        }
        // Ids start at 1 and only grow, so a later page never reuses the id of one that left.
        id_ = server_.nextId++;
        server_.sessions[id_] = shared_from_this();
        registered_ = true;
        {
            std::lock_guard lk(server_.statsMx);
            server_.stats.clients = server_.sessions.size();
        }
        if (server_.events.connected) server_.events.connected(id_);
        read();
    }

    void read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, size_t) { self->received(ec); });
    }

    void received(beast::error_code ec) {
        if (ec) {
            // Peer closes, idle timeouts and messages over read_message_max all arrive here as
            // errors.
            close();
            return;
        }
        if (!withinRate()) {
            {
                std::lock_guard lk(server_.statsMx);
                ++server_.stats.flooded;
            }
            close();
            return;
        }
        // Binary messages from a page are read and discarded.
        if (ws_.got_text() && server_.events.message) {
            auto data = in_.cdata();
            server_.events.message(id_, std::string_view(static_cast<const char*>(data.data()), data.size()));
        }
        // The buffer is emptied so the next read starts a fresh message.
        in_.consume(in_.size());
        if (!closed_) read();
    }

    // A token bucket: a second's worth of messages, refilled as time passes.
    bool withinRate() {
        auto now = std::chrono::steady_clock::now();
        double rate = double(server_.limits.maxMessagesPerSecond);
        if (!rateStarted_) {
            rateStarted_ = true;
            budget_ = rate;
        } else {
            // Refills at rate per second but never above rate, so idle time saves at most one
            // second of messages: with rate 10, a 0.05 s gap adds 0.5.
            budget_ = std::min(rate, budget_ + rate * std::chrono::duration<double>(now - lastMessage_).count());
        }
        lastMessage_ = now;
        // An empty budget fails the message, and received() then closes the session.
        if (budget_ < 1) return false;
        budget_ -= 1;
        return true;
    }

    void write() {
        if (closed_ || out_.empty()) return;
        // The text or binary flag is set per message, right before its write.
        ws_.binary(out_.front().second);
        ws_.async_write(asio::buffer(*out_.front().first),
                        [self = shared_from_this()](beast::error_code ec, size_t) { self->written(ec); });
    }

    void written(beast::error_code ec) {
        if (ec) {
            close();
            return;
        }
        // finish() may have emptied the queue while this write was in flight; then there is
        // nothing to pop.
        if (out_.empty()) return;
        queued_ -= out_.front().first->size();
        out_.pop_front();
        write();
    }

    // Off the list, once; the owner hears of it.
    void finish() {
        out_.clear();
        queued_ = 0;
        // registered_ ensures the map entry is removed and disconnected is sent once, and only for
        // sessions that were reported connected.
        if (!registered_) return;
        registered_ = false;
        server_.sessions.erase(id_);
        {
            std::lock_guard lk(server_.statsMx);
            server_.stats.clients = server_.sessions.size();
        }
        if (server_.events.disconnected) server_.events.disconnected(id_);
    }

    WebServerCore& server_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer in_;
    std::deque<std::pair<std::shared_ptr<const std::string>, bool>> out_;
    size_t queued_ = 0;
    double budget_ = 0;
    bool rateStarted_ = false;
    std::chrono::steady_clock::time_point lastMessage_;
    uint64_t id_ = 0;
    bool closed_ = false, registered_ = false;
};

// One HTTP request: the page, or the upgrade to a WebSocket.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(WebServerCore& server, tcp::socket&& socket) : server_(server), stream_(std::move(socket)) {}

    void start() {
        parser_.emplace();
        parser_->header_limit(kMaxRequestHeader);
        // A body limit of 0 makes any request with a body fail to parse.
        parser_->body_limit(0);
        // The whole request must arrive within handshakeTimeout.
        stream_.expires_after(server_.limits.handshakeTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->read(ec); });
    }

private:
    void read(beast::error_code ec) {
        if (ec) {
            // Clients that close or go quiet before a full request are not counted as refused.
            if (ec != http::error::end_of_stream && ec != beast::error::timeout) server_.refused();
            return close();
        }
        http::request<http::empty_body> request = parser_->release();
        head_ = request.method() == http::verb::head;
        std::string_view target(request.target().data(), request.target().size());
        // The token is checked before any routing, so even a 404 needs it.
        if (!server_.allowed(target)) {
            server_.refused();
            return respond(http::status::forbidden, "text/plain", "This page needs its access token.\n");
        }
        if (websocket::is_upgrade(request)) {
            if (pathOf(target) != "/ws") return respond(http::status::not_found, "text/plain", "Not found.\n");
            // Full sessions plus handshakes in progress reach maxClients and the upgrade gets 503.
            if (server_.sessions.size() + server_.pending >= server_.limits.maxClients) {
                server_.refused();
                return respond(http::status::service_unavailable, "text/plain", "Too many pages are connected.\n");
            }
            // The stream moves into the WsSession; this HttpSession ends once no handler holds it.
            std::make_shared<WsSession>(server_, std::move(stream_))->start(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return respond(http::status::method_not_allowed, "text/plain", "Only GET.\n");
        if (pathOf(target) != "/") return respond(http::status::not_found, "text/plain", "Not found.\n");
        respond(http::status::ok, "text/html; charset=utf-8", server_.page);
    }

    void respond(http::status status, const char* type, const std::string& body) {
        // 11 is HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("Referrer-Policy", "no-referrer");
        response->set("X-Content-Type-Options", "nosniff");
        // One request per connection: the connection closes after every response.
        response->keep_alive(false);
        response->body() = body;
        response->prepare_payload();
        // Cleared after prepare_payload, so Content-Length still gives the GET body's size.
        if (head_) response->body().clear();  // the header names the length GET would send
        // The response is captured in the handler, keeping it alive until the asynchronous write
        // ends.
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code, size_t) {
            self->close();
        });
    }

    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

    WebServerCore& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_{kMaxRequestHeader};
    std::optional<http::request_parser<http::empty_body>> parser_;
    bool head_ = false;  // a HEAD request: the response carries no body
};

void WebServerCore::accept() {
    // Each connection gets its own strand on the same one-thread io_context.
    acceptor->async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        // The acceptor was closed by stop(), so it is not rearmed.
        if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
        if (!ec) {
            beast::error_code ignored;
            // A failure to set the send buffer is ignored; the connection is served anyway.
            socket.set_option(asio::socket_base::send_buffer_size(limits.socketSendBuffer), ignored);
            std::make_shared<HttpSession>(*this, std::move(socket))->start();
        }
        // Other accept errors drop only that connection, and accepting continues.
        accept();
    });
}

WebServer::WebServer(std::string page, std::string token, WebServerEvents events, WebServerLimits limits)
    : impl_(std::make_unique<WebServerCore>(std::move(page), std::move(token), std::move(events), limits)) {}

WebServer::~WebServer() { stop(); }

std::string WebServer::start(const std::string& address, uint16_t port) {
    beast::error_code ec;
    auto ip = asio::ip::make_address(address, ec);
    if (ec) return "\"" + address + "\" is not an IP address";
    tcp::endpoint endpoint(ip, port);
    impl_->acceptor.emplace(impl_->ioc);
    impl_->acceptor->open(endpoint.protocol(), ec);
    // Each step runs only if the ones before succeeded, so ec holds the first failure.
    if (!ec) impl_->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl_->acceptor->bind(endpoint, ec);
    if (!ec) impl_->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        impl_->acceptor.reset();
        return "cannot listen on " + address + " port " + std::to_string(port) + ": " + ec.message();
    }
    // Read back from the socket, so a requested port of 0 gives the port actually bound.
    impl_->port = impl_->acceptor->local_endpoint().port();
    impl_->accept();
    if (impl_->events.signal) {
        impl_->signals.emplace(impl_->ioc, SIGINT, SIGTERM, SIGHUP);
        // Waits for one signal only; the owner is told once.
        impl_->signals->async_wait([this](beast::error_code ec, int signal) {
            if (!ec) impl_->events.signal(signal);
        });
    }
    impl_->thread = std::thread([this] { impl_->ioc.run(); });
    return "";
}

void WebServer::stop() {
    // No running thread, e.g. start() failed or stop() already ran, so the destructor's call does
    // nothing.
    if (!impl_->thread.joinable()) return;
    // Posted so that the acceptor, signals and sessions are only touched on the server's thread.
    asio::post(impl_->ioc, [this] {
        beast::error_code ec;
        if (impl_->acceptor) impl_->acceptor->close(ec);
        if (impl_->signals) impl_->signals->cancel(ec);
        // Copied because each close() erases its session from the map.
        auto sessions = impl_->sessions;
        for (auto& [id, s] : sessions) s->close();
        impl_->ioc.stop();
    });
    // After join, no callback of the owner runs any more.
    impl_->thread.join();
}

uint16_t WebServer::port() const { return impl_->port; }

void WebServer::broadcast(std::shared_ptr<const std::string> bytes, bool binary) {
    asio::post(impl_->ioc, [this, bytes = std::move(bytes), binary] {
        auto sessions = impl_->sessions;  // a session dropped while sending leaves the list
        for (auto& [id, s] : sessions) s->enqueue(bytes, binary);
    });
}

void WebServer::send(uint64_t client, std::shared_ptr<const std::string> bytes, bool binary) {
    asio::post(impl_->ioc, [this, client, bytes = std::move(bytes), binary] {
        // The client may have left before this runs, and then the message is dropped.
        if (auto it = impl_->sessions.find(client); it != impl_->sessions.end()) {
            // Held here because enqueue may close the session, which erases the map entry.
            auto s = it->second;
            s->enqueue(bytes, binary);
        }
    });
}

void WebServer::drop(uint64_t client) {
    asio::post(impl_->ioc, [this, client] {
        if (auto it = impl_->sessions.find(client); it != impl_->sessions.end()) {
            // Held so the session outlives its own removal from the map during close().
            auto s = it->second;
            s->close();
        }
    });
}

WebServerStats WebServer::stats() const {
    std::lock_guard lk(impl_->statsMx);
    // Returned as a copy taken under the lock, so any thread may call this.
    return impl_->stats;
}

}  // namespace vt
