/*
 * Runs one VTDRVR command line: prints the banner, parses the tail, and hands off to installation,
 * flag update, removal or the quick reference, each answering with an exit code. Installation asks
 * the ControllerSetup to detect and program the controller, merges the command line with what was
 * found into a DriverConfig, builds the ResidentDriver and ends resident through DOS. Update and
 * removal first find the installed copy through the software interrupt's vector. After that they
 * talk to it only through its services, passing records and ranges through records_. interrupt_
 * must be set from the command line before any of these run.
 */
#include "driver/installer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "driver/installer_texts.h"

namespace vt::vtdrvr {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitSelfTest = 2;
constexpr int kExitTransmitting = 3;

constexpr uint16_t kOrvataWaitTime = 40;  // a 730 or 731 once identified
constexpr uint16_t kSelfTestFirst = 4, kSelfTestEnd = 12;  // ControllerInfo bytes 4..11

// Ranges are written this far into the record area so that a DriverInfo copy, which GetInfo writes
// at its start, and a range handed to the driver never overlap.
constexpr uint16_t kRangeRecord = info::kSize;  // after the DriverInfo copy in the record area

// The minor number is zero-padded to two digits, so 1 and 5 print as "1.05", while a minor of 12
// stays "1.12".
std::string banner() {
    std::string minor = std::to_string(info::kVersion[1]);
    if (minor.size() < 2) minor.insert(0, "0");
    return "\r\nVTDRVR touch screen driver, version " + std::to_string(info::kVersion[0]) + "." + minor + "\r\n";
}

}  // namespace

Installer::Installer(Guest& m, Process& p, ControllerSetup setup, std::unique_ptr<ResidentDriver>& resident)
    : m_(m),
      p_(p),
      setup_(std::move(setup)),
      resident_(resident),
      records_(p.data + kDataArea.offset("records")),
      dos_(m, p.data + kDataArea.offset("dos scratch")) {}

// interrupt_ is set before dispatch because installedEntry and call both use it; showing the quick
// reference on request also exits with 1, like a refusal.
int Installer::run(const std::string& commandTail) {
    print(banner());
    ParsedCommandLine parsed = parseCommandLine(commandTail);
    if (!parsed.valid()) {
        reportInvalidCommandLine(m_, dos_, parsed.errorWord);
        return kExitRefused;
    }
    const CommandLine& line = parsed.line;
    interrupt_ = line.interrupt;
    switch (line.action) {
        case Action::QuickReference:
            showQuickReference(dos_);
            return kExitRefused;
        case Action::Install: return install(line);
        case Action::Update: return update(line);
        case Action::Remove: return remove(line);
    }
    return kExitRefused;
}

int Installer::refuse(const char* message) {
    print(std::string(message) + "\r\n");
    return kExitRefused;
}

// DOS function 35h returns the vector in ES:BX; the entry is accepted only when the bytes two past
// it match kSignature without its terminating zero, and any vector whose bytes differ there yields
// nothing.
std::optional<FarPtr> Installer::installedEntry() {
    Regs r;
    r.ax = uint16_t(0x3500 | interrupt_);
    m_.intr(0x21, r);
    FarPtr entry(r.es, r.bx);
    std::array<uint8_t, sizeof kSignature - 1> signature{};
    m_.mem().read(entry + 2, signature);
    if (std::memcmp(signature.data(), kSignature, signature.size()) != 0) return std::nullopt;
    return entry;
}

// AH stays zero and AL holds the service; DS is always the record area's segment, so BX is an
// offset into it for services that read or write a record.
Regs Installer::call(uint8_t service, uint16_t bx) {
    Regs r;
    r.ax = service;
    r.bx = bx;
    r.ds = records_.seg;
    m_.intr(interrupt_, r);
    return r;
}

// ---- Installation -----------------------------------------------------

int Installer::install(const CommandLine& line) {
    // Checked before detection, so an installed copy's controller is not touched again.
    if (installedEntry()) return refuse("VTDRVR already installed.");

    DetectionRequest request{line.controller, line.comPort, line.basePort, line.irq, line.baudRate,
                             line.programSetup, line.fifoAllowed, false};
    DetectionResult found = setup_.detectAndProgram(m_, request, [this](const std::string& s) { print(s); });
    if (found.exitCode == kExitRefused) return kExitRefused;

    // Any non-zero byte in 4..11 makes the exit code 2 even when detection answered 3, so byte 7 =
    // 01h with code 3 yields 2.
    bool selfTestFailed = std::any_of(found.controllerInfo.begin() + kSelfTestFirst,
                                      found.controllerInfo.begin() + kSelfTestEnd, [](uint8_t b) { return b != 0; });
    int exitCode = selfTestFailed || found.exitCode == kExitSelfTest ? kExitSelfTest
                   : found.exitCode == kExitTransmitting             ? kExitTransmitting
                                                                     : kExitOk;
    print("VTDRVR installed.\r\n");
    stayResident(configFor(line, found), line.xySwap.value_or(false), exitCode);
    return exitCode;
}

