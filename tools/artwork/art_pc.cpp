/*
 * Builds a throwaway PC for each drawing. A temporary directory becomes drive C: and holds the
 * VGA256 driver and the ARTDRAW.EXE image. run registers a program under that name whose body
 * opens the requested screen, allocates a staging buffer and hands an ArtScreen to the caller's
 * draw function. run then execs the program and runs the machine until it stops, with failures
 * carried out in strings captured by reference. ArtScreen's grabs copy blocks out of guest memory
 * through the staging buffer, and the free plane helpers move mode 12h video memory in and out.
 */
#include "tools/artwork/art_pc.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "platform/devices/uart_settings.h"
#include "platform/dos/drive_settings.h"
#include "platform/hw/vga.h"
#include "platform/pc/pc.h"

namespace vt::artwork {

namespace {

namespace fs = std::filesystem;

constexpr char kProgram[] = "ARTDRAW";
constexpr uint16_t kDataParas = 0x10;  // the library's scratch for opening VGA256
// Size of the heap buffer that every block passes through on its way between guest and host.
constexpr uint32_t kStagingBytes = 0x10000;

// Every COM port is set to "none", so the drawing sees no serial devices, and the temporary
// directory is mounted as C:.
MachineProfile artProfile(const fs::path& drive) {
    MachineProfile profile;
    for (ComPort& port : profile.module<SerialSettings>().com) port.attach = "none";
    profile.module<DriveSettings>().put(DriveMount{'C', drive.string(), false, std::nullopt});
    return profile;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// mkdtemp fills in the XXXXXX in place and creates the directory; a failure throws, so ArtPc's
// constructor throws before any file is written.
fs::path temporaryDirectory() {
    std::string tmpl = (fs::temp_directory_path() / "vtshow-art-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory " + tmpl);
    return tmpl;
}

// The drawing program: whatever the PC runs next.
class DrawProgram : public Program {
public:
    // Lets run build the program from a lambda over its own locals; main returns whatever the body
    // returns as the exit code.
    explicit DrawProgram(std::function<int(Guest&, Process&)> body) : body_(std::move(body)) {}
    int main(Guest& g, Process& p) override { return body_(g, p); }

private:
    std::function<int(Guest&, Process&)> body_;
};

}  // namespace

// imageSize gives the byte count that getImage writes into staging, and only that many bytes are
// copied back. The returned reference points into blocks, and a later push_back that reallocates
// invalidates it.
const std::vector<uint8_t>& ArtScreen::grab(const Rect& r) {
    const unsigned size = graph.imageSize(r.left, r.top, r.right, r.bottom);
    graph.getImage(r.left, r.top, r.right, r.bottom, staging);
    blocks.push_back(guest.mem().read(staging, size));
    return blocks.back();
}

// The size read back comes from the rectangle's width and height through cgaBlockBytes, not from
// the unit.
const std::vector<uint8_t>& ArtScreen::grabCga(const Rect& r) {
    cga.CgaGetBlock(staging, int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom));
    blocks.push_back(guest.mem().read(staging, graphics::cgaBlockBytes(r.width(), r.height())));
    return blocks.back();
}

// drive_ is declared before pc_, so it is built first and both files exist before the Pc is made
// over the directory.
ArtPc::ArtPc() : drive_(temporaryDirectory()) {
    const auto driver = graphics::vga256DriverFile();
    writeFile(drive_ / "VGA256", {driver.begin(), driver.end()});
    writeFile(drive_ / "ARTDRAW.EXE", ProgramRegistry::fileImage(kProgram));
    pc_ = std::make_unique<Pc>(artProfile(drive_));
}

// The PC goes before its directory; the error_code overload keeps a failed removal from throwing
// out of the destructor.
ArtPc::~ArtPc() {
    pc_.reset();
    std::error_code ec;
    fs::remove_all(drive_, ec);
}

// Each call registers ARTDRAW again, with lambdas capturing failure, finished, mode and draw by
// reference. They stay valid because the machine runs to its end before run returns.
std::string ArtPc::run(uint8_t mode, const std::function<void(ArtScreen&)>& draw) {
    if (!pc_->error().empty()) return "the PC cannot be built: " + pc_->error();
    std::string failure;
    bool finished = false;
    pc_->dos().programs().add(ProgramEntry{kProgram, kDataParas, [&] {
        return std::make_unique<DrawProgram>([&](Guest& g, Process& p) {
            graphics::Graph graph(g, p.data);
            Console console(g);
            graphics::Cga cga(g, console);
            // Mode 4 opens through the CGA unit with no result check. Mode 19 installs the VGA256
            // driver file from C:, and any other mode opens the 16-colour VGA driver in its high
            // mode.
            if (mode == kMode320x200x4) {
                cga.CgaInit();
            } else {
                if (mode == kMode320x200x256)
                    graph.initGraph(graph.installUserDriver("VGA256"), 0);
                else
                    graph.initGraph(graphics::kVga, graphics::kVgaHi);
                if (int result = graph.graphResult(); result != graphics::grOk) {
                    failure = "initGraph: " + graphics::Graph::graphErrorMsg(result);
                    return 1;
                }
            }
            // If the allocation fails, the program exits with code 1 before draw runs.
            auto staging = p.heap.alloc(kStagingBytes);
            if (!staging) {
                failure = "no memory for the blocks";
                return 1;
            }
            // blocks starts empty, and the ArtScreen lives only for this call, so callers take
            // what they need inside draw.
            ArtScreen screen{graph, cga, g, Canvas(graph), mode, *staging, {}};
            draw(screen);
            // Reached only when draw returns, so a drawing cut short leaves it false.
            finished = true;
            return 0;
        });
    }});
    Machine& m = pc_->machine();
    // An hour of machine time caps the run.
    m.setTimeLimit(m.now() + 3600 * kSecond);
    uint16_t dosError = 0;
    m.startGuest([&] { pc_->dos().exec("C:\\ARTDRAW.EXE", "", &dosError); });
    // runFor is called in 100 ms slices until it returns false; all the work happens in the guest.
    while (m.runFor(100 * kMillisecond)) {
    }
    // The program's own failure comes first, since a failed open still ends with a normal exit,
    // and then the DOS exec error.
    if (!failure.empty()) return failure;
    if (dosError) return "DOS error " + std::to_string(dosError) + " starting the drawing";
    if (!finished) return "the drawing did not finish: " + m.guestEndMessage();
    return "";
}

VideoFrame ArtPc::frame() const {
    VideoFrame out;
    pc_->frame(out);
    return out;
}

// Each plane is 640 * 480 / 8 = 38400 bytes at A000:0000, chosen through the read map select. The
// register is set back to plane 0 afterwards.
std::array<std::vector<uint8_t>, 4> readPlanes(Guest& g) {
    std::array<std::vector<uint8_t>, 4> planes;
    for (uint8_t p = 0; p < 4; ++p) {
        g.out8(vga::kGcIndex, vga::gc::kReadMapSelect);
        g.out8(vga::kGcData, p);
        planes[p] = g.mem().read(FarPtr(0xA000, 0), kPlaneBytes);
    }
    g.out8(vga::kGcIndex, vga::gc::kReadMapSelect);
    g.out8(vga::kGcData, 0);
    return planes;
}

// The map mask value 1 << p (4 for plane 2) enables writes to that plane alone; afterwards all
// planes are enabled again.
void writePlanes(Guest& g, const std::array<std::vector<uint8_t>, 4>& planes) {
    for (uint8_t p = 0; p < 4; ++p) {
        g.out8(vga::kSeqIndex, vga::seq::kMapMask);
        g.out8(vga::kSeqData, uint8_t(1u << p));
        g.mem().write(FarPtr(0xA000, 0), planes[p]);
    }
    g.out8(vga::kSeqIndex, vga::seq::kMapMask);
    g.out8(vga::kSeqData, vga::kAllPlanes);
}

// The graphics library's putImage reads the block from guest memory, so it is copied into the
// staging buffer first.
void putImage(ArtScreen& s, int x, int y, const std::vector<uint8_t>& block) {
    s.guest.mem().write(s.staging, block);
    s.graph.putImage(x, y, s.staging, graphics::CopyPut);
}

}  // namespace vt::artwork
