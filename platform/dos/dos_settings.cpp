#include "platform/dos/dos_settings.h"

#include <cstdio>

#include "platform/machine/profile.h"

namespace vt {

namespace {

// "MAJOR.MINOR", major 0 to 9, minor 0 to 99.
bool parseVersion(const std::string& v, unsigned& major, unsigned& minor) {
    char tail = 0;
    return std::sscanf(v.c_str(), "%u.%u%c", &major, &minor, &tail) == 2 && major <= 9 && minor <= 99;
}

}  // namespace

const SettingsSection& dosSettings() {
    static const SettingsSection section{
        "dos",
        "the DOS the machine runs",
        {
            {.name = "version",
             .defaultValue = "6.22",
             .help = "the version DOS reports, MAJOR.MINOR",
             .check = [](const std::string& v) {
                 unsigned major = 0, minor = 0;
                 return parseVersion(v, major, minor) ? "" : "version must be MAJOR.MINOR";
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 unsigned major = 0, minor = 0;
                 parseVersion(v, major, minor);
                 p.dosMajor = uint8_t(major);
                 p.dosMinor = uint8_t(minor);
                 return std::string();
             }},
            {.name = "date",
             .help = "the start date, YYYY-MM-DD from 1980-01-01 to 2107-12-31 (default: the host's)",
             .check = [](const std::string& v) {
                 return parseStartDate(v) ? "" : "date must be YYYY-MM-DD, a real date from 1980-01-01 to 2107-12-31";
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.startDate = v;
                 return std::string();
             }},
            {.name = "time",
             .help = "the start time, HH:MM:SS (default: the host's)",
             .check = [](const std::string& v) {
                 return parseStartTime(v) ? "" : "time must be HH:MM:SS, from 00:00:00 to 23:59:59";
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.startTime = v;
                 return std::string();
             }},
        }};
    return section;
}

const SettingsSection& driveSettings() {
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
                 auto d = parseDriveSpec(key + "=" + v, why);
                 std::erase_if(p.drives, [&](const DriveMount& m) { return m.letter == d->letter; });
                 p.drives.push_back(*d);
                 return std::string();
             }},
        }};
    return section;
}

}  // namespace vt
