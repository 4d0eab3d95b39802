// Completing and checking the file names of the calibration file and the
// batch file.
#include "calib/complete_path.h"

#include <gtest/gtest.h>

namespace vt::vtalign {
namespace {

TEST(CompletePath, DefaultsAndChecks) {
    struct Case {
        std::string name, directory, defaultName;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"", "C:\\", "AUTOEXEC.", "C:\\AUTOEXEC."},
        {"D:", "C:\\", "AUTOEXEC.", "D:\\AUTOEXEC."},
        {"BOOT.BAT", "C:\\", "AUTOEXEC.", "C:\\BOOT.BAT"},
        {"AB:X.BAT", "C:\\", "AUTOEXEC.", std::nullopt},  // the colon is not the second character
        {"", "", "VTPOINTS.CAL", "VTPOINTS.CAL"},
        {"C:\\TOUCH", "", "VTPOINTS.CAL", "C:\\TOUCH\\VTPOINTS.CAL"},
        {"C:\\TOUCH\\", "", "VTPOINTS.CAL", "C:\\TOUCH\\VTPOINTS.CAL"},
        {"TOUCH", "C:", "X.CAL", "C:\\TOUCH\\X.CAL"},      // a separator between directory and name
        {"POINTS", "", "", std::nullopt},                  // no full stop anywhere
        {"A:B:C.CAL", "", "VTPOINTS.CAL", "A:B:C.CAL"},      // only the first colon is checked
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompletePath(c.name, c.directory, c.defaultName), c.expected) << "'" << c.name << "'";
}

TEST(CompletePath, BaseNameEndsAtTheExtensionsFullStop) {
    struct Case {
        const char* name;
        const char* base;
    };
    for (const Case& c : {Case{"C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC."},
                          Case{"C:\\OLD.DIR\\BOOT.BAT", "C:\\OLD.DIR\\BOOT."},  // the directory stays whole
                          Case{"C:\\DOS.OLD\\AUTOEXEC.BAT", "C:\\DOS.OLD\\AUTOEXEC."},
                          Case{"C:\\A.B\\C.D\\START.BAT", "C:\\A.B\\C.D\\START."},
                          Case{"C:\\DOS.OLD\\AUTOEXEC", "C:\\DOS.OLD\\AUTOEXEC."},  // no extension of its own
                          Case{"C:\\DOS.OLD\\AUTOEXEC.", "C:\\DOS.OLD\\AUTOEXEC."},  // a base name stays as it is
                          Case{"D:BOOT.BAT", "D:BOOT."}, Case{"D:OLD.", "D:OLD."},
                          Case{"NOSTOP", "NOSTOP."}}) {
        EXPECT_EQ(cutAfterExtensionStop(c.name), c.base) << c.name;
    }
}

}  // namespace
}  // namespace vt::vtalign
