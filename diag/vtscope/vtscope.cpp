/*
 * Runs the VTSCOPE diagnostic. It asks for serial or bus settings, opens the serial port and tries
 * to detect a Vireo controller. It then gathers commands 1 to 6 through the Vireo link or the
 * older protocol, shows the results, and offers to save the record as an .ACQ file. Vtscope keeps
 * pointers to the guest, console and DOS calls set up in main, valid only while main runs.
 * kDataArea fixes where the serial unit, the DOS scratch and the record buffer sit in the
 * program's memory.
 */
#include "diag/vtscope/vtscope.h"

#include <cctype>
#include <memory>
#include <optional>

#include "diag/vtscope/acq_record.h"
#include "diag/vtscope/old_protocol.h"
#include "diag/vtscope/results_screen.h"
#include "diag/vtscope/save_file.h"
#include "diag/vtscope/serial_line.h"
#include "diag/vtscope/vireo_protocol.h"
#include "lib/dataarea/data_area.h"
#include "lib/serial/serial_unit.h"
#include "lib/console/console.h"
#include "lib/runtime/dos_calls.h"

namespace vt {

namespace {

using namespace vtscope;
using serial::SerialUnit;

// The program's data area: the serial unit's routine and ring, the DOS
// calls' scratch, then the record on its way to the file.
constexpr dataarea::DataArea kDataArea{{
    {"serial unit", SerialUnit::kAreaBytes},
    {"dos scratch", DosCalls::kScratchBytes},
    {"record", AcqRecord::kBytes},
}};

constexpr char kEscape = 27, kEnter = 13;
constexpr unsigned kBeepHz = 1000, kBeepMs = 20, kOverwriteBeepMs = 21;
constexpr int kLastCommand = 6;  // commands 7 to 99 only drain the line
constexpr uint16_t kDefaultBase = 0x280;
// Typed lines are read with at most 30 characters.
constexpr size_t kMaxInput = 30;

const char* const kHalted = "VTSCOPE halted.";

// The trailing spaces separate the type from the "Vireo controller found" text written after it.
std::string typeText(const VireoController& c) {
    switch (c.type) {
    case VireoType::T7210: return "7210  ";
    case VireoType::T7210B: return "7210B ";
    case VireoType::T7100S: return "7100S (S/N " + c.serialNumber + ") ";
    case VireoType::T7200: break;
    }
    return "7200  ";
}

struct Settings {
    bool bus = false;
    int comPort = 1;
    uint32_t rate = 9600;
    uint16_t base = kDefaultBase;
};

class Vtscope : public Program {
public:
    int main(Guest& m, Process& p) override {
        m_ = &m;
        Console con(m);
        con_ = &con;
        DosCalls dos(m, p.data + kDataArea.offset("dos scratch"));
        dos_ = &dos;
        recordBuffer_ = p.data + kDataArea.offset("record");
        // Declared before anything can end the program, so the port is
        // given back on every way out.
        SerialUnit unit(m, p.data + kDataArea.offset("serial unit"), serial::Build::Vtscope);
        // run returns on every ending, halts included, so the port is always closed and the cursor
        // moved to row 24.
        run(unit);
        unit.ClosePort();
        con.GotoXY(1, 24);
        return 0;
    }

private:
    void run(SerialUnit& unit) {
        con_->TextAttr = 0x07;
        con_->ClrScr();
        at(15, 1, "VTSCOPE 2.6 - Orvata(R) Diagnostic Utility");
        at(6, 2, "Service diagnostic for Orvata(R) acoustic-wave touch controllers.");
        // Esc at either prompt halts before any port is opened.
        if (!askSettings()) return halt();

        AcqRecord record;
        record.bus = settings_.bus;
        std::optional<VireoController> vireo;
        std::unique_ptr<SerialLine> line;
        if (!settings_.bus) {
            if (!unit.OpenPort(settings_.comPort, 0, settings_.rate, 'N', 8, 1)) {
                con_->ClrScr();
                con_->WriteLn("Serial port initialization error.");
                con_->WriteLn(kHalted);
                return;
            }
            line = std::make_unique<SerialLine>(*m_, unit);
            at(5, 8, "Checking for Vireo controller at above settings... ");
            VireoLink link(*line);
            vireo = link.detect();
            // The padding spaces cover the longer "Checking..." text on row 8.
            if (vireo)
                at(5, 8, typeText(*vireo) + "Vireo controller found at above settings.    ");
            else
                at(5, 8, "No Vireo controller found at above settings.       ");
        }
        // This flag decides how the results screen writes the ROM revision.
        record.vireo = vireo.has_value();

        at(5, 9, "Getting data from controller...");
        // line stays null in bus mode; gather dereferences it only for Vireo or serial mode, where
        // it was created.
        if (!gather(record, vireo, line.get())) {
            at(5, 9, "Could not find Orvata controller with ROM 2.0 or higher.");
            at(5, 10, kHalted);
            return;
        }
        clearLine(9);
        // The type is passed only after a detection, and it decides whether the S/N ratio rows
        // appear.
        for (const ScreenText& t : resultsScreen(record, vireo ? std::optional(vireo->type) : std::nullopt))
            at(t.col, t.row, t.text);
        saveDialogue(record);
    }

