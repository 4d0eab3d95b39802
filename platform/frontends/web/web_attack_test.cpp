// Attacks on the web front end's socket, on loopback, each bounded in count
// and time: malformed requests and frames, an oversized message, a flood,
// a client that never reads. Each attacker's connection is closed, memory
// stays bounded, and the machine runs on: a page that connects afterwards
// is shown the picture and its key reaches the program.
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <fstream>
#include <thread>

#include "platform/frontends/web/web_frontend.h"
#include "platform/pc/shell_link.h"
#include "tests/support/booted_pc.h"

namespace vt {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// What an attack may add to the process's resident memory. The address
// sanitizer keeps freed blocks in quarantine (256 MiB by default), so there
// the server's own accounting (its largest send queue) is the bound that
// counts.
#ifdef VTKIT_SANITIZED
constexpr size_t kMaxGrowth = size_t(512) << 20;
#else
constexpr size_t kMaxGrowth = size_t(64) << 20;
#endif

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

// A stand-in interpreter that repaints the whole text screen every 20 ms
// (so the pages are always being sent something) and keeps the keys it reads.
struct KeysRead {
    std::mutex mx;
    std::vector<uint16_t> codes;  // AX of each key, in the order read
    size_t count() {
        std::lock_guard lk(mx);
        return codes.size();
    }
    std::vector<uint16_t> all() {
        std::lock_guard lk(mx);
        return codes;
    }
};

ShellSetup repaintingShell(KeysRead& keys) {
    return {"C:\\PAINT.COM", [&keys](Dos& dos, const DriveMount& c, ShellLink& link, bool) {
                testing::installProgram(dos, c.hostDir, "PAINT.COM", "PAINT",
                                        [&link, &keys](Machine& m, Process&) -> int {
                                            link.setShellStarted();
                                            for (uint8_t frame = 0;; ++frame) {
                                                for (uint16_t cell = 0; cell < 2000; ++cell)
                                                    m.mem().wr16(FarPtr(0xB800, uint16_t(cell * 2)),
                                                                 uint16_t(0x0700 | uint8_t('A' + (cell + frame) % 26)));
                                                Regs r;
                                                r.ax = 0x0100;
                                                m.intr(0x16, r);
                                                if (!r.zf()) {
                                                    r.ax = 0;
                                                    m.intr(0x16, r);
                                                    std::lock_guard lk(keys.mx);
                                                    keys.codes.push_back(r.ax);
                                                }
                                                m.delay(20 * kMillisecond);
                                            }
                                        },
                                        16);
                return std::string();
            }};
}

// A WebSocket client with a deadline on every read and write.
struct Client {
    asio::io_context ioc;
    websocket::stream<tcp::socket> ws{ioc};

