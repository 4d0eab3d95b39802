// The display adapter: MDA, Hercules, CGA, EGA or VGA as the machine
// profile chooses, with the registers programs reach through ports: the CRT
// controller, the mode control and colour select registers of the PC
// adapters, the status register that shows the raster, and on the EGA/VGA
// the register files at 3C0h-3CFh, and on a VGA with VBE the extension
// registers its BIOS programs for the VESA modes. The card decodes the
// memory window A000h-BFFFh itself, in each adapter's layout (the MDA's 4K,
// the CGA's 16K with its two banks, the Hercules card's two 32K pages, the
// EGA/VGA planes with map mask, read map, write modes and latches, banked
// VBE windows), and what a front end shows is built from its state alone.
// A generation count tells a front end when that picture changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/devices/crtc.h"
#include "platform/devices/picture_path.h"
#include "platform/devices/text_snapshot.h"
#include "platform/devices/video_frame.h"
#include "platform/devices/video_registers.h"
#include "platform/devices/video_settings.h"
#include "platform/devices/video_timing.h"
#include "platform/hw/vga.h"
#include "platform/machine/device_context.h"
#include "platform/machine/profile.h"

namespace vt {

class VideoCard : public IoDevice, public MemoryMappedDevice {
public:
    // Extension registers of the VGA with VBE: a 16-bit index at 1CEh and a
    // 16-bit data register at 1D0h.
    static constexpr uint16_t kExtIndexPort = 0x1CE, kExtDataPort = 0x1D0;
    enum ExtReg : uint16_t {
        kExtId = 0,       // reads kExtIdValue
        kExtWidth = 1,    // pixels
        kExtHeight = 2,   // scan lines
        kExtBpp = 3,      // 4 (planar), 8, 15, 16, 24
        kExtEnable = 4,   // kExtOn, kExtPlanar, kExtSplitWindows
        kExtBankA = 5,    // window A position in 64K granules
        kExtPitch = 6,    // bytes a scan line (one plane in planar modes)
        kExtBankB = 7,    // window B position
        kExtStart = 8,    // first displayed byte / 4
        kExtRegCount = 9,
    };
    static constexpr uint16_t kExtIdValue = 0x5654;  // "VT"
    static constexpr uint16_t kExtOn = 0x01, kExtPlanar = 0x02, kExtSplitWindows = 0x04;
    static constexpr uint32_t kExtGranule = 0x10000;
    static constexpr uint16_t kExtMaxWidth = 1600, kExtMaxHeight = 1200;

    // Claims its ports and memory window.
    VideoCard(const DeviceContext& ctx, const VideoSettings& video);
    VideoCard(const DeviceContext& ctx, const MachineProfile& profile);
    ~VideoCard() override;
    VideoCard(const VideoCard&) = delete;
    VideoCard& operator=(const VideoCard&) = delete;

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;
    uint16_t in16(uint16_t port) override;
    void out16(uint16_t port, uint16_t value) override;
    uint8_t memRead(uint32_t linear) override;
    void memWrite(uint32_t linear, uint8_t value) override;
    void memReadRun(uint32_t linear, std::span<uint8_t> out) override;
    void memWriteRun(uint32_t linear, std::span<const uint8_t> in) override;
    // `n` times a byte read at `src` and `value` written at `dst`, one
    // address on each time: how a program moves bytes through the latches
    // (write mode 1), done without the way through machine memory.
    void readThenWrite(uint32_t dst, uint32_t src, size_t n, uint8_t value);

    Adapter adapter() const { return adapter_; }
    bool egaClass() const { return adapter_ == Adapter::EGA || adapter_ == Adapter::VGA; }
    // The monitor attached: the MDA and Hercules drive a monochrome one, the
    // CGA a colour one, the EGA/VGA whichever the profile says.
    bool monoDisplay() const { return monoDisplay_; }
    uint16_t portBase() const { return monoDisplay_ ? vga::kMonoBase : vga::kColorBase; }
    uint16_t crtcPort() const { return uint16_t(portBase() + vga::kCrtcIndexOffset); }
    uint16_t statusPort() const { return uint16_t(portBase() + vga::kStatusOffset); }
    uint32_t memoryKiB() const { return uint32_t(vram_.size() / 1024); }
    bool hasVbe() const { return vbe_; }
    // The raster of the mode shown: the VGA refreshes 480-line and VBE
    // pictures at 60 Hz, its 350- and 400-line ones at 70 Hz.
    RasterTiming timing() const;

    const Crtc& crtc() const { return crtc_; }
    uint8_t modeControl() const { return modeControl_; }
    uint8_t colorSelect() const { return colorSelect_; }
    const AttributeController& attributeController() const { return attr_; }
    const IndexedRegisters<vga::seq::kRegisterCount>& sequencer() const { return seq_; }
    const IndexedRegisters<vga::gc::kRegisterCount>& graphicsController() const { return gc_; }
    const Dac& dac() const { return dac_; }
    uint8_t miscOutput() const { return miscOutput_; }
    uint8_t herculesConfig() const { return herculesConfig_; }  // 3BFh: graphics allowed, second page
    uint16_t extReg(ExtReg r) const { return ext_[r]; }
    bool extEnabled() const { return vbe_ && (ext_[kExtEnable] & kExtOn); }
    // A VBE mode with one byte a pixel behind the window, not planes.
    bool packedWindow() const { return extEnabled() && !(ext_[kExtEnable] & kExtPlanar); }

