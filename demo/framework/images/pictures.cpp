/*
 * Shows a picture file through the shared picture unit, staging through the heap and loading the
 * DAC for adapter class 4 and above; an open failure or short file is fatal.
 */
#include "demo/framework/images/pictures.h"

namespace vt::vtshow {

void Pictures::ShowPicture(const std::string& fileName, int adapterClass) {
    picture::ShowOptions options;
    options.adapterClass = adapterClass;
    options.loadDac = adapterClass >= 4;
    options.stagingHeap = &heap_;
    picture::PictureShow show(g_, dos_, scratch_);
    auto shown = show.showFile(fileName, options);
    if (!shown) fatal_.dosFileError(fileName);
    if (*shown == picture::ShowResult::TooShort) fatal_.fileError(fileName, kDiskReadError);
}

}  // namespace vt::vtshow