    explicit Client(uint16_t port, const std::string& path = "/ws") {
        ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        deadline(5s);
        ws.handshake("127.0.0.1", path);
    }
    void deadline(std::chrono::milliseconds d) {
        timeval tv{long(d.count() / 1000), long(d.count() % 1000) * 1000};
        setsockopt(ws.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(ws.next_layer().native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }
    // Reads until a binary message (a picture) comes; false on an error.
    bool picture() {
        for (int i = 0; i < 100; ++i) {
            beast::flat_buffer b;
            beast::error_code ec;
            ws.read(b, ec);
            if (ec) return false;
            if (!ws.got_text() && b.size() > 13 && static_cast<const char*>(b.cdata().data())[0] == 1) return true;
        }
        return false;
    }
    // The next text message ("role finger", "title 80x25 text").
    std::string text() {
        for (int i = 0; i < 1000; ++i) {
            beast::flat_buffer b;
            beast::error_code ec;
            ws.read(b, ec);
            if (ec) return "";
            if (ws.got_text()) return beast::buffers_to_string(b.cdata());
        }
        return "";
    }
    // The next role the server names.
    std::string role() {
        for (std::string t = text(); !t.empty(); t = text())
            if (t.rfind("role ", 0) == 0) return t.substr(5);
        return "";
    }
    void send(const std::string& message) {
        ws.text(true);
        ws.write(asio::buffer(message));
    }
    // Whether the server has closed the connection (reads end in an error
    // within the deadline).
    bool closedByServer() {
        for (int i = 0; i < 10000; ++i) {
            beast::flat_buffer b;
            beast::error_code ec;
            ws.read(b, ec);
            if (ec) return ec != asio::error::would_block && ec != asio::error::try_again;
        }
        return false;
    }
};

// Sends raw bytes on a fresh connection and reads what comes back until the
// server closes it, or only until the response's header has come when
// `headerOnly`; `closed` says whether the server closed it.
std::string rawExchange(uint16_t port, const std::string& bytes, bool* closed = nullptr, bool headerOnly = false) {
    asio::io_context ioc;
    tcp::socket s(ioc);
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    timeval tv{5, 0};
    setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    beast::error_code ec;
    asio::write(s, asio::buffer(bytes), ec);
    std::string got;
    char buf[4096];
    if (closed) *closed = false;
    for (int i = 0; i < 1000; ++i) {
        size_t n = s.read_some(asio::buffer(buf), ec);
        got.append(buf, n);
        if (ec) {
            if (closed) *closed = ec == asio::error::eof || ec == asio::error::connection_reset;
            break;
        }
        if (headerOnly && got.find("\r\n\r\n") != std::string::npos) break;
    }
    return got;
}

bool rawClosed(uint16_t port, const std::string& bytes) {
    bool closed = false;
    rawExchange(port, bytes, &closed);
    return closed;
}

// The page, the WebSocket and the token, request by request: every request
// and upgrade needs the token, a HEAD request is answered with the page's
// header alone.
TEST(WebServerRequests, TheTokenGuardsEveryRequestAndHeadCarriesNoBody) {
    const std::string page = "<p>the page</p>", token = newAccessToken();
    WebServer server(page, token, {});
    ASSERT_EQ(server.start("127.0.0.1", 0), "");
    const std::string upgrade =
        " HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
    const std::string plain = " HTTP/1.1\r\nHost: x\r\n\r\n";
    struct Case {
        std::string request;
        const char* status;
        std::string body;  // what follows the header ("" for none)
    } cases[] = {
        {"GET /?token=" + token + plain, "200", page},
        {"HEAD /?token=" + token + plain, "200", ""},
        {"GET /" + plain, "403", "This page needs its access token.\n"},
        {"HEAD /" + plain, "403", ""},
        {"GET /?token=" + std::string(32, '0') + plain, "403", "This page needs its access token.\n"},
        {"GET /elsewhere?token=" + token + plain, "404", "Not found.\n"},
        {"GET /ws" + upgrade, "403", "This page needs its access token.\n"},
        {"GET /ws?token=" + token.substr(1) + upgrade, "403", "This page needs its access token.\n"},
        {"GET /ws?token=" + token + upgrade, "101", ""},
    };
    for (const auto& c : cases) {
        std::string got = rawExchange(server.port(), c.request, nullptr, std::string(c.status) == "101");
        std::string firstLine = got.substr(0, got.find("\r\n"));
        EXPECT_EQ(firstLine.substr(0, 13), std::string("HTTP/1.1 ") + c.status + " ") << c.request;
        size_t end = got.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos) << c.request;
        EXPECT_EQ(got.substr(end + 4), c.body) << c.request;
    }
    // HEAD's header is GET's: the length of the page it leaves out.
    std::string head = rawExchange(server.port(), "HEAD /?token=" + token + plain);
    EXPECT_NE(head.find("Content-Length: " + std::to_string(page.size()) + "\r\n"), std::string::npos) << head;
}

class WebAttackTest : protected KeysRead, public testing::BootedSessionTest {
protected:
    WebAttackTest() : BootedSessionTest(repaintingShell(*this)) {}

    void SetUp() override {
        SessionOptions o = options(false, false);
        o.clock = ClockMode::Realtime;
        o.timeLimit = UINT64_MAX / 2;
        session = std::make_unique<Session>(o);
        ASSERT_EQ(session->boot(), "");
        WebOptions wo;
        wo.limits.maxQueuedBytes = 256 * 1024;
        wo.limits.handshakeTimeout = 2s;
        web_ = std::make_unique<WebFrontEnd>(*session, wo);
        ASSERT_EQ(web_->open(), "");
        loop_ = std::thread([this] { runCode_ = web_->run(); });
    }
    void TearDown() override {
        if (web_) web_->stop();
        if (loop_.joinable()) loop_.join();
        web_.reset();
        BootedSessionTest::TearDown();
    }
    size_t keys() { return count(); }

    // A page that connects after the attack is shown the picture, holds the
    // finger (nobody else is connected) and its key reaches the program.
    void machineServesAPage() {
        Client page(web_->port());
        EXPECT_TRUE(page.picture()) << "no picture for a new page";
        size_t before = keys();
        page.send("k Esc");
        EXPECT_TRUE(keyArrives(before)) << "the key did not reach the program";
    }
    bool keyArrives(size_t before) {
        for (int i = 0; i < 500 && keys() == before; ++i) std::this_thread::sleep_for(10ms);
        return keys() > before;
    }

