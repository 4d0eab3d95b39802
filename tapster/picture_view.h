// The `view` command: a picture file (.PIC) checked against the display
// found at installation and shown full screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lib/picture/picture_header.h"
#include "lib/picture/show_picture.h"
#include "platform/machine/guest.h"
#include "lib/runtime/dos_calls.h"

namespace vt::tapster {

// `DisplayKind` values recorded at installation.
enum : int {
    kDisplayKindMono = 0,
    kDisplayKindCga = 1,
    kDisplayKindEga = 2,
    kDisplayKindVgaMono = 3,
    kDisplayKindVgaColor = 4,
};

// The display hardware a picture is checked against.
struct DisplayInfo {
    int adapterClass = 4;  // `AdapterClass`: 0 Hercules, 1 monochrome, 2 CGA, 3 EGA, 4 VGA/MCGA
    int displayKind = kDisplayKindVgaColor;
    bool microChannel = false;
    std::string zudariz;  // the ZUDARIZ value; "480..." opens the 640x480 modes to an EGA
};

// Magic "VTPICT", version 1 and a mode of 0-8 or 13-19.
bool pictureHeaderAccepted(const picture::PictureHeader& header);

// Whether the EGA reports more than 64 KB of memory (INT 10h AH=12h,
// BL=10h returning BL other than 0).
bool egaMemoryAbove64K(Guest& m);

// Whether the picture's mode suits the display (the adapter table, and mode
// 15 only on a monochrome display). Asks the EGA for its memory only for a
// four-plane mode-16 picture on an EGA.
bool pictureModeAccepted(Guest& m, const picture::PictureHeader& header, const DisplayInfo& display);

struct ViewContext {
    DisplayInfo display;
    std::string picPath;  // PICPATH
    // The screen command: sets the BIOS mode with the EGA cursor treatment
    // and the 500 ms pause. Called only when the mode is not current.
    std::function<void(uint8_t mode)> setScreen;
    // Video BIOS calls other than the mode change (unset: INT 10h).
    std::function<void(Regs&)> videoBios;
};

// Bytes of guest scratch memory viewPicture needs.
inline constexpr uint16_t kViewScratchBytes = picture::PictureShow::kScratchBytes;

// `view` / `vp` with the name as the command gave it: 0 when the picture
// was shown, else 2 (a name too long, no file, a short or refused header, a
// mode the display cannot show, a file shorter than its data).
int viewPicture(Guest& m, DosCalls& dos, FarPtr scratch, std::string_view name, const ViewContext& context);

}  // namespace vt::tapster
