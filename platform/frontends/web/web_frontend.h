// The web front end of vtpc (--web): the PC in a browser anywhere on the
// network. vtpc serves one page of its own and a WebSocket (WebServer); the
// page shows the picture live (only the regions that changed, when the
// adapter's change counter moved: a still screen sends nothing), scales it
// to the browser's window at 4:3, turns pointer events (touch with its
// pressure, pen, mouse) into the finger on the glass, sends the keys typed
// in it and plays the machine's sound.
//
// One page holds the finger at a time: the first connected; the others
// watch until it leaves. The machine runs in realtime while a page is
// connected and stands still while none is. Bound beyond loopback, or
// given a token, the server needs the access token (printed with the
// address, or kept in a token file).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/frontends/live/live_run.h"
#include "platform/frontends/web/web_server.h"
#include "platform/pc/session.h"

namespace vt {

struct WebOptions {
    std::string address = "127.0.0.1";  // IPv4 or IPv6
    uint16_t port = 0;                   // 0: any free port
    // Needed by every request when given (on loopback too); "" makes a
    // fresh one for an address beyond loopback, and none on loopback.
    std::string token;
    LiveOptions live = {};
    WebServerLimits limits;
};

// "[ADDR:]PORT" ("8080", "0.0.0.0:8080", "[::]:8080", "localhost:8080"):
// the address (127.0.0.1 when not given) and port, or nullopt with why not.
std::optional<std::pair<std::string, uint16_t>> parseWebAddress(const std::string& text, std::string& error);
// Whether `address` is a loopback address (127.0.0.0/8, ::1).
bool isLoopbackAddress(const std::string& address);

class WebFrontEnd {
public:
    WebFrontEnd(Session& session, WebOptions options);
    ~WebFrontEnd();
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    // Starts serving; "" or why not.
    std::string open();
    // The page's addresses to open, with the token when one is needed
    // (unless `withToken` is false: the token is kept elsewhere): the
    // address served on, or every address of the host's interfaces when
    // that is 0.0.0.0 or ::.
    std::vector<std::string> pageAddresses(bool withToken = true) const;
    uint16_t port() const;
    const std::string& token() const { return token_; }

    // Runs until the shell ends, stop() is called or SIGINT/SIGTERM/SIGHUP arrive,
    // then finishes the recording. Returns the last exit code the shell saw
    // (0 if none), or 128 + the signal number.
    int run();
    // From any thread.
    void stop();

    WebServerStats serverStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string token_;
};

}  // namespace vt
