/*
 * Writes and reads the calibration file as text records of seven integers. Saving reads the whole
 * old text, merges this run's ranges into it with mergeCalibration, then writes the result through
 * a temporary name beside the file with replaceFile; a file that does not exist yet is first
 * created empty, so the read always finds one. Both the merge and LoadFromFile read through
 * IntegerReader as one stream of integers, so a record may span lines, and skipLine drops whatever
 * follows a record's seventh value on its line. Failures come back as run-time error numbers for
 * the caller to report.
 */
#include "calib/calibration_file.h"

#include <algorithm>
#include <cctype>

#include "calib/complete_path.h"
#include "calib/error_report.h"

namespace vt::vtalign {

namespace {

// Pads on the left only; a longer number comes back whole, so -32768 in width 5 is 6 characters.
std::string rightAligned(int value, size_t width) {
    std::string s = std::to_string(value);
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// The comparison ignores case, and names of different lengths never match. Each char goes through
// uint8_t before std::toupper, so bytes above 127 are not passed as negative values.
bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::toupper(uint8_t(x)) == std::toupper(uint8_t(y)); });
}

}  // namespace

// Example: mode 18 becomes " 18", then 705 becomes "  705". A value of -32768 gives "-32768",
// whose first character is not a blank, so " -32768" is appended instead.
std::string formatRecord(int16_t mode, const Range& r) {
    std::string line = rightAligned(mode, 3);
    for (int16_t v : {r.XLow, r.XHigh, r.YLow, r.YHigh, r.ZLow, r.ZHigh}) {
        std::string field = rightAligned(v, 5);
        // A value that fills its field would touch the number before it.
        if (field.front() != ' ') line += ' ';
        line += field;
    }
    return line + "\r\n";
}

std::string mergeCalibration(const std::string& oldText, std::span<const CatalogueRange> entries, int& error) {
    // A mode counts as calibrated when any entry with that mode has a ZLow above 0. Every old
    // record of that mode, duplicates included, is then dropped.
    auto calibrated = [&](int mode) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const CatalogueRange& e) { return e.mode == mode && e.range.ZLow > 0; });
    };
    error = 0;
    std::string merged;
    IntegerReader in(oldText);
    while (!in.strictEnd()) {
        int16_t v[7];
        // All seven values are read before the error is checked. On an error the caller gets empty
        // text, and saveCalibrationFile returns before anything is written.
        for (int16_t& x : v) x = in.next();
        if (in.error()) {
            error = in.error();
            return {};
        }
        // This drops the rest of the line the seventh value ended on, so the tail of "18 1 2\r\n3
        // 4 1 15 extra" yields no record.
        in.skipLine();
        if (!calibrated(v[0])) merged += formatRecord(v[0], Range{v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    // The new records follow the order of entries, not the order the modes were calibrated in.
    for (const CatalogueRange& e : entries)
        if (e.range.ZLow > 0) merged += formatRecord(int16_t(e.mode), e.range);
    return merged;
}

std::string calibrationTempName(const std::string& fileName) {
    std::string temp = cutAfterExtensionStop(fileName) + "TMP";
    // A calibration file that already has the temporary name must not be
    // truncated before it is read: give the copy another extension.
    if (sameName(temp, fileName)) temp.replace(temp.size() - 3, 3, "$$$");
    return temp;
}

int saveCalibrationFile(FileAccess& files, const std::string& fileName, std::span<const CatalogueRange> entries,
                        const Output& out) {
    const std::string name = fileName.empty() ? std::string(kDefaultCalibrationFile) : fileName;
    std::string word = "Updating";
    // The file is created empty so that readWholeFile below finds it. If creation fails, nothing
    // has been printed yet.
    if (!fileExists(files, name)) {
        if (int error = writeWholeFile(files, name, {})) return error;
        word = "Creating";
    }
    // The message is printed before the read and the merge, so it also appears when either of them
    // fails afterwards.
    out(word + " calibration file " + name + "\r\n");
    std::string oldText;
    if (int error = readWholeFile(files, name, oldText)) return error;
    int error = 0;
    std::string merged = mergeCalibration(oldText, entries, error);
    if (error) return error;
    return replaceFile(files, name, calibrationTempName(name), merged);
}

LoadOutcome LoadFromFile(FileAccess& files, driverclient::DriverClient& driver, uint16_t mode,
                         const std::string& fileName, const Output& out) {
    std::string text;
    // A read failure gives exit code 1 together with the DOS-derived run-time error.
    if (int error = readWholeFile(files, fileName, text)) return {1, error};
    IntegerReader in(std::move(text));
    while (!in.strictEnd()) {
        int16_t v[7];
        for (int i = 0; i < 7; ++i) {
            v[i] = in.next();
            if (in.error()) return {1, in.error()};
            // The text ending after any of the first six values means the record is cut short. The
            // message is printed with exit code 1 and no run-time error. After the seventh value,
            // an end is accepted.
            if (i < 6 && in.blankEnd()) {
                out(fileName + " not correct format.\r\n");
                return {1, 0};
            }
        }
        // Both sides compare as int, so mode 0x101 matches a record reading 257. Only the first
        // matching record is used, and later duplicates are never read.
        if (v[0] == int(mode)) {
            driver.SetRangeValues(driverclient::kCalibrationRangeCode, v[1], v[2], v[3], v[4], v[5], v[6]);
            return {0, 0};
        }
        in.skipLine();
    }
    // A mode missing from the file is still exit code 0, with the driver untouched.
    out("Specified video mode not in calibration file.\r\n");
    return {0, 0};
}

}  // namespace vt::vtalign