    bool gather(AcqRecord& record, const std::optional<VireoController>& vireo, SerialLine* line) {
        if (vireo) {
            VireoLink link(*line);
            for (int n = 1; n <= kLastCommand; ++n) {
                if (!link.runCommand(n, vireo->type, record)) return false;
                // The date and time are taken after command 5 for Vireo and after command 1 for
                // the older protocol.
                if (n == 5) fillHeader(record);
            }
        } else {
            auto transport = settings_.bus ? busTransport(*m_, settings_.base) : serialTransport(*line);
            OldProtocol old(*m_, *transport);
            for (int n = 1; n <= kLastCommand; ++n) {
                if (!old.runCommand(n, record)) return false;
                if (n == 1) fillHeader(record);
            }
        }
        return true;
    }

    void fillHeader(AcqRecord& record) {
        Regs r;
        // DOS function 2Ah returns the year in CX, the month in DH and the day in DL; function 2Ch
        // returns the hour in CH, the minutes in CL and the seconds in DH.
        r.ax = 0x2A00;
        m_->intr(0x21, r);
        record.date = recordDate(r.cx, r.dx >> 8, r.dx & 0xFF);
        // The registers are reset so nothing from the date call reaches the time call.
        r = Regs{};
        r.ax = 0x2C00;
        m_->intr(0x21, r);
        record.time = recordTime(r.cx >> 8, r.cx & 0xFF, r.dx >> 8);
        record.headerFilled = true;
    }

    // ---- The settings dialogue ------------------------------------------

    bool askSettings() {
        at(5, 4, "Serial or Bus? (S/B): S");
        // Enter alone keeps the default S already on the prompt.
        auto kind = chooseKey(27, 4, "SB", 'S');
        if (!kind) return false;
        settings_.bus = *kind == 'B';
        if (settings_.bus) {
            settings_.base = askBase();
            return true;
        }
        at(5, 6, "COM Port? (1/2): 1");
        auto port = chooseKey(22, 6, "12", '1');
        if (!port) return false;
        // The key '1' or '2' becomes port 1 or 2.
        settings_.comPort = *port - '0';
        settings_.rate = askRate();
        return true;
    }

    // One of `keys` (upper-cased) echoed at (col, row) until Enter; nothing
    // on Esc.
    std::optional<char> chooseKey(int col, int row, std::string_view keys, char choice) {
        for (;;) {
            con_->GotoXY(col, row);
            char key = con_->ReadKey();
            // An extended key arrives as 0 followed by its scan code; both are read and ignored.
            if (key == 0) {
                con_->ReadKey();  // the scan code of an extended key
                continue;
            }
            if (key == kEscape) return std::nullopt;
            // Enter accepts the last echoed key, or the default if none was typed.
            if (key == kEnter) return choice;
            char upper = char(std::toupper(static_cast<unsigned char>(key)));
            if (keys.find(upper) == std::string_view::npos) continue;
            choice = upper;
            at(col, row, std::string(1, choice));
        }
    }

    std::string readLineAt(int col, int row) {
        con_->GotoXY(col, row);
        con_->ClrEol();
        return con_->ReadLn(kMaxInput);
    }

    uint32_t askRate() {
        at(5, 7, "Baud Rate? (1200,2400,4800,[Enter] = 9600): ");
        for (;;) {
            std::string typed = readLineAt(49, 7);
            if (typed.empty()) {
                at(49, 7, "9600");
                return 9600;
            }
            auto rate = decimal(typed);
            // Non-numeric input asks again silently, while a number that is not one of the rates
            // 300 to 9600 beeps first.
            if (!rate) continue;
            for (uint32_t allowed : {300u, 600u, 1200u, 2400u, 4800u, 9600u})
                if (*rate == allowed) return allowed;
            beep(kBeepMs);
        }
    }

