/*
 * Runs VTALIGN: it places its helpers on named slices of the program's data area, reads the flags,
 * settles which interrupt the driver answers at, and then either loads a calibration from a file
 * and ends, or checks the driver, builds the menu of usable modes and runs the menu loop.
 * RunContext carries every helper through the stages below. kDataArea fixes both the slices and,
 * through its paragraph count, the memory DOS gives the program.
 */
#include "calib/vtalign.h"

#include <memory>

#include "calib/calibration.h"
#include "calib/calibration_file.h"
#include "calib/error_report.h"
#include "calib/menu.h"
#include "calib/usage_text.h"
#include "lib/dataarea/data_area.h"
#include "lib/driverinterface/driver_info.h"
#include "platform/dos/program.h"

namespace vt {

namespace {

using namespace vtalign;

// The program's data area.
constexpr dataarea::DataArea kDataArea{{
    {"driver client", driverclient::DriverClient::kDataBytes},
    {"display scratch", TextDisplay::kScratchBytes},
    {"screen", VideoScreen::kDataBytes},
    {"file buffer", FileAccess::kBufferBytes},
    {"dos scratch", DosCalls::kScratchBytes},
}};

// Compared with ten times the major version plus the minor: driver 1.4 gives 14 and is refused,
// while 1.5 gives 15 and 2.0 gives 20 and both pass.
constexpr int kOldestVersion = 15;  // 1.5

class Vtalign : public Program {
public:
    int main(Guest& g, Process& p) override {
        Console console(g);
        DosCalls dos(g, p.data + kDataArea.offset("dos scratch"));
        driverclient::DriverClient driver(g, p.data + kDataArea.offset("driver client"));
        TextDisplay display(g, p.data + kDataArea.offset("display scratch"));
        VideoScreen screen(g, console, p.data + kDataArea.offset("screen"));
        FileAccess files{g, dos, p.data + kDataArea.offset("file buffer")};
        ModeCatalogue catalogue;
        Flags flags;
        RunContext run{g, console, dos, files, driver, display, screen, catalogue, flags, {}, 0, {}};

        // DriverVector is tested for zero further down, and from here on only -i gives it a value,
        // so a zero there sends the run to DetectDriver.
        driver.ClearDriverVector();
        display.DetectTextDisplay();

        ParseResult parsed = ParseFlags(SplitParameters(p.commandTail(g.mem())),
                                        [&display](const std::string& name) { return display.FileExists(name); });
        // A parse message, when there is one, comes first with a blank line after it; the usage
        // pages then end the run with exit code 1.
        if (parsed.usage) {
            if (!parsed.message.empty()) {
                run.printLine(parsed.message);
                run.printLine();
            }
            return ShowUsage(run);
        }
        flags = parsed.flags;
        if (flags.interrupt != 0) {
            if (!driver.DriverAt(uint8_t(flags.interrupt))) {
                run.printLine("VTDRVR not installed at specified interrupt.");
                return 1;
            }
            // Only the low byte is checked and kept: an interrupt of 165h is tried and stored as
            // 65h.
            driver.DriverVector = uint16_t(flags.interrupt & 0xFF);
        }
        if (driver.DriverVector == 0 && !driver.DetectDriver()) {
            run.printLine("VTDRVR not installed.");
            return 1;
        }
        // A run from a file programs the driver without the version check or the menu; its exit
        // code comes from the load, and a run error goes through ErrorReport instead.
        if (flags.fromFile) {
            LoadOutcome outcome = LoadFromFile(files, driver, uint16_t(flags.fromFileMode), flags.fromFileName,
                                               run.output());
            if (outcome.runError) return ErrorReport(outcome.runError, display, console, run.output());
            return outcome.exitCode;
        }
        if (!StartupCheck(run)) return 1;

        MenuState menu;
        // The predicate passed here accepts a mode when 4F01h succeeds and bit 0 of
        // ModeAttributes, the VBE flag for a mode the hardware supports, is set.
        menu.MenuList = BuildMenuList(catalogue, display.AdapterClass, display.DisplayType,
                                      [&screen](uint16_t mode) {
                                          return screen.GetVbeModeInfo(mode) && (screen.modeInfo.ModeAttributes & 1);
                                      });
        if (flags.proprietary)
            catalogue.setProprietary(flags.proprietaryMode, flags.proprietaryColumns, flags.proprietaryRows);
        MenuLoop(run, menu);
        FinishRun(run);
        return 0;
    }

private:
    // The driver is new enough; the run's ZMax, the driver's mode word and
    // translation range to give back, and the VBE BIOS.
    static bool StartupCheck(RunContext& run) {
        using namespace vtdrvr;
        // GetInfo fills the driver information that the version, model code, mode word and
        // translation range below are read from.
        run.driver.GetInfo();
        if (10 * run.driver.versionMajor() + run.driver.versionMinor() < kOldestVersion) {
            run.printLine("VTDRVR not version 1.5 or later.");
            return false;
        }
        run.state.ZMax = ZMaxFor(run.driver.infoWord(info::kModelCode));
        run.savedMode = run.driver.infoWord(info::kMode);
        // The translation range is six signed 16-bit words at a fixed offset in the driver
        // information, read as X, Y and Z low and high.
        RecordView words(run.guest.mem(), run.driver.driverInfo() + info::kTranslationRange);
        run.savedTranslation = Range{words.s16(range::kXLow), words.s16(range::kXHigh), words.s16(range::kYLow),
                                     words.s16(range::kYHigh), words.s16(range::kZLow), words.s16(range::kZHigh)};
        // Only a plain VGA is probed for a VBE BIOS; when it answers, the adapter class becomes
        // kAdapterVgaVbe, and the lines DetectVbe prints go through the run's output.
        if (run.display.AdapterClass == kAdapterVga &&
            run.screen.DetectVbe([&run](const std::string& line) { run.printLine(line); }))
            run.display.AdapterClass = kAdapterVgaVbe;
        return true;
    }

    // The usage pages with a key press between them; the run ends with 1.
    static int ShowUsage(RunContext& run) {
        const auto& pages = UsagePages();
        for (size_t i = 0; i < pages.size(); ++i) {
            // Every page after the first waits for a key and clears the screen first, so the pages
            // show one at a time.
            if (i > 0) {
                run.printLine();
                run.print("<Press a key to continue>");
                run.console.ReadKey();
                if (run.console.KeyPressed()) run.console.ReadKey();  // an extended key's second half
                run.console.ClrScr();
            }
            for (const std::string& line : pages[i]) run.printLine(line);
        }
        return 1;
    }
};

}  // namespace

void registerVtalign(ProgramRegistry& registry) {
    // The factory makes a fresh Vtalign for each run, with the data area sized in paragraphs from
    // kDataArea.
    registry.add(ProgramEntry{"VTALIGN", kDataArea.paragraphs(), [] { return std::make_unique<Vtalign>(); }});
}

}  // namespace vt
