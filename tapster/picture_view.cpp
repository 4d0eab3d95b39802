/*
 * Decides whether a picture file suits the display recorded at installation and, if so, shows it
 * full screen. viewPicture builds the path from the name, PICPATH and ".PIC", opens the file and
 * reads its header. It then applies pictureHeaderAccepted and pictureModeAccepted, in that order,
 * and only then hands the open handle to PictureShow with options drawn from the display and the
 * view context. Each failure returns kBeepsPictureNotShown, and once the file is open it is closed
 * whether or not the picture was shown.
 */
#include "tapster/picture_view.h"

#include "tapster/target_file.h"

namespace vt::tapster {

namespace {

using picture::PictureHeader;

// Linear scan of the listed modes; an empty list matches nothing.
bool oneOf(uint8_t mode, std::initializer_list<uint8_t> modes) {
    for (uint8_t m : modes)
        if (m == mode) return true;
    return false;
}

// The EGA modes 0-16 without the Hercules page (mode 8).
bool egaMode(uint8_t mode) { return mode <= 16 && mode != 8; }

// rfind starting at position 0 can only match at the start, so "480" and "480x" pass while "48"
// fails.
bool startsWith480(const std::string& s) { return s.rfind("480", 0) == 0; }

}  // namespace

bool pictureHeaderAccepted(const PictureHeader& header) {
    uint8_t mode = header.mode();
    // Modes 9-12 and anything above 19 are refused here, before any adapter is considered.
    return header.hasMagic() && (mode <= 8 || (mode >= 13 && mode <= 19));
}

bool egaMemoryAbove64K(Guest& m) {
    Regs r;
    r.ax = 0x1200;
    // Loading BX whole also clears BH.
    r.bx = 0x0010;
    m.intr(0x10, r);
    return r.bl() != 0;
}

bool pictureModeAccepted(Guest& m, const PictureHeader& header, const DisplayInfo& d) {
    const uint8_t mode = header.mode();
    bool accepted = false;
    // For example, a CGA (class 2) takes modes 0-7, but a mode-3 picture of 43 rows is refused
    // because text modes 2 and 3 are limited to 25 rows.
    switch (d.adapterClass) {
        case 0: accepted = oneOf(mode, {7, 8}); break;
        case 1: accepted = mode == 7; break;
        case 2: accepted = mode <= 7 && (!oneOf(mode, {2, 3}) || header.textRows() <= 25); break;
        case 3:
            // egaMode stops at 16 and leaves out 8, so modes 8, 17 and 18 need a ZUDARIZ starting
            // with "480"; mode 19 stays refused even then.
            accepted = egaMode(mode) || (startsWith480(d.zudariz) && oneOf(mode, {8, 17, 18}));
            // The BIOS is asked only after the mode passed, so other pictures never issue the INT
            // 10h call.
            if (accepted && mode == 16 && header.planes() == 4) accepted = egaMemoryAbove64K(m);
            break;
        case 4:
            // A Micro Channel machine or a colour VGA display takes every mode that passed the
            // header check, subject only to the mode-15 rule below.
            if (d.microChannel || d.displayKind == kDisplayKindVgaColor)
                accepted = true;
            else if (d.displayKind == kDisplayKindVgaMono)
                accepted = oneOf(mode, {7, 17});
            else
                accepted = egaMode(mode);
            break;
        // An unknown adapter class refuses every picture.
        default: break;
    }
    // Mode 15 is the EGA's monochrome graphics.
    if (mode == 15 && d.displayKind != kDisplayKindMono && d.displayKind != kDisplayKindVgaMono) accepted = false;
    return accepted;
}

int viewPicture(Guest& m, DosCalls& dos, FarPtr scratch, std::string_view name, const ViewContext& context) {
    auto path = composeFileName(name, context.picPath, ".PIC");
    if (!path) return kBeepsPictureNotShown;
    auto handle = dos.openForReading(*path);
    if (!handle) return kBeepsPictureNotShown;

    const DisplayInfo& d = context.display;
    picture::PictureShow show(m, dos, scratch);
    bool shown = false;
    auto header = show.readHeader(*handle);
    // Short-circuit order keeps the EGA memory question from being asked for a header that is
    // already refused.
    if (header && pictureHeaderAccepted(*header) && pictureModeAccepted(m, *header, d)) {
        // The show reads the header again from the file's start and refuses
        // a file too short for its picture before the screen changes.
        picture::ShowOptions options;
        options.adapterClass = d.adapterClass;
        // Only VGA/MCGA-class adapters get the DAC loaded.
        options.loadDac = d.adapterClass == 4;
        // The mode-change callback drops its second argument; with no screen command set, setMode
        // keeps its default.
        if (context.setScreen) options.setMode = [&](uint8_t mode, bool) { context.setScreen(mode); };
        options.videoBios = context.videoBios;
        shown = show.show(*handle, options) == picture::ShowResult::Shown;
    }
    // Reached on every path after a successful open, shown or not.
    dos.close(*handle);
    return shown ? 0 : kBeepsPictureNotShown;
}

}  // namespace vt::tapster