    // Video memory as the card holds it, for tests and the renderer: byte
    // `offset` of plane 0-3 on the EGA/VGA (the planes interleave, four
    // bytes an offset, so chained and packed modes are linear), or byte
    // `offset` of the PC adapters' memory.
    uint8_t planeByte(int plane, uint32_t offset) const { return vram_[(offset * 4 + uint32_t(plane)) & vramMask_]; }
    const std::vector<uint8_t>& vram() const { return vram_; }

    // Whether attribute bit 7 blinks the character (else it brightens the
    // background): the mode control register on the PC adapters, the
    // attribute controller's mode register on the EGA/VGA.
    bool blinkEnabled() const;

    // The text screen as the adapter shows it: the geometry its CRT
    // controller is programmed for, the cells from its start address on, the
    // cursor at the controller's cursor location and in its shape.
    TextSnapshot textSnapshot() const;

    // How the registers make the picture now (video_render.cpp).
    PicturePath picturePath() const;
    // The picture at the native resolution of what the card shows now
    // (video_render.cpp). `out` keeps its buffer between frames.
    void renderFrame(VideoFrame& out) const;

    // Moves on whenever the picture renderFrame gives may have changed: a
    // register or video memory write that changes what the picture is made
    // of (the DAC among them), or the blink counters turning the cursor or
    // blinking characters on or off. Reads (of memory, registers or status)
    // never move it. A front end renders only when it moved.
    uint64_t generation() const;
    // The virtual time at which the blink counters next turn something the
    // picture shows on or off (UINT64_MAX when nothing blinks): a front end
    // that sleeps looks again then.
    Nanos nextBlinkChange() const;
    // A host looks at the picture as of `t`, later than the machine's now,
    // while the machine sleeps until past it: nothing but the blink can
    // change before then, so the picture, its generation and the next
    // blink are those of `t` (never of an earlier time again).
    void lookAt(Nanos t) { lookedAt_ = std::max(lookedAt_, t); }
    // The generation without the blink's changes: it stands still while
    // only the blink changed the picture.
    uint64_t contentGeneration() const;
    // When only the cursor blinks, `out` holding the text picture of the
    // content generation: paints the cursor's row again and returns the
    // scan lines it covers; nullopt when the whole picture is to be taken.
    std::optional<std::pair<int, int>> renderBlink(VideoFrame& out) const;

private:
    Nanos pictureTime() const;
    // Memory decoding (video_memory.cpp).
    bool egaWindow(uint32_t linear, bool write, uint32_t& offset) const;
    // Whether all `n` bytes from `linear` on are in the window (`offset`,
    // the first one's place).
    bool egaWindowRun(uint32_t linear, size_t n, bool write, uint32_t& offset) const;
    // Bytes from `offset` on of the memory behind the EGA/VGA window.
    void egaRead(uint32_t offset, std::span<uint8_t> out);
    void egaWrite(uint32_t offset, std::span<const uint8_t> in);
    uint32_t planarData(uint8_t value) const;
    uint32_t loadPlanes(uint32_t offset) const;
    void storePlanes(uint32_t offset, uint32_t data, uint32_t planes);
    uint8_t* pcByte(uint32_t linear);
    void extWrite(uint16_t reg, uint16_t value);

    uint8_t status();
    // Stores `value` where the picture is made from, counting a change.
    void storeShown(uint8_t& at, uint8_t value) {
        if (at == value) return;
        at = value;
        ++generation_;
    }
    void storeShown(std::vector<uint8_t>::iterator at, std::span<const uint8_t> bytes) {
        if (std::equal(bytes.begin(), bytes.end(), at)) return;
        std::copy(bytes.begin(), bytes.end(), at);
        ++generation_;
    }
    BlinkPhase blinkPhase() const;
    uint8_t blinkShown() const;
    bool isPcSetPort(uint16_t port) const { return (port & 0xFFF0) == portBase(); }
    uint8_t inPcSet(uint8_t offset);
    void outPcSet(uint8_t offset, uint8_t value);
    uint8_t inEgaSet(uint16_t port);
    void outEgaSet(uint16_t port, uint8_t value);
    void claimPorts(bool claim);

    DeviceContext ctx_;
    Adapter adapter_;
    bool monoDisplay_;
    bool vbe_;
    std::vector<uint8_t> vram_;
    uint32_t vramMask_ = 0;
    uint32_t latches_ = 0;  // one byte a plane, plane 0 lowest
    uint16_t extIndex_ = 0;
    uint16_t ext_[kExtRegCount] = {};

    Crtc crtc_;
    uint8_t modeControl_ = 0;
    uint8_t colorSelect_ = 0;
    uint8_t herculesConfig_ = 0;

    AttributeController attr_;
    IndexedRegisters<vga::seq::kRegisterCount> seq_;
    IndexedRegisters<vga::gc::kRegisterCount> gc_;
    Dac dac_;
    uint8_t miscOutput_ = 0;
    uint8_t featureControl_ = 0;

    // Changes of the picture so far; the blink state the count has seen
    // (generation() takes in blink changes when asked).
    mutable uint64_t generation_ = 0;
    Nanos lookedAt_ = 0;  // the latest time a host looked at the picture as of
    mutable uint64_t blinkChanges_ = 0;  // of generation_, those the blink made
    mutable uint8_t blinkCounted_ = 0;
};

}  // namespace vt
