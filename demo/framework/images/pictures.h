// ShowPicture as VTSHOW does it: the shared picture unit with the video
// mode kept when it is already current (a 500 ms pause after a text or CGA
// mode change), the DAC loaded on a VGA, each block staged through a
// temporary heap buffer when the heap holds one. A picture file that is
// missing or shorter than its header demands ends the program; a picture
// in a mode the unit cannot show shows nothing.
#pragma once

#include <string>

#include "demo/framework/common/fatal_error.h"
#include "lib/picture/show_picture.h"
#include "lib/runtime/dos_calls.h"
#include "platform/dos/program.h"
#include "platform/machine/guest.h"

namespace vt::vtshow {

class Pictures {
public:
    // `scratch`: picture::PictureShow::kScratchBytes of program memory.
    Pictures(Guest& g, DosCalls& dos, GuestHeap& heap, FatalErrors& fatal, FarPtr scratch)
        : g_(g), dos_(dos), heap_(heap), fatal_(fatal), scratch_(scratch) {}

    // `adapterClass` as DetectTextDisplay found it.
    void ShowPicture(const std::string& fileName, int adapterClass);

private:
    Guest& g_;
    DosCalls& dos_;
    GuestHeap& heap_;
    FatalErrors& fatal_;
    FarPtr scratch_;
};

}  // namespace vt::vtshow