    uint16_t askBase() {
        at(5, 6, "Base I/O Port in hex? ([Enter] = 280): ");
        for (;;) {
            std::string typed = readLineAt(44, 6);
            if (typed.empty()) {
                at(44, 6, "280");
                return kDefaultBase;
            }
            // Only three-character entries are read as hex, and the result must lie between 100h
            // and FFFh: "3E8" gives 3E8h.
            if (typed.size() == 3) {
                unsigned port = 0;
                for (char c : typed)
                    if (std::isxdigit(static_cast<unsigned char>(c)))
                        port = port * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
                if (port >= 0x100 && port <= 0xFFF) return uint16_t(port);
            }
            beep(kBeepMs);
        }
    }

    static std::optional<uint32_t> decimal(const std::string& text) {
        // With at most nine digits, v stays below 1,000,000,000, which fits a uint32_t.
        if (text.empty() || text.size() > 9) return std::nullopt;
        uint32_t v = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + uint32_t(c - '0');
        }
        return v;
    }

    // ---- Saving -----------------------------------------------------------

    void saveDialogue(const AcqRecord& record) {
        for (;;) {
            at(5, 20, "Enter file name (no extension) to save Orvata diagnostic data:");
            at(5, 21, "([Enter] = \"ACQDATA\", \"Q\" to Quit):        ");
            std::string typed = readLineAt(41, 21);
            // Empty input becomes ACQDATA, echoed in the field.
            if (typed.empty()) {
                typed = "ACQDATA";
                at(41, 21, typed);
            }
            if (typed == "Q" || typed == "q") {
                at(5, 23, "    Orvata diagnostic data not saved.");
                return;
            }
            auto fileName = acqFileName(typed);
            // A refused name skips the check and falls to the failure message below.
            if (fileName && dos_->exists(*fileName)) {
                auto answer = confirmOverwrite();
                // Esc ends the dialogue unsaved; N asks for a name again.
                if (!answer) {
                    clearLine(23);
                    at(5, 23, "Orvata diagnostic data not saved.");
                    return;
                }
                clearLine(23);
                if (!*answer) continue;
            }
            // A wildcard name and a failed save get the same message, and the dialogue loops for
            // another name.
            if (!fileName || !saveRecord(*m_, *dos_, recordBuffer_, *fileName, record.bytes())) {
                // The gathered data stay: another name (or Q) may be given.
                beep(kBeepMs);
                clearLine(23);
                at(5, 23, "Could not create file.");
                continue;
            }
            clearLine(23);
            at(5, 23, "Orvata diagnostic data saved to disk in " + *fileName + ".");
            return;
        }
    }

    // Y or N echoed on the prompt until Enter; nothing on Esc.
    std::optional<bool> confirmOverwrite() {
        // A 21 ms beep precedes the overwrite prompt.
        beep(kOverwriteBeepMs);
        clearLine(23);
        at(5, 23, "File exists, overwrite? N");
        auto answer = chooseKey(29, 23, "YN", 'N');
        if (!answer) return std::nullopt;
        return *answer == 'Y';
    }

    // ---- Screen helpers -----------------------------------------------------

    void at(int col, int row, const std::string& text) {
        con_->GotoXY(col, row);
        con_->Write(text);
    }

    void clearLine(int row) {
        con_->GotoXY(1, row);
        con_->ClrEol();
    }

    void halt() {
        con_->ClrScr();
        con_->WriteLn(kHalted);
    }

    void beep(unsigned ms) {
        con_->Sound(kBeepHz);
        con_->Delay(ms);
        con_->NoSound();
    }

    Guest* m_ = nullptr;
    Console* con_ = nullptr;
    DosCalls* dos_ = nullptr;
    FarPtr recordBuffer_;
    Settings settings_;
};

}  // namespace

void registerVtscope(ProgramRegistry& registry) {
    // The program is registered with its data area size in paragraphs, and a new Vtscope is made
    // for each run.
    registry.add(ProgramEntry{"VTSCOPE", kDataArea.paragraphs(), [] { return std::make_unique<Vtscope>(); }});
}

}  // namespace vt
