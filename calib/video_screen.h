// VTALIGN's own small screen layer: sets each catalogue mode (BIOS modes
// through INT 10h, the VESA modes through the VBE BIOS), clears and frames
// the screen, writes text and plots pixels in it, with its own drawing in
// the VESA planar, packed and direct-colour modes (banked through the
// write window).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "calib/mode_catalogue.h"
#include "lib/textvideo/vbe.h"
#include "platform/machine/guest.h"

namespace vt {
class Console;
}

namespace vt::vtalign {

class VideoScreen {
public:
    // Guest memory for the controller and mode information blocks.
    static constexpr uint16_t kDataBytes = 0x300;

    VideoScreen(Guest& g, Console& console, FarPtr data) : g_(g), console_(console), data_(data) {}

    // 4F00h: true when the VBE BIOS answers with version 1.0 or later.
    // `print` writes a line to standard output.
    bool DetectVbe(const std::function<void(const std::string&)>& print);
    // 4F01h into VbeModeInfo; false (and VbeModeInfo kept) when it fails.
    bool GetVbeModeInfo(uint16_t mode);
    // Sets and verifies the mode, then waits 500 ms.
    bool SetVideoMode(uint16_t mode);
    // The scheme of `mode` over the present one.
    void LoadColorScheme(uint16_t mode);
    // Clears to BackgroundColor and draws the border in FrameColor; `entry`
    // gives the size in cells of the BIOS modes.
    void ClearAndFrame(const ModeRecord& entry);
    void PutText(int column, int row, const std::string& text, const ColorSpec& color, bool centred = false);
    void PutPixel(int x, int y, const ColorSpec& color);

    ColorScheme scheme;
    VbeInfo vbeInfo;
    VbeModeInfo modeInfo;
    int currentMode = -1;

private:
    void setBank(int window, int bank);
    void selectWriteBank(uint32_t offset);
    void selectPlane(int plane);
    void planesDone();
    uint32_t pixelValue(const ColorSpec& c) const;
    int bytesPerPixel() const { return modeInfo.bytesPerPixel(); }
    uint32_t pitch() const;
    void biosText(int column, int row, const std::string& text, uint8_t attribute);
    void directText(int column, int row, const std::string& text, uint8_t attribute);
    void planarText(int column, int row, const std::string& text, uint8_t index);
    void packedText(int column, int row, const std::string& text, uint32_t value);
    void writePixelBytes(uint32_t offset, uint32_t value);
    void FillScreen(const ColorSpec& color);
    VideoBios bios() { return [this](Regs& r) { g_.intr(0x10, r); }; }
    FarPtr vbeInfoBlock() const { return data_; }
    FarPtr modeInfoBlock() const { return data_ + 0x200; }

    Guest& g_;
    Console& console_;
    FarPtr data_;
    VbeWindows windows_;
    FarPtr font_;
    int bank_ = -1;  // write window's bank; -1: not known
};

}  // namespace vt::vtalign
