#include "demo/framework/startup.h"

#include <cctype>
#include <string>

#include "demo/framework/command_line.h"
#include "lib/calibfile/mode_slots.h"

namespace vt::vtshow {

namespace {

constexpr const char kCalibrationFile[] = "VTPOINTS.CAL";
constexpr Nanos kReadingPause = 500 * kMillisecond;

// INT 10h 1A00h: the display combination codes of a VGA and an MCGA.
bool vgaOrMcga(Guest& g) {
    Regs r;
    r.ax = 0x1A00;
    g.intr(0x10, r);
    if (r.al() != 0x1A) return false;
    const uint8_t active = r.bl();
    return active == 0x07 || active == 0x08 || active == 0x0B || active == 0x0C;
}

class Startup {
public:
    static int run(Guest& g, Process& p, const SectionTable& sections) {
        Framework fw(g, p, FrameworkMemory::at(p.data + kVtshowDataArea.offset("framework")));
        Settings& s = fw.settings;

        fw.ProgramInit();                                                         // 1
        if (!fw.ChangeToDirectory(fw.ProgramDir))                                 // 2
            fw.fatal.end(fw.ProgramDir + ": path not found.", kPathNotFound);
        fw.driver.ClearDriverVector();                                            // 3
        auto parsed = ParseCommandLine(JoinArguments(p.commandTail(g.mem())), s,
                                       [&fw](uint8_t n) { return fw.driver.DriverAt(n); });
        if (parsed.outcome == CommandLineResult::Outcome::Usage) {
            for (const std::string& line : UsageText()) fw.dos.print(line + "\r\n");
            return 1;
        }
        if (parsed.outcome == CommandLineResult::Outcome::Message) {
            fw.dos.print(parsed.message + "\r\n");
            return 1;
        }
        fw.driver.DriverVector = s.DriverVector;
        if (fw.driver.DriverVector == 0 && !fw.driver.DetectDriver()) {            // 4
            fw.dos.print("VTDRVR not installed.\r\n");
            return 1;
        }
        fw.driver.CheckDriver();                                                  // 5
        const Range driverRange = fw.driver.calibrationRange();
        readCalibration(fw, driverRange);                                         // 6
        if (!vgaOrMcga(g)) {                                                      // 7
            fw.dos.print("No VGA adapter detected!\r\n");
            return 0;
        }
        fw.vga256Driver = fw.graph.installUserDriver("VGA256");
        if (s.Sound.port != 0) fw.sound.SoundStartup(s.Sound);                    // 8
        fw.display.DetectTextDisplay();                                           // 9
        fw.console.TextAttr = uint8_t((fw.console.TextAttr & 0xF0) | 0x0F);       // 10
        s.CompanyNameUpper = upperCase(s.CompanyName);                            // 11
        // 12: the screen resource is the framework's from its start.
        fw.display.HideCursor();                                                  // 13
        fw.driver.EnableDriver();
        fw.fatal.setCleanup([&fw, driverRange] { shutDown(fw, driverRange); });
        fw.NormalEnd = [&fw, driverRange] { normalEnd(fw, driverRange); };

        {
            // The menu's window list goes back from the driver with the menu.
            MainMenu menu(fw, p.data + kVtshowDataArea.offset("menu window"), sections);
            menu.RunMainMenu();                                                   // 14
        }

        fw.fatal.setCleanup(nullptr);
        normalEnd(fw, driverRange);                                               // 15
        return 0;
    }

private:
    static std::string upperCase(std::string text) {
        for (char& c : text) c = char(std::toupper(uint8_t(c)));
        return text;
    }

    // Every slot takes the driver's range; the file's records of modes 3,
    // 4, 18 and 19 replace them, the last record of a mode winning.
    static void readCalibration(Framework& fw, const Range& driverRange) {
        fw.CalibrationSlot.fill(driverRange);
        if (!fw.display.FileExists(kCalibrationFile)) return;
        fw.dos.print(std::string("Reading ") + kCalibrationFile + "...");
        fw.g.delay(kReadingPause);
        auto text = fw.dos.readFile(kCalibrationFile);
        // The message goes on a line of its own, after "Reading ...".
        if (!text) fw.fatal.dosFileError(kCalibrationFile, true);
        switch (calibfile::readModeSlots(*text, kSlotModes, fw.CalibrationSlot)) {
            case calibfile::SlotsOutcome::Read: break;
            case calibfile::SlotsOutcome::EndsInRecord:
                fw.fatal.end(std::string("\r\n") + kCalibrationFile + " not correct format.", 1);
            case calibfile::SlotsOutcome::BadNumber:
                fw.fatal.end(std::string("\r\n") + kCalibrationFile + ": invalid numeric format.", kInvalidNumeric);
        }
    }

    // The end of a normal run: the shut-down, the keys typed meanwhile
    // dropped, the directory of the start current again.
    static void normalEnd(Framework& fw, const Range& driverRange) {
        shutDown(fw, driverRange);
        while (fw.console.KeyPressed()) fw.console.ReadKey();
        fw.ChangeToDirectory(fw.StartDir);
    }

    // What the program undoes before it ends: the driver disabled and its
    // calibration range back as it was, the text mode of the start, the
    // sound card's interrupt given back.
    static void shutDown(Framework& fw, const Range& driverRange) {
        fw.driver.DisableDriver();
        fw.CloseGraphics();
        fw.display.RestoreTextMode(fw.console);
        if (fw.settings.Sound.port != 0) fw.sound.SoundShutdown();
        fw.driver.SetRangeValues(driverclient::kCalibrationRangeCode, driverRange);
    }
};

}  // namespace

int RunVtshow(Guest& g, Process& p, const SectionTable& sections) { return Startup::run(g, p, sections); }

}  // namespace vt::vtshow
