#include "platform/devices/video.h"

#include <algorithm>

#include "platform/devices/vbe_modes.h"
#include "platform/devices/video_render.h"

namespace vt {

namespace {

namespace seq = vga::seq;
namespace gc = vga::gc;

// The bits of the sequencer's and graphics controller's registers that
// reach the picture: the clocking mode (dot width, screen off), the font
// maps and the shift register modes. The rest steer the memory path.
uint8_t sequencerBitsShown(uint8_t index) {
    return index == seq::kClockingMode || index == seq::kCharacterMapSelect ? 0xFF : 0;
}
uint8_t graphicsBitsShown(uint8_t index) { return index == gc::kMode ? gc::kModeCgaShift | gc::kMode256Colors : 0; }

// The extension registers the picture is made from (not the index and the
// window positions).
bool extensionShown(uint16_t reg) {
    return reg != VideoCard::kExtId && reg != VideoCard::kExtBankA && reg != VideoCard::kExtBankB;
}

// Unused status bits of the MDA float high; the Hercules card reports its
// model in bits 6-4 (000: HGC) and the vertical sync in bit 7.
constexpr uint8_t kMdaStatusFloating = 0xF0;

}  // namespace

VideoCard::VideoCard(const DeviceContext& ctx, const MachineProfile& profile)
    : VideoCard(ctx, profile.module<VideoSettings>()) {}

VideoCard::VideoCard(const DeviceContext& ctx, const VideoSettings& video)
    : ctx_(ctx),
      adapter_(video.adapter),
      monoDisplay_(video.adapter == Adapter::MDA || video.adapter == Adapter::Hercules ||
                   ((video.adapter == Adapter::EGA || video.adapter == Adapter::VGA) && !video.colorDisplay)),
      vbe_(video.adapter == Adapter::VGA && video.vbe) {
    switch (adapter_) {
        case Adapter::MDA: vram_.resize(0x1000); break;
        case Adapter::CGA: vram_.resize(0x4000); break;
        case Adapter::Hercules: vram_.resize(0x10000); break;
        case Adapter::EGA: vram_.resize(0x40000); break;
        case Adapter::VGA: vram_.resize(vbe_ ? vbeMemoryBytes(video.vbeModes) : 0x40000); break;
    }
    vramMask_ = uint32_t(vram_.size() - 1);
    ext_[kExtId] = kExtIdValue;
    miscOutput_ = monoDisplay_ ? 0x66 : 0x67;
    attr_.setReg(vga::attr::kModeControl, vga::attr::kModeBlink);
    // Power-on: all four planes written, the window at A000h-BFFFh in odd/even
    // order until the BIOS sets a mode.
    seq_.setReg(vga::seq::kMapMask, vga::kAllPlanes);
    gc_.setReg(vga::gc::kBitMask, 0xFF);
    attr_.setReg(vga::attr::kColorPlaneEnable, vga::kAllPlanes);
    claimPorts(true);
    ctx_.mem().mapDevice(0xA0000, 0xC0000, this);
}

VideoCard::~VideoCard() {
    ctx_.mem().mapDevice(0xA0000, 0xC0000, nullptr);
    claimPorts(false);
}

RasterTiming VideoCard::timing() const {
    bool sixty = adapter_ == Adapter::VGA && (extEnabled() || crtc_.verticalDisplayEnd(true) + 1 >= 480);
    return RasterTiming::of(adapter_, !monoDisplay_, sixty);
}

void VideoCard::claimPorts(bool claim) {
    auto& bus = ctx_.ports();
    auto apply = [&](uint16_t first, uint16_t count) {
        if (claim) bus.claim(first, count, this);
        else bus.release(first, count, this);
    };
    if (!egaClass()) {
        apply(portBase(), 16);
        return;
    }
    apply(crtcPort(), 2);
    apply(statusPort(), 1);
    apply(vga::kRegisterFilesFirst, vga::kRegisterFilesCount);
    if (vbe_) {
        apply(kExtIndexPort, 2);
        apply(kExtDataPort, 2);
    }
}

bool VideoCard::blinkEnabled() const {
    if (egaClass()) return attr_.reg(vga::attr::kModeControl) & vga::attr::kModeBlink;
    return modeControl_ & vga::kModeControlBlink;
}

TextSnapshot VideoCard::textSnapshot() const {
    TextSnapshot s;
    s.monochrome = monoDisplay_;
    // The 6845 counts displayed characters and rows; its EGA/VGA successors
    // count the last character and the last scan line.
    if (egaClass()) {
        s.cols = crtc_.reg(vga::crtc::kHorizontalDisplayed) + 1;
        s.rows = (crtc_.verticalDisplayEnd(adapter_ == Adapter::VGA) + 1) / crtc_.charHeight();
    } else {
        s.cols = crtc_.reg(vga::crtc::kHorizontalDisplayed);
        s.rows = crtc_.reg(vga::crtc::kVerticalDisplayed) & 0x7F;
    }
    s.cols = std::max(s.cols, 1);
    s.rows = std::max(s.rows, 1);
    if (monoDisplay_) s.mode = 7;
    else if (egaClass()) s.mode = s.cols >= 80 ? 3 : 1;
    else s.mode = ((modeControl_ & vga::kModeControl80Columns) ? 2 : 0) + ((modeControl_ & vga::kModeControlBlackWhite) ? 0 : 1);

    // The CRT controller addresses character cells of two bytes: on the
    // EGA/VGA the character in plane 0 and the attribute in plane 1.
    uint16_t start = crtc_.startAddress();
    s.cells.resize(size_t(s.cols * s.rows));
    for (size_t i = 0; i < s.cells.size(); ++i) {
        uint32_t cell = uint32_t(start + i);
        if (egaClass())
            s.cells[i] = uint16_t(planeByte(0, 2 * cell) | (planeByte(1, 2 * cell) << 8));
        else {
            s.cells[i] = uint16_t(vram_[(2 * cell) & vramMask_] | (vram_[(2 * cell + 1) & vramMask_] << 8));
        }
    }

    uint16_t cell = uint16_t(crtc_.cursorLocation() - start);
    s.cursorRow = cell / s.cols;
    s.cursorCol = cell % s.cols;
    uint8_t startLine = crtc_.reg(vga::crtc::kCursorStart), endLine = crtc_.reg(vga::crtc::kCursorEnd);
    s.cursorVisible = !(startLine & vga::crtc::kCursorOff) && startLine <= endLine;
    if (s.cursorRow >= s.rows) {  // off the screen: not drawn
        s.cursorRow = s.rows - 1;
        s.cursorVisible = false;
    }
    s.blinkEnabled = blinkEnabled();
    return s;
}

uint8_t VideoCard::status() {
    Nanos t = ctx_.now();
    RasterTiming raster = timing();
    bool vertical = raster.inVerticalRetrace(t);
    uint8_t v = uint8_t((raster.displayInactive(t) ? vga::kStatusDisplayInactive : 0) |
                        (vertical ? vga::kStatusVerticalRetrace : 0));
    switch (adapter_) {
        case Adapter::MDA: return uint8_t(v | kMdaStatusFloating);
        case Adapter::Hercules: return uint8_t(v | (vertical ? 0 : vga::kStatusHerculesVSync));
        case Adapter::CGA: return v;
        case Adapter::EGA:
        case Adapter::VGA: attr_.resetFlipFlop(); return v;
    }
    return v;
}

uint8_t VideoCard::in8(uint16_t port) {
    if (port >= kExtIndexPort && port < kExtDataPort + 2) {
        uint16_t v = in16(uint16_t(port & ~1));
        return (port & 1) ? uint8_t(v >> 8) : uint8_t(v);
    }
    if (isPcSetPort(port)) return inPcSet(uint8_t(port & 0xF));
    return inEgaSet(port);
}

void VideoCard::out8(uint16_t port, uint8_t value) {
    if (port >= kExtIndexPort && port < kExtDataPort + 2) {
        // Byte halves of the 16-bit registers.
        uint16_t cur = in16(uint16_t(port & ~1));
        uint16_t v = (port & 1) ? uint16_t((cur & 0x00FF) | (value << 8)) : uint16_t((cur & 0xFF00) | value);
        out16(uint16_t(port & ~1), v);
        return;
    }
    if (isPcSetPort(port)) outPcSet(uint8_t(port & 0xF), value);
    else outEgaSet(port, value);
}

uint16_t VideoCard::in16(uint16_t port) {
    if (vbe_ && port == kExtIndexPort) return extIndex_;
    if (vbe_ && port == kExtDataPort) return extIndex_ < kExtRegCount ? ext_[extIndex_] : 0xFFFF;
    return IoDevice::in16(port);
}

void VideoCard::out16(uint16_t port, uint16_t value) {
    if (vbe_ && port == kExtIndexPort) extIndex_ = value;
    else if (vbe_ && port == kExtDataPort) extWrite(extIndex_, value);
    else IoDevice::out16(port, value);
}

// The extension registers take what the card can show: at most 1600x1200
// (beyond the largest VESA mode) and the depths it knows, so no value a
// program writes makes the picture larger than the card's own modes.
void VideoCard::extWrite(uint16_t reg, uint16_t value) {
    switch (reg) {
        case kExtId: return;
        case kExtWidth: value = std::min<uint16_t>(value, kExtMaxWidth); break;
        case kExtHeight: value = std::min<uint16_t>(value, kExtMaxHeight); break;
        case kExtBpp:
            if (value != 4 && value != 8 && value != 15 && value != 16 && value != 24) value = 8;
            break;
        default:
            if (reg >= kExtRegCount) return;
            break;
    }
    if (extensionShown(reg) && ext_[reg] != value) ++generation_;
    ext_[reg] = value;
}

uint8_t VideoCard::inPcSet(uint8_t offset) {
    // The 6845 on the PC adapters decodes 3x0h-3x7h: even ports select,
    // odd ports reach the data register.
    if (offset < vga::kModeControlOffset &&
        (offset == vga::kCrtcIndexOffset || offset == vga::kCrtcDataOffset || !egaClass()))
        return (offset & 1) ? crtc_.readData() : crtc_.index();
    if (offset == vga::kStatusOffset) return status();
    return 0xFF;  // write-only registers and empty decodes
}

void VideoCard::outPcSet(uint8_t offset, uint8_t value) {
    if (offset < vga::kModeControlOffset) {
        if (!(offset & 1)) crtc_.selectIndex(value);
        else if (crtc_.writeData(value)) ++generation_;
        return;
    }
    switch (offset) {
        case vga::kModeControlOffset: storeShown(modeControl_, value); break;
        case vga::kColorSelectOffset: storeShown(colorSelect_, value); break;
        case vga::kStatusOffset: featureControl_ = value; break;  // feature control on the EGA/VGA
        case vga::kHerculesConfigOffset:
            if (adapter_ == Adapter::Hercules) storeShown(herculesConfig_, value);
            break;
        default: break;
    }
}

uint8_t VideoCard::inEgaSet(uint16_t port) {
    switch (port) {
        case vga::kAttrIndexData: return attr_.readIndex();
        case vga::kAttrDataRead: return attr_.readData();
        case vga::kInputStatus0: return vga::kInputStatus0SwitchSense;
        case vga::kSeqData: return seq_.readData();
        case vga::kSeqIndex: return seq_.index();
        case vga::kDacPixelMask: return dac_.pixelMask;
        case vga::kDacState: return dac_.state();
        case vga::kDacWriteIndex: return dac_.writeIndex();
        case vga::kDacData: return dac_.readData();
        case vga::kFeatureControlRead: return featureControl_;
        case vga::kMiscOutputRead: return miscOutput_;
        case vga::kGcIndex: return gc_.index();
        case vga::kGcData: return gc_.readData();
        default: return 0xFF;
    }
}

void VideoCard::outEgaSet(uint16_t port, uint8_t value) {
    switch (port) {
        case vga::kAttrIndexData:
            if (attr_.write(value)) ++generation_;
            break;
        case vga::kMiscOutputWrite:
            miscOutput_ = uint8_t((value & ~vga::kMiscColorIo) | (miscOutput_ & vga::kMiscColorIo));
            break;
        case vga::kSeqIndex: seq_.selectIndex(value); break;
        case vga::kSeqData:
            if (seq_.writeData(value) & sequencerBitsShown(seq_.index())) ++generation_;
            break;
        case vga::kDacPixelMask: storeShown(dac_.pixelMask, value); break;
        case vga::kDacReadIndex: dac_.setReadIndex(value); break;
        case vga::kDacWriteIndex: dac_.setWriteIndex(value); break;
        case vga::kDacData:
            if (dac_.writeData(value)) ++generation_;
            break;
        case vga::kGcIndex: gc_.selectIndex(value); break;
        case vga::kGcData:
            if (gc_.writeData(value) & graphicsBitsShown(gc_.index())) ++generation_;
            break;
        default: break;
    }
}

// ---- The picture's generation ----------------------------------------------

Nanos VideoCard::pictureTime() const { return std::max(ctx_.now(), lookedAt_); }

BlinkPhase VideoCard::blinkPhase() const { return BlinkPhase::atFrame(timing().frameAt(pictureTime())); }

// What the blink counters show now: bit 0 the cursor drawn, bit 1 the
// blinking characters drawn; 0 when the picture has nothing that blinks.
uint8_t VideoCard::blinkShown() const {
    if (picturePath() != PicturePath::Text) return 0;
    render::TextBlink blink = render::textBlinkOf(*this);
    BlinkPhase phase = blinkPhase();
    return uint8_t((blink.cursor && phase.cursorOn ? 1 : 0) | (blink.characters && phase.charactersOn ? 2 : 0));
}

Nanos VideoCard::nextBlinkChange() const {
    if (picturePath() != PicturePath::Text) return UINT64_MAX;
    render::TextBlink blink = render::textBlinkOf(*this);
    if (!blink.cursor && !blink.characters) return UINT64_MAX;
    RasterTiming t = timing();
    uint64_t half = blink.cursor ? BlinkPhase::kCursorHalfPeriod : BlinkPhase::kCharacterHalfPeriod;
    uint64_t next = (t.frameAt(pictureTime()) / half + 1) * half;
    return Nanos(next) * t.frame;
}

// Writes count as they happen; a blink is counted when the generation is
// asked for and the blink state differs from the one counted last, so a
// picture that blinks is seen to change however seldom it is looked at.
uint64_t VideoCard::generation() const {
    uint8_t shown = blinkShown();
    if (shown != blinkCounted_) {
        blinkCounted_ = shown;
        ++generation_;
        ++blinkChanges_;
    }
    return generation_;
}

uint64_t VideoCard::contentGeneration() const { return generation() - blinkChanges_; }

std::optional<std::pair<int, int>> VideoCard::renderBlink(VideoFrame& out) const {
    if (picturePath() != PicturePath::Text) return std::nullopt;
    render::TextBlink blink = render::textBlinkOf(*this);
    if (blink.characters || blink.cursorRow < 0) return std::nullopt;
    if (!out.text) return std::nullopt;
    render::paintText(*this, blinkPhase(), out, blink.cursorRow, blink.cursorRow + 1);
    int top = blink.cursorRow * blink.cellHeight;
    return std::make_pair(top, std::min(out.height, top + blink.cellHeight));
}

}  // namespace vt
