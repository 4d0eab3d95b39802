/*
 * Builds the list of every sound file: the bank first, then the effects in their numbered order.
 */
#include "demo/framework/sound/sound_files.h"

namespace vt::vtshow {

std::vector<DataFile> soundFiles() {
    std::vector<DataFile> files{kBankFile};
    files.insert(files.end(), std::begin(kEffectFiles), std::end(kEffectFiles));
    return files;
}

}  // namespace vt::vtshow
