#include "platform/devices/opl2.h"

#include <algorithm>

namespace vt {

namespace {

constexpr uint8_t kTestRegister = 0x01, kWaveSelectEnable = 0x20;
constexpr uint8_t kTimer1 = 0x02, kTimer2 = 0x03, kTimerControl = 0x04;
constexpr uint8_t kWaveSelectFirst = 0xE0, kWaveSelectLast = 0xF5;

}  // namespace

Opl2::Opl2(const DeviceContext& ctx, AudioMixer& mixer, std::vector<uint16_t> bases, opl::FmCore core)
    : AudioSource(mixer), clock_(ctx.clock()), core_(opl::makeSynthCore(core, kAudioRate)) {
    timer_[0].tick = opl::kTimer1Tick;
    timer_[1].tick = opl::kTimer2Tick;
    for (uint16_t base : bases) ctx.ports().claim(base, 2, this);
}

Opl2::~Opl2() = default;

uint8_t Opl2::in8(uint16_t port) { return (port & 1) ? 0xFF : status(); }

void Opl2::out8(uint16_t port, uint8_t value) {
    if (port & 1) write(index_, value);
    else index_ = value;
}

void Opl2::updateTimers() {
    Nanos now = clock_.now();
    for (int i = 0; i < 2; ++i) {
        OplTimer& t = timer_[i];
        if (!t.running) continue;
        uint64_t periods = (now - t.start) / t.period();
        uint8_t mask = i == 0 ? opl::kMaskTimer1 : opl::kMaskTimer2;
        if (periods > t.periodsSeen && !(regs_[kTimerControl] & mask))
            flags_ |= i == 0 ? opl::kStatusTimer1 : opl::kStatusTimer2;
        t.periodsSeen = periods;
    }
}

uint8_t Opl2::status() {
    updateTimers();
    // The OPL2 reads 06h in the low bits (an OPL3 reads 00h there).
    return uint8_t(flags_ | (flags_ ? opl::kStatusIrq : 0) | 0x06);
}

void Opl2::timerControl(uint8_t value) {
    updateTimers();
    if (value & opl::kTimerReset) {  // resets the flags; the other bits are ignored
        flags_ = 0;
        return;
    }
    regs_[kTimerControl] = value;
    for (int i = 0; i < 2; ++i) {
        OplTimer& t = timer_[i];
        bool start = value & (i == 0 ? opl::kStartTimer1 : opl::kStartTimer2);
        if (start && !t.running) {  // loads the preset and counts from it
            t.running = true;
            t.start = clock_.now();
            t.periodsSeen = 0;
            t.preset = regs_[i == 0 ? kTimer1 : kTimer2];
        } else if (!start) {
            t.running = false;
        }
    }
}

void Opl2::write(uint8_t reg, uint8_t value) {
    if (reg == kTimerControl) {
        timerControl(value);
        return;
    }
    catchUp();  // the sound so far, before the register changes it
    uint8_t before = regs_[reg];
    regs_[reg] = value;
    if (reg == kTimer1 || reg == kTimer2) return;
    if (reg == kTestRegister) {
        // Wave selection only works while the test register enables it. The
        // core sees the register too (MAME's gates wave selection itself)
        // before the wave selects are written again.
        chipWrite(reg, value);
        if ((before ^ value) & kWaveSelectEnable)
            for (int r = kWaveSelectFirst; r <= kWaveSelectLast; ++r) chipWrite(uint8_t(r), regs_[size_t(r)]);
        return;
    }
    chipWrite(reg, value);
}

void Opl2::chipWrite(uint8_t reg, uint8_t value) {
    if (reg >= kWaveSelectFirst && reg <= kWaveSelectLast && !(regs_[kTestRegister] & kWaveSelectEnable)) value = 0;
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
