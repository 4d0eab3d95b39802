// Intel 8253/8254 programmable interval timer (ports 40h-43h) and the
// speaker gate of system control port B (61h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/hw/pit.h"
#include "platform/machine/clock.h"
#include "platform/machine/ports.h"

namespace vt {

constexpr uint32_t kPitHz = pit::kClockHz;

constexpr Nanos pitClocksToNanos(uint64_t clocks) { return scaleTimeRounded(clocks, kSecond, kPitHz); }
constexpr uint64_t nanosToPitClocks(Nanos ns) { return scaleTime(ns, kPitHz, kSecond); }

class Pit8254 : public IoDevice {
public:
    // `out0Changed` receives channel 0's OUT level (wired to IRQ 0).
    Pit8254(Scheduler& sched, std::function<void(bool)> out0Changed);

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    void setGate(int channel, bool level);
    bool gate(int channel) const { return ch_[channel].gate; }
    bool out(int channel) const;
    int mode(int channel) const { return ch_[channel].mode; }
    // Whether a count has been loaded since the mode was last programmed.
    bool counting(int channel) const { return ch_[channel].armed; }
    // Reload value in clocks (0 stands for 65536).
    uint32_t reload(int channel) const { return ch_[channel].reload ? ch_[channel].reload : 0x10000; }
    uint16_t currentCount(int channel) const;
    // When the channel's present count began (loaded, or restarted by its
    // gate): the phase of its square wave.
    Nanos countStart(int channel) const { return ch_[channel].loadedAt; }

    // Called whenever channel 2's programming or gate changes (speaker).
    void onChannel2Change(std::function<void()> fn) { ch2Changed_ = std::move(fn); }

    // Channel 0 counting periodically (modes 2 and 3): how many of its
    // periods end before `limit`, from the next one on (0 otherwise).
    uint64_t channel0PeriodsBefore(Nanos limit) const;
    // Passes over `n` of those periods as if each had ended (whoever counts
    // them took them), and waits for the one after.
    void skipChannel0Periods(uint64_t n);
    const Timer& channel0Timer() const { return ch0_; }

private:
    struct Channel {
        int mode = 3;
        int access = 3;        // 1 low byte, 2 high byte, 3 low then high
        uint16_t reload = 0;
        bool armed = false;    // a count has been loaded
        bool gate = true;
        Nanos loadedAt = 0;
        bool writeHigh = false;  // next write is the high byte (access 3)
        bool readHigh = false;
        bool latched = false;
        uint16_t latch = 0;
        uint8_t lowByte = 0;
    };
    uint64_t elapsedClocks(const Channel& c) const;
    void loaded(int channel);
    void scheduleChannel0();
    void channel0Fired();
    Nanos channel0PeriodEnd(uint64_t period) const;

    Scheduler& sched_;
    std::function<void(bool)> out0Changed_;
    std::function<void()> ch2Changed_;
    Channel ch_[3];
    Timer ch0_;
    uint64_t ch0Periods_ = 0;
};

// One continuous speaker tone, recorded so tests can assert on what sounded.
struct Tone {
    Nanos start = 0;
    Nanos duration = 0;  // 0 while the tone still sounds
    double hz = 0;
};

// Port 61h: bit 0 gates timer channel 2, bit 1 lets its output drive the
// speaker; reads also show the refresh toggle (bit 4) and OUT2 (bit 5).
class SpeakerGate : public IoDevice {
public:
    SpeakerGate(Scheduler& sched, Pit8254& pit);

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    // Every tone so far, the one sounding now last with duration 0.
    const std::vector<Tone>& tones() const { return tones_; }
    bool sounding() const { return sounding_; }
    double currentHz() const { return sounding_ ? tones_.back().hz : 0; }
    void clearTones();
    // Called after every change of what the speaker plays (gate, data bit,
    // channel 2's programming), so a sound renderer can follow it.
    void onChange(std::function<void()> fn) { changed_ = std::move(fn); }
    uint8_t portB() const { return value_; }

private:
    void update();

    Scheduler& sched_;
    Pit8254& pit_;
    uint8_t value_ = 0;
    bool sounding_ = false;
    std::vector<Tone> tones_;
    std::function<void()> changed_;
};

}  // namespace vt
