#include "platform/devices/opl2.h"

#include <algorithm>

namespace vt {

namespace {

constexpr uint8_t kWaveSelectFirst = opl::kWaveSelect, kWaveSelectLast = opl::kWaveSelect + opl::kLastSlot;
// The OPL2 reads 06h in the status's low bits (an OPL3 reads 00h there).
constexpr uint8_t kStatusLowBits = 0x06;

// Each timer's preset register, tick and bits.
struct TimerWiring {
    uint8_t preset;
    uint32_t tickMicroseconds;
    uint8_t mask, start, flag;
};
constexpr TimerWiring kTimers[2] = {
    {opl::kTimer1, opl::kTimer1TickMicroseconds, opl::kMaskTimer1, opl::kStartTimer1, opl::kStatusTimer1},
    {opl::kTimer2, opl::kTimer2TickMicroseconds, opl::kMaskTimer2, opl::kStartTimer2, opl::kStatusTimer2}};

}  // namespace

Opl2::Opl2(const DeviceContext& ctx, AudioMixer& mixer, std::vector<uint16_t> bases, opl::FmCore core)
    : AudioSource(mixer), clock_(ctx.clock()), core_(opl::makeSynthCore(core, kAudioRate)) {
    for (int i = 0; i < 2; ++i) timer_[i].tick = Nanos(kTimers[i].tickMicroseconds) * kMicrosecond;
    for (uint16_t base : bases) ctx.ports().claim(base, 2, this);
}

Opl2::~Opl2() = default;

// Each pair's address port is even, its data port the odd one above.
uint8_t Opl2::in8(uint16_t port) { return (port & 1) == opl::kData ? 0xFF : status(); }

void Opl2::out8(uint16_t port, uint8_t value) {
    if ((port & 1) == opl::kData) write(index_, value);
    else index_ = value;
}

void Opl2::updateTimers() {
    Nanos now = clock_.now();
    for (int i = 0; i < 2; ++i) {
        OplTimer& t = timer_[i];
        if (!t.running) continue;
        uint64_t periods = (now - t.start) / t.period();
        if (periods > t.periodsSeen && !(regs_[opl::kTimerControl] & kTimers[i].mask)) flags_ |= kTimers[i].flag;
        t.periodsSeen = periods;
    }
}

uint8_t Opl2::status() {
    updateTimers();
    return uint8_t(flags_ | (flags_ ? opl::kStatusIrq : 0) | kStatusLowBits);
}

void Opl2::timerControl(uint8_t value) {
    updateTimers();
    if (value & opl::kTimerIrqReset) {  // resets the flags; the other bits are ignored
        flags_ = 0;
        return;
    }
    regs_[opl::kTimerControl] = value;
    for (int i = 0; i < 2; ++i) {
        OplTimer& t = timer_[i];
        bool start = value & kTimers[i].start;
        if (start && !t.running) {  // loads the preset and counts from it
            t.running = true;
            t.start = clock_.now();
            t.periodsSeen = 0;
            t.preset = regs_[kTimers[i].preset];
        } else if (!start) {
            t.running = false;
        }
    }
}

void Opl2::write(uint8_t reg, uint8_t value) {
    if (reg == opl::kTimerControl) {
        timerControl(value);
        return;
    }
    catchUp();  // the sound so far, before the register changes it
    uint8_t before = regs_[reg];
    regs_[reg] = value;
    if (reg == opl::kTimer1 || reg == opl::kTimer2) return;
    if (reg == opl::kTest) {
        // Wave selection only works while the test register enables it. The
        // core sees the register too (MAME's gates wave selection itself)
        // before the wave selects are written again.
        chipWrite(reg, value);
        if ((before ^ value) & opl::kWaveSelectEnable)
            for (int r = kWaveSelectFirst; r <= kWaveSelectLast; ++r) chipWrite(uint8_t(r), regs_[size_t(r)]);
        return;
    }
    chipWrite(reg, value);
}

void Opl2::chipWrite(uint8_t reg, uint8_t value) {
    if (reg >= kWaveSelectFirst && reg <= kWaveSelectLast && !(regs_[opl::kTest] & opl::kWaveSelectEnable)) value = 0;
    // Written at once: catchUp() has brought the core to this write's frame.
    core_->write(reg, value);
    silent_ = false;
}

void Opl2::render(uint64_t, std::span<float> out) {
    if (silent_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    buffer_.resize(out.size());
    core_->generate(buffer_);
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(buffer_[i]) * (1.0f / 32768.0f);
    silent_ = core_->released(buffer_);
}

}  // namespace vt