    std::unique_ptr<WebFrontEnd> web_;
    std::thread loop_;
    int runCode_ = -1;
};

// A stop signal ends the served session with 128 + its number; the server
// watches the signals from the moment it serves.
TEST_F(WebAttackTest, AStopSignalEndsTheRunWith128PlusItsNumber) {
    ::kill(::getpid(), SIGHUP);
    loop_.join();
    EXPECT_EQ(runCode_, 128 + SIGHUP);
}

// The first page holds the finger and the keyboard; a second one watches,
// and what it sends is not taken, until the first leaves. Each page's
// messages are taken in the order it sent them, so when the watcher's
// later key (Tab, once it holds the finger) has been read, its earlier Esc
// would have been read before it, had it been taken.
TEST_F(WebAttackTest, OnePageHoldsTheFingerTheOthersWatch) {
    constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D, kTab = 0x0F09;
    auto first = std::make_unique<Client>(web_->port());
    EXPECT_EQ(first->role(), "finger");
    Client second(web_->port());
    EXPECT_EQ(second.role(), "watch");
    size_t before = keys();
    second.send("k Esc");
    first->send("k Enter");
    ASSERT_TRUE(keyArrives(before));
    first.reset();
    EXPECT_EQ(second.role(), "finger");
    second.send("k Tab");
    ASSERT_TRUE(keyArrives(before + 1));
    std::vector<uint16_t> read = all();
    EXPECT_EQ(std::vector<uint16_t>(read.begin() + long(before), read.end()), (std::vector<uint16_t>{kEnter, kTab}))
        << "the watching page's Esc (" << std::hex << kEsc << ") was taken";
}

TEST_F(WebAttackTest, MalformedRequestsAndFramesAreClosed) {
    uint16_t port = web_->port();
    EXPECT_TRUE(rawClosed(port, "\x16\x03\x01\x02\x00garbage\r\n\r\n")) << "not HTTP";
    EXPECT_TRUE(rawClosed(port, "GET / HTTP/1.1\r\nHost: x\r\nX: " + std::string(64 * 1024, 'a') + "\r\n\r\n"))
        << "a header past the limit";
    EXPECT_TRUE(rawClosed(port, "POST / HTTP/1.1\r\nContent-Length: 100000000\r\n\r\nxxxx")) << "a body";
    EXPECT_TRUE(rawClosed(port, "GET / HTTP/1.1\r\n")) << "a request that never ends (the handshake timeout)";

    // An unmasked frame from a client, and a frame with reserved bits set.
    for (std::string frame : {std::string("\x81\x05hello", 7), std::string("\xF1\x85xxxxhello", 11)}) {
        Client c(port);
        asio::write(c.ws.next_layer(), asio::buffer(frame));
        EXPECT_TRUE(c.closedByServer());
    }
    // A message larger than any a page sends.
    {
        Client c(port);
        beast::error_code ec;
        c.ws.text(true);
        c.ws.write(asio::buffer(std::string(1 << 20, 'k')), ec);
        EXPECT_TRUE(c.closedByServer());
    }
    EXPECT_EQ(web_->serverStats().clients, 0u);
    machineServesAPage();
}

TEST_F(WebAttackTest, AFloodIsDroppedWithBoundedMemory) {
    size_t before = residentBytes();
    Client flood(web_->port());
    flood.ws.text(true);
    beast::error_code ec;
    int sent = 0;
    auto until = std::chrono::steady_clock::now() + 3s;
    for (; sent < 50000 && !ec && std::chrono::steady_clock::now() < until; ++sent)
        flood.ws.write(asio::buffer(std::string(sent % 2 ? "d 0.5 0.5 -1" : "t x")), ec);
    EXPECT_TRUE(ec || flood.closedByServer()) << sent << " messages and still connected";
    EXPECT_EQ(web_->serverStats().flooded, 1u);
    EXPECT_LT(residentBytes(), before + kMaxGrowth);
    machineServesAPage();
}

TEST_F(WebAttackTest, AClientThatNeverReadsIsDropped) {
    size_t before = residentBytes();
    asio::io_context ioc;
    websocket::stream<tcp::socket> idle(ioc);
    idle.next_layer().open(tcp::v4());
    int small = 4096;
    setsockopt(idle.next_layer().native_handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    idle.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), web_->port()));
    idle.handshake("127.0.0.1", "/ws");
    // The screen is repainted 50 times a second; the page never reads.
    for (int i = 0; i < 3000 && web_->serverStats().dropped == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(web_->serverStats().dropped, 1u);
    EXPECT_LE(web_->serverStats().mostQueued, size_t(256 * 1024));
    EXPECT_EQ(web_->serverStats().clients, 0u);
    EXPECT_LT(residentBytes(), before + kMaxGrowth);
    machineServesAPage();
}

}  // namespace
}  // namespace vt
