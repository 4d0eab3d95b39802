// VTSHOW's artwork as data files: MAINMENU.PIC, MAINMEN2.IMG and
// SCRNSAVE.IMG, drawn at build time (tools/artwork) and linked in.
#pragma once

#include <vector>

#include "demo/framework/common/data_file.h"

namespace vt::vtshow {

std::vector<DataFile> artworkFiles();

}  // namespace vt::vtshow