// Port and IRQ from detection win only when non-zero. A wait time given with -w stays; without
// one, orvataWaitTime gives 40 ms, and otherwise the wait time is left unset.
DriverConfig Installer::configFor(const CommandLine& line, const DetectionResult& found) const {
    DriverConfig config;
    config.controller = line.controller;
    config.comPort = line.comPort;
    config.basePort = found.basePort != 0 ? found.basePort : line.basePort;
    config.irq = found.irq != 0 ? found.irq : line.irq;
    config.baudRate = line.baudRate;
    config.bufferSize = line.bufferSize;
    config.mode = line.mode.value_or(config.mode);
    config.waitTime = line.waitTime;
    if (!config.waitTime && found.orvataWaitTime) config.waitTime = kOrvataWaitTime;
    config.calibration = line.calibration;
    config.translation = line.translation;
    config.interrupt = line.interrupt;
    config.fifoInUse = found.fifoInUse;
    config.pressure = found.pressure;
    config.controllerInfo = found.controllerInfo;
    return config;
}

// The driver is built in this program's own block: its data segment is the
// paragraph after the prefix, the ring buffer and its stack follow the fixed
// part, and everything after the stack is given back to DOS.
void Installer::stayResident(const DriverConfig& config, bool xySwap, int exitCode) {
    resident_ = std::make_unique<ResidentDriver>(m_, p_.psp, config);
    call(CalibrateDelay);
    if (xySwap) call(SetXYSwap, 1);

    Regs r;
    r.ax = 0x4900;  // the environment block is not needed resident
    // The environment's segment is the word at offset 2Ch of the prefix; function 49h frees the
    // block whose segment is in ES.
    r.es = m_.mem().rd16(FarPtr(p_.psp, 0x2C));
    m_.intr(0x21, r);

    // Registers are cleared so nothing from the free call carries into function 31h, where AL is
    // the exit code and DX the paragraphs kept, residentParas of the buffer size.
    r = Regs{};
    r.ax = uint16_t(0x3100 | exitCode);
    r.dx = layout::residentParas(config.bufferSize);
    m_.intr(0x21, r);
}

// ---- Update -------------------------------------------------------------

int Installer::update(const CommandLine& line) {
    if (!installedEntry()) return refuse("VTDRVR not installed.");

    if (line.mode) call(SetMode, *line.mode);
    if (line.waitTime) call(SetWaitTime, *line.waitTime);
    // Each range present is copied past the DriverInfo slot and its offset passed in BX, with DS
    // already at the record area.
    for (auto [range, service] : {std::pair{&line.calibration, SetCalibrationRange},
                                  std::pair{&line.translation, SetTranslationRange}}) {
        if (!*range) continue;
        (*range)->write(m_.mem(), records_ + kRangeRecord);
        call(service, uint16_t(records_.off + kRangeRecord));
    }
    if (line.xySwap) call(SetXYSwap, *line.xySwap ? 1 : 0);

    int exitCode = kExitOk;
    // The request takes controller, ports, IRQ (narrowed to a byte) and baud rate from a fresh
    // GetInfo copy, not from the command line, and is marked as an update.
    if (line.programSetup) {
        call(GetInfo, records_.off);
        RecordView installed(m_.mem(), records_);
        uint16_t model = installed.u16(info::kModelCode);
        DetectionRequest request{model,
                                 installed.u16(info::kComPort),
                                 installed.u16(info::kBasePort),
                                 uint8_t(installed.u16(info::kIrq)),
                                 installed.u16(info::kBaudRate),
                                 true,
                                 line.fifoAllowed,
                                 true};
        DetectionResult found = setup_.detectAndProgram(m_, request, [this](const std::string& s) { print(s); });
        if (found.exitCode == kExitRefused) return kExitRefused;
        if (found.exitCode == kExitTransmitting) exitCode = kExitTransmitting;
        auto params = modelParams(model);
        if (params && (params->vireoFamily || model == 630)) print("Controller reprogrammed.\r\n");
    }

    // When updatesFlags is false, as for -p+ alone, this still refuses with exit 1 after
    // reprogramming, replacing a code of 3.
    if (!line.updatesFlags()) return refuse("Flags not updated.");
    print("Flags updated.\r\n");
    return exitCode;
}

// ---- Removal ------------------------------------------------------------

int Installer::remove(const CommandLine& line) {
    std::optional<FarPtr> entry = installedEntry();
    if (!entry) return refuse("VTDRVR not installed.");
    // A zero adjustment leaves the count as it is; any non-zero count in AX keeps the driver
    // resident.
    if (call(AdjustUseCount, 0).ax != 0) return refuse("VTDRVR in use.");

    call(GetInfo, records_.off);
    RecordView installed(m_.mem(), records_);
    uint16_t model = installed.u16(info::kModelCode);
    if (installed.u16(info::kComPort) != info::kComPortModule) call(DisableDriver);
    auto params = modelParams(model);
    if (params && params->vireoFamily && params->connection != Connection::Serial)
        setup_.sendRemovalCommands(m_, model, installed.u16(info::kBasePort));

    Regs r;
    r.ax = uint16_t(0x2500 | interrupt_);  // null: the vector before installation was not kept
    r.ds = 0;
    r.dx = 0;
    m_.intr(0x21, r);
    r = Regs{};
    r.ax = 0x4900;  // the resident driver's block starts with its program prefix
    // The prefix takes 100h bytes, 10h paragraphs, below the driver's segment; freeing from there
    // releases the whole resident block.
    r.es = uint16_t(entry->seg - 0x10);
    m_.intr(0x21, r);

    print("VTDRVR successfully extracted.\r\n");
    return kExitOk;
}

}  // namespace vt::vtdrvr
