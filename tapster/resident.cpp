/*
 * Builds TAPSTER's resident state in the memory block after the PSP and provides the low-level
 * helpers the hooks rely on. The constructor clears the resident data, fills the target-buffer
 * table and registers the entry points. After that, saveVectors must run before hookVectors:
 * saveVectors copies whatever the vectors hold at that moment, and chain later calls through that
 * copy. Reversing the order would save the hooks themselves. The remaining helpers call the touch
 * driver and read the buffer table and the loaded flags.
 */
#include "tapster/resident.h"

#include "tapster/resident_layout.h"

namespace vt::tapster {

Resident::Resident(Guest& m, uint16_t psp, const ResidentConfig& config)
    : m_(m),
      psp_(psp),
      seg_(uint16_t(psp + 0x10)),
      config_(config),
      stackTop_(layout::stackTop(config.bufferCount, config.bufferBytes)),
      queue_(m.mem(), seg_),
      dos_(m, FarPtr(seg_, layout::kDosScratch)),
      leadIn_(config.leadIn) {
    Memory& mem = m_.mem();
    // The data up to kResidentEnd starts zeroed, including the saved-vector table and the loaded
    // flags; the buffers beyond it are not cleared.
    mem.fill(FarPtr(seg_, 0), layout::kResidentEnd, 0);
    // Buffer n starts at kResidentEnd + (n-1)*bufferBytes; with the default 2082 bytes, buffer 2
    // starts 2082 bytes past kResidentEnd.
    for (uint16_t n = 1; n <= config_.bufferCount; ++n)
        mem.wr16(FarPtr(seg_, uint16_t(layout::kBufferTable + 2 * (n - 1))),
                 uint16_t(layout::kResidentEnd + (n - 1) * config_.bufferBytes));
    // Only the entry points are registered here; no vector points at them until hookVectors runs.
    m_.registerRoutine(FarPtr(seg_, layout::kVideoHook), [this](Regs& r) { videoHook(r); });
    m_.registerRoutine(FarPtr(seg_, layout::kKeyboardHook), [this](Regs& r) { keyboardHook(r); });
    m_.registerRoutine(FarPtr(seg_, layout::kDosHook), [this](Regs& r) { dosHook(r); });
    m_.registerRoutine(FarPtr(seg_, layout::kMultiplexHook), [this](Regs& r) { multiplexHook(r); });
    m_.registerRoutine(FarPtr(seg_, layout::kUserRoutine), [this](Regs& r) { userRoutine(r); });
}

void Resident::saveVectors() {
    for (int i = 0; i < 4; ++i)
        m_.mem().wrFar(FarPtr(seg_, uint16_t(layout::kSavedVectors + 4 * i)), m_.vector(layout::kHookedInterrupts[i]));
}

void Resident::hookVectors() {
    static constexpr uint16_t kEntries[4] = {layout::kVideoHook, layout::kKeyboardHook, layout::kDosHook,
                                             layout::kMultiplexHook};
    for (int i = 0; i < 4; ++i) m_.setVector(layout::kHookedInterrupts[i], FarPtr(seg_, kEntries[i]));
}

void Resident::chain(Hooked which, Regs& r) {
    // Each saved vector takes four bytes, in Hooked order: for kDos (2) the previous handler is
    // read from kSavedVectors + 8.
    m_.farCall(m_.mem().rdFar(FarPtr(seg_, uint16_t(layout::kSavedVectors + 4 * which))), r);
}

Regs Resident::driver(uint8_t service, uint16_t bx) {
    Regs r;
    r.ax = service;
    r.bx = bx;
    // DS points at the resident segment, which holds the records handed to the driver.
    r.ds = seg_;
    m_.intr(config_.driverInterrupt, r);
    return r;
}

FarPtr Resident::buffer(int n) const {
    // n counts from 1, the same numbering the constructor used to fill the table.
    return FarPtr(seg_, m_.mem().rd16(FarPtr(seg_, uint16_t(layout::kBufferTable + 2 * (n - 1)))));
}

bool Resident::loaded(int n) const {
    // Out-of-range n, including 0, reads as not loaded without touching memory.
    return n >= 1 && n <= config_.bufferCount && m_.mem().rd8(FarPtr(seg_, uint16_t(layout::kLoadedFlags + n - 1)));
}

void Resident::setLoaded(int n, bool on) {
    // One flag byte per buffer, 1 or 0.
    m_.mem().wr8(FarPtr(seg_, uint16_t(layout::kLoadedFlags + n - 1)), on ? 1 : 0);
}

}  // namespace vt::tapster
