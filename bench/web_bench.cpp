// What the web front end costs with a page connected: the host CPU (the
// page's own reading excluded) and the bytes a second it sends the page,
// with the shell idle at its prompt and with VTSHOW's menu animating its
// tiles (goals: idle under 1% of a core, the animation under 200 KB/s).
// The page is a WebSocket client on loopback that reads everything; run
// `build/bench/vt_bench --benchmark_filter=Web` (counters host_cpu_percent,
// bytes_per_second).
#include <benchmark/benchmark.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include "bench/realtime_kit.h"
#include "platform/frontends/web/web_frontend.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A page: reads every message until the server closes, counting bytes and
// its own CPU.
struct Page {
    explicit Page(uint16_t port) {
        ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        ws.handshake("127.0.0.1", "/ws");
        reader = std::thread([this] {
            beast::flat_buffer b;
            beast::error_code ec;
            while (!ec) {
                ws.read(b, ec);
                bytes += b.size();
                b.consume(b.size());
                cpu = vt::bench::cpuSeconds(RUSAGE_THREAD);
            }
        });
    }
    ~Page() {
        beast::error_code ec;
        ws.next_layer().close(ec);
        reader.join();
    }
    asio::io_context ioc;
    websocket::stream<tcp::socket> ws{ioc};
    std::thread reader;
    std::atomic<uint64_t> bytes{0};
    std::atomic<double> cpu{0};
};

void measureWeb(benchmark::State& state, const char* command, std::chrono::seconds settle,
                std::chrono::seconds measured) {
    vt::bench::BenchDrive drive;
    std::string why;
    auto running = vt::bench::realtimeKitSession(drive, {}, why);
    if (!running) {
        state.SkipWithError(why.c_str());
        return;
    }
    vt::Session& session = *running;
    if (*command) session.queueCommand(command);
    vt::WebFrontEnd web(session, {});
    if (why = web.open(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::thread loop([&web] { web.run(); });
    {
        Page page(web.port());
        std::this_thread::sleep_for(settle);
        double cpu = 0, wall = 0, bytes = 0;
        for (auto _ : state) {
            double c0 = vt::bench::cpuSeconds(RUSAGE_SELF), p0 = page.cpu;
            uint64_t b0 = page.bytes;
            auto w0 = Clock::now();
            std::this_thread::sleep_for(measured);
            cpu += vt::bench::cpuSeconds(RUSAGE_SELF) - c0 - (page.cpu - p0);
            wall += std::chrono::duration<double>(Clock::now() - w0).count();
            bytes += double(page.bytes - b0);
        }
        state.counters["host_cpu_percent"] = 100 * cpu / wall;
        state.counters["bytes_per_second"] = bytes / wall;
    }
    web.stop();
    loop.join();
}

// The shell idle at its prompt (a text screen, its cursor blinking).
void WebIdleHostCpu(benchmark::State& state) { measureWeb(state, "", std::chrono::seconds(1), std::chrono::seconds(5)); }
BENCHMARK(WebIdleHostCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// VTSHOW's main menu, its tiles animating, nobody touching it.
void VtshowMenuWeb(benchmark::State& state) {
    measureWeb(state, "VTSHOW -x", std::chrono::seconds(3), std::chrono::seconds(10));
}
BENCHMARK(VtshowMenuWeb)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
