/*
 * Asks the end-of-run questions and runs the two saving steps. AskYesNo draws two boxes and waits
 * for a touch or a Y or N key, and AskFileName repeats a typed line until CompletePath accepts it.
 * SaveCalibrationDialogue and UpdateBatchDialogue pick the file name by the save or update choice.
 * They ask through those two only on Choice::Ask, then hand the name to the file step, and
 * haltOnError ends the program when that step reports an error.
 */
#include "calib/dialogues.h"

#include <vector>

#include "calib/batch_update.h"
#include "calib/calibration.h"
#include "calib/calibration_file.h"
#include "calib/complete_path.h"
#include "calib/error_report.h"

namespace vt::vtalign {

namespace {

// Each box is 10 columns wide (edge, 8 inside, edge) with an 11-column gap, so YES covers columns
// 44-53, the gap 54-64 and NO 65-74; touches up to column 58, in the gap's left part, still count
// as yes.
constexpr int kBoxColumn = 44, kLastYesColumn = 58;
const char* const kFileNamePrompt = "File name, [Include path if not in";

void writeAt(RunContext& run, int column, int row, const std::string& text) {
    run.console.GotoXY(column, row);
    run.console.Write(text);
}

// Ends the program through ErrorReport when a file step failed.
void haltOnError(RunContext& run, int error) {
    if (error == 0) return;
    // ErrorReport returns 1 for any nonzero code, so the program exits with code 1 after printing
    // the error's line.
    exitProgram(run.guest, uint8_t(ErrorReport(error, run.display, run.console, run.output())));
}

}  // namespace

bool AskYesNo(RunContext& run, int a, const std::string& q1, const std::string& q2, const std::string& q3) {
    const std::string bar(8, char(0xC4)), gap(11, ' '), inside(8, ' ');
    const std::string v(1, char(0xB3));
    const std::string top = std::string(1, char(0xDA)) + bar + char(0xBF);
    const std::string bottom = std::string(1, char(0xC0)) + bar + char(0xD9);
    writeAt(run, kBoxColumn, a, top + gap + top);
    writeAt(run, kBoxColumn, a + 1, v + inside + v + gap + v + inside + v);
    writeAt(run, kBoxColumn, a + 2, v + "  YES   " + v + gap + v + "   NO   " + v);
    writeAt(run, kBoxColumn, a + 3, v + inside + v + gap + v + inside + v);
    writeAt(run, kBoxColumn, a + 4, bottom + gap + bottom);
    // The question lines go in bottom-up order so that the cursor is left at the end of q1 on row
    // a + 1, which is where the answer's Yes or No is echoed.
    writeAt(run, 1, a + 3, q3);
    writeAt(run, 1, a + 2, q2);
    writeAt(run, 1, a + 1, q1);

    bool yes = false;
    for (;;) {
        int16_t x = 0, y = 0;
        bool untouch = false;
        // Touch is polled first, then the keyboard; the loop spins until one of them gives an
        // answer.
        if (run.driver.GetPoint(x, y, untouch)) {
            Beep(run);
            yes = x <= kLastYesColumn;
            break;
        }
        if (!run.console.KeyPressed()) continue;
        char c = run.console.ReadKey();
        if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
            yes = c == 'Y' || c == 'y';
            break;
        }
        // A zero key is an extended key's first code; reading its second code keeps that from
        // being taken as a separate key press.
        if (c == 0) run.console.ReadKey();
        Beep(run);
    }
    run.console.Write(yes ? "Yes" : "No");
    run.console.GotoXY(1, a + 3);
    return yes;
}

std::string AskFileName(RunContext& run, int column, int row, const std::string& defaultDirectory,
                        const std::string& defaultName) {
    for (;;) {
        run.console.GotoXY(column, row);
        run.console.ClrEol();
        // The typed line may run to the screen's right edge, never shorter than 1: at column 43
        // that is 37 characters.
        std::string typed = run.console.ReadLn(size_t(std::max(1, 80 - column)));
        if (auto completed = CompletePath(typed, defaultDirectory, defaultName)) return *completed;
        Beep(run);
    }
}

void SaveCalibrationDialogue(RunContext& run) {
    std::string name = run.flags.calibrationFile;
    switch (run.flags.save) {
        case Choice::No:
            run.printLine();
            run.printLine("Calibration points not saved.");
            return;
        case Choice::Ask:
            if (!AskYesNo(run, 8, "Save points in file? ", "(Yes if running VTSHOW or CursorMate)", "")) {
                run.printLine();
                run.printLine("Not saved.");
                return;
            }
            run.printLine();
            run.printLine(kFileNamePrompt);
            run.print("current directory, Enter = VTPOINTS.CAL]: ");
            name = AskFileName(run, 43, 13, "", kDefaultCalibrationFile);
            break;
        case Choice::Yes: run.printLine(); break;
    }
    // With Choice::Yes the name comes from the flags as it is, and an empty one falls back to the
    // default file.
    if (name.empty()) name = kDefaultCalibrationFile;

    // The catalogue's entries with this run's ranges; the proprietary entry
    // never goes into the file.
    std::vector<CatalogueRange> entries;
    // Entries 1 to kProprietaryEntry - 1 are written, each with its CalibratedRanges slot n - 1.
    for (int n = 1; n < kProprietaryEntry; ++n)
        entries.push_back({run.catalogue.entry(n).mode, run.state.CalibratedRanges[size_t(n - 1)]});
    haltOnError(run, saveCalibrationFile(run.files, name, entries, run.output()));
}

void UpdateBatchDialogue(RunContext& run) {
    std::string base;
    switch (run.flags.update) {
        case Choice::No:
            run.printLine();
            run.printLine("C:\\AUTOEXEC.BAT not updated.");
            return;
        case Choice::Ask:
            if (!AskYesNo(run, 16, "Update AUTOEXEC (or other batch file)? ", "(Yes if VTDRVR is loaded there)", "")) {
                run.print("Not updated.");
                return;
            }
            run.printLine();
            run.printLine(kFileNamePrompt);
            run.print("current directory, Enter = C:\\AUTOEXEC.BAT]: ");
            base = cutAfterExtensionStop(AskFileName(run, 46, 21, "", "C:\\AUTOEXEC."));
            break;
        case Choice::Yes: {
            run.printLine();
            // A name CompletePath rejects falls back to C:\AUTOEXEC.; cutAfterExtensionStop turns
            // e.g. C:\AUTOEXEC.BAT into C:\AUTOEXEC., the base handed to updateBatchFile.
            auto completed = CompletePath(run.flags.batchBase, "C:\\", "AUTOEXEC.");
            base = cutAfterExtensionStop(completed.value_or("C:\\AUTOEXEC."));
            break;
        }
    }
    haltOnError(run, updateBatchFile(run.files, base, run.driver.DriverVector, run.state.lastRange, run.state.swap,
                                     run.output()));
}

}  // namespace vt::vtalign
