#include "platform/bios/system_bios.h"

#include <cstdio>
#include <ctime>

#include "platform/devices/uart_settings.h"
#include "platform/devices/video_settings.h"
#include "platform/hw/bios_data.h"
#include "platform/hw/pic.h"
#include "platform/hw/pit.h"

namespace vt {

namespace {

uint16_t equipmentWord(const MachineProfile& p) {
    uint16_t w = 0x0001;                 // one diskette drive
    if (p.cpu >= 486) w |= 0x0002;       // maths coprocessor on board
    switch (p.module<VideoSettings>().adapter) {
    case Adapter::MDA:
    case Adapter::Hercules: w |= 0x0030; break;  // 80x25 monochrome
    case Adapter::CGA: w |= 0x0020; break;       // 80x25 colour
    default: break;                              // EGA/VGA carry their own BIOS
    }
    int serial = 0;
    for (const ComPort& c : p.module<SerialSettings>().com)
        if (c.attach != "none") ++serial;
    w |= uint16_t(serial << 9);
    w |= uint16_t(1 << 14);  // one parallel port
    return w;
}

// Ticks since midnight for a "HH:MM:SS" string, or the host's local time.
uint32_t ticksAtBoot(const std::string& hhmmss) {
    int h = 0, m = 0, s = 0;
    if (hhmmss.empty() || std::sscanf(hhmmss.c_str(), "%d:%d:%d", &h, &m, &s) != 3) {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        h = local.tm_hour, m = local.tm_min, s = local.tm_sec;
    }
    uint64_t seconds = uint64_t(h) * 3600 + uint64_t(m) * 60 + uint64_t(s);
    return uint32_t(seconds * bda::kTicksPerDay / 86400);
}

}  // namespace

void SystemBios::install() {
    fillDataArea();

    // The system timer: channel 0 in square-wave mode with the full count
    // (18.2 interrupts a second), the PIC pair at vectors 08h and 70h with
    // only the timer, keyboard and cascade lines open.
    m_.pic().initialise();
    m_.ports().out8(pic::kMasterMask, 0xF8);
    m_.ports().out8(pic::kSlaveMask, 0xFF);
    m_.ports().out8(pit::kControl, pit::kChannel0SquareWave);
    m_.ports().out8(pit::kChannel0, 0x00);
    m_.ports().out8(pit::kChannel0, 0x00);

    m_.registerRoutine(kInt08, [this](Regs& r) { timerTick(r); });
    m_.registerRoutine(kInt11, [this](Regs& r) { r.ax = m_.mem().rd16(bda::at(bda::kEquipment)); });
    m_.registerRoutine(kInt12, [this](Regs& r) { r.ax = m_.mem().rd16(bda::at(bda::kMemoryKiB)); });
    m_.registerRoutine(kInt15, [this](Regs& r) { systemServices(r); });
    m_.registerRoutine(kInt1A, [this](Regs& r) { timeOfDay(r); });
    m_.setVector(0x08, kInt08);
    m_.setVector(0x11, kInt11);
    m_.setVector(0x12, kInt12);
    m_.setVector(0x15, kInt15);
    m_.setVector(0x1A, kInt1A);
    // 1Ch (user timer hook) and 1Bh (Ctrl-Break) keep the machine's dummy IRET.
    m_.setTickBatcher([this](uint64_t ticks) { return countTicks(ticks); });

    // System configuration table for INT 15h C0h: length word, model,
    // submodel, BIOS revision, feature bytes 1-5.
    bool mca = profile_.bus == Bus::MicroChannel;
    uint8_t model = mca ? 0xF8 : 0xFC;
    uint8_t features1 = uint8_t(0x70 | (mca ? 0x02 : 0x00));  // second PIC, RTC, INT 15h 4Fh; bit 1 Micro Channel
    std::vector<uint8_t> table = {0x08, 0x00, model, 0x00, 0x01, features1, 0x00, 0x00, 0x00, 0x00};
    m_.mem().romWrite(kConfigTable.linear(), table);
    // The BIOS segment is ROM above its first 4K, the machine's own RAM
    // (the stack native code lends x86 code).
    m_.mem().setReadOnly(Machine::kX86CallStack.linear(), Memory::kSize, true);
}

void SystemBios::fillDataArea() {
    Memory& mem = m_.mem();
    for (int i = 0; i < 4; ++i) {
        const ComPort& c = profile_.module<SerialSettings>().com[i];
        mem.wr16(bda::at(uint16_t(bda::kComPorts + 2 * i)), c.attach == "none" ? 0 : c.base);
    }
    mem.wr16(bda::at(bda::kLptPorts), 0x378);
    mem.wr16(bda::at(bda::kEquipment), equipmentWord(profile_));
    mem.wr16(bda::at(bda::kMemoryKiB), uint16_t(profile_.conventionalKiB));
    mem.wr32(bda::at(bda::kTicks), ticksAtBoot(startTime_));
    mem.wr8(bda::at(bda::kMidnight), 0);
}

void SystemBios::timerTick(Regs&) {
    advanceTicks(1);
    Regs user;
    m_.intr(0x1C, user);
    m_.ports().out8(0x20, 0x20);
}

// The count since midnight; passing midnight starts it again and sets the
// flag that DOS's date reads.
void SystemBios::advanceTicks(uint64_t n) {
    Memory& mem = m_.mem();
    uint64_t ticks = mem.rd32(bda::at(bda::kTicks));
    bool midnight = false;
    if (n > 0 && ticks >= bda::kTicksPerDay) {  // a count set past the day ends it at the next tick
        ticks = 0;
        --n;
        midnight = true;
    }
    ticks += n;
    if (ticks >= bda::kTicksPerDay) {
        ticks %= bda::kTicksPerDay;
        midnight = true;
    }
    if (midnight) mem.wr8(bda::at(bda::kMidnight), 1);
    mem.wr32(bda::at(bda::kTicks), uint32_t(ticks));
}

// Many ticks at once, for a machine that passes them in one step: only
// while this BIOS's own routine serves IRQ 0 and the user tick (1Ch) is
// the plain IRET, so that counting is all a tick would do.
bool SystemBios::countTicks(uint64_t n) {
    if (m_.vector(0x08) != kInt08 || m_.vector(0x1C) != Machine::kDummyIret) return false;
    advanceTicks(n);
    return true;
}

void SystemBios::systemServices(Regs& r) {
    switch (r.ah()) {
    case 0xC0:  // system configuration table
        r.es = kConfigTable.seg;
        r.bx = kConfigTable.off;
        r.setAh(0);
        r.setCf(false);
        return;
    case 0xC4:
        slotSetup(r);
        return;
    case 0x88:  // no extended memory
        r.ax = 0;
        r.setCf(false);
        return;
    default:  // function not supported
        r.setAh(0x86);
        r.setCf(true);
        return;
    }
}

// Programmable option select, Micro Channel machines only: AL = 0 gives the
// POS register base in DX, AL = 1 opens the set-up of slot BL (1-8), AL = 2
// closes it again.
void SystemBios::slotSetup(Regs& r) {
    if (profile_.bus != Bus::MicroChannel) {
        r.setAh(0x86);
        r.setCf(true);
        return;
    }
    switch (r.al()) {
    case 0x00: r.dx = kPosBase; break;
    case 0x01:
        if (r.bl() < 1 || r.bl() > kSlots) {
            r.setCf(true);
            return;
        }
        m_.out8(kAdapterSetupPort, uint8_t(kSlotSetupEnable | (r.bl() - 1)));
        break;
    case 0x02: m_.out8(kAdapterSetupPort, 0x00); break;
    default:
        r.setAh(0x86);
        r.setCf(true);
        return;
    }
    r.setAh(0);
    r.setCf(false);
}

void SystemBios::timeOfDay(Regs& r) {
    Memory& mem = m_.mem();
    switch (r.ah()) {
    case 0x00: {
        uint32_t ticks = mem.rd32(bda::at(bda::kTicks));
        r.cx = uint16_t(ticks >> 16);
        r.dx = uint16_t(ticks);
        r.setAl(mem.rd8(bda::at(bda::kMidnight)));
        mem.wr8(bda::at(bda::kMidnight), 0);
        return;
    }
    case 0x01:
        mem.wr32(bda::at(bda::kTicks), (uint32_t(r.cx) << 16) | r.dx);
        mem.wr8(bda::at(bda::kMidnight), 0);
        return;
    default:
        r.setCf(true);
        return;
    }
}

}  // namespace vt
