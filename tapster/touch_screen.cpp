// `touch screen` (ts): sets up a zone, any-touch or coordinate screen and
// waits for a touch, a key or the time limit; or hands touches to the user
// routine (times -2 and -3).
#include "tapster/resident.h"

#include <array>

#include "lib/driverinterface/driver_info.h"
#include "lib/biosclock/elapsed_ticks.h"
#include "tapster/command_text.h"
#include "tapster/resident_layout.h"

namespace vt::tapster {

namespace {

using namespace vtdrvr;

// The translation ranges of coordinate screens -1 to -9.
constexpr std::array<std::array<int16_t, 6>, 9> kVideoRanges{{
    {1, 80, 1, 25, 1, 15},
    {0, 319, 0, 199, 1, 15},
    {0, 639, 0, 199, 1, 15},
    {0, 639, 0, 349, 1, 15},
    {0, 639, 0, 479, 1, 15},
    {0, 719, 0, 347, 1, 15},
    {1, 40, 1, 25, 1, 15},
    {1, 80, 1, 43, 1, 15},
    {1, 80, 1, 50, 1, 15},
}};

}  // namespace

void Resident::touchScreen(std::string_view args) {
    touchMode_ = 0;
    queue_.clear();

    auto screen = takeSigned(args);
    int n = screen.value_or(0);
    if (!takeComma(args)) errorSignal(1);
    if (n > config_.bufferCount || n < -9) {
        errorSignal(8);
        return;
    }
    bool minus = !args.empty() && args.front() == '-';
    auto time = takeSigned(args);
    if (!time || *time < -3) {
        errorSignal(1);
        return;
    }
    int t = *time;
    bool minusZero = minus && t == 0;

    if (!enabledDriver_) {
        driver(EnableDriver);
        enabledDriver_ = true;
        // Enabling stops the driver: it has to be started again.
        startedDriver_ = false;
    }
    if (!(startedDriver_ && n == settings_.lastScreen)) {
        if (n >= 1) {
            if (!loaded(n)) {
                errorSignal(6);
                return;
            }
            screen_ = Screen::Zone;
            graphicsScreen_ = !textMode();
            driver(vtdrvr::SetMode, settings_.mode);
            activeTarget_ = n;
            driver(SetWindowList, buffer(n).off);
        } else if (n == 0) {
            screen_ = Screen::AnyTouch;
            driver(vtdrvr::SetMode, uint16_t(settings_.mode & 0x0F));
        } else {
            Memory& mem = m_.mem();
            for (int i = 0; i < 6; ++i)
                mem.wr16(FarPtr(seg_, uint16_t(layout::kRange + 2 * i)), uint16_t(kVideoRanges[size_t(-n - 1)][size_t(i)]));
            driver(SetTranslationRange, layout::kRange);
            screen_ = Screen::Coordinates;
            driver(vtdrvr::SetMode, uint16_t(settings_.mode & 0x0F));
        }
        settings_.lastScreen = int16_t(n);
    }

    if (t == -2 || t == -3) {
        driver(StopTouch);
        driver(FlushPoints);
        driver(SetUserRoutine, layout::kUserRoutine);
        driver(StartTouch);
        enabledDriver_ = false;
        touchMode_ = -t;
        return;
    }
    if (!startedDriver_) {
        driver(StartTouch);
        startedDriver_ = true;
    }

    // t seconds at 18.2 ticks a second, in 16 bits; counted across midnight.
    const uint16_t limit = uint16_t(uint16_t(t * 182) / 10);
    TickTimer timer(m_);
    auto timeout = [this] {
        if (settings_.character)
            queue_.push('!');
        else
            typeText("TIMEOUT");
    };

    if (settings_.empty) queue_.push(0);
    bool done = touchToKeys(false);
    while (!done) {
        if (biosKeyWaiting()) {
            if (!settings_.keyboard) {
                for (int guard = 0; guard < 64 && biosKeyWaiting(); ++guard) biosReadKey();
                if (!settings_.character) {
                    typeText("ERROR");
                    break;
                }
            } else {
                if (!settings_.character) queue_.push('^');
                break;
            }
        }
        if (t == 0 && !minusZero) break;
        if (minusZero) {
            timeout();
            break;
        }
        if (t > 0 && timer.elapsed() >= limit) {
            timeout();
            break;
        }
        if (touchToKeys(false)) break;
        // Nothing yet: the next tick, byte or key is the next thing to look at.
        m_.idle();
    }

    if (t != 0 && !(settings_.mode & MODE_STREAM)) {
        driver(StopTouch);
        startedDriver_ = false;
    }
    if (queue_.count() != 0) queue_.release();
}

}  // namespace vt::tapster
