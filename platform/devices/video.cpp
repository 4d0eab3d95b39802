#include "platform/devices/video.h"

#include <algorithm>

#include "platform/devices/vbe_modes.h"

namespace vt {

namespace {

// EGA/VGA ports of the 3C0h block.
constexpr uint16_t kAttrIndexData = 0x3C0;
constexpr uint16_t kAttrRead = 0x3C1;
constexpr uint16_t kMiscOutWrite = 0x3C2;  // reads give input status 0
constexpr uint16_t kSeqIndex = 0x3C4, kSeqData = 0x3C5;
constexpr uint16_t kDacMask = 0x3C6;
constexpr uint16_t kDacReadIndex = 0x3C7;  // reads give the DAC state
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kFeatureRead = 0x3CA;
constexpr uint16_t kMiscOutRead = 0x3CC;
constexpr uint16_t kGcIndex = 0x3CE, kGcData = 0x3CF;

constexpr uint8_t kMiscColorIo = 0x01;  // CRTC at 3D4h (else 3B4h)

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
    attr_.setReg(AttributeController::kModeControl, AttributeController::kModeBlink);
    // Power-on: all four planes written, the window at A000h-BFFFh in odd/even
    // order until the BIOS sets a mode.
    seq_.setReg(2, 0x0F);
    gc_.setReg(8, 0xFF);
    attr_.setReg(0x12, 0x0F);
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
    apply(0x3C0, 16);
    if (vbe_) {
        apply(kExtIndexPort, 2);
        apply(kExtDataPort, 2);
    }
}

bool VideoCard::blinkEnabled() const {
    if (egaClass()) return attr_.reg(AttributeController::kModeControl) & AttributeController::kModeBlink;
    return modeControl_ & kModeBlink;
}

TextSnapshot VideoCard::textSnapshot() const {
    TextSnapshot s;
    s.monochrome = monoDisplay_;
    // The 6845 counts displayed characters and rows; its EGA/VGA successors
    // count the last character and the last scan line.
    if (egaClass()) {
        s.cols = crtc_.reg(Crtc::kHorizontalDisplayed) + 1;
        s.rows = (crtc_.verticalDisplayEnd(adapter_ == Adapter::VGA) + 1) / crtc_.charHeight();
    } else {
        s.cols = crtc_.reg(Crtc::kHorizontalDisplayed);
        s.rows = crtc_.reg(Crtc::kVerticalDisplayed) & 0x7F;
    }
    s.cols = std::max(s.cols, 1);
    s.rows = std::max(s.rows, 1);
    if (monoDisplay_) s.mode = 7;
    else if (egaClass()) s.mode = s.cols >= 80 ? 3 : 1;
    else s.mode = ((modeControl_ & kMode80Columns) ? 2 : 0) + ((modeControl_ & kModeBlackWhite) ? 0 : 1);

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
    uint8_t startLine = crtc_.reg(Crtc::kCursorStart), endLine = crtc_.reg(Crtc::kCursorEnd);
    s.cursorVisible = !(startLine & Crtc::kCursorOff) && startLine <= endLine;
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
    uint8_t v = uint8_t((raster.displayInactive(t) ? kStatusDisplayInactive : 0) |
                        (vertical ? kStatusVerticalRetrace : 0));
    switch (adapter_) {
        case Adapter::MDA: return uint8_t(v | kMdaStatusFloating);
        case Adapter::Hercules: return uint8_t(v | (vertical ? 0 : kStatusHerculesVSync));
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
    ext_[reg] = value;
}

uint8_t VideoCard::inPcSet(uint8_t offset) {
    // The 6845 on the PC adapters decodes 3x0h-3x7h: even ports select,
    // odd ports reach the data register.
    if (offset < kModeControl && (offset == kCrtcIndex || offset == kCrtcData || !egaClass()))
        return (offset & 1) ? crtc_.readData() : crtc_.index();
    if (offset == kStatus) return status();
    return 0xFF;  // write-only registers and empty decodes
}

void VideoCard::outPcSet(uint8_t offset, uint8_t value) {
    if (offset < kModeControl) {
        if (offset & 1) crtc_.writeData(value);
        else crtc_.selectIndex(value);
        return;
    }
    switch (offset) {
        case kModeControl: modeControl_ = value; break;
        case kColorSelect: colorSelect_ = value; break;
        case kStatus: featureControl_ = value; break;  // feature control on the EGA/VGA
        case kHerculesConfig:
            if (adapter_ == Adapter::Hercules) herculesConfig_ = value;
            break;
        default: break;
    }
}

uint8_t VideoCard::inEgaSet(uint16_t port) {
    switch (port) {
        case kAttrIndexData: return attr_.readIndex();
        case kAttrRead: return attr_.readData();
        case kMiscOutWrite: return 0x10;  // input status 0: switch sense high
        case kSeqData: return seq_.readData();
        case kSeqIndex: return seq_.index();
        case kDacMask: return dac_.pixelMask;
        case kDacReadIndex: return dac_.state();
        case kDacWriteIndex: return dac_.writeIndex();
        case kDacData: return dac_.readData();
        case kFeatureRead: return featureControl_;
        case kMiscOutRead: return miscOutput_;
        case kGcIndex: return gc_.index();
        case kGcData: return gc_.readData();
        default: return 0xFF;
    }
}

void VideoCard::outEgaSet(uint16_t port, uint8_t value) {
    switch (port) {
        case kAttrIndexData: attr_.write(value); break;
        case kMiscOutWrite: miscOutput_ = uint8_t((value & ~kMiscColorIo) | (miscOutput_ & kMiscColorIo)); break;
        case kSeqIndex: seq_.selectIndex(value); break;
        case kSeqData: seq_.writeData(value); break;
        case kDacMask: dac_.pixelMask = value; break;
        case kDacReadIndex: dac_.setReadIndex(value); break;
        case kDacWriteIndex: dac_.setWriteIndex(value); break;
        case kDacData: dac_.writeData(value); break;
        case kGcIndex: gc_.selectIndex(value); break;
        case kGcData: gc_.writeData(value); break;
        default: break;
    }
}

}  // namespace vt
