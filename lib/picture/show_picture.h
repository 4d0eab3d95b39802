// Showing a picture file: the screen is put into the picture's mode, the
// data goes into video memory per mode class (text, CGA, Hercules, EGA/VGA
// planar, mode 13h, the VESA planar, packed and direct-colour modes through
// the VBE's banks) and the palette, DAC and cursor are set from the header.
// Everything goes through the PC as a DOS program reaches it: INT 21h for
// the file, INT 10h for the BIOS, the adapter's ports and video memory.
//
// A picture is checked whole before the screen changes: a header that
// describes data that cannot be shown, or a file shorter than the header
// and its data, is refused with the mode, the palette and video memory as
// they were. For a VESA picture the data's length follows from the mode's
// information block (4F01h), which the VBE gives before the mode is set.
// Nothing is ever written outside the block's video segment, or for a VESA
// picture outside its write window.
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
#include "lib/runtime/dos_calls.h"
#include "lib/textvideo/vbe.h"
#include "platform/dos/program.h"
#include "platform/machine/guest.h"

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
    // Every other video BIOS call (palette, DAC, cursor, refresh, fonts,
    // the VBE). Unset: INT 10h through the vector.
    VideoBios videoBios;
    // The program's heap: each block is read into a temporary buffer from
    // it and moved to video memory in one copy when its largest free block
    // holds the block, else straight into video memory. Unset: straight in.
    GuestHeap* stagingHeap = nullptr;
};

enum class ShowResult {
    Shown,
    // The header, or the data it describes, is longer than the file, or a
    // read failed.
    TooShort,
    // A mode this unit does not know, a VESA mode the VBE refuses or whose
    // memory model or window it cannot fill, or data that would not fit
    // its video segment.
    NotShowable,
};

class PictureShow {
public:
    // Guest memory the show needs: the header, then 768 DAC colours or,
    // before them, the VBE mode information block.
    static constexpr uint16_t kScratchBytes = 0x400;

    // `scratch`: kScratchBytes of the program's own memory.
    PictureShow(Guest& m, DosCalls& dos, FarPtr scratch) : m_(m), dos_(dos), scratch_(scratch) {}

    // Reads the 128-byte header from the file's current position; nothing
    // when fewer bytes come.
    std::optional<PictureHeader> readHeader(uint16_t handle);

    // Shows the picture file open as `handle`, from its start. Anything but
    // Shown leaves the screen untouched.
    ShowResult show(uint16_t handle, const ShowOptions& options);

    // Opens `name` read-only, shows it and closes it; nothing when the file
    // cannot be opened.
    std::optional<ShowResult> showFile(const std::string& name, const ShowOptions& options);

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
    bool readDac(uint16_t handle);
    bool readInto(uint16_t handle, FarPtr dest, uint32_t bytes);
    // The VESA mode's information when a picture in it can be shown.
    std::optional<VbeModeInfo> vesaMode();
    bool showVesa(uint16_t handle, const VbeModeInfo& info);
    bool readBanks(uint16_t handle, const VbeModeInfo& info, uint32_t sizeKb);
    void selectPlane(uint8_t mask);

    FarPtr headerAt() const { return scratch_; }
    FarPtr zeroPaletteAt() const { return scratch_ + kHeaderBytes; }
    FarPtr dacAt() const { return scratch_ + 0x100; }
    FarPtr modeInfoAt() const { return dacAt(); }

    Guest& m_;
    DosCalls& dos_;
    FarPtr scratch_;
    const ShowOptions* options_ = nullptr;
    PictureHeader header_;
};

}  // namespace vt::picture
