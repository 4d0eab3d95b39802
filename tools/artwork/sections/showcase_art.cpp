// The touch-zone showcase's files: BUSYBOX.PIC and BB1.IMG to BB4.IMG
// (drawn in tools/artwork/sections/showcase/). Drawing the picture also
// checks that every zone lies on its drawn control, so a control moved off
// its zone fails the build.
#include <stdexcept>

#include "tools/artwork/art_table.h"
#include "tools/artwork/sections/showcase/busybox_art.h"
#include "tools/artwork/sections/showcase/zone_check.h"

namespace vt::artwork::showcase_art {

namespace {

using namespace busybox;
using namespace vtshow::showcase;

std::optional<ImageSize> drawnSize(int set, int image) {
    for (const ImagePlace& p : imagePlaces())
        if (p.set == set && p.image == image) return ImageSize{p.rect.width(), p.rect.height()};
    return std::nullopt;
}

void drawBusybox(ArtScreen& s) {
    setColours(s.graph);
    drawPicture(s.canvas);
    const std::vector<std::string> problems = zoneProblems(colourPicture(readPlanes(s.guest)), drawnSize);
    if (!problems.empty()) {
        std::string message = "a zone is off its control:";
        for (const std::string& p : problems) message += "\n  " + p;
        throw std::runtime_error(message);
    }
}

ArtFile imageFile(int set) {
    return {kImageFiles[set - 1], ArtKind::ImageSet, kMode640x480x16, [set](ArtScreen& s) { drawImageSet(s, set); }};
}

}  // namespace

std::vector<ArtFile> rows() {
    return {{kPictureFile, ArtKind::Picture, kMode640x480x16, drawBusybox}, imageFile(kShapeSet), imageFile(kMenuSet),
            imageFile(kPanelSet), imageFile(kBottomSet)};
}

}  // namespace vt::artwork::showcase_art
