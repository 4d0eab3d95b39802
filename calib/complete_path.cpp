/*
 * Completes and checks typed file names, and cuts a name back to its stem ending in the
 * extension's full stop.
 */
#include "calib/complete_path.h"

namespace vt::vtalign {

std::optional<std::string> CompletePath(const std::string& name, const std::string& defaultDirectory,
                                        const std::string& defaultName) {
    std::string result = name;
    if (result.find_first_of("\\:") == std::string::npos) {
        std::string dir = defaultDirectory;
        if (!dir.empty() && dir.back() != '\\') dir += '\\';
        result = dir + result;
    }
    if (result.find('.') == std::string::npos) {
        if (!result.empty() && result.back() != '\\') result += '\\';
        result += defaultName;
    }
    size_t colon = result.find(':');
    // The name is refused when no full stop remains or a colon is not its second character, as in
    // AB:X.CAL.
    if (result.find('.') == std::string::npos || (colon != std::string::npos && colon != 1)) return std::nullopt;
    return result;
}

std::string cutAfterExtensionStop(const std::string& name) {
    size_t lastPartStart = name.find_last_of("\\:");
    lastPartStart = lastPartStart == std::string::npos ? 0 : lastPartStart + 1;
    size_t stop = name.rfind('.');
    // A full stop found only in a directory, as in C:\DOS.OLD\AUTOEXEC, means the name has no
    // extension, so a full stop is appended.
    if (stop == std::string::npos || stop < lastPartStart) return name + '.';
    return name.substr(0, stop + 1);
}

}  // namespace vt::vtalign
