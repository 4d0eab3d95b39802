// Host cost of the touch driver's hot paths: one controller byte through
// the UART and the driver's interrupt routine, and one GetPoint with
// translation and a lookup over a 16-zone window; and how fast virtual time
// runs while a client polls GetPoint with nobody touching the screen.
#include <benchmark/benchmark.h>

#include "bench/virtual_speed.h"
#include "driver/resident_driver.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/driverinterface/window_records.h"
#include "platform/devices/serial_line.h"
#include "platform/devices/uart.h"
#include "platform/pc/pc.h"
#include "platform/sim/vireo_packet.h"

namespace {

using namespace vt;
using namespace vt::vtdrvr;

// Puts touch packets on the line towards the PC.
class PacketSender : public SerialDevice {
public:
    void receive(uint8_t, const LineFormat&) override {}
    // A Vireo touch packet at raw (x, y): 10 bytes on the line.
    void sendTouch(uint16_t x, uint16_t y) {
        auto f = vireo::frame(vireo::makePacket(
            'T', {0x01, uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8), 0x40}));
        for (uint8_t b : f) port_->transmit(b);
    }
};

// A PC with the driver resident for a Vireo controller on COM1 at 38400
// baud, enabled and started, and a client block for the records it is handed.
struct DriverRig {
    Pc pc{MachineProfile{}};
    PacketSender* line = nullptr;
    std::unique_ptr<ResidentDriver> driver;
    uint16_t client = 0;

    explicit DriverRig(uint16_t mode) {
        auto sender = std::make_unique<PacketSender>();
        line = sender.get();
        pc.com(0)->attach(std::move(sender));
        DriverConfig config;
        config.baudRate = 38400;
        config.bufferSize = 100;
        config.mode = mode;
        config.calibration = RangeWords{705, 3641, 3412, 841, 0, 255};
        config.translation = RangeWords{0, 639, 0, 479, 0, 15};
        driver = std::make_unique<ResidentDriver>(machine(), allocate(layout::residentParas(config.bufferSize)),
                                                  config);
        client = allocate(0x100);
        call(CalibrateDelay);
        call(EnableDriver);
        call(StartTouch);
    }

    Machine& machine() { return pc.machine(); }
    uint16_t allocate(uint16_t paras) {
        Regs r;
        r.ax = 0x4800;
        r.bx = paras;
        machine().intr(0x21, r);
        return r.ax;
    }
    Regs call(uint8_t service, uint16_t bx = 0, uint16_t ds = 0) {
        Regs r;
        r.ax = service;
        r.bx = bx;
        r.ds = ds;
        machine().intr(kDefaultInterrupt, r);
        return r;
    }
};

void ControllerByteThroughInterruptRoutine(benchmark::State& state) {
    DriverRig rig(MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM);
    const int packets = 100;
    for (auto _ : state) {
        for (int i = 0; i < packets; ++i) rig.line->sendTouch(uint16_t(1000 + i), 2000);
        // 1000 bytes at 38400 baud take about 260 ms on the line.
        rig.machine().delay(300 * kMillisecond);
        rig.call(FlushPoints);
    }
    state.SetItemsProcessed(state.iterations() * packets * 10);
    state.SetLabel("per byte: time / items");
}
BENCHMARK(ControllerByteThroughInterruptRoutine)->Unit(benchmark::kMillisecond);

void GetPointWithTranslationAnd16Zones(benchmark::State& state) {
    DriverRig rig(MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_ZONES);
    Memory& mem = rig.machine().mem();
    FarPtr w(rig.client, 0);
    mem.fill(w, kWindowHeaderSize + 16 * kZoneRecordSize, 0);
    RangeWords{0, 639, 0, 479, 0, 15}.write(mem, w + kWindowRange);
    WindowRecordView view(mem, w);
    view.setZoneCount(16);
    for (int16_t i = 0; i < 16; ++i)  // sixteen strips; the touch lands in the last one
        view.zone(i).setRect({int16_t(i * 40), int16_t(i * 40 + 39), 0, 479});
    rig.call(SetWindowList, w.off, w.seg);

    uint16_t rawX = 3600;  // near the right edge: zone 15
    for (auto _ : state) {
        state.PauseTiming();
        rig.line->sendTouch(rawX, 2000);
        rig.machine().delay(3 * kMillisecond);
        state.ResumeTiming();
        Regs r = rig.call(GetPoint);
        benchmark::DoNotOptimize(r);
        if (r.ax != 1 || r.cx != 15) {
            state.SkipWithError("GetPoint did not deliver the touch in zone 15");
            break;
        }
    }
}
BENCHMARK(GetPointWithTranslationAnd16Zones);

// A client waiting for a touch: GetPoint in a loop, the driver installed
// for the PC's own simulated controller on COM1, and nobody at the glass.
void FastModePollingGetPoint(benchmark::State& state) {
    Pc pc{MachineProfile{}};
    Machine& m = pc.machine();
    auto call = [&](uint8_t service) {
        Regs r;
        r.ax = service;
        m.intr(kDefaultInterrupt, r);
        return r;
    };
    Regs r;
    r.ax = 0x4800;
    r.bx = layout::residentParas(DriverConfig{}.bufferSize);
    m.intr(0x21, r);
    ResidentDriver driver(m, r.ax, DriverConfig{});
    call(CalibrateDelay);
    call(EnableDriver);
    call(StartTouch);
    bench::measurePollingLoop(state, m, 60 * kSecond, [&] {
        Regs got = call(GetPoint);
        benchmark::DoNotOptimize(got.ax);
    });
}
BENCHMARK(FastModePollingGetPoint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
