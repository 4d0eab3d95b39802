#include "platform/bios/disk_bios.h"

#include <vector>

namespace vt {

namespace {

constexpr uint8_t kDisketteDrive = 0x00;
// A 1.44 MB drive: 80 cylinders of 2 heads and 18 sectors.
constexpr uint8_t kDriveType144 = 0x04, kLastCylinder = 79, kSectors = 18, kLastHead = 1;
constexpr uint8_t kTypeNone = 0x00, kTypeDisketteWithChangeLine = 0x02;

}  // namespace

void DiskBios::install() {
    // The parameters of a 1.44 MB drive: step rate and head unload, head
    // load and DMA, motor-off delay, 512-byte sectors, 18 a track, gap,
    // data length, format gap, fill byte, head settle, motor start.
    const std::vector<uint8_t> parameters = {0xDF, 0x02, 0x25, 0x02, 0x12, 0x1B, 0xFF, 0x6C, 0xF6, 0x0F, 0x08};
    m_.mem().romWrite(kDisketteParameters.linear(), parameters);
    m_.setVector(0x1E, kDisketteParameters);
    m_.registerRoutine(kInt13, [this](Regs& r) { services(r); });
    m_.setVector(0x13, kInt13);
}

void DiskBios::services(Regs& r) {
    const uint8_t fn = r.ah(), drive = r.dl();
    uint8_t status = kOk;
    if (drive == kDisketteDrive) {
        switch (fn) {
            case 0x00: break;  // reset
            case 0x01: status = lastStatus_; break;
            case 0x08:
                r.ax = 0;
                r.setBl(kDriveType144);
                r.cx = uint16_t((kLastCylinder << 8) | kSectors);
                r.dx = uint16_t((kLastHead << 8) | 1);  // one diskette drive
                r.es = kDisketteParameters.seg;
                r.di = kDisketteParameters.off;
                break;
            case 0x15: r.setAh(kTypeDisketteWithChangeLine); r.setCf(false); return;
            case 0x02: case 0x03: case 0x04: case 0x05: case 0x16: status = kNotReady; break;
            default: status = kBadCommand; break;
        }
    } else if (fn == 0x15) {
        r.setAh(kTypeNone);
        r.setCf(false);
        return;
    } else if (fn == 0x08) {
        status = kParametersFailed;
        r.cx = 0;
        r.dx = 0;  // no drives of the kind asked for
    } else {
        status = kBadCommand;
    }
    if (fn != 0x01) lastStatus_ = status;
    r.setAh(status);
    r.setCf(status != kOk);
    if (status != kOk && fn >= 0x02 && fn <= 0x05) r.setAl(0);  // no sector transferred
}

}  // namespace vt
