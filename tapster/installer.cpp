/*
 * Runs TAPSTER's transient half. It prints the banner, probes the machine and the display, and
 * reads PICPATH and BINPATH. It then asks the multiplex interrupt whether a copy already answers,
 * and only then parses the flags and dispatches to usage, remove, update or install. Install
 * checks DOS and VTDRVR, sizes the resident block, builds the Resident that hooks the vectors,
 * raises the driver's use count, frees the environment and stays resident. Remove takes the
 * resident copy's saved-vector table through the multiplex interrupt and restores it.
 */
#include "tapster/installer.h"

#include <array>
#include <cstring>

#include "lib/driverinterface/driver_info.h"
#include "platform/hw/vga.h"
#include "tapster/invalid_flag.h"
#include "tapster/resident_layout.h"
#include "tapster/screen_mode.h"

namespace vt::tapster {

namespace {

using namespace vtdrvr;

constexpr int kExitOk = 0, kExitNoDriver = 1, kExitOldDriver = 2, kExitUncalibrated = 3, kExitInstalled = 4,
              kExitNotInstalled = 5, kExitOldDos = 6, kExitCannotRemove = 7, kExitUsage = 8, kExitMemory = 9,
              kExitPath = 10, kExitConflict = 11;

constexpr char kBanner[] = "\r\nTapster touch-to-keystroke utility, version 1.2\r\n";
constexpr size_t kPathMax = 40;
constexpr int kRetraceReads = 32000;
// Interrupts 60h..66h are scanned for the driver's signature when no -i flag names one.
constexpr uint8_t kFirstDriverInterrupt = 0x60, kLastDriverInterrupt = 0x66;
// AL still 0 after the multiplex install check means no program claims the multiplex number.
constexpr uint8_t kFreeAnswer = 0x00;

}  // namespace

// The DosCalls scratch sits at layout::kDosScratch inside the program's data, apart from the
// resident data laid out there.
Installer::Installer(Guest& m, Process& p, std::unique_ptr<Resident>& resident)
    : m_(m), p_(p), resident_(resident), dos_(m, p.data + layout::kDosScratch) {}

// Also used for the success messages of update and remove, which pass exit code 0.
int Installer::refuse(const char* message, int exitCode) {
    dos_.print(std::string(message) + "\r\n");
    return exitCode;
}

int Installer::run(const std::string& commandTail) {
    dos_.print(kBanner);
    Regs r;
    // INT 15h AH=C0h returns the system configuration table at ES:BX. Bit 1 of its feature byte at
    // offset 5 marks Micro Channel, and a set carry means the call is unsupported, which is taken
    // as false.
    r.ax = 0xC000;
    m_.intr(0x15, r);
    config_.display.microChannel = !r.cf() && (m_.mem().rd8(FarPtr(r.es, uint16_t(r.bx + 5))) & 0x02);
    detectDisplay();

    config_.display.zudariz = environment("ZUDARIZ").value_or("");
    for (auto [name, path, message, tooLong] :
         {std::tuple{"PICPATH", &config_.picPath, "SET PICPATH subdirectory not found.",
                     "SET PICPATH is longer than 40 characters."},
          std::tuple{"BINPATH", &config_.binPath, "SET BINPATH subdirectory not found.",
                     "SET BINPATH is longer than 40 characters."}}) {
        *path = environment(name).value_or("");
        // The resident part keeps 40 characters of each path.
        if (path->size() > kPathMax) return refuse(tooLong, kExitPath);
        // The length is checked before existence, so a path over 40 characters always gets the
        // "longer than" message.
        if (!pathAccepted(*path)) return refuse(message, kExitPath);
    }

    uint8_t answer = multiplexAnswer();
    // Any answer other than the two known values means another resident program uses this
    // multiplex number.
    if (answer != kInstalledAnswer && answer != kFreeAnswer)
        return refuse("Can't install Tapster - conflicting TSR.", kExitConflict);
    bool installed = answer == kInstalledAnswer;

    // Flags are parsed only after the path and multiplex checks, so even -h gives a path or
    // conflict error when one of those fails.
    ParsedFlags parsed = parseFlags(commandTail);
    if (!parsed.valid()) return usage(parsed.errorWord);
    const Flags& flags = parsed.flags;
    if (flags.action == Flags::Action::Usage) return usage("");
    // -x without an installed copy is refused with exit 5; with one, removal is tried.
    if (flags.action == Flags::Action::Remove) return installed ? remove() : refuse("Tapster not installed.", kExitNotInstalled);
    // An already installed copy can only take new flags, never a second installation.
    if (installed) return update(flags);
    return install(flags);
}

// Mode 7: a Hercules card shows its vertical retrace in bit 7 of 3BAh, a
// plain monochrome adapter does not. Otherwise the screen goes to mode 3 and
// the display combination and EGA information calls tell the adapters apart.
void Installer::detectDisplay() {
    Regs r;
    r.ax = 0x0F00;
    videoBios(r);
    // INT 10h AH=0Fh returns the mode in AL; bit 7 is masked off so a mode set without clearing
    // still compares equal.
    uint8_t mode = uint8_t(r.al() & 0x7F);
    DisplayInfo& d = config_.display;
    if (mode == 7) {
        config_.videoSegment = 0xB000;
        config_.installedMode = 7;
        uint8_t first = m_.in8(vga::kMonoStatus) & vga::kStatusHerculesVSync;
        bool changed = false;
        // Polls up to 31999 more reads for a change in the retrace bit. A change gives
        // adapterClass 0; a bit that never moves gives 1.
        for (int i = 1; i < kRetraceReads && !changed; ++i)
            changed = (m_.in8(vga::kMonoStatus) & vga::kStatusHerculesVSync) != first;
        d.adapterClass = changed ? 0 : 1;
        d.displayKind = 0;
        return;
    }
    config_.videoSegment = 0xB800;
    r = Regs{};
    r.ax = 0x1A00;
    videoBios(r);
    // AX=1A00h is supported only when AL comes back as 1Ah. BL's active display code then picks
    // displayKind: for example 7 and 0Bh both give 3, and any unlisted code gives 4.
    if (r.al() == 0x1A) {
        d.adapterClass = 4;
        switch (r.bl()) {
            case 4: d.displayKind = 2; break;
            case 5: d.displayKind = 0; break;
            case 7:
            case 0x0B: d.displayKind = 3; break;
            default: d.displayKind = 4; break;
        }
    } else {
        r = Regs{};
        r.ax = 0x1200;
        r.bx = 0x0010;
        // AH=12h BL=10h returns 0..3 in BL when the information call is supported. If BL stays
        // 10h, the result is 10h > 3, giving adapterClass 2 and displayKind 1.
        videoBios(r);
        d.adapterClass = r.bl() <= 3 ? 3 : 2;
        d.displayKind = d.adapterClass == 3 ? 2 : 1;
    }
    // Every colour branch ends in mode 3, switching to it only when the screen was in another
    // mode.
    if (mode != 3) setScreenMode(m_, [this](Regs& v) { videoBios(v); }, d.adapterClass, 3);
    config_.installedMode = 3;
}

// NAME=value entries of the environment, the name compared as a prefix of
// the entry; the value without its leading blanks.
std::optional<std::string> Installer::environment(const char* name) {
    Memory& mem = m_.mem();
    // The environment segment is the word at PSP offset 2Ch; zero means the program has no
    // environment.
    uint16_t envSeg = mem.rd16(FarPtr(p_.psp, 0x2C));
    if (envSeg == 0) return std::nullopt;
    uint16_t off = 0;
    // Entries are consecutive ASCIIZ strings ended by an empty one. At most 512 entries are read
    // and the offset stays below 7FFFh, so a block without an end cannot run on.
    for (int entries = 0; entries < 512 && off < 0x7FFF; ++entries) {
        std::string entry = mem.readAsciiz(FarPtr(envSeg, off), 0x400);
        if (entry.empty()) return std::nullopt;
        off = uint16_t(off + entry.size() + 1);
        if (!entry.starts_with(name)) continue;
        size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        // A value of only blanks, or nothing after '=', gives an empty string rather than nullopt.
        size_t start = entry.find_first_not_of(' ', eq + 1);
        return start == std::string::npos ? std::string() : entry.substr(start);
    }
    return std::nullopt;
}

// Empty and "\" are the current directory's; a drive root must name a drive
// DOS has; anything else an existing directory. A path longer than the room
// kept for it is refused.
bool Installer::pathAccepted(const std::string& path) {
    if (path.empty() || path == "\\") return true;
    // INT 21h AH=19h gets the current drive. Selecting that same drive with AH=0Eh changes nothing
    // and returns the number of logical drives in AL. "D:\" is then accepted only when 3 < AL.
    if (path.size() == 3 && std::isalpha(uint8_t(path[0])) && path[1] == ':' && path[2] == '\\') {
        Regs r;
        r.ax = 0x1900;
        m_.intr(0x21, r);
        uint8_t current = r.al();
        r = Regs{};
        r.ax = 0x0E00;
        r.dx = current;
        m_.intr(0x21, r);
        return std::toupper(uint8_t(path[0])) - 'A' < r.al();
    }
    // The path is copied into the target scratch area because INT 21h AX=4300h takes an ASCIIZ
    // name at DS:DX. Success without carry and with attribute bit 10h (directory) accepts it.
    FarPtr name = p_.data + layout::kTargetScratch;
    m_.mem().writeAsciiz(name, path);
    Regs r;
    r.ax = 0x4300;
    r.ds = name.seg;
    r.dx = name.off;
    m_.intr(0x21, r);
    return !r.cf() && (r.cx & 0x10);
}

uint8_t Installer::multiplexAnswer() {
    Regs r;
    // AH is the multiplex number and AL 0 is the install check.
    r.ax = uint16_t(kMultiplexId << 8);
    m_.intr(0x2F, r);
    return r.al();
}

int Installer::usage(const std::string& errorWord) {
    // Without an error word (-h) only the usage text is printed.
    if (!errorWord.empty()) reportInvalidFlag(m_, dos_, errorWord);
    dos_.print(kUsageText);
    return kExitUsage;
}

int Installer::update(const Flags& flags) {
    // The buffers and the driver interrupt are fixed in the resident copy, so only the lead-in can
    // change. A call with no -c at all is refused as "already installed", exit 4.
    if (flags.buffers) return refuse("-b flag cannot be updated. Extract and reinstall.", kExitInstalled);
    if (flags.interrupt) return refuse("-i flag cannot be updated. Extract and reinstall.", kExitInstalled);
    if (!flags.leadIn) return refuse("Tapster already installed.", kExitInstalled);
    Regs r;
    // Multiplex function 1 hands the new lead-in to the resident copy in CX.
    r.ax = uint16_t((kMultiplexId << 8) | 0x01);
    r.cx = *flags.leadIn;
    m_.intr(0x2F, r);
    return refuse("Tapster flags updated.", kExitOk);
}

std::optional<uint8_t> Installer::findDriver(const Flags& flags) {
    auto answersAt = [this](uint8_t n) {
        // The signature is compared with the bytes starting 2 past the handler's entry point. A
        // null vector never counts.
        FarPtr entry = m_.vector(n);
        std::array<uint8_t, sizeof kSignature - 1> signature{};
        m_.mem().read(entry + 2, signature);
        return !entry.isNull() && std::memcmp(signature.data(), kSignature, signature.size()) == 0;
    };
    // With -i, only that interrupt is tried and there is no fallback scan.
    if (flags.interrupt) return answersAt(*flags.interrupt) ? flags.interrupt : std::nullopt;
    for (int n = kFirstDriverInterrupt; n <= kLastDriverInterrupt; ++n)
        if (answersAt(uint8_t(n))) return uint8_t(n);
    return std::nullopt;
}

int Installer::install(const Flags& flags) {
    Regs r;
    r.ax = 0x3000;
    m_.intr(0x21, r);
    // AL is the major and AH the minor version: 3.10 gives 3*100+10 = 310 and passes, while 3.0
    // gives 300 and is refused.
    if (r.al() * 100 + r.ah() < 310) return refuse("Tapster requires DOS 3.1 or later.", kExitOldDos);

    auto interrupt = findDriver(flags);
    if (!interrupt) return refuse("VTDRVR not installed.", kExitNoDriver);
    // GetInfo fills the driver's information record at DS:BX, which is placed inside this
    // program's data.
    FarPtr info = p_.data + layout::kDriverInfo;
    r = Regs{};
    r.ax = GetInfo;
    r.bx = info.off;
    r.ds = info.seg;
    m_.intr(*interrupt, r);
    RecordView driverInfo(m_.mem(), info);
    // Major*10+minor: 1.4 gives 14 and passes, 1.3 gives 13 and is refused.
    if (driverInfo.u16(info::kVersionMajor) * 10 + driverInfo.u16(info::kVersionMinor) < 14)
        return refuse("VTDRVR not version 1.4 or later.", kExitOldDriver);
    uint16_t rangeSum = 0;
    // All four calibration range words summing to zero (in 16-bit arithmetic) is taken as an
    // uncalibrated driver.
    for (uint16_t word : {range::kXLow, range::kXHigh, range::kYLow, range::kYHigh})
        rangeSum = uint16_t(rangeSum + driverInfo.u16(uint16_t(info::kCalibrationRange + word)));
    if (rangeSum == 0) return refuse("VTDRVR not calibrated.", kExitUncalibrated);

    config_.leadIn = flags.leadIn.value_or(255);
    config_.driverInterrupt = *interrupt;
    // Without -b, the buffer count and size keep ResidentConfig's defaults.
    if (flags.buffers) std::tie(config_.bufferCount, config_.bufferBytes) = *flags.buffers;
    uint32_t stackTop = layout::stackTop(config_.bufferCount, config_.bufferBytes);
    // The buffers and stack must end within one 64K segment, so a stack top past 10000h is
    // refused.
    if (stackTop > 0x10000) return refuse("Buffer too large.", kExitMemory);
    uint16_t paras = layout::residentParas(stackTop);
    r = Regs{};
    r.ax = 0x4800;
    // A request for FFFFh paragraphs cannot be met, so DOS fails it and returns the largest free
    // block in BX.
    r.bx = 0xFFFF;
    m_.intr(0x21, r);
    // DOS gave this program the largest block there was; what stays must fit
    // in it.
    uint16_t available = std::max<uint16_t>(r.bx, p_.blockParas);
    // The resident size must be strictly below what is available; equal is refused.
    if (paras >= available) return refuse("Insufficient memory.", kExitMemory);

    resident_ = std::make_unique<Resident>(m_, p_.psp, config_);
    // The old vectors are saved before hooking so they can be restored on removal; reversing the
    // order would save Tapster's own handlers.
    resident_->saveVectors();
    resident_->hookVectors();
    dos_.print("Tapster installed.\r\n");
    r = Regs{};
    r.ax = AdjustUseCount;
    // Raises the driver's use count by one; remove lowers it again by passing -1.
    r.bx = 1;
    m_.intr(*interrupt, r);

    r = Regs{};
    r.ax = 0x4900;  // the environment block is not needed resident
    r.es = m_.mem().rd16(FarPtr(p_.psp, 0x2C));
    m_.intr(0x21, r);
    // The PSP's environment pointer is cleared after freeing the block, so nothing later follows a
    // pointer to freed memory.
    m_.mem().wr16(FarPtr(p_.psp, 0x2C), 0);
    r = Regs{};
    // INT 21h AX=3100h ends the program and keeps `paras` paragraphs resident; the return after it
    // is reached only if DOS returns.
    r.ax = 0x3100;
    r.dx = paras;
    m_.intr(0x21, r);
    return kExitOk;
}

int Installer::remove() {
    Regs r;
    r.ax = uint16_t((kMultiplexId << 8) | 0x02);
    // Multiplex function 2 returns the saved-vector table at DS:BX, the resident code segment in
    // CX, its PSP in AX and the driver interrupt in DL.
    m_.intr(0x2F, r);
    FarPtr table(r.ds, r.bx);
    uint16_t codeSeg = r.cx, psp = r.ax;
    uint8_t driverInterrupt = uint8_t(r.dx);
    for (uint8_t n : layout::kHookedInterrupts)
        if (m_.vector(n).seg != codeSeg) return refuse("Tapster cannot be extracted.", kExitCannotRemove);

    r = Regs{};
    r.ax = DisableDriver;
    r.ds = p_.data.seg;
    m_.intr(driverInterrupt, r);
    // Each saved vector is a 4-byte far pointer, restored in kHookedInterrupts order from the
    // table.
    for (int i = 0; i < 4; ++i) m_.setVector(layout::kHookedInterrupts[i], m_.mem().rdFar(table + uint16_t(4 * i)));
    r = Regs{};
    r.ax = 0x4900;
    // Freeing the resident copy's PSP block releases its memory; its environment was already freed
    // at install.
    r.es = psp;
    m_.intr(0x21, r);
    r = Regs{};
    r.ax = AdjustUseCount;
    r.bx = uint16_t(-1);
    r.ds = p_.data.seg;
    m_.intr(driverInterrupt, r);
    return refuse("Tapster successfully extracted.", kExitOk);
}

}  // namespace vt::tapster
