/*
 * Turns drive specs of the form LETTER=DIR[:ro][:limit=BYTES] into DriveMount values and keeps
 * them in DriveSettings, one mount per letter. The "drives" settings section checks and applies
 * its a–z entries through that same parser. Each entry's key and value are joined into a
 * "key=value" text first, so the section and --drive parse identical strings. The parser reports a
 * failure through `error` and returns nullopt.
 */
#include "platform/dos/drive_settings.h"

#include <cctype>

#include "platform/machine/profile.h"

namespace vt {

// At least "X=Y" is needed, so "C=" and "1=/tmp" are both rejected here.
std::optional<DriveMount> parseDriveSpec(const std::string& text, std::string& error) {
    if (text.size() < 3 || !std::isalpha(static_cast<unsigned char>(text[0])) || text[1] != '=') {
        error = "drive must be given as LETTER=DIR[:ro][:limit=BYTES]: " + text;
        return std::nullopt;
    }
    DriveMount d;
    d.letter = char(std::toupper(static_cast<unsigned char>(text[0])));
    std::string rest = text.substr(2);
    // Options are trailing ":ro" and ":limit=N"; the directory itself may hold colons.
    for (;;) {
        size_t colon = rest.rfind(':');
        if (colon == std::string::npos) break;
        std::string opt = settingLower(rest.substr(colon + 1));
        if (opt == "ro") {
            d.readOnly = true;
        } else if (opt.rfind("limit=", 0) == 0) {
            // Zero is accepted as a limit; only an unparsable or negative number fails.
            auto n = settingNumber(opt.substr(6), 10);
            if (!n || *n < 0) {
                error = "bad drive size limit: " + text;
                return std::nullopt;
            }
            d.sizeLimit = uint64_t(*n);
        } else {
            break;
        }
        rest = rest.substr(0, colon);
    }
    // A spec made only of options, such as "C=:ro", leaves nothing for the directory.
    if (rest.empty()) {
        error = "drive needs a directory: " + text;
        return std::nullopt;
    }
    d.hostDir = rest;
    return d;
}

// Replacing a letter removes its old entry and appends the new one, so the replaced mount moves to
// the end of the order.
void DriveSettings::put(const DriveMount& mount) {
    std::erase_if(mounts, [&](const DriveMount& m) { return m.letter == mount.letter; });
    mounts.push_back(mount);
}

const DriveMount* DriveSettings::find(char letter) const {
    // Both sides are upper-cased, so a mount stored with a lower-case letter is still found.
    int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (const DriveMount& d : mounts)
        if (std::toupper(static_cast<unsigned char>(d.letter)) == wanted) return &d;
    return nullptr;
}

const SettingsSection& driveSettingsSection() {
    // Built once on first call; later calls return the same object.
    static const SettingsSection section{
        "drives",
        "host directories behind the drive letters",
        {
            {.name = "a-z",
             .help = "a drive letter's host directory: DIR[:ro][:limit=BYTES]",
             .matches = [](const std::string& key) { return key.size() == 1 && key[0] >= 'a' && key[0] <= 'z'; },
             .checkEntry = [](const std::string& key, const std::string& v) {
                 std::string why;
                 return parseDriveSpec(key + "=" + v, why) ? "" : why;
             },
             .apply = [](const std::string& key, const std::string& v, MachineProfile& p) {
                 std::string why;
                 // The text is rebuilt exactly as checkEntry builds it, so a value that passed the
                 // check parses the same way here.
                 p.module<DriveSettings>().put(*parseDriveSpec(key + "=" + v, why));
                 return std::string();
             }},
        }};
    return section;
}

}  // namespace vt
