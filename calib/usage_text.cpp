/*
 * Holds the program's title and maker lines and its usage text as three pages of lines, built once
 * on the first call and handed out by reference afterwards. The first page covers the general
 * flags, the second continues with -c and -p, and the third gives examples and a note on the
 * calibration file. Each inner vector is one page, and each string is one screen line without line
 * endings.
 */
#include "calib/usage_text.h"

namespace vt::vtalign {

// The title also opens the first usage page, so changing it changes both the banner and the help
// text.
const char* const kTitle = "VTALIGN 1.6c";
// Shown as the second line of the first page, right after the title.
const char* const kMakerNotice = "Touch screen calibration utility. Copyright (C) Vantor Touch Systems.";

// Returns the same object on every call; callers get a const reference and cannot change the
// pages.
const std::vector<std::vector<std::string>>& UsagePages() {
    // A function-local static is built on first use, and C++ runs that initialisation once even if
    // several threads call at the same time. Empty strings are blank lines, and each doubled
    // backslash in a path is the string escape for a single backslash.
    static const std::vector<std::vector<std::string>> pages = {
        {
            kTitle,
            kMakerNotice,
            "",
            "Usage:                VTALIGN [Flags]",
            "",
            "[Flags]:",
            "",
            "-m<n1>[,<n2>...]      Where <n1>,<n2> are video mode(s) to calibrate (in hex).",
            "                      If no -m flag is given, VTALIGN provides a menu of",
            "                      modes to choose from.",
            "",
            "-s<+/->[,<FileName>]  Save/do not save in calibration file without prompting.",
            "                      Default is VTPOINTS.CAL in the current directory.",
            "",
            "-u<+/->[,<FileName>]  Update/do not update VTDRVR command in batch file.",
            "                      Default is C:\\AUTOEXEC.BAT.",
            "",
            "-q                    Quick calibration. Used with -s and -u flags.",
            "                      No keystrokes are required.",
            "",
            "-i<n>                 Where <n> is the software interrupt (in hex) of VTDRVR.",
            "                      Used to calibrate multiple copies of VTDRVR installed",
            "                      at different interrupts.",
        },
        {
            "[Flags] (con't):",
            "",
            "-c<n>[,<FileName>]     Calibrates a loaded VTDRVR using calibration points",
            "                       from an existing calibration file. If <FileName> is not",
            "                       specified, VTPOINTS.CAL is assumed. No other flags may",
            "                       be specified except the -i flag.",
            "",
            "-p<mode>,<xres>,<yres> Attempts to calibrate in a proprietary video mode.",
            "                       <mode> = Proprietary video mode number in hex.",
            "                       <xres>,<yres> X and Y character resolutions of the",
            "                       video mode. i.e. mode 12(hex) 640x480 16c VGA has a",
            "                       character resolution of 80x30. Several factors",
            "                       involving the video card BIOS may prevent this from",
            "                       working! Is successful the values will be written",
            "                       to your AUTOEXEC.BAT automatically.",
        },
        {
            "Examples:",
            "",
            "VTALIGN                  Provides a menu of video modes to calibrate in.",
            "                          You are prompted to save the points in a calibration",
            "                          file and/or update your AUTOEXEC file.",
            "",
            "VTALIGN -m13 -s- -u- -q  Calibrates VTDRVR for mode 13 hex only and does not",
            "                          save the points in a calibration file, does not",
            "                          update AUTOEXEC.BAT, and does not wait for a keypress",
            "                          before calibration begins.",
            "",
            "VTALIGN -m3,13 -s+       Calibrates in modes 3 and 13 hex and saves the points",
            "                          in VTPOINTS.CAL in the current directory. VTDRVR is",
            "                          calibrated in the last mode listed with the -m flag.",
            "                          You will be prompted to update AUTOEXEC.BAT.",
            "",
            "VTALIGN -c10             Calibrates a loaded VTDRVR for video mode 10h with",
            "                          the points found in VTPOINTS.CAL in the current",
            "                          directory.",
            "",
            "Note: VTALIGN creates the file VTPOINTS.CAL by default. This file is read by",
            "several Vantor programs including VTSHOW and CursorMate. It is normally",
            "kept in the directory that contains VTDRVR and VTALIGN (C:\\TOUCH).",
        },
    };
    // The reference stays valid until the program ends because the vector is static.
    return pages;
}

}  // namespace vt::vtalign
