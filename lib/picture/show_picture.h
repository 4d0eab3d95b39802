// Showing a picture file: the screen is put into the picture's mode, the
// data goes into video memory per mode class (text, CGA, Hercules, EGA/VGA
// planar, mode 13h) and the palette, DAC and cursor are set from the header.
// Everything goes through the PC as a DOS program reaches it: INT 21h for
// the file, INT 10h for the BIOS, the adapter's ports and video memory.
//
// The demonstration and TAPSTER share this unit; what differs between them
// (how the mode is changed, whether the DAC is loaded, whether the data goes
// through a staging buffer) is in ShowOptions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "lib/picture/picture_header.h"
#include "platform/machine/guest.h"
#include "lib/runtime/dos_calls.h"

namespace vt::picture {

struct ShowOptions {
    // `AdapterClass` of the PC (0 Hercules, 1 monochrome, 2 CGA, 3 EGA,
    // 4 VGA/MCGA): mode 7's segment and the CGA registers depend on it.
    int adapterClass = 4;
    // Whether the header's 16 DAC colours are loaded (only a VGA has a DAC).
    bool loadDac = true;
    // Changes the video mode; `wait` asks for the 500 ms pause after the
    // change. Called only when the BIOS mode differs from the one wanted.
    // Unset: INT 10h AH=00h and, with `wait`, a 500 ms delay.
    std::function<void(uint8_t mode, bool wait)> setMode;
    // Every other video BIOS call (palette, DAC, cursor, refresh, fonts).
    // Unset: INT 10h through the vector.
    std::function<void(Regs&)> videoBios;
    // A buffer of the program's own memory to read each block into before
    // moving it to video memory in one copy; a block larger than it (or no
    // buffer) is read straight into video memory.
    FarPtr staging{};
    uint32_t stagingBytes = 0;
};

class PictureShow {
public:
    // Guest memory the show needs: the header and 768 DAC colours.
    static constexpr uint16_t kScratchBytes = 0x400;

    // `scratch`: kScratchBytes of the program's own memory.
    PictureShow(Guest& m, DosCalls& dos, FarPtr scratch) : m_(m), dos_(dos), scratch_(scratch) {}

    // Reads the 128-byte header from the file's current position; nothing
    // when fewer bytes come.
    std::optional<PictureHeader> readHeader(uint16_t handle);

    // Reads the header at the file's current position and shows the
    // picture from the data after it. False (the screen untouched) when the
    // header cannot be read or describes data that cannot be shown
    // (dataBlocks); a file that ends early leaves what arrived on screen.
    // A VESA picture (mode 255) shows nothing.
    bool show(uint16_t handle, const ShowOptions& options);

    // Opens `name` read-only, shows it and closes it. False when the file
    // cannot be opened or show() refuses it.
    bool showFile(const std::string& name, const ShowOptions& options);

private:
    void video(Regs& r);
    void setMode(uint8_t mode, bool wait);
    void setPaletteRegisters(bool fromHeader);
    void setDacFromHeader();
    void setCgaRegisters(bool modeControl);
    void setCursor();
    void screenRefresh(bool on);
    void hercules720x348();
    bool readBlock(uint16_t handle, const DataBlock& block);
    void selectPlane(uint8_t mask);

    FarPtr headerAt() const { return scratch_; }
    FarPtr zeroPaletteAt() const { return scratch_ + kHeaderBytes; }
    FarPtr dacAt() const { return scratch_ + 0x100; }

    Guest& m_;
    DosCalls& dos_;
    FarPtr scratch_;
    const ShowOptions* options_ = nullptr;
    PictureHeader header_;
};

}  // namespace vt::picture
