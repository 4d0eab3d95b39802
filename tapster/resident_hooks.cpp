// The hooks: command capture on the video services, commands run after the
// DOS call that contained them, the key queue on the keyboard services, the
// multiplex interface and the driver's user routine.
#include "tapster/resident.h"

#include "lib/driverinterface/driver_info.h"
#include "lib/residency/own_stack.h"
#include "tapster/resident_layout.h"

namespace vt::tapster {

namespace {

constexpr uint8_t kCommandEnd = '/';
constexpr uint16_t kLastPosition = layout::kCommandBytes - 1;

bool isWrite(uint8_t ah) { return ah == 0x09 || ah == 0x0A || ah == 0x0E; }

}  // namespace

// ---- Video: command capture -------------------------------------------------

void Resident::videoHook(Regs& r) {
    uint8_t ah = r.ah();
    if (isWrite(ah) && capture(r.al())) return;
    if (ah == 0x02 && videoState_ != 0) {
        // The cursor move that follows a captured command stays unseen.
        videoState_ = 0;
        return;
    }
    chain(kVideo, r);
}

bool Resident::capture(uint8_t c) {
    if (leadInsSeen_ >= 2) {
        if (c == kCommandEnd) {
            c = 0;
            leadInsSeen_ = 0;
        }
        m_.mem().wr8(FarPtr(seg_, uint16_t(layout::kCommandText + writePosition_)), c);
        if (writePosition_ < kLastPosition) ++writePosition_;
        if (c == 0) {
            writePosition_ = 0;
            commandCompleted();
        }
        return true;
    }
    if (c == leadIn_) {
        ++leadInsSeen_;
        ++videoState_;
        return true;
    }
    leadInsSeen_ = 0;
    writePosition_ = 0;
    videoState_ = 0;
    return false;
}

void Resident::commandCompleted() {
    if (dosDepth_ > 0) {
        commandWaits_ = true;
        return;
    }
    runCommand();
    videoState_ = -1;
}

// Commands never overlap: one completed while another runs (only Tapster's
// own output could do that) is dropped rather than waited for. A command runs
// on Tapster's stack with Tapster's prefix current, so the files it opens are
// Tapster's.
void Resident::runCommand() {
    if (busy_) return;
    bool wasEnabled = m_.interruptsEnabled();
    m_.cli();
    // Unwinding (the machine stopping, a guest fault) puts the stack back
    // without another yield point; DOS makes the program's prefix current
    // again when it ends the program.
    OwnStack stack(m_, ownStackTop(), &busy_);
    m_.sti();
    Regs r;
    r.ax = 0x5100;
    chain(kDos, r);
    uint16_t callerPsp = r.bx;
    r = Regs{};
    r.ax = 0x5000;
    r.bx = psp_;
    chain(kDos, r);
    interpret(m_.mem().readAsciiz(FarPtr(seg_, layout::kCommandText), layout::kCommandBytes));
    r = Regs{};
    r.ax = 0x5000;
    r.bx = callerPsp;
    chain(kDos, r);
    m_.cli();
    if (wasEnabled) m_.sti();
}

// ---- DOS: commands completed inside a DOS call run when it returns ----------

void Resident::dosHook(Regs& r) {
    uint8_t ah = r.ah();
    bool output = ah == 0x02 || ah == 0x06 || ah == 0x09 || ah == 0x40;
    if (!output) videoState_ = 0;
    ++dosDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{dosDepth_};
    chain(kDos, r);
    if (!commandWaits_ || busy_) return;
    commandWaits_ = false;
    Regs dosResult = r;
    m_.sti();
    runCommand();
    r = dosResult;
}

// ---- Keyboard: the key queue ------------------------------------------------

bool Resident::biosKeyWaiting() {
    Regs r;
    r.ax = 0x0100;
    chain(kKeyboard, r);
    return !r.zf();
}

uint16_t Resident::biosReadKey() {
    Regs r;
    r.ax = 0x0000;
    chain(kKeyboard, r);
    return r.ax;
}

void Resident::keyboardHook(Regs& r) {
    uint8_t ah = r.ah();
    bool read = ah == 0x00 || ah == 0x10, check = ah == 0x01 || ah == 0x11;
    if (!read && !check) {
        chain(kKeyboard, r);
        return;
    }
    for (;;) {
        if (queue_.releasedWithKeys()) {
            if (check) {
                uint16_t key = queue_.front();
                if (key == 0) {
                    queue_.take();
                    r.setZf(true);
                } else {
                    r.ax = key;
                    r.setZf(false);
                }
                return;
            }
            while (queue_.count() != 0) {
                uint16_t key = queue_.take();
                if (key != 0) {
                    r.ax = key;
                    return;
                }
            }
        }
        if (touchMode_ != 2 || ah != 0x00) break;
        // A read waits for keys the user routine puts in the queue as well
        // as for a real key; touches arrive by interrupt.
        m_.sti();
        if (biosKeyWaiting()) break;
        m_.idle();
    }
    if (touchMode_ == 3 && settings_.character && settings_.empty) {
        Regs waiting;
        waiting.ax = 0x0100;
        chain(kKeyboard, waiting);
        if (!waiting.zf()) queue_.replaceWithSeparatorAnd(waiting.ax);
    }
    chain(kKeyboard, r);
}

// ---- Multiplex ------------------------------------------------------------------

void Resident::multiplexHook(Regs& r) {
    if (r.ah() != kMultiplexId) {
        chain(kMultiplex, r);
        return;
    }
    switch (r.al()) {
        case 0x00: r.setAl(kInstalledAnswer); break;
        case 0x01: leadIn_ = r.cl(); break;
        case 0x02:
            r.ds = seg_;
            r.bx = layout::kSavedVectors;
            r.cx = seg_;
            r.ax = psp_;
            r.dx = config_.driverInterrupt;
            break;
        default: break;
    }
}

// ---- The driver's user routine ------------------------------------------------

void Resident::userRoutine(Regs&) {
    if (busy_ || queue_.count() != 0) return;
    queue_.clear();
    OwnStack stack(m_, ownStackTop());
    bool produced = touchToKeys(true);
    if (produced && touchMode_ != 3) queue_.release();
}

}  // namespace vt::tapster
