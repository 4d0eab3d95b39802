/*
 * Runs the machine for browser pages: server callbacks on the server's thread only queue events
 * under a mutex, and run() on the front end's thread drains them and steps the live session. Page
 * events update the client list, in which the first page drives the finger and keys, and run()
 * then publishes changed parts of the picture. Picture, title and role messages go out through
 * WebServer, which delivers them on its own thread, while WebSound carries the mixer's blocks from
 * the guest thread. open() must come before run(); the destructor detaches sound, stops the server
 * and clears the post listener, in that order.
 */
#include "platform/frontends/web/web_frontend.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/devices/audio_mixer.h"
#include "platform/frontends/terminal/cp437.h"
#include "platform/frontends/web/page_input.h"
#include "platform/frontends/web/picture_changes.h"
#include "platform/host/png_file.h"

extern const char* const vtWebPage;  // page.html, linked in at build time

namespace vt {

namespace {

using WallClock = std::chrono::steady_clock;

// The first byte of every binary message; the page tells a picture from a sound block by it.
constexpr char kPictureMessage = 1, kSoundMessage = 2;
// Past this many rectangles, or half the picture, one whole frame is sent.
constexpr size_t kMaxRects = 32;
// Events from the pages not yet taken: more are dropped (a flood).
constexpr size_t kMaxInbox = 4096;

// Little-endian, low byte first: 320 (0x0140) gives the bytes 0x40, 0x01.
void putU16(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

// A picture message: its kind, the picture's size, the rectangle, its PNG.
std::shared_ptr<const std::string> pictureMessage(const VideoFrame& frame, const ChangedRect& r) {
    // An empty PNG means encoding failed; the caller then sends nothing for this rectangle.
    std::string png = encodePng(frame, r.x, r.y, r.w, r.h);
    if (png.empty()) return nullptr;
    auto m = std::make_shared<std::string>();
    // 13 is the header: one kind byte plus six 16-bit fields of two bytes each.
    m->reserve(13 + png.size());
    *m += kPictureMessage;
    for (int v : {frame.width, frame.height, r.x, r.y, r.w, r.h}) putU16(*m, v);
    *m += png;
    return m;
}

// Wraps the text so a broadcast can share one copy among every session's queue.
std::shared_ptr<const std::string> textMessage(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

}  // namespace

// The mixer's blocks for the pages, from the guest thread; silent once the
// front end is gone (the mixer may outlive it).
class WebSound : public AudioSink {
public:
    // Locked so that detaching waits for a play() already inside broadcast; after attach(nullptr)
    // no further block reaches the server.
    void attach(WebServer* server) {
        std::lock_guard lk(mx_);
        server_ = server;
    }
    void listening(bool on) { listening_ = on; }
    void play(std::span<const int16_t> stereo) override {
        // listening_ is set by the front end's thread and read here on the guest thread, hence
        // atomic; blocks are dropped while no page is connected.
        if (!listening_ || stereo.empty()) return;
        // One kind byte, then the samples' raw bytes: 512 stereo frames (1024 samples) make 2049
        // bytes.
        auto m = std::make_shared<std::string>(1 + stereo.size_bytes(), kSoundMessage);
        std::memcpy(m->data() + 1, stereo.data(), stereo.size_bytes());
        std::lock_guard lk(mx_);
        // Checked under the same lock that attach() takes, so a detach between building the
        // message and sending it is seen.
        if (!server_) return;
        server_->broadcast(std::move(m), true);
    }
    // The page's player starts again after a gap by itself.
    void skip(uint64_t) override {}

private:
    std::mutex mx_;
    WebServer* server_ = nullptr;
    std::atomic<bool> listening_{false};
};

std::optional<std::pair<std::string, uint16_t>> parseWebAddress(const std::string& text, std::string& error) {
    std::string address = "127.0.0.1", port = text;
    if (!text.empty() && text[0] == '[') {
        // A bracketed address needs "]:": "[::]:8080" gives "::" and "8080".
        size_t close = text.find("]:");
        if (close == std::string::npos) {
            error = "bad --web \"" + text + "\": give [IPV6]:PORT";
            return std::nullopt;
        }
        address = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else if (size_t colon = text.rfind(':'); colon != std::string::npos) {
        address = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (address == "localhost") address = "127.0.0.1";
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars must use the whole text, and "8080x" fails; port 0 is accepted and later means
    // any free port.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value > 65535) {
        error = "bad --web \"" + text + "\": the port must be a number from 0 to 65535";
        return std::nullopt;
    }
    in6_addr v6{};
    in_addr v4{};
    // Either family is accepted; host names other than "localhost" are rejected here.
    if (inet_pton(AF_INET, address.c_str(), &v4) != 1 && inet_pton(AF_INET6, address.c_str(), &v6) != 1) {
        error = "bad --web \"" + text + "\": \"" + address + "\" is not an IP address";
        return std::nullopt;
    }
    return std::make_pair(address, uint16_t(value));
}

bool isLoopbackAddress(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

struct WebFrontEnd::Impl {
    struct Event {
        enum class Kind { Connected, Disconnected, Message } kind;
        uint64_t client;
        std::string text;
    };

    // live is built from options.live, so options must be declared, and so initialised, before
    // live.
    Impl(Session& s, WebOptions o) : session(s), options(std::move(o)), live(s, options.live) {}

    // ---- the server's thread --------------------------------------------
    void push(Event e) {
        {
            std::lock_guard lk(mx);
            // Only page messages are dropped when the inbox is full; connects and disconnects
            // always get in, so the client list never misses one.
            if (e.kind == Event::Kind::Message && inbox.size() >= kMaxInbox) return;
            inbox.push_back(std::move(e));
        }
        cv.notify_all();
    }
    void poke() {
        {
            std::lock_guard lk(mx);
            // poked wakes run()'s timed wait even with an empty inbox, e.g. for a signal or work
            // posted to the machine.
            poked = true;
        }
        cv.notify_all();
    }

    // ---- the front end's thread ------------------------------------------
    void handle(const Event& e) {
        switch (e.kind) {
        case Event::Kind::Connected:
            clients.push_back(e.client);
            sound->listening(true);
            // A late page gets the title and the whole last picture at once, sent to it alone,
            // instead of waiting for the next change.
            if (haveShown) {
                server->send(e.client, textMessage("title " + title), false);
                if (auto m = pictureMessage(shown, {0, 0, shown.width, shown.height})) server->send(e.client, m, true);
            }
            tellRoles();
            break;
        case Event::Kind::Disconnected: {
            // Decided before erasing, since afterwards the front is the next page, which now
            // becomes the holder.
            bool wasHolder = !clients.empty() && clients.front() == e.client;
            std::erase(clients, e.client);
            if (wasHolder) {
                // Releases a finger the leaving page left down, so the machine does not see it
                // held forever.
                liftFinger();
                tellRoles();
            }
            if (clients.empty()) sound->listening(false);
            break;
        }
        case Event::Kind::Message:
            // Input from watching pages is ignored; only the holder's messages are parsed.
            if (!clients.empty() && clients.front() == e.client) take(e.text);
            break;
        }
    }

    // The first page holds the finger; every page is told which it is.
    void tellRoles() {
        for (size_t i = 0; i < clients.size(); ++i)
            server->send(clients[i], textMessage(i == 0 ? "role finger" : "role watch"), false);
    }

    void take(const std::string& text) {
        auto input = parsePageInput(text);
        if (!input) return;
        // Any input that is neither finger nor key is PageText; it is converted from UTF-8 to
        // CP437 before typing.
        if (auto* f = std::get_if<PageFinger>(&*input)) {
            if (f->down) {
                fingerDown = true;
                live.fingerDown(f->x, f->y, f->pressure);
            } else {
                liftFinger();
            }
        } else if (auto* k = std::get_if<PageKey>(&*input)) {
            live.pressKey(k->name);
        } else {
            live.typeText(utf8ToCp437(std::get<PageText>(*input).utf8));
        }
    }

    void liftFinger() {
        // Ensures fingerUp() reaches the machine once per press, even if a page sends two lifts or
        // leaves after lifting.
        if (!fingerDown) return;
        fingerDown = false;
        live.fingerUp();
    }

    // Sends the regions of the picture that changed since the last look,
    // when the adapter's change counter moved.
    void publish() {
        // Before the first picture, publishing always goes ahead, whatever the counter says.
        if (haveShown && session.pictureGeneration() == shownGeneration) return;
        shownGeneration = session.pictureGeneration();
        uint64_t content = session.pictureContentGeneration();
        // The counter moved but the content did not: frameBlink may redraw only the blinking band
        // into shown, which then goes out alone; without a band the full comparison below runs.
        if (haveShown && content == shownContent)
            if (auto band = session.frameBlink(shown)) {
                // Only the blink moved: the cursor's row.
                send({0, band->first, shown.width, band->second - band->first}, shown);
                return;
            }
        // Recorded before the size check, so a zero-sized frame is not fetched again until the
        // counter moves.
        shownContent = content;
        session.frame(next);
        if (next.width <= 0 || next.height <= 0) return;
        std::vector<ChangedRect> rects = haveShown ? changedRects(shown, next) : std::vector<ChangedRect>{};
        size_t area = 0;
        for (auto& r : rects) area += size_t(r.w) * size_t(r.h);
        // With kMaxRects 32 and a 640x480 picture (307200 pixels), more than 32 rectangles or more
        // than 153600 changed pixels send one whole frame instead.
        if (!haveShown || rects.size() > kMaxRects || area * 2 > size_t(next.width) * size_t(next.height))
            rects = {{0, 0, next.width, next.height}};
        // Title changes are broadcast before the picture rectangles that belong to them.
        if (std::string t = modeName(next, session.screen()); t != title) {
            title = t;
            server->broadcast(textMessage("title " + title), false);
        }
        for (const ChangedRect& r : rects) send(r, next);
        // The new frame becomes the reference for the next comparison; the old one's buffer is
        // reused next time.
        std::swap(shown, next);
        haveShown = true;
    }

    void send(const ChangedRect& r, const VideoFrame& frame) {
        auto m = pictureMessage(frame, r);
        if (!m) return;
        server->broadcast(m, true);
    }

    int run() {
        // Starts paused so that the first page to arrive resets the machine's clock.
        bool paused = true;
        for (;;) {
            std::deque<Event> events;
            {
                std::lock_guard lk(mx);
                // The inbox is swapped out under the lock and handled outside it, so the server's
                // thread is never held up by handling.
                events.swap(inbox);
                poked = false;
            }
            for (const Event& e : events) handle(e);
            if (stopRequested) break;
            if (clients.empty()) {
                // Nobody watches: the machine stands still until a page comes.
                paused = true;
                std::unique_lock lk(mx);
                // poked is not part of this predicate: while nobody watches, only a new event or a
                // stop wakes the loop.
                cv.wait(lk, [this] { return !inbox.empty() || stopRequested; });
                continue;
            }
            if (paused) {
                // Realtime from now on, not catching up the time nobody watched.
                session.pc().machine().followWallClockFromNow();
                paused = false;
            }
            LiveRun::Turn t = live.turn();
            if (t.showPicture) publish();
            if (t.finished || session.finished()) break;
            // Capped at one hour so a far-off wake time still passes through the loop.
            auto until = std::min(t.wake, WallClock::now() + std::chrono::hours(1));
            std::unique_lock lk(mx);
            cv.wait_until(lk, until, [this] { return !inbox.empty() || stopRequested || poked; });
        }
        live.finish();
        // A signal ends with 128 plus its number: SIGINT (2) gives 130.
        if (signal) return 128 + signal;
        return session.lastExitCode().value_or(0);
    }

    Session& session;
    WebOptions options;
    // Runs the machine in turns and takes the finger, keys and text.
    LiveRun live;
    std::unique_ptr<WebServer> server;
    // Shared, because the audio mixer holds it too and may outlive the front end.
    std::shared_ptr<WebSound> sound = std::make_shared<WebSound>();

    std::mutex mx;
    std::condition_variable cv;
    std::deque<Event> inbox;
    bool poked = false;
    std::atomic<bool> stopRequested{false};
    // Written by the server's thread from a signal and read by run(), hence atomic.
    std::atomic<int> signal{0};

    std::vector<uint64_t> clients;  // in the order they came; the first holds the finger
    bool fingerDown = false;
    // shown is the picture the pages hold; next is filled by session.frame() and swapped in after
    // sending.
    VideoFrame shown, next;
    bool haveShown = false;
    // The two counters seen when publishing last, to tell a blink-only change from new content.
    uint64_t shownGeneration = 0, shownContent = 0;
    std::string title;
};

WebFrontEnd::WebFrontEnd(Session& session, WebOptions options)
    : impl_(std::make_unique<Impl>(session, std::move(options))) {
    // A token given (a token file's) is needed on every address; without
    // one, an address beyond loopback gets a fresh one.
    token_ = impl_->options.token;
    // A given token is kept on every address, even loopback; an empty one on loopback stays empty,
    // so no token is asked for.
    if (token_.empty() && !isLoopbackAddress(impl_->options.address)) token_ = newAccessToken();
}

WebFrontEnd::~WebFrontEnd() {
    // The mixer may outlive this object, so the sound sink is cut off from the server before the
    // server goes away.
    impl_->sound->attach(nullptr);
    impl_->sound->listening(false);
    if (impl_->server) impl_->server->stop();
    // The post listener captures Impl by reference, so it is cleared before Impl is destroyed.
    impl_->session.pc().machine().setPostListener({});
}

std::string WebFrontEnd::open() {
    Impl& d = *impl_;
    WebServerEvents events;
    // These callbacks run on the server's thread and only queue events for run().
    events.connected = [&d](uint64_t c) { d.push({Impl::Event::Kind::Connected, c, {}}); };
    events.disconnected = [&d](uint64_t c) { d.push({Impl::Event::Kind::Disconnected, c, {}}); };
    events.message = [&d](uint64_t c, std::string_view text) {
        d.push({Impl::Event::Kind::Message, c, std::string(text)});
    };
    events.signal = [&d](int sig) {
        // The signal number is stored before stopRequested is set, so run() sees it once it stops.
        d.signal = sig;
        d.stopRequested = true;
        d.poke();
    };
    d.server = std::make_unique<WebServer>(vtWebPage, token_, std::move(events), d.options.limits);
    // On failure sound is not attached and no listener is set, so nothing refers to a server that
    // is not running.
    if (std::string why = d.server->start(d.options.address, d.options.port); !why.empty()) return why;
    d.sound->attach(d.server.get());
    d.session.pc().audio().addSink(d.sound);
    // Work posted to the machine from another thread ends the front end's sleep.
    d.session.pc().machine().setPostListener([&d, self = std::this_thread::get_id()] {
        // The thread that called open() is remembered; only posts from other threads poke the
        // loop.
        if (std::this_thread::get_id() != self) d.poke();
    });
    return "";
}

std::vector<std::string> WebFrontEnd::pageAddresses(bool withToken) const {
    const std::string& address = impl_->options.address;
    // E.g. ":8080/?token=abc"; the query is left out when there is no token or withToken is false.
    std::string tail = ":" + std::to_string(port()) + "/" + (token_.empty() || !withToken ? "" : "?token=" + token_);
    auto url = [&tail](const std::string& host) {
        return "http://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host) + tail;
    };
    if (address != "0.0.0.0" && address != "::") return {url(address)};
    std::vector<std::string> urls;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_addr || !(a->ifa_flags & IFF_UP)) continue;
            int family = a->ifa_addr->sa_family;
            if (family != AF_INET && !(family == AF_INET6 && address == "::")) continue;
            char text[INET6_ADDRSTRLEN] = {};
            const void* raw = family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr)
                                                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr);
            if (!inet_ntop(family, raw, text, sizeof text)) continue;
            // IPv6 link-local addresses are skipped, since they need an interface scope to be
            // usable in a URL.
            if (family == AF_INET6 && IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr))
                continue;
            urls.push_back(url(text));
        }
        freeifaddrs(list);
    }
    // When no interface qualifies, the loopback address of the wildcard's family is offered.
    if (urls.empty()) urls.push_back(url(address == "::" ? "::1" : "127.0.0.1"));
    return urls;
}

// Before open() there is no server, and 0 is returned; after it, the actual port, which can differ
// from the requested 0.
uint16_t WebFrontEnd::port() const { return impl_->server ? impl_->server->port() : 0; }

int WebFrontEnd::run() { return impl_->run(); }

void WebFrontEnd::stop() {
    // Only sets flags; run() notices on its next wake and leaves its loop.
    impl_->stopRequested = true;
    impl_->poke();
}

WebServerStats WebFrontEnd::serverStats() const {
    return impl_->server ? impl_->server->stats() : WebServerStats{};
}

}  // namespace vt
