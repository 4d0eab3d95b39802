/*
 * Emulates the three timer counters by working out each count and OUT level from the time since
 * the count began, instead of ticking them. Control-port writes set a channel's mode and access
 * pattern, and data writes build the reload value until loaded() stamps the start time. Only
 * channel 0 owns a scheduler timer; at each period end it signals out0Changed. Changes to channel
 * 2 call back into SpeakerGate, which logs tones from port 61h bits 0 and 1 together with channel
 * 2's mode and reload.
 */
#include "platform/machine/pit8254.h"

namespace vt {

Pit8254::Pit8254(Scheduler& sched, std::function<void(bool)> out0Changed)
    : sched_(sched), out0Changed_(std::move(out0Changed)), ch0_(sched, [this] { channel0Fired(); }) {
    ch_[2].gate = false;  // port 61h starts with the gate closed
}

uint64_t Pit8254::elapsedClocks(const Channel& c) const {
    return nanosToPitClocks(sched_.now() - c.loadedAt);
}

uint16_t Pit8254::currentCount(int channel) const {
    const Channel& c = ch_[channel];
    if (!c.armed) return c.reload;
    uint64_t n = reload(channel);
    uint64_t e = elapsedClocks(c);
    switch (c.mode) {
    // Counts n down to 1: with n=4 and e=5 the count reads 3.
    case 2: return uint16_t(n - (e % n));
    case 3: {
        // Mode 3 counts down by two through each half of the period.
        uint64_t half = n / 2 ? n / 2 : 1;
        uint64_t phase = e % n;
        // With n=10, half=5 and e=7, the phase is 7, 7 % 5 = 2, and the count reads 10 - 4 = 6.
        return uint16_t(n - 2 * (phase % half));
    }
    default: return uint16_t(n - e);  // modes 0, 1, 4, 5: wraps after terminal count
    }
}

bool Pit8254::out(int channel) const {
    const Channel& c = ch_[channel];
    if (!c.armed) return c.mode != 0;
    uint64_t n = reload(channel);
    uint64_t e = elapsedClocks(c);
    switch (c.mode) {
    case 0: return e >= n;
    // OUT goes low only for the last clock of each period: with n=4 it is low when e % 4 == 3.
    case 2: return (e % n) != n - 1;
    // High for the first half of the period, rounded up: with n=5 it is high for phases 0 to 2.
    case 3: return (e % n) < (n + 1) / 2;
    default: return e < n;
    }
}

void Pit8254::scheduleChannel0() {
    // Cancelling first stops a firing left over from an earlier count or mode from reaching
    // out0Changed.
    ch0_.cancel();
    const Channel& c = ch_[0];
    if (!c.armed) return;
    if (c.mode == 0) out0Changed_(false);
    // Mode 0 raises OUT once at the terminal count; the periodic modes give
    // a rising edge at the start of every period.
    ch0Periods_ = 0;
    // Period 0 ends reload(0) clocks after the load.
    ch0_.arm(channel0PeriodEnd(0));
}

// When channel 0's period `period` (counted from the load) ends.
Nanos Pit8254::channel0PeriodEnd(uint64_t period) const {
    // Each end is computed from loadedAt, not from the previous end, so rounding error never
    // builds up; with reload 0 counting as 65536, period 2 ends 196608 clocks after the load.
    return ch_[0].loadedAt + pitClocksToNanos(uint64_t(reload(0)) * (period + 1));
}

uint64_t Pit8254::channel0PeriodsBefore(Nanos limit) const {
    const Channel& c = ch_[0];
    // Anything other than a periodic, armed channel 0 has no periods to report.
    if (!c.armed || (c.mode != 2 && c.mode != 3) || !ch0_.armed() || limit <= c.loadedAt) return 0;
    // Periods whose end lies before the limit, found by division and then
    // put right against the exact instants.
    uint64_t last = nanosToPitClocks(limit - c.loadedAt) / reload(0);
    while (last > 0 && channel0PeriodEnd(last - 1) >= limit) --last;
    while (channel0PeriodEnd(last) < limit) ++last;
    // Periods already counted in ch0Periods_ are left out.
    return last > ch0Periods_ ? last - ch0Periods_ : 0;
}

void Pit8254::skipChannel0Periods(uint64_t n) {
    ch0Periods_ += n;
    // The timer waits for the end of the first period not yet passed over.
    ch0_.arm(channel0PeriodEnd(ch0Periods_));
}

void Pit8254::channel0Fired() {
    if (ch_[0].mode == 0) {
        out0Changed_(true);
        return;
    }
    ++ch0Periods_;
    // OUT falls and then rises, so each period gives the listener one rising edge.
    out0Changed_(false);
    out0Changed_(true);
    ch0_.arm(channel0PeriodEnd(ch0Periods_));
}

void Pit8254::loaded(int channel) {
    Channel& c = ch_[channel];
    c.armed = true;
    // Resetting loadedAt restarts the phase that currentCount and out work from.
    c.loadedAt = sched_.now();
    if (channel == 0) scheduleChannel0();
    if (channel == 2 && ch2Changed_) ch2Changed_();
}

uint8_t Pit8254::in8(uint16_t port) {
    // Ports 40h to 43h map to 0 to 3; the control port reads FFh.
    int i = port & 3;
    if (i == 3) return 0xFF;
    Channel& c = ch_[i];
    // A latched value is returned until it has been read in full.
    uint16_t v = c.latched ? c.latch : currentCount(i);
    uint8_t result;
    if (c.access == 1) {
        result = uint8_t(v);
        c.latched = false;
    } else if (c.access == 2) {
        result = uint8_t(v >> 8);
        c.latched = false;
    } else {
        // Access 3 reads alternate low and high; the latch is released only after the high byte.
        result = c.readHigh ? uint8_t(v >> 8) : uint8_t(v);
        if (c.readHigh) c.latched = false;
        c.readHigh = !c.readHigh;
    }
    return result;
}

void Pit8254::out8(uint16_t port, uint8_t value) {
    int i = port & 3;
    if (i == 3) {
        int sel = value >> 6;
        if (sel == 3) {  // read-back: latch counts of the selected channels
            for (int k = 0; k < 3; ++k)
                if ((value & (2 << k)) && !(value & 0x20)) {
                    ch_[k].latch = currentCount(k);
                    ch_[k].latched = true;
                    ch_[k].readHigh = false;
                }
            return;
        }
        Channel& c = ch_[sel];
        int access = (value >> 4) & 3;
        if (access == 0) {  // counter latch command
            c.latch = currentCount(sel);
            c.latched = true;
            c.readHigh = false;
            return;
        }
        c.access = access;
        c.mode = (value >> 1) & 7;
        if (c.mode > 5) c.mode -= 4;  // 6 and 7 alias modes 2 and 3
        // The channel stops counting until a new count is loaded; for channel 0 scheduleChannel0
        // then only cancels its timer.
        c.armed = false;
        c.writeHigh = false;
        c.readHigh = false;
        c.latched = false;
        if (sel == 0) scheduleChannel0();
        if (sel == 2 && ch2Changed_) ch2Changed_();
        return;
    }
    Channel& c = ch_[i];
    switch (c.access) {
    case 1: c.reload = value; loaded(i); break;
    // The low byte is zero: writing 12h loads 1200h.
    case 2: c.reload = uint16_t(value << 8); loaded(i); break;
    default:
        if (!c.writeHigh) {
            c.lowByte = value;
            c.writeHigh = true;
        } else {
            // The low byte comes from the first write.
            c.reload = uint16_t(c.lowByte | (value << 8));
            c.writeHigh = false;
            loaded(i);
        }
    }
}

void Pit8254::setGate(int channel, bool level) {
    Channel& c = ch_[channel];
    if (c.gate == level) return;
    c.gate = level;
    // A rising gate restarts the count in modes 1, 2, 3 and 5.
    if (level && c.armed && c.mode != 0 && c.mode != 4) c.loadedAt = sched_.now();
    if (channel == 2 && ch2Changed_) ch2Changed_();
}

SpeakerGate::SpeakerGate(Scheduler& sched, Pit8254& pit) : sched_(sched), pit_(pit) {
    pit_.onChannel2Change([this] { update(); });
}

uint8_t SpeakerGate::in8(uint16_t) {
    uint8_t v = uint8_t(value_ & 0x0F);
    if ((sched_.now() / 15085) & 1) v |= 0x10;  // DRAM refresh toggles every 15 us
    // Bit 5 shows OUT2 only while channel 2's gate is open.
    if (pit_.gate(2) && pit_.out(2)) v |= 0x20;
    return v;
}

void SpeakerGate::out8(uint16_t, uint8_t value) {
    value_ = value;
    pit_.setGate(2, value & 1);
    update();
}

void SpeakerGate::update() {
    // The speaker sounds only when port bits 0 and 1 are both set and channel 2 runs in mode 3, at
    // kPitHz divided by the reload.
    bool on = (value_ & 3) == 3 && pit_.mode(2) == 3;
    double hz = on ? double(kPitHz) / pit_.reload(2) : 0;
    // A new frequency ends the current tone and starts another; a tone that lasted no time is
    // dropped.
    if (sounding_ && (!on || hz != tones_.back().hz)) {
        tones_.back().duration = sched_.now() - tones_.back().start;
        sounding_ = false;
        if (tones_.back().duration == 0) tones_.pop_back();
    }
    if (on && !sounding_) {
        tones_.push_back(Tone{sched_.now(), 0, hz});
        sounding_ = true;
    }
    if (changed_) changed_();
}

void SpeakerGate::clearTones() {
    if (sounding_) {
        Tone t = tones_.back();
        // Only the tone sounding now is kept.
        tones_.assign(1, t);
    } else {
        tones_.clear();
    }
}

}  // namespace vt
