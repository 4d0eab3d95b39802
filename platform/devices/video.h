// The display adapter: MDA, Hercules, CGA, EGA or VGA as the machine
// profile chooses, with the registers programs reach through ports: the CRT
// controller, the mode control and colour select registers of the PC
// adapters, the status register that shows the raster, and on the EGA/VGA
// the register files at 3C0h-3CFh. Video memory is the machine's own memory
// at A000h-BFFFh; this class describes how it is shown, and what a front end
// shows is built from its state alone.
#pragma once

#include <cstdint>

#include "platform/devices/crtc.h"
#include "platform/devices/text_snapshot.h"
#include "platform/devices/video_registers.h"
#include "platform/devices/video_timing.h"
#include "platform/machine/device_context.h"
#include "platform/machine/profile.h"

namespace vt {

class VideoCard : public IoDevice {
public:
    // Port bases of the two register sets.
    static constexpr uint16_t kMonoBase = 0x3B0;
    static constexpr uint16_t kColorBase = 0x3D0;
    // Offsets inside a set.
    static constexpr uint16_t kCrtcIndex = 0x4, kCrtcData = 0x5;
    static constexpr uint16_t kModeControl = 0x8;   // MDA/Hercules/CGA
    static constexpr uint16_t kColorSelect = 0x9;   // CGA
    static constexpr uint16_t kStatus = 0xA;
    static constexpr uint16_t kHerculesConfig = 0xF;

    // Status register bits.
    static constexpr uint8_t kStatusDisplayInactive = 0x01;  // horizontal or vertical retrace
    static constexpr uint8_t kStatusVerticalRetrace = 0x08;
    static constexpr uint8_t kStatusHerculesVSync = 0x80;    // low during vertical retrace

    // Mode control register bits (MDA/Hercules/CGA).
    static constexpr uint8_t kMode80Columns = 0x01;
    static constexpr uint8_t kModeBlackWhite = 0x04;  // colour burst off
    static constexpr uint8_t kModeBlink = 0x20;

    VideoCard(const DeviceContext& ctx, const MachineProfile& profile);  // claims its ports
    ~VideoCard() override;
    VideoCard(const VideoCard&) = delete;
    VideoCard& operator=(const VideoCard&) = delete;

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    Adapter adapter() const { return adapter_; }
    bool egaClass() const { return adapter_ == Adapter::EGA || adapter_ == Adapter::VGA; }
    // The monitor attached: the MDA and Hercules drive a monochrome one, the
    // CGA a colour one, the EGA/VGA whichever the profile says.
    bool monoDisplay() const { return monoDisplay_; }
    uint16_t portBase() const { return monoDisplay_ ? kMonoBase : kColorBase; }
    uint16_t crtcPort() const { return uint16_t(portBase() + kCrtcIndex); }
    uint16_t statusPort() const { return uint16_t(portBase() + kStatus); }
    uint32_t memoryKiB() const;
    const RasterTiming& timing() const { return timing_; }

    const Crtc& crtc() const { return crtc_; }
    uint8_t modeControl() const { return modeControl_; }
    uint8_t colorSelect() const { return colorSelect_; }
    const AttributeController& attributeController() const { return attr_; }
    const IndexedRegisters<5>& sequencer() const { return seq_; }
    const IndexedRegisters<9>& graphicsController() const { return gc_; }
    const Dac& dac() const { return dac_; }
    uint8_t miscOutput() const { return miscOutput_; }
    uint8_t herculesConfig() const { return herculesConfig_; }  // 3BFh: graphics allowed, second page

    // Whether attribute bit 7 blinks the character (else it brightens the
    // background): the mode control register on the PC adapters, the
    // attribute controller's mode register on the EGA/VGA.
    bool blinkEnabled() const;

    // The text screen as the adapter shows it: the geometry its CRT
    // controller is programmed for, the cells from its start address on, the
    // cursor at the controller's cursor location and in its shape.
    TextSnapshot textSnapshot() const;

private:
    uint8_t status();
    bool isPcSetPort(uint16_t port) const { return (port & 0xFFF0) == portBase(); }
    uint8_t inPcSet(uint8_t offset);
    void outPcSet(uint8_t offset, uint8_t value);
    uint8_t inEgaSet(uint16_t port);
    void outEgaSet(uint16_t port, uint8_t value);
    void claimPorts(bool claim);

    DeviceContext ctx_;
    Adapter adapter_;
    bool monoDisplay_;
    RasterTiming timing_;

    Crtc crtc_;
    uint8_t modeControl_ = 0;
    uint8_t colorSelect_ = 0;
    uint8_t herculesConfig_ = 0;

    AttributeController attr_;
    IndexedRegisters<5> seq_;
    IndexedRegisters<9> gc_;
    Dac dac_;
    uint8_t miscOutput_ = 0;
    uint8_t featureControl_ = 0;
};

}  // namespace vt
